// The versions of digitpick's database files: every template carries its
// kind's version; the templates of each earlier version (version 0: as the
// programs made them before the files carried one) upgrade to today's
// layout; a user whose files are all of version 0 opens them upgraded,
// copies of the old ones kept, and a new process reads them at the new
// version; a file of a later version is refused, word for word, and left
// byte for byte.
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/dbversion.h"
#include "digitpick/history/dbkinds.h"
#include "digitpick/history/opendb.h"
#include "digitpick/state/state.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/db_layout.h"
#include "tests/support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace digitpick::history;
using namespace digitpick::state;
using testing_support::databaseLayout;

namespace {

const QString kProgram = QStringLiteral("digitpick");

TEST(DigitDbKindsChild, Read) {
    if (!testing_support::printDatabaseIfAsked()) GTEST_SKIP() << "run by the fresh-process reads only";
}

TEST(DigitDbKinds, EveryTemplateCarriesTheVersionOfItsKind) {
    testing_support::expectTemplatesCarryTheirKindsVersions(QStringLiteral(DIGITPICK_BUILD_DIR), 4, templateKind);
}

class DigitUpgrade : public testing_support::AppFixture {
protected:
    DigitUpgrade() : AppFixture(QStringLiteral(DIGITPICK_BUILD_DIR)) {}

    QString copyOfUnversioned(const QString& name, const QString& dest) {
        QDir().mkpath(QFileInfo(dest).absolutePath());
        EXPECT_TRUE(QFile::copy(testing_support::unversionedTemplate(kProgram, name), dest));
        QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner);
        return dest;
    }
};

TEST_F(DigitUpgrade, EachTemplateOfAnEarlierVersionUpgradesToTodaysLayout) {
    testing_support::expectOlderTemplatesUpgradeToTodays(kProgram, QStringLiteral(DIGITPICK_BUILD_DIR), appDir.path(),
                                                         4, templateKind);
}

class DigitUserUpgrade : public DigitUpgrade {
protected:
    void SetUp() override {
        DigitUpgrade::SetUp();
        digitpick::filters::registerStoredKinds();
        resetState();
        digitpick::session::enterUser(QStringLiteral("u"));
        files = {{appPath(QStringLiteral("u/u.mdb")), QStringLiteral("Lishihaoma.mdb")},
                 {appPath(QStringLiteral("u/numsave.mdb")), QStringLiteral("numsave.mdb")},
                 {appPath(QStringLiteral("u/filnum.mdb")), QStringLiteral("filnum.mdb")}};
        for (const auto& [path, templ] : files) copyOfUnversioned(templ, path);
        // A draw in the history, so an upgrade that lost rows would show.
        testing_support::storeDigitDraws(files[0].first, {{2026001, {1, 2, 3, 4, 5}}});
    }
    void TearDown() override {
        own = MainDatabases();
        resetState();
        DigitUpgrade::TearDown();
    }
    OpenOutcome open() { return openUserDatabases(state(), own, common::realFileOps()); }

    std::vector<std::pair<QString, QString>> files;  // (user's file, its template)
    MainDatabases own;
};

TEST_F(DigitUserUpgrade, AUserOfVersionZeroOpensUpgradedAndANewProcessReadsTheNewVersion) {
    const OpenOutcome out = open();
    ASSERT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_EQ(state().history.DrawCount, 1);
    own = MainDatabases();
    resetState();
    for (const auto& [path, templ] : files) {
        SCOPED_TRACE(path.toStdString());
        const auto read = testing_support::readInFreshProcess(path, QStringLiteral("DigitDbKindsChild.Read"));
        ASSERT_TRUE(read.failure.isEmpty()) << read.failure.toStdString();
        EXPECT_EQ(read.version, templateKind(templ)->version());
        EXPECT_EQ(read.layout, databaseLayout(QStringLiteral(DIGITPICK_BUILD_DIR "/") + templ));
        const QString aside = path + QStringLiteral(".before-upgrade-v0");
        auto old = plat::Database::open(aside, plat::Database::Mode::ReadOnly);
        EXPECT_EQ(plat::storedVersion(*old), 0);
    }
    auto history = plat::Database::open(files[0].first, plat::Database::Mode::ReadOnly);
    EXPECT_EQ(history->scalar(QStringLiteral("SELECT fig0 FROM fig")).toInt(), 2026001);
}

// Each of the three files, one at a time, from a later program.
TEST_F(DigitUserUpgrade, AFileOfALaterVersionIsRefusedWordForWordAndLeftAsItWas) {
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
        own = MainDatabases();
        resetState();
        digitpick::session::enterUser(QStringLiteral("u"));
        EXPECT_EQ(testing_support::fileBytes(path), before);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".before-upgrade-v%1").arg(later)));
        auto db = plat::Database::open(path);
        db->execute(QStringLiteral("PRAGMA user_version = %1").arg(later - 1));
    }
}

}  // namespace
