// The main window's shell commands reach their routines: exit, analysis
// openers, print setting and the renaming entry.
#include "common/platform/apppaths.h"
#include "common/platform/settings.h"
#include "tests/support/fixtures.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/shell/Frmpre.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zonepick;
using namespace zonepick::state;

namespace {

// Swaps the process ender and the three analysis window openers for recorders, so a command can be
// triggered and its effect read from ended and opened without a real exit or child window.
class Form1ShellTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The recorders go in before open(), so they already stand in for the real routines while
        // the window is being built.
        session::setProcessEnder([this] { ++ended; });
        for (auto w : {session::ChildWindow::frmpic, session::ChildWindow::frmpicQian, session::ChildWindow::frmpicHou})
            session::setWindowOpener(w, [this, w](session::OpenMode) { opened.push_back(w); });
        open();
    }
    void TearDown() override {
        // The window is destroyed while the recorders are still installed. They capture this
        // fixture, so they must then be cleared, or a later call would reach a dead object.
        form.reset();
        for (auto w : {session::ChildWindow::frmpic, session::ChildWindow::frmpicQian, session::ChildWindow::frmpicHou})
            session::setWindowOpener(w, {});
        session::setProcessEnder({});
        MainWindowFixture::TearDown();
    }

    int ended = 0;
    std::vector<session::ChildWindow> opened;
};

}  // namespace

TEST_F(Form1ShellTest, ExitStopsTheDrawAndEndsAlsoWhenTheWindowCloses) {
    // Started by hand, with no draw behind them, so that the inactive checks below prove the exit
    // command stopped them.
    form->Timer1->start(10);
    form->Timer2->start(10);
    form->meuExt->trigger();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->Timer2->isActive());
    // Closing the window ends the process by its own path, taking the count from 1 to 2.
    form->close();
    EXPECT_EQ(ended, 2);
}

TEST_F(Form1ShellTest, AnalysisOpenersSetTheZone) {
    // These lambdas run only in the loop, so mnuSy is still disabled when that is checked below.
    // The third enables it first because Qt ignores trigger() on a disabled action. Neighbouring
    // cases differ in zone, so a zone left over from the case before fails.
    const struct {
        std::function<void()> run;
        int zone;
        session::ChildWindow window;
    } cases[] = {
        {[this] { form->mnuSyQian->trigger(); }, FrontZone, session::ChildWindow::frmpicQian},
        {[this] { form->Command10->click(); }, BackZone, session::ChildWindow::frmpicHou},
        {[this] { form->mnuSy->setEnabled(true), form->mnuSy->trigger(); }, WholeZone, session::ChildWindow::frmpic},
        {[this] { form->Command9->click(); }, FrontZone, session::ChildWindow::frmpicQian},
    };
    // With no draws the whole-draw analysis stays off.
    EXPECT_FALSE(form->mnuSy->isEnabled());
    EXPECT_FALSE(form->Command48->isEnabled());
    for (const auto& c : cases) {
        opened.clear();
        c.run();
        EXPECT_EQ(state::state().analysis.AnalysisZone, c.zone);
        // Stops here if nothing opened, since opened[0] on an empty vector is undefined.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.window);
    }
}

TEST_F(Form1ShellTest, PrintSettingIsAskedAndSaved) {
    prompts.expectInput(QStringLiteral("6"), QStringLiteral("每一行的注数"));
    form->mnuPtset->trigger();
    EXPECT_EQ(state::state().output.PrintPerLine, 6);
    EXPECT_EQ(plat::GetSetting(QStringLiteral("ZRu"), QStringLiteral("setup"), QStringLiteral("dayin")), "6");
    // Cancel keeps the value.
    prompts.expectInput(std::nullopt, QStringLiteral("每一行的注数"));
    // Depends on the first half: the 6 stored there is the value the cancel must keep.
    form->mnuPtset->trigger();
    EXPECT_EQ(state::state().output.PrintPerLine, 6);
}

TEST_F(Form1ShellTest, RenamingHeadsTheUserMenu) {
    ASSERT_TRUE(form->mnuName);
    // value(0) gives null for an empty menu instead of asserting, and mnuName is known to be
    // non-null here, so an empty menu fails the comparison.
    EXPECT_EQ(form->mnuUser->actions().value(0), form->mnuName);
    EXPECT_EQ(form->mnuName->text(), QStringLiteral("用户名设置(&N)"));
    // The signed-in user as the start-up window leaves it; cancelling the
    // name prompt changes nothing.
    plat::SaveSetting(QStringLiteral("KXZRSQ"), QStringLiteral("Option"), QStringLiteral("Usernum"),
                      QStringLiteral("1"));
    plat::SaveSetting(QStringLiteral("KXZRSQ"), QStringLiteral("Username1"), QStringLiteral("Name"),
                      QStringLiteral("u"));
    shell::Frmpre::intIdx = 1;
    prompts.expectInput(std::nullopt, QStringLiteral("用户名和彩票标示"));
    form->mnuName->trigger();
    EXPECT_TRUE(QDir(appPath(QStringLiteral("u"))).exists());
}
