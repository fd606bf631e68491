/*
 * Tests the file handling around a damaged history database: naming its backup, moving it together
 * with its sidecar files, and telling when it is empty. The naming and moving tests run on
 * in-memory sets of paths, where a file exists if its path is listed, so no disk is touched. The
 * emptiness test needs real sizes and works in a temporary folder through realFileOps().
 */
#include "common/history/dbrepair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace common::history;

namespace {

// Files "exist" when listed.
class FakeOps : public FileOps {
public:
    std::set<QString> files;
    bool exists(const QString& p) override { return files.count(p) != 0; }
};

TEST(DamagedBackupName, StampedAndNeverOverwrites) {
    FakeOps ops;
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(damagedBackupName(QStringLiteral("/a/u.mdb"), when, ops),
              QStringLiteral("/a/u.mdb.damaged-20260304-050607"));
    // With the plain stamped name and its -2 both taken, the search must go on to -3.
    ops.files = {QStringLiteral("/a/u.mdb.damaged-20260304-050607"),
                 QStringLiteral("/a/u.mdb.damaged-20260304-050607-2")};
    EXPECT_EQ(damagedBackupName(QStringLiteral("/a/u.mdb"), when, ops),
              QStringLiteral("/a/u.mdb.damaged-20260304-050607-3"));
}

TEST(MoveDatabaseFile, AllOrNothingWithItsSidecars) {
    // A sidecar that cannot follow puts everything back where it was.
    class Ops : public FileOps {
    public:
        std::set<QString> files{QStringLiteral("/a/u.mdb"), QStringLiteral("/a/u.mdb-wal"),
                                QStringLiteral("/a/u.mdb-journal")};
        QStringList log;
        bool failJournal = false;
        bool exists(const QString& p) override { return files.count(p) != 0; }
        bool rename(const QString& a, const QString& b) override {
            // Only the journal's forward move fails. Undoing the others starts from /a/b.bak or
            // /a/b.bak-wal, which lack this ending, so the rollback can succeed.
            if (failJournal && a.endsWith(QStringLiteral("-journal"))) return false;
            log << a + QStringLiteral(" > ") + b;
            files.erase(a);
            files.insert(b);
            return true;
        }
    };
    Ops ok;
    EXPECT_TRUE(moveDatabaseFile(QStringLiteral("/a/u.mdb"), QStringLiteral("/a/b.bak"), ok));
    EXPECT_EQ(ok.files, (std::set<QString>{QStringLiteral("/a/b.bak"), QStringLiteral("/a/b.bak-wal"),
                                           QStringLiteral("/a/b.bak-journal")}));
    Ops failing;
    failing.failJournal = true;
    const std::set<QString> before = failing.files;
    EXPECT_FALSE(moveDatabaseFile(QStringLiteral("/a/u.mdb"), QStringLiteral("/a/b.bak"), failing));
    EXPECT_EQ(failing.files, before);
}

TEST(EmptyDatabaseFile, OnlyWhenNoJournalHoldsData) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("u.mdb"));
    auto put = [](const QString& path, const QByteArray& bytes) {
        // The file closes when the lambda returns, so the bytes are on disk before the next check.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    EXPECT_FALSE(isEmptyDatabaseFile(p, realFileOps()));  // missing is not empty
    put(p, {});
    EXPECT_TRUE(isEmptyDatabaseFile(p, realFileOps()));
    // SQLite's -shm is only an index to the log and holds no draws, so its 64 bytes don't count.
    put(p + QStringLiteral("-shm"), QByteArray(64, 'x'));
    EXPECT_TRUE(isEmptyDatabaseFile(p, realFileOps()));
    put(p + QStringLiteral("-wal"), QByteArray(64, 'x'));  // the data may all be in the log
    EXPECT_FALSE(isEmptyDatabaseFile(p, realFileOps()));
    // With the log gone, the single byte written next is the sole reason for the false result;
    // even a zero byte makes the file non-empty.
    QFile::remove(p + QStringLiteral("-wal"));
    put(p, QByteArray(1, '\0'));
    EXPECT_FALSE(isEmptyDatabaseFile(p, realFileOps()));
}

}  // namespace
