// digitpick's windows as a player reaches them: every window of the frame's
// registry is opened by a command of the frame, its toolbar or the main
// window; and every window those commands open (and the commands of the
// analysis board) opens wholly on the screen at a size that shows its
// content, its title whole, every column of its tables in sight, every
// caption of its buttons and labels whole, and a window of its own stays
// above the frame; the frame's title carries the caption of the maximised
// window in front alone.
#include "common/platform/desktop.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/analysis/analysiswindows.h"
#include "digitpick/lists/listwindowstate.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/listwindows/listwindows.h"
#include "digitpick/session/childwindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/child_run.h"
#include "tests/support/command_walk.h"
#include "tests/support/digit_history_db.h"
#include "tests/support/window_checks.h"

#include <gtest/gtest.h>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace digitpick;
using namespace digitpick::session;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Windows : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        setProcessEnder([] {});
        // The commands run as a player who leaves every question unanswered.
        prompts.onUnexpected = [](const QString&) {};
    }
    void TearDown() override {
        frame.reset();
        for (int w = 0; w < kChildWindowCount; ++w) setWindowOpener(ChildWindow(w), {});
        setProcessEnder({});
        lists::forgetDigitListWindowStates();
        DigitUserFixture::TearDown();
    }
    void openFrame(bool withHistory = true) {
        makeUser();
        state::saveGameShape(QStringLiteral("u"), state::GameShape{5, false, 9, 0, 9});
        if (withHistory) testing_support::storeDigitDraws(history, testing_support::newestDigitDraws(300));
        frame = std::make_unique<shell::MDIForm1>();
        frame->show();
        ASSERT_TRUE(frame->Form_Load());
    }
    void runCommands(QWidget* window, const std::function<void()>& after) {
        testing_support::runCommands(
            window, [this] { return !frame; }, after);
    }

    QString frameTitle() {
        QTest::qWait(20);
        return frame->windowTitle();
    }
    QString titled(const QString& caption = {}) {
        const QString own = frame->windowTitle().section(QStringLiteral(" - ["), 0, 0);
        return caption.isEmpty() ? own : own + QStringLiteral(" - [") + caption + u']';
    }
    // Whether `upper` lies over `lower` in the area.
    bool over(QMdiSubWindow* upper, QMdiSubWindow* lower) {
        const QList<QMdiSubWindow*> order = frame->mdiArea->subWindowList(QMdiArea::StackingOrder);
        return order.indexOf(upper) > order.indexOf(lower);
    }
    QMdiSubWindow* childNamed(const QString& objectName) {
        for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == objectName) return sub;
        return nullptr;
    }
    static void byItsMenu(QMdiSubWindow* sub, const char* entry) {
        for (QAction* a : sub->systemMenu()->actions())
            if (a->text().remove(u'&').startsWith(QLatin1String(entry))) a->trigger();
    }

    std::unique_ptr<shell::MDIForm1> frame;
};

TEST_F(Windows, EveryWindowIsOpenedByACommand) {
    openFrame(false);
    QSet<QString> opened;
    const testing_support::ModalCloser closer;
    // With digits chosen, in a game without a special number and in one with.
    for (const state::GameShape& shape : {state::GameShape{5, false, 9, 0, 9}, state::GameShape{7, true, 4, 0, 9}}) {
        state::saveGameShape(QStringLiteral("u"), shape);
        frame->frmmain()->Form_Load();
        for (int p = 1; p <= shape.PositionCount; ++p) frame->frmmain()->digitBoxes(p)[1]->click();
        for (int w = 0; w < kChildWindowCount; ++w)
            setWindowOpener(ChildWindow(w), [&opened, w](OpenMode) { opened << windowName(ChildWindow(w)); });
        runCommands(frame.get(), [] {});
        runCommands(frame->frmmain(), [] {});
    }
    testing_support::expectEveryWindowOpened(opened, kChildWindowCount,
                                             [](int w) { return windowName(ChildWindow(w)); });
}

TEST_F(Windows, EveryWindowOpensOnTheScreenAtTheSizeOfItsContent) {
    // On a screen of 1024x768, the smallest a player has.
    if (!testing_support::inScreenChild()) {
        EXPECT_TRUE(
            testing_support::runOnScreen(QStringLiteral("Windows.EveryWindowOpensOnTheScreenAtTheSizeOfItsContent"),
                                         QStringLiteral(TEST_DATA_DIR "/screens/1024x768.json")));
        return;
    }
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    openFrame();
    for (int p = 1; p <= 5; ++p)
        for (int d : {1, 2}) frame->frmmain()->digitBoxes(p)[size_t(d)]->click();
    QSet<int> analysisOpened;
    testing_support::FitWatch watch([&] {
        for (int w = 0; w < analysis::kAnalysisWindowCount; ++w)
            if (analysis::analysisWindow(analysis::AnalysisWindow(w))) analysisOpened << w;
    });
    watch.keptAbove(frame.get());
    const auto look = [&] { watch.look(); };
    look();
    runCommands(frame.get(), look);
    runCommands(frame->frmmain(), look);
    // The analysis board's own commands open the statistics windows.
    ASSERT_TRUE(frame);
    openWindow(ChildWindow::Frmpic, OpenMode::Rebuild);
    look();
    for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QStringLiteral("Frmpic")) runCommands(sub->widget(), look);
    // 打印预览 of a list when the desktop cannot show the text.
    plat::setDesktopOpener([](const QUrl&) { return false; });
    frame->buttons["btnZhss"]->click();
    if (listwindows::GAgan* list = listwindows::listWindow(lists::ListSource::Generated)) {
        list->CmdPrint->click();
        look();
    }
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(u'\n').toStdString();
    // Every window of the board's menus among them.
    for (int w = 0; w < analysis::kAnalysisWindowCount; ++w)
        EXPECT_TRUE(analysisOpened.contains(w)) << "no command opens analysis window " << w;
    // 中奖规则管理, 相关统计 and 打印预览 among them.
    for (const char* title : {"中奖规则管理", "列表排序(鼠标右键可以切换2/3个码的历史相关)", "打印预览（"})
        EXPECT_TRUE(watch.saw(title)) << title << " never opened; seen: "
                                      << QStringList(watch.seen.values()).join(u'|').toStdString();
}

// 历史分析 from 功能窗口 opens maximised; the windows of its menus open over
// it, and 跟随统计 / 跳变统计 replace the one open. The board stays in front
// and its caption in the frame's title; a child that closed used to hand the
// front to the main window, the oldest child.
TEST_F(Windows, TheFrameTitleNamesTheBoardWhileTheWindowsOfItsMenusComeAndGo) {
    openFrame();
    EXPECT_EQ(frameTitle(), titled(QStringLiteral("选号管理")));
    testing_support::give(frame->frmmain()->findChild<QAction*>(QStringLiteral("mnuSy")));
    QMdiSubWindow* board = childNamed(QStringLiteral("Frmpic"));
    QMdiSubWindow* mainChild = qobject_cast<QMdiSubWindow*>(frame->frmmain()->parentWidget());
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->isMaximized());
    EXPECT_EQ(frameTitle(), titled(QStringLiteral("历史分析")));
    for (const char* entry : {"mnuXg", "mnuFljp0", "mnuFljp1", "mnuZsheshu", "mnuFljp0"}) {
        SCOPED_TRACE(entry);
        QAction* a = board->widget()->findChild<QAction*>(QString::fromLatin1(entry));
        ASSERT_TRUE(a);
        testing_support::give(a);
        EXPECT_NE(frame->mdiArea->activeSubWindow(), board) << "no window opened over the board";
        EXPECT_EQ(frameTitle(), titled(QStringLiteral("历史分析")));
        EXPECT_TRUE(over(board, mainChild)) << "the main window covers the board";
    }
    // Closed one by one, the board is what is left in front.
    while (frame->mdiArea->activeSubWindow() && frame->mdiArea->activeSubWindow() != board) {
        frame->mdiArea->activeSubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frameTitle(), titled(QStringLiteral("历史分析")));
        EXPECT_TRUE(over(board, mainChild)) << "the main window covers the board";
    }
    board->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frameTitle(), titled(QStringLiteral("选号管理")));
}

// A list made and maximised, 中奖查询 → 返回 to the main window, the list
// recalled (调用上次组号排列) and maximised, the main window restored to a
// plain child, 打印预览 → 返回: the frame's title follows each.
TEST_F(Windows, TheFrameTitleNamesTheMaximisedWindowInFrontThroughChecksAndRecalls) {
    openFrame();
    for (int p = 1; p <= 5; ++p)
        for (int d : {1, 2}) frame->frmmain()->digitBoxes(p)[size_t(d)]->click();
    QMdiSubWindow* mainChild = qobject_cast<QMdiSubWindow*>(frame->frmmain()->parentWidget());
    frame->buttons["btnZhss"]->click();
    listwindows::GAgan* made = listwindows::listWindow(lists::ListSource::Generated);
    ASSERT_TRUE(made);
    QMdiSubWindow* madeChild = qobject_cast<QMdiSubWindow*>(made->parentWidget());
    byItsMenu(madeChild, "Maximize");
    EXPECT_EQ(frameTitle(), titled(made->windowTitle()));

    frame->buttons["btnChaxun"]->click();
    QMdiSubWindow* check = frame->mdiArea->activeSubWindow();
    ASSERT_TRUE(check && check->widget());
    auto* back = check->widget()->findChild<QPushButton*>(QStringLiteral("cmdQut"));
    ASSERT_TRUE(back);
    EXPECT_EQ(frameTitle(), titled(check->isMaximized() ? check->widget()->windowTitle() : made->windowTitle()));
    back->click();
    EXPECT_EQ(frameTitle(), titled(QStringLiteral("选号管理")));

    testing_support::give(frame->frmmain()->findChild<QAction*>(QStringLiteral("mnuCallfd")));
    listwindows::GAgan* recalled = listwindows::listWindow(lists::ListSource::Recalled);
    ASSERT_TRUE(recalled);
    QMdiSubWindow* recalledChild = qobject_cast<QMdiSubWindow*>(recalled->parentWidget());
    if (!recalledChild->isMaximized()) byItsMenu(recalledChild, "Maximize");
    EXPECT_EQ(frameTitle(), titled(recalled->windowTitle()));
    QTest::mouseClick(recalled->findChild<QTableView*>(), Qt::LeftButton);
    EXPECT_EQ(frameTitle(), titled(recalled->windowTitle()));

    byItsMenu(mainChild, "Restore");
    ASSERT_FALSE(mainChild->isMaximized());
    EXPECT_FALSE(frameTitle().contains(QStringLiteral("选号管理"))) << frameTitle().toStdString();

    plat::setDesktopOpener([](const QUrl&) { return false; });
    frame->mdiArea->setActiveSubWindow(recalledChild);
    recalled->CmdPrint->click();
    QMdiSubWindow* preview = childNamed(QStringLiteral("frmPrint"));
    ASSERT_TRUE(preview);
    EXPECT_EQ(frameTitle(),
              titled(preview->isMaximized() ? preview->widget()->windowTitle() : recalled->windowTitle()));
    preview->widget()->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(frameTitle(), titled(recalled->windowTitle()));
}

}  // namespace
