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
#include "zonepick/history/dbkinds.h"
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

TEST(ZoneDbKindsChild, Read) {
    if (!testing_support::printDatabaseIfAsked()) GTEST_SKIP() << "run by the fresh-process reads only";
}

TEST(ZoneDbKinds, EveryTemplateCarriesTheVersionOfItsKind) {
    testing_support::expectTemplatesCarryTheirKindsVersions(QStringLiteral(ZONEPICK_BUILD_DIR), 5, templateKind);
}

class ZoneUpgrade : public testing_support::AppFixture {
protected:
    QString copyOfUnversioned(const QString& name, const QString& dest) {
        QDir().mkpath(QFileInfo(dest).absolutePath());
        EXPECT_TRUE(QFile::copy(testing_support::unversionedTemplate(kProgram, name), dest));
        QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner);
        return dest;
    }
};

TEST_F(ZoneUpgrade, EachTemplateOfAnEarlierVersionUpgradesToTodaysLayout) {
    testing_support::expectOlderTemplatesUpgradeToTodays(kProgram, QStringLiteral(ZONEPICK_BUILD_DIR), appDir.path(), 5,
                                                         templateKind);
}

class ZoneUserUpgrade : public ZoneUpgrade {
protected:
    void SetUp() override {
        ZoneUpgrade::SetUp();
        resetState();
        State& s = state();
        s.user.CurrentUser = QStringLiteral("u");
        s.user.UserDbRelPath = QStringLiteral("/u/u.mdb");
        s.shape.Bitnum = 35;
        s.shape.BitnumHou = 12;
        files = {{appPath(QStringLiteral("u/u.mdb")), QStringLiteral("Lishihaoma.mdb")},
                 {appPath(QStringLiteral("u/numsave.mdb")), QStringLiteral("numsave.mdb")},
                 {appPath(QStringLiteral("u/filnum.mdb")), QStringLiteral("filnum.mdb")}};
        for (const auto& [path, templ] : files) copyOfUnversioned(templ, path);
        // A draw in the history, so an upgrade that lost rows would show.
        auto db = plat::Database::open(files[0].first);
        db->execute(QStringLiteral(
            "INSERT INTO fig (Idx, fig0, fig1, fig2, fig3, fig4, fig5) VALUES (1, 2004001, 1, 2, 3, 4, 5)"));
        db->execute(QStringLiteral("INSERT INTO figHou (Idx, fig0, fig1, fig2) VALUES (1, 2004001, 6, 7)"));
        db->execute(
            QStringLiteral("INSERT INTO figQuan (Idx, fig0, fig1, fig2, fig3, fig4, fig5, fig6, fig7) VALUES (1, "
                           "2004001, 1, 2, 3, 4, 5, 6, 7)"));
        db->execute(QStringLiteral("INSERT INTO Ylqs (qihao, ylqs1) VALUES (2004001, 0)"));
        db->execute(QStringLiteral("INSERT INTO YlqsHou (qihao, ylqs1) VALUES (2004001, 0)"));
        db->execute(QStringLiteral("INSERT INTO YlqsQuan (qihao, ylqs1) VALUES (2004001, 0)"));
    }
    void TearDown() override {
        own = Form1Databases();
        resetState();
        ZoneUpgrade::TearDown();
    }
    OpenOutcome open() { return openUserDatabases(state(), own, common::realFileOps()); }

    std::vector<std::pair<QString, QString>> files;  // (user's file, its template)
    Form1Databases own;
};

TEST_F(ZoneUserUpgrade, AUserOfVersionZeroOpensUpgradedAndANewProcessReadsTheNewVersion) {
    const OpenOutcome out = open();
    ASSERT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_EQ(state().history.DrawCount, 1);
    own = Form1Databases();
    resetState();
    for (const auto& [path, templ] : files) {
        SCOPED_TRACE(path.toStdString());
        const auto read = testing_support::readInFreshProcess(path, QStringLiteral("ZoneDbKindsChild.Read"));
        ASSERT_TRUE(read.failure.isEmpty()) << read.failure.toStdString();
        EXPECT_EQ(read.version, templateKind(templ)->version());
        EXPECT_EQ(read.layout, databaseLayout(QStringLiteral(ZONEPICK_BUILD_DIR "/") + templ));
        const QString aside = path + QStringLiteral(".before-upgrade-v0");
        auto old = plat::Database::open(aside, plat::Database::Mode::ReadOnly);
        EXPECT_EQ(plat::storedVersion(*old), 0);
    }
    auto history = plat::Database::open(files[0].first, plat::Database::Mode::ReadOnly);
    EXPECT_EQ(history->scalar(QStringLiteral("SELECT fig0 FROM fig")).toInt(), 2004001);
}

// Each of the three files, one at a time, from a later program.
TEST_F(ZoneUserUpgrade, AFileOfALaterVersionIsRefusedWordForWordAndLeftAsItWas) {
    for (std::size_t k = 0; k < files.size(); ++k) {
        const auto& [path, templ] = files[k];
        SCOPED_TRACE(path.toStdString());
        const int later = templateKind(templ)->version() + 1;
        {
            auto db = plat::Database::open(path);
            db->execute(QStringLiteral("PRAGMA user_version = %1").arg(later));
        }
        const QByteArray before = testing_support::fileBytes(path);
        const OpenOutcome out = open();
        ASSERT_TRUE(out.fatal);
        EXPECT_EQ(out.fatalText,
                  QStringLiteral("数据库文件 %1 的版本为%2，本程序能打开的版本最高为%3：它是较新版本的程序写的，"
                                 "本程序无法打开它，程序即将退出。该文件没有改动，请安装新版的本程序后再进入。")
                      .arg(QDir::toNativeSeparators(path))
                      .arg(later)
                      .arg(later - 1));
        own = Form1Databases();
        resetState();
        state().user.CurrentUser = QStringLiteral("u");
        state().user.UserDbRelPath = QStringLiteral("/u/u.mdb");
        EXPECT_EQ(testing_support::fileBytes(path), before);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".before-upgrade-v%1").arg(later)));
        auto db = plat::Database::open(path);
        db->execute(QStringLiteral("PRAGMA user_version = %1").arg(later - 1));
    }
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
        QStringLiteral("无法把数据库文件 %1 复制保留为 %2，所以没有把它从版本0升级到版本1，程序即将退出。"
                       "该文件没有改动。\n\n详细信息：")
            .arg(QDir::toNativeSeparators(history), QDir::toNativeSeparators(aside))))
        << out.fatalText.toStdString();
    EXPECT_TRUE(out.backups.isEmpty());
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(aside));
    EXPECT_EQ(testing_support::fileBytes(history), before);
    auto db = plat::Database::open(history, plat::Database::Mode::ReadOnly);
    EXPECT_EQ(plat::storedVersion(*db), 0);
}

}  // namespace
