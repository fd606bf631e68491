/*
 * Starts the program twice in one process, each time with its own SingleInstance on the same key.
 * The first start opens the start-up window. The second must show a message and report failure,
 * and its knock brings the minimised first window back into view.
 */
#include "common/platform/desktop.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/startup_fixture.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/shell/Frmpre.h"
#include "zonepick/shell/startup.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zonepick::session;
using namespace zonepick::shell;

namespace {

class StartupTest : public testing_support::StartupFixture<testing_support::AppFixture, Frmpre> {
protected:
    StartupTest() : StartupFixture("zonepick") {}
};

TEST_F(StartupTest, SecondCopyIsRefusedAndTheFirstComesForward) {
    plat::SingleInstance first(key);
    ASSERT_TRUE(startProgram(first));
    ASSERT_EQ(startupWindows().size(), 1u);
    QPointer<Frmpre> window = startupWindows().front();
    EXPECT_TRUE(window->isVisible());
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());

    // The spy must exist before the second start, because it counts only signals sent after it was
    // made.
    QSignalSpy knocked(&first, &plat::SingleInstance::activated);
    plat::SingleInstance second(key);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("此程序已经执行"));
    EXPECT_FALSE(startProgram(second));
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(testing_support::lastShown(prompts).title, programTitle());
    // The second copy's window is gone; the first one's stays.
    ASSERT_EQ(startupWindows().size(), 1u);
    EXPECT_EQ(startupWindows().front(), window.data());

    // The knock comes in through the event loop, so this waits in steps of 100 ms, about five
    // seconds at most, and stops once one has arrived.
    for (int i = 0; i < 50 && knocked.count() == 0; ++i) knocked.wait(100);
    ASSERT_EQ(knocked.count(), 1);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
