// The versions of zonepick's database files: every template carries its
// kind's version; the templates of each earlier version (version 0: as the
// programs made them before the files carried one) upgrade to today's
// layout; a user whose files are all of version 0 opens them upgraded,
// copies of the old ones kept, and a new process reads them at the new
// version; a file of a later version is refused, word for word, and left
// byte for byte.
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/dbversion.h"
#include "tests/support/db_layout.h"
#include "tests/support/fixtures.h"
#include "tests/support/full_disk.h"
#include "tests/support/real_history.h"
#include "tests/support/user_upgrade.h"
#include "tests/support/zone_user.h"
#include "zonepick/history/dbkinds.h"
#include "zonepick/history/import.h"
#include "zonepick/history/opendb.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zonepick::history;
using namespace zonepick::state;
using testing_support::databaseLayout;

namespace {

const QString kProgram = QStringLiteral("zonepick");
// The draws of the user's history of version 0: the first real ones, so many
// that a step filling a column wrongly for some draws shows.
constexpr std::size_t kDraws = 40;

TEST(ZoneDbKindsChild, Read) {
    if (!testing_support::printDatabaseIfAsked()) GTEST_SKIP() << "run by the fresh-process reads only";
}

TEST(ZoneDbKinds, EveryTemplateCarriesTheVersionOfItsKind) {
    testing_support::expectTemplatesCarryTheirKindsVersions(QStringLiteral(ZONEPICK_BUILD_DIR), 5, templateKind);
}

class ZoneUpgrade : public testing_support::AppFixture {};

TEST_F(ZoneUpgrade, EachTemplateOfAnEarlierVersionUpgradesToTodaysLayout) {
    testing_support::expectOlderTemplatesUpgradeToTodays(kProgram, QStringLiteral(ZONEPICK_BUILD_DIR), appDir.path(), 5,
                                                         templateKind);
}

class ZoneUserUpgrade : public ZoneUpgrade {
protected:
    void SetUp() override {
        ZoneUpgrade::SetUp();
        resetState();
        testing_support::signInZoneUser();
        files = testing_support::unversionedUser(kProgram, appDir.path());
        testing_support::storeUsersDraws(program(), files);
    }
    void TearDown() override {
        own = Form1Databases();
        resetState();
        ZoneUpgrade::TearDown();
    }
    OpenOutcome open() { return openUserDatabases(state(), own, common::realFileOps()); }

    testing_support::UserUpgrade program() {
        return {QStringLiteral(ZONEPICK_BUILD_DIR),
                QStringLiteral("ZoneDbKindsChild.Read"),
                templateKind,
                [this] { return open(); },
                [] { return state().history.DrawCount; },
                [this] {
                    own = Form1Databases();
                    resetState();
                },
                [] { testing_support::signInZoneUser(); },
                [](const QString& path) {
                    const auto& real = testing_support::realTwoZoneHistory();
                    std::vector<TextDraw> draws;
                    for (std::size_t i = 0; i < kDraws; ++i) draws.push_back({real[i].issue, real[i].numbers});
                    auto db = plat::Database::open(path);
                    const auto st = replaceHistory(state(), *db, draws);
                    EXPECT_TRUE(st) << st.message.toStdString();
                }};
    }

    testing_support::UserFiles files;
    Form1Databases own;
};

TEST_F(ZoneUserUpgrade, AUserOfVersionZeroOpensUpgradedAndANewProcessReadsTheNewVersion) {
    testing_support::expectVersionZeroOpensUpgraded(program(), files, int(kDraws));
}

// Each of the three files, one at a time, from a later program.
TEST_F(ZoneUserUpgrade, AFileOfALaterVersionIsRefusedWordForWordAndLeftAsItWas) {
    testing_support::expectALaterVersionRefusedAndLeft(program(), files);
}

// The copy of the old history does not fit on the disk: the program ends
// saying so, nothing is repaired or replaced, and the file is as it was.
TEST_F(ZoneUserUpgrade, AnUpgradeThatCannotKeepItsCopyEndsTheProgramAndLeavesTheFile) {
    const QString& history = files[0].first;
    const QByteArray before = testing_support::fileBytes(history);
    OpenOutcome out;
    {
        testing_support::FullDisk disk(256 * 1024);
        out = open();
        own = Form1Databases();
        resetState();
    }
    ASSERT_TRUE(out.fatal);
    const QString aside = history + QStringLiteral(".before-upgrade-v0");
    EXPECT_TRUE(out.fatalText.startsWith(
        QStringLiteral("无法把数据库文件 %1 复制保留为 %2，所以没有把它从版本0升级到版本%3，程序即将退出。"
                       "该文件没有改动。\n\n详细信息：")
            .arg(QDir::toNativeSeparators(history), QDir::toNativeSeparators(aside))
            .arg(historyKind().version())))
        << out.fatalText.toStdString();
    EXPECT_TRUE(out.backups.isEmpty());
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(aside));
    EXPECT_EQ(testing_support::fileBytes(history), before);
    auto db = plat::Database::open(history, plat::Database::Mode::ReadOnly);
    EXPECT_EQ(plat::storedVersion(*db), 0);
}

}  // namespace
