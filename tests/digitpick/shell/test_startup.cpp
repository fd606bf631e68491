/*
 * Starts the program twice under the same instance key inside one process. The first start has to
 * succeed and leave exactly one window, which is then minimised. The second has to be refused with
 * a message, and its knock has to reach the first instance and restore that window.
 */
#include "common/platform/desktop.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/shell/Frmpre.h"
#include "digitpick/shell/startup.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/startup_fixture.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace digitpick::session;
using namespace digitpick::shell;

namespace {

class DigitSecondCopy : public testing_support::StartupFixture<testing_support::DigitUserFixture, Frmpre> {
protected:
    DigitSecondCopy() : StartupFixture("digitpick") {}
};

TEST_F(DigitSecondCopy, IsRefusedAndTheFirstComesForward) {
    plat::SingleInstance first(key);
    ASSERT_TRUE(startProgram(first));
    ASSERT_EQ(startupWindows().size(), 1u);
    // The QPointer turns null if the window is destroyed, so the later ASSERT_TRUE stops the test
    // before a dangling read.
    QPointer<Frmpre> window = startupWindows().front();
    window->showMinimized();

    QSignalSpy knocked(&first, &plat::SingleInstance::activated);
    plat::SingleInstance second(key);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("此程序已经执行,无法重复执行本程序"));
    EXPECT_FALSE(startProgram(second));
    EXPECT_EQ(testing_support::lastShown(prompts).title, programTitle());
    ASSERT_EQ(startupWindows().size(), 1u);
    // The knock arrives through the event loop: up to 50 waits of 100 ms, about five seconds,
    // ending once it is counted.
    for (int i = 0; i < 50 && knocked.count() == 0; ++i) knocked.wait(100);
    ASSERT_EQ(knocked.count(), 1);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isMinimized());
}

}  // namespace
