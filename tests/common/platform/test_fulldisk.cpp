// A disk that fills up: what the database layer calls the failure, what the
// user is told at open, and that closing after a failed write leaves no
// write-ahead log behind to keep the disk full.
#include "common/history/dbrepair.h"
#include "common/lists/listtable.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/shell/usercontext.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using testing_support::FullDisk;

const common::ListKind kDigits5{betlist::Shape::digits(5), false};

betlist::Source firstBets(int n) {
    std::vector<betlist::Packed> bets;
    bets.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        bets.push_back(
            betlist::pack(std::vector<int>{i / 10000 % 10, i / 1000 % 10, i / 100 % 10, i / 10 % 10, i % 10}));
    return betlist::given(std::move(bets));
}

// n bets of digits with no order a coding could take advantage of.
betlist::Source scatteredBets(int n) {
    std::vector<betlist::Packed> bets;
    bets.reserve(std::size_t(n));
    std::uint64_t x = 0x2545F4914F6CDD1DULL;
    for (int i = 0; i < n; ++i) {
        std::vector<int> d(5);
        for (int& v : d) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            v = int((x >> 33) % 10);
        }
        bets.push_back(betlist::pack(d));
    }
    return betlist::given(std::move(bets));
}

bool hasLog(const QString& path) { return QFileInfo::exists(path + QStringLiteral("-wal")); }

// The disk fills while the log still holds a commit not yet copied into the
// file (a window was reading): copying it needs room the failed write's
// frames take. Closing cuts those frames and so empties and removes the log.
TEST(FullDisk, AFailedListBuildThenCloseLeavesNoLog) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
    plat::Database::create(path);
    FullDisk disk(std::int64_t(1) << 30);
    // The program's own connection to the working file, as the main window keeps it.
    std::unique_ptr<plat::Database> working = plat::Database::open(path);
    {
        auto list = common::openList(path, QStringLiteral("zuhe"), kDigits5);
        ASSERT_TRUE(list);
        // A reader keeps the first list's commit in the log.
        working->execute(QStringLiteral("BEGIN"));
        working->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        ASSERT_TRUE(list->build(firstBets(5000)).ok());
        disk.setFree(512 * 1024);
        // Big and scattered enough that even stored compressed it needs more than the room left.
        const betlist::BuildResult r = list->build(scatteredBets(1000000));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.dbError, plat::dberr::DiskFull) << r.error.toStdString();
        EXPECT_TRUE(plat::describeDbFailure(r.dbError, r.sqliteCode, r.error).contains(QStringLiteral("腾出磁盘空间")));
        EXPECT_GT(disk.refusals(), 0);
        // The first list is still there.
        EXPECT_EQ(list->size(), 5000);
        working->execute(QStringLiteral("COMMIT"));
        EXPECT_LT(disk.free(), 64 * 1024);
    }
    ASSERT_TRUE(hasLog(path));
    common::checkpointAndClose({&working});
    EXPECT_FALSE(hasLog(path));
    // And the file opens again, with the first list whole.
    disk.setFree(std::int64_t(1) << 30);
    auto again = common::openList(path, QStringLiteral("zuhe"), kDigits5);
    ASSERT_EQ(again->open(), common::StoredList::State::Present);
    EXPECT_EQ(again->size(), 5000);
}

// Every open that fails for want of space says so, however the engine put
// it: a write refused outright, or a disk I/O error of a file that could not grow.
TEST(FullDisk, AnOpenThatFailsForWantOfSpaceIsCalledAFullDisk) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("numsave.mdb"));
    {
        auto db = plat::Database::create(path);
        db->execute(QStringLiteral("CREATE TABLE SAVE (a)"));
    }
    FullDisk disk(0);
    int number = 0;
    QString text;
    try {
        plat::Database::open(path);
    } catch (const plat::DbError& e) {
        number = e.number();
        text = plat::describeDbFailure(e);
    }
    EXPECT_EQ(number, plat::dberr::DiskFull) << text.toStdString();
    EXPECT_EQ(common::conditionFor(number), common::DbCondition::DiskFull);
    EXPECT_TRUE(text.startsWith(QStringLiteral("磁盘空间不足"))) << text.toStdString();
    const QString told = common::openFailureText(common::DbCondition::DiskFull, path, QStringLiteral("disk I/O error"));
    EXPECT_TRUE(told.contains(QStringLiteral("腾出空间")));
    EXPECT_FALSE(told.contains(QStringLiteral("备份恢复")));
    EXPECT_FALSE(told.contains(QStringLiteral("改名")));
}

}  // namespace
