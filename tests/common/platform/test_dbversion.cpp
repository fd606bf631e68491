// The upgrade of a database file through its kind's ordered steps: an older
// file is copied aside and upgraded in one transaction; a step that fails
// leaves it whole, as it was; a newer one is refused and left untouched.
#include "common/platform/db.h"
#include "common/platform/dbversion.h"
#include "tests/support/db_layout.h"
#include "tests/support/full_disk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

using plat::DatabaseKind;
using plat::DbError;

void addNote(plat::Database& db) { db.execute(QStringLiteral("ALTER TABLE t ADD COLUMN note TEXT")); }
void fillNote(plat::Database& db) { db.execute(QStringLiteral("UPDATE t SET note = 'n' || a")); }
void addTableU(plat::Database& db) { db.execute(QStringLiteral("CREATE TABLE u (b INTEGER)")); }
void failing(plat::Database& db) { db.execute(QStringLiteral("ALTER TABLE missing ADD COLUMN x")); }

const DatabaseKind kThree{"test", {{plat::unversionedToFirst}, {addNote}, {fillNote}}};

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("f.mdb"));
        makeFile();
    }
    void makeFile() {
        auto db = plat::Database::create(path);
        db->execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        db->execute(QStringLiteral("INSERT INTO t VALUES (1), (2)"));
    }
    void setVersion(int v) { plat::Database::open(path)->execute(QStringLiteral("PRAGMA user_version = %1").arg(v)); }
    QString native(const QString& p) const { return QDir::toNativeSeparators(p); }

    // Upgrades `db` through `kind`, which fails with an upgrade failure whose
    // message begins `start`: the message, or none when it does not fail.
    static std::optional<QString> failedUpgrade(plat::Database& db, const DatabaseKind& kind, const QString& start) {
        try {
            plat::upgradeDatabase(db, kind);
            ADD_FAILURE() << "no failure";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), plat::dberr::UpgradeFailed);
            EXPECT_TRUE(e.message().startsWith(start)) << e.message().toStdString();
            return e.message();
        }
        return std::nullopt;
    }
    // The file as makeFile made it, at version 0.
    static void expectAsMade(plat::Database& db) {
        EXPECT_EQ(plat::storedVersion(db), 0);
        EXPECT_EQ(testing_support::databaseLayout(db), QStringList{QStringLiteral("table t: a INTEGER")});
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(Upgrade, AnOlderFileRunsTheStepsFromItsVersionAfterACopyIsKept) {
    struct Case {
        int from;
        const char* layoutOfFrom;  // what the steps before `from` made
    };
    // From 2 the step that adds the column must not run again: it would fail.
    const Case cases[] = {{0, ""}, {1, ""}, {2, "ALTER TABLE t ADD COLUMN note TEXT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_TRUE(QDir(dir.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        makeFile();
        if (*c.layoutOfFrom) plat::Database::open(path)->execute(QLatin1String(c.layoutOfFrom));
        const QStringList oldLayout = testing_support::databaseLayout(path);
        setVersion(c.from);
        auto db = plat::Database::open(path);
        const QString aside = plat::upgradeDatabase(*db, kThree);
        EXPECT_EQ(aside, path + QStringLiteral(".before-upgrade-v%1").arg(c.from));
        EXPECT_EQ(plat::storedVersion(*db), 3);
        EXPECT_EQ(testing_support::databaseLayout(*db), QStringList{QStringLiteral("table t: a INTEGER, note TEXT")});
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(note) FROM t")).toString(), QLatin1String("n1,n2"));
        auto old = plat::Database::open(aside, plat::Database::Mode::ReadOnly);
        EXPECT_EQ(plat::storedVersion(*old), c.from);
        EXPECT_EQ(testing_support::databaseLayout(*old), oldLayout);
        EXPECT_EQ(old->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
        old.reset();
        db.reset();
        // A later upgrade from the same version keeps the first copy.
        setVersion(2);
        db = plat::Database::open(path);
        EXPECT_EQ(plat::upgradeDatabase(*db, kThree),
                  path + QStringLiteral(".before-upgrade-v2") + (c.from == 2 ? QStringLiteral("-2") : QString()));
    }
}

TEST_F(Upgrade, AFileOfTheKindsVersionIsLeftAlone) {
    setVersion(3);
    const QByteArray before = testing_support::fileBytes(path);
    auto db = plat::Database::open(path);
    EXPECT_TRUE(plat::upgradeDatabase(*db, kThree).isEmpty());
    db.reset();
    EXPECT_EQ(testing_support::fileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.mdb")});
}

TEST_F(Upgrade, ANewerFileIsRefusedWithItsNameAndVersionsAndLeftUntouched) {
    setVersion(7);
    const QByteArray before = testing_support::fileBytes(path);
    auto db = plat::Database::open(path);
    try {
        plat::upgradeDatabase(*db, kThree);
        ADD_FAILURE() << "not refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), plat::dberr::NewerVersion);
        EXPECT_EQ(e.message(),
                  QStringLiteral("数据库文件 %1 的版本为7，本程序能打开的版本最高为3：它是较新版本的程序写的，"
                                 "本程序无法打开它，程序即将退出。该文件没有改动，请安装新版的本程序后再进入。")
                      .arg(native(path)));
    }
    db.reset();
    EXPECT_EQ(testing_support::fileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.mdb")});
}

// The steps before the failing one ran in the same transaction: none of
// them stays, and the version is the old one, in a fresh connection too.
TEST_F(Upgrade, AFailingStepLeavesTheOldFileWhole) {
    const DatabaseKind broken{"test", {{plat::unversionedToFirst}, {addNote}, {addTableU}, {failing}}};
    auto db = plat::Database::open(path);
    const auto message = failedUpgrade(
        *db, broken,
        QStringLiteral("数据库文件 %1 无法从版本0升级到版本4，程序即将退出。该文件没有改动，升级前的副本保留为 %2。"
                       "\n\n详细信息：")
            .arg(native(path), native(path + QStringLiteral(".before-upgrade-v0"))));
    if (message) EXPECT_TRUE(message->contains(QLatin1String("missing"))) << message->toStdString();
    EXPECT_FALSE(db->inTransaction());
    db.reset();
    auto again = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    expectAsMade(*again);
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
}

// The copy aside does not fit on the disk: nothing is upgraded, and no
// part of the copy stays.
TEST_F(Upgrade, ACopyThatCannotBeKeptStopsTheUpgrade) {
    testing_support::FullDisk disk(1 << 20);
    auto db = plat::Database::open(path);
    disk.setFree(0);
    failedUpgrade(*db, kThree,
                  QStringLiteral("无法把数据库文件 %1 复制保留为 %2，所以没有把它从版本0升级到版本3，程序即将退出。"
                                 "该文件没有改动。\n\n详细信息：")
                      .arg(native(path), native(path + QStringLiteral(".before-upgrade-v0"))));
    disk.setFree(1 << 20);
    expectAsMade(*db);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".before-upgrade-v0")));
}

}  // namespace
