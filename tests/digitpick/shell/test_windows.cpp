// digitpick's windows as a player reaches them: every window of the frame's
// registry is opened by a command of the frame, its toolbar or the main
// window; and every window those commands open (and the commands of the
// analysis board) opens wholly on the screen at a size that shows its
// content, its title whole, every column of its tables in sight.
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
#include "tests/support/command_walk.h"
#include "tests/support/digit_history_db.h"
#include "tests/support/window_checks.h"

#include <gtest/gtest.h>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace digitpick;
using namespace digitpick::session;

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
    openFrame();
    for (int p = 1; p <= 5; ++p)
        for (int d : {1, 2}) frame->frmmain()->digitBoxes(p)[size_t(d)]->click();
    QSet<int> analysisOpened;
    testing_support::FitWatch watch([&] {
        for (int w = 0; w < analysis::kAnalysisWindowCount; ++w)
            if (analysis::analysisWindow(analysis::AnalysisWindow(w))) analysisOpened << w;
    });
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

}  // namespace
