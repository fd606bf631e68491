// The shared test fixture must leave no process-wide setting behind: a later
// test in the same program would otherwise write into a removed folder, reach
// the real desktop or answer prompts from a dead script.
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>
#include <QUrl>

namespace {

struct Seen {
    QString app;
    QString settingsRoot;
    bool ran = false;
};
Seen g_seen;

class FixtureRestoresTest : public testing_support::AppFixture {};

TEST_F(FixtureRestoresTest, A_SetsTheProcessWideSettings) {
    g_seen = {plat::appFolder(), plat::settingsRoot(), true};
    EXPECT_EQ(g_seen.app, QDir(appDir.path()).absolutePath());
    EXPECT_EQ(g_seen.settingsRoot, settingsDir.path());
    EXPECT_EQ(&plat::prompter(), &prompts);
    // The desktop is stood in for: recorded, nothing started.
    EXPECT_TRUE(plat::openUrl(QUrl("http://127.0.0.1/page")));
    ASSERT_EQ(desktopOpened.size(), 1);
    EXPECT_EQ(desktopOpened[0].path(), "/page");
}

TEST(FixtureRestores, B_NothingIsLeftAfterwards) {
    if (!g_seen.ran) GTEST_SKIP() << "needs the fixture test before it";
    EXPECT_TRUE(plat::appFolder().isEmpty());
    EXPECT_NE(plat::settingsRoot(), g_seen.settingsRoot);
    EXPECT_EQ(plat::installPrompter(nullptr), nullptr);
    EXPECT_TRUE(plat::shippedFile("filnum.mdb").isEmpty() || !plat::shippedFile("filnum.mdb").startsWith(g_seen.app));
}

}  // namespace
