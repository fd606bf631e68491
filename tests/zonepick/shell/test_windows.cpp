// zonepick's windows as a player reaches them: every window of the frame's
// registry is opened by a command of the frame, its toolbar or the main
// window; every window those commands and the history windows' menus open
// opens wholly on the screen at a size that shows its content, every
// caption of its buttons and labels whole, and a window of its own stays
// above the frame; and the frame's title carries the caption of the
// maximised window in front alone, whatever window came and went before.
#include "common/platform/desktop.h"
#include "tests/support/child_run.h"
#include "tests/support/command_walk.h"
#include "tests/support/window_checks.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/listwindows/generatedlist.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/shell/toolbar.h"

#include <gtest/gtest.h>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace zonepick;
using namespace zonepick::session;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Windows : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        setProcessEnder([] {});
        prompts.onUnexpected = [](const QString&) {};
        const auto& all = testing_support::realTwoZoneHistory();
        storeHistory({all.begin(), all.begin() + 120});
    }
    void TearDown() override {
        delete frame.data();
        for (int w = 0; w < kChildWindowCount; ++w) setWindowOpener(ChildWindow(w), {});
        setProcessEnder({});
        MainWindowFixture::TearDown();
    }
    void openFrame() {
        frame = new shell::MDIForm1;
        frame->show();
        ASSERT_TRUE(frame->Form_Load());
        auto& p = state::state().picks;
        for (int n : {30, 7, 21, 3, 12, 9, 15, 27}) ASSERT_TRUE(p.front.choose(n).ok);
        for (int n : {2, 1, 5}) ASSERT_TRUE(p.back.choose(n).ok);
    }
    void runCommands(QWidget* window, const std::function<void()>& after) {
        testing_support::runCommands(
            window, [this] { return !frame; }, after);
    }
    listwindows::GAgan* listWindow() {
        for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
            if (auto* w = qobject_cast<listwindows::GAgan*>(sub->widget())) return w;
        return nullptr;
    }
    QString frameTitle() {
        QTest::qWait(20);
        return frame->windowTitle();
    }
    QMdiSubWindow* childOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    // The title of the frame with `caption` in it, or none.
    QString titled(const QString& own, const QString& caption = {}) {
        return caption.isEmpty() ? own : own + QStringLiteral(" - [") + caption + u']';
    }

    QPointer<shell::MDIForm1> frame;
};

TEST_F(Windows, EveryWindowIsOpenedByACommand) {
    openFrame();
    QSet<QString> opened;
    for (int w = 0; w < kChildWindowCount; ++w)
        setWindowOpener(ChildWindow(w), [&opened, w](OpenMode) { opened << windowName(ChildWindow(w)); });
    const testing_support::ModalCloser closer;
    // With numbers chosen, then with a banker among them.
    for (const bool banker : {false, true}) {
        if (banker) {
            ASSERT_TRUE(state::state().picks.front.markBanker(4).ok);
        }
        runCommands(frame, [] {});
        runCommands(mainWindow(), [] {});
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
    testing_support::FitWatch watch;
    watch.keptAbove(frame);
    const auto look = [&] { watch.look(); };
    look();
    runCommands(frame, look);
    runCommands(mainWindow(), look);
    ASSERT_TRUE(frame);
    // The history windows' menus open the chart, table and statistics windows.
    for (ChildWindow history : {ChildWindow::frmpic, ChildWindow::frmpicQian, ChildWindow::frmpicHou}) {
        openWindow(history, OpenMode::Rebuild);
        look();
        QMdiSubWindow* active = frame->mdiArea->activeSubWindow();
        if (active && active->widget()) runCommands(active->widget(), look);
    }
    // 打印预览 of a list when the desktop cannot show the text.
    plat::setDesktopOpener([](const QUrl&) { return false; });
    shell::Toolbar2_ButtonClick("btnZhss");
    if (listwindows::GAgan* list = listWindow()) {
        list->CmdPrint->click();
        look();
    }
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(u'\n').toStdString();
    for (const char* title : {"中奖规则管理", "打印预览（"}) EXPECT_TRUE(watch.saw(title)) << title << " never opened";
}

TEST_F(Windows, TheFrameTitleCarriesTheMaximisedWindowsCaptionAlone) {
    openFrame();
    const QString own = frame->windowTitle().section(QStringLiteral(" - ["), 0, 0);
    // The frame's own title, with the caption of the maximised child on top.
    const auto wanted = [&] {
        const QList<QMdiSubWindow*> children = frame->mdiArea->subWindowList(QMdiArea::StackingOrder);
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            if ((*it)->isVisible() && (*it)->isMaximized())
                return own + QStringLiteral(" - [") + (*it)->windowTitle() + u']';
        return own;
    };
    plat::setDesktopOpener([](const QUrl&) { return false; });
    shell::Toolbar2_ButtonClick("btnZhss");
    listwindows::GAgan* list = listWindow();
    ASSERT_TRUE(list);
    qobject_cast<QMdiSubWindow*>(list->parentWidget())->showMaximized();
    const QString first = list->windowTitle();
    EXPECT_EQ(frameTitle(), own + QStringLiteral(" - [") + first + u']');
    // A list of other numbers replaces it.
    ASSERT_TRUE(state::state().picks.front.choose(33).ok);
    shell::Toolbar2_ButtonClick("btnZhss");
    list = listWindow();
    ASSERT_TRUE(list);
    EXPECT_EQ(frameTitle(), wanted());
    EXPECT_EQ(frame->windowTitle().count(u'['), 1) << frame->windowTitle().toStdString();
    QMdiSubWindow* listSub = qobject_cast<QMdiSubWindow*>(list->parentWidget());
    listSub->showMaximized();
    // 打印预览 → 返回, then 中奖查询 → 返回: back to the list.
    list->CmdPrint->click();
    EXPECT_EQ(frameTitle(), wanted());
    for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QStringLiteral("frmPrint"))
            sub->widget()->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    frame->mdiArea->setActiveSubWindow(listSub);
    EXPECT_EQ(frameTitle(), wanted());
    shell::Toolbar2_ButtonClick("btnChaxun");
    EXPECT_EQ(frameTitle(), wanted());
    if (QMdiSubWindow* check = frame->mdiArea->activeSubWindow(); check && check != listSub) check->hide();
    frame->mdiArea->setActiveSubWindow(listSub);
    EXPECT_EQ(frameTitle(), own + QStringLiteral(" - [") + list->windowTitle() + u']');
    // The list closed: one caption at most, and none of a list.
    listSub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString last = frameTitle();
    EXPECT_EQ(last, wanted());
    EXPECT_FALSE(last.contains(QStringLiteral("合计"))) << last.toStdString();
    EXPECT_LE(last.count(u'['), 1) << last.toStdString();
}

// The day of a player who checks a list and recalls it: 中奖查询 →
// 添加到盈亏报告并返回 comes back to the main window, and 调用上次复选/胆拖
// brings the recalled list back maximised over it. The main window, made
// active while the check's own menu bar showed, leaves its controls in the
// frame's menu bar and would write its caption after each title the frame
// puts up.
TEST_F(Windows, TheFrameTitleNamesTheMaximisedWindowInFrontThroughChecksAndRecalls) {
    openFrame();
    const QString own = frame->windowTitle().section(QStringLiteral(" - ["), 0, 0);
    QWidget* main = mainWindow();
    QMdiSubWindow* mainChild = childOf(main);
    const auto recall = [&] { testing_support::give(main->findChild<QAction*>(QStringLiteral("mnuCallfd"))); };
    const auto maximiseByItsMenu = [](QMdiSubWindow* sub) {
        for (QAction* a : sub->systemMenu()->actions())
            if (a->text().remove(u'&').startsWith(QLatin1String("Maximize"))) a->trigger();
    };
    const auto restoreByItsMenu = [](QMdiSubWindow* sub) {
        for (QAction* a : sub->systemMenu()->actions())
            if (a->text().remove(u'&').startsWith(QLatin1String("Restore"))) a->trigger();
    };
    EXPECT_EQ(frameTitle(), titled(own, QStringLiteral("大乐透选号")));

    // A list made, then the last one recalled and maximised by the player.
    shell::Toolbar2_ButtonClick("btnZhss");
    recall();
    listwindows::GAgan* recalled = listwindows::listWindow(lists::ListSource::Recalled);
    ASSERT_TRUE(recalled);
    maximiseByItsMenu(childOf(recalled));
    EXPECT_EQ(frameTitle(), titled(own, recalled->windowTitle()));

    // 中奖查询 over it, and back to the main window with the record written.
    shell::Toolbar2_ButtonClick("btnChaxun");
    QMdiSubWindow* check = frame->mdiArea->activeSubWindow();
    ASSERT_TRUE(check && check->widget());
    auto* backToMain = check->widget()->findChild<QPushButton*>(QStringLiteral("cmdQut"));
    ASSERT_TRUE(backToMain);
    EXPECT_EQ(frameTitle(), titled(own, check->widget()->windowTitle()));
    backToMain->click();
    EXPECT_EQ(frameTitle(), titled(own, QStringLiteral("大乐透选号")));

    // The recall brings the list back maximised in front.
    recall();
    ASSERT_EQ(frame->mdiArea->activeSubWindow(), childOf(recalled));
    ASSERT_TRUE(childOf(recalled)->isMaximized());
    EXPECT_EQ(frameTitle(), titled(own, recalled->windowTitle()));
    // A click in the list, a command of the toolbar: still the list's.
    QTest::mouseClick(recalled->findChild<QTableView*>(), Qt::LeftButton);
    EXPECT_EQ(frameTitle(), titled(own, recalled->windowTitle()));

    // The main window restored to a plain child over the maximised list.
    restoreByItsMenu(mainChild);
    ASSERT_FALSE(mainChild->isMaximized());
    EXPECT_EQ(frameTitle(), titled(own, recalled->windowTitle()));

    // 打印预览 of the list and 返回.
    plat::setDesktopOpener([](const QUrl&) { return false; });
    frame->mdiArea->setActiveSubWindow(childOf(recalled));
    recalled->CmdPrint->click();
    QWidget* preview = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QStringLiteral("frmPrint")) preview = sub->widget();
    ASSERT_TRUE(preview);
    preview->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(frameTitle(), titled(own, recalled->windowTitle()));

    // The list closed: no child that shows is maximised, so no caption.
    childOf(recalled)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frameTitle(), own);
}

}  // namespace
