// Pictures of the start-up window and the frame, for a person to look at.
// Runs only when SHELL_SCREENSHOT_DIR names a folder (e.g. under xvfb-run with
// QT_QPA_PLATFORM=xcb); the pictures are never part of the tree.
#include "common/shell/userlist.h"
#include "tests/support/fixtures.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/shell/Frmpre.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPixmap>
#include <QTest>

namespace {

class Screenshots : public testing_support::AppFixture {};

TEST_F(Screenshots, StartupWindowAndFrame) {
    const QString dir = qEnvironmentVariable("SHELL_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "SHELL_SCREENSHOT_DIR not set";
    zonepick::state::resetState();
    zonepick::session::setProcessEnder([] {});

    zonepick::shell::Frmpre startup;
    startup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&startup));
    QTest::qWait(200);
    EXPECT_TRUE(startup.grab().save(QDir(dir).filePath("zonepick-Frmpre.png")));

    ASSERT_TRUE(
        common::makeUserFolder(appDir.path(), QStringLiteral("张先生"), zonepick::session::userProgram().createSet));
    zonepick::session::enterUser(QStringLiteral("张先生"));
    zonepick::shell::MDIForm1 frame;
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(frame.Form_Load());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(300);
    EXPECT_TRUE(frame.grab().save(QDir(dir).filePath("zonepick-MDIForm1.png")));
    zonepick::session::setProcessEnder({});
}

}  // namespace
