/*
 * Each test here starts from a fresh SQLite file with four rows and drives the database wrapper
 * against it through connections of its own. Failures are compared by number: a helper runs a
 * lambda and turns the DbError it throws into that number. Some tests hold two or more connections
 * to the one file at once, to show locking and what the write-ahead log still holds. Connections
 * end by scope or by reset, and in the log test the order of those endings is part of what is
 * checked.
 */
#include "common/platform/db.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace plat;

namespace {

// Gives 0 when f throws nothing, so a call that wrongly succeeds fails the comparison with an
// expected error number. Exceptions other than DbError pass through to the test framework.
int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.number();
    }
    return 0;
}

class DbTest : public ::testing::Test {
protected:
    // The connection made here is local and closes when SetUp returns, so a test begins with
    // nobody else on the file. Tests rely on Idx 1 to 4 being taken and on the higher numbers
    // being free under the unique index.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("t.mdb");
        auto db = Database::create(path);
        db->executeScript(
            "CREATE TABLE fig (Idx INTEGER, fig0 INTEGER, fig1 INTEGER, Name TEXT);"
            "CREATE UNIQUE INDEX Idx ON fig(Idx);"
            "INSERT INTO fig VALUES (1, 2024001, 5, 'a'), (2, 2024002, 9, 'b'), (3, 2024003, 1, 'c'),"
            "                       (4, 2024004, 9, 'd');");
    }
    // As a fixture member it outlives the connections local to a test body, so the folder is
    // removed only after they are closed.
    QTemporaryDir dir;
    QString path;
};

}  // namespace

TEST_F(DbTest, OpenReportsTheClassicErrorNumbers) {
    // The parent folder is absent here, while in the next line only the file is; the two cases
    // have separate numbers.
    EXPECT_EQ(errorNumberOf([&] { Database::open(dir.filePath("nofolder/x.mdb")); }), dberr::FolderMissing);
    EXPECT_EQ(errorNumberOf([&] { Database::open(dir.filePath("missing.mdb")); }), dberr::FileMissing);
    // A missing file is never created by opening it.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.mdb")));

    // 4096 bytes of 'x' are long enough for a database page but lack SQLite's header, so the
    // content is what fails. An empty file would not do, since SQLite takes it for a new database.
    QFile junk(dir.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    int n = errorNumberOf([&] { Database::open(junk.fileName()); });
    EXPECT_EQ(n, dberr::Damaged);
    EXPECT_TRUE(dberr::isDamage(n));
    EXPECT_GT(n, 3010);

    auto db = Database::open(path);
    // Preparing a statement on an absent table has its own number; a plain syntax error gets the
    // general engine number.
    EXPECT_EQ(errorNumberOf([&] { db->execute("SELECT * FROM nosuch"); }), dberr::TableMissing);
    EXPECT_EQ(errorNumberOf([&] { Recordset::openTable(*db, "nosuch"); }), dberr::TableMissing);
    EXPECT_EQ(errorNumberOf([&] { db->execute("SELEC 1"); }), dberr::Engine);
}

TEST_F(DbTest, LockedAndReadOnlyAreNotDamage) {
    auto a = Database::open(path);
    auto b = Database::open(path);
    // With no busy timeout b fails at once instead of waiting for a to finish.
    sqlite3_busy_timeout(b->handle(), 0);
    a->begin();
    // The two updates touch different rows and still collide, because SQLite allows one writer per
    // database file, not per row.
    a->execute("UPDATE fig SET fig1 = 7 WHERE Idx = 1");
    int n = errorNumberOf([&] { b->execute("UPDATE fig SET fig1 = 8 WHERE Idx = 2"); });
    EXPECT_EQ(n, dberr::Locked);
    EXPECT_FALSE(dberr::isDamage(n));
    a->rollback();

    auto ro = Database::open(path, Database::Mode::ReadOnly);
    n = errorNumberOf([&] { ro->execute("DELETE FROM fig"); });
    EXPECT_EQ(n, dberr::Permission);
}

// A created file and an opened one work alike: the write-ahead log, one
// synchronous level and the log's size limit.
TEST_F(DbTest, CreatedAndOpenedFilesShareTheirSettings) {
    auto created = Database::create(dir.filePath("new.mdb"));
    auto opened = Database::open(path);
    // The journal mode is stored in the file, but synchronous and the size limit belong to a
    // connection, so both ways of getting one must set them.
    for (Database* db : {created.get(), opened.get()}) {
        SCOPED_TRACE(db->path().toStdString());
        EXPECT_EQ(db->scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        EXPECT_EQ(db->scalar("PRAGMA synchronous").toInt(), Database::WorkingSynchronous);
        EXPECT_EQ(db->scalar("PRAGMA journal_size_limit").toLongLong(), Database::LogSizeLimit);
    }
}

// What a copy of the file alone (without its log) holds: what a fresh
// start reads after the log is lost.
long long rowsInFileAlone(const QString& path, const QString& copy) {
    // A log left beside an earlier copy would be read together with the new one, and QFile::copy
    // refuses to overwrite an existing file.
    for (const char* side : {"", "-wal", "-shm"}) QFile::remove(copy + QLatin1String(side));
    // No row count is -1, so a failed copy cannot pass for a result.
    if (!QFile::copy(path, copy)) return -1;
    return Database::open(copy)->rowCount("fig");
}

// A copy puts every committed write into the file, and keeps the log's
// length, so the next write starts it again from its start instead of
// growing it; a connection still reading holds back only what it reads.
// Closing a connection empties the log though another stays open, and the
// last one leaves no log behind.
TEST_F(DbTest, CheckpointFillsTheFileAndCloseEmptiesTheLog) {
    // A missing file also has size 0 here, which is why the end of the test asks for existence
    // instead.
    const auto log = [&] { return QFileInfo(path + "-wal").size(); };
    const QString copy = dir.filePath("copy.mdb");
    auto stays = Database::open(path);
    // Adds Idx from to from + 1999 in one transaction, so the whole batch is committed at once.
    auto fill = [](Database& db, int from) {
        Transaction t(db);
        for (int i = from; i < from + 2000; ++i)
            db.execute("INSERT INTO fig (Idx, Name) VALUES (?1, ?2)", {i, QString(200, 'x')});
        t.commit();
    };
    {
        auto db = Database::open(path);
        // Without SQLite's automatic checkpoints, only the explicit calls below and the closing of
        // a connection move pages into the file.
        sqlite3_wal_autocheckpoint(db->handle(), 0);
        fill(*db, 100);
        EXPECT_EQ(rowsInFileAlone(path, copy), 4) << "the write waits in the log";
        EXPECT_TRUE(db->checkpoint());
        EXPECT_EQ(rowsInFileAlone(path, copy), 2004);
        // The baseline: 2000 names of 200 characters are at least 400,000 bytes, well above the
        // limit checked next.
        const long long first = log();
        EXPECT_GT(first, 100000);
        // Every pass rewrites the same 2000 rows, from 'b' at k = 1 to 'f' at k = 5. A log that
        // was appended to would outgrow the baseline.
        for (int k = 1; k <= 5; ++k) {
            Transaction t(*db);
            db->execute("UPDATE fig SET Name = ?1 WHERE Idx >= 100", {QString(200, QChar('a' + k))});
            t.commit();
            EXPECT_TRUE(db->checkpoint());
            EXPECT_LE(log(), first) << "write " << k;
        }
        EXPECT_EQ(rowsInFileAlone(path, copy), 2004);
    }
    // Only db has closed here; stays is still open.
    EXPECT_EQ(log(), 0);
    EXPECT_EQ(stays->rowCount("fig"), 2004);

    auto db = Database::open(path);
    sqlite3_wal_autocheckpoint(db->handle(), 0);
    {
        // One step leaves the SELECT unfinished, which pins the snapshot from before the second
        // fill. The checkpoint cannot complete until the statement is destroyed at the end of this
        // block.
        Statement reading(*stays, "SELECT Idx FROM fig");
        ASSERT_TRUE(reading.step());
        fill(*db, 3000);
        EXPECT_FALSE(db->checkpoint());
        EXPECT_EQ(rowsInFileAlone(path, copy), 2004);
    }
    EXPECT_TRUE(db->checkpoint());
    EXPECT_EQ(rowsInFileAlone(path, copy), 4004);
    // The 'f' rows come from the fifth pass; the second fill wrote 'x', so 2000 of the 4004 rows
    // match.
    EXPECT_EQ(stays->scalar("SELECT count(*) FROM fig WHERE Name = ?1", {QString(200, 'f')}).toInt(), 2000);
    db.reset();
    EXPECT_EQ(log(), 0);
    stays.reset();
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
}

TEST_F(DbTest, BoundValuesNeverBecomeSql) {
    auto db = Database::open(path);
    // Pasted into the SQL text, the quote would close the string and the rest would run as a
    // statement; bound, it comes back unchanged.
    QString evil = "x'); DROP TABLE fig; --";
    db->execute("INSERT INTO fig (Idx, Name) VALUES (?1, ?2)", {10, evil});
    EXPECT_TRUE(db->tableExists("fig"));
    EXPECT_EQ(db->scalar("SELECT Name FROM fig WHERE Idx = ?1", {10}).toString(), evil);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM fig WHERE Name = ?1", {QString("张三")}).toInt(), 0);
}

TEST_F(DbTest, TransactionRollsBackUnlessCommitted) {
    auto db = Database::open(path);
    {
        // No commit follows, so the destructor rolls back at the closing brace. Until then this
        // connection sees its own delete and counts 0.
        Transaction t(*db);
        db->execute("DELETE FROM fig");
        EXPECT_EQ(db->rowCount("fig"), 0);
    }
    EXPECT_EQ(db->rowCount("fig"), 4);
    {
        Transaction t(*db);
        db->execute("DELETE FROM fig WHERE Idx = 4");
        t.commit();
    }
    EXPECT_EQ(db->rowCount("fig"), 3);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(DbTest, SchemaQueries) {
    auto db = Database::open(path);
    EXPECT_TRUE(db->tableExists("FIG"));
    EXPECT_FALSE(db->tableExists("zuhe"));
    EXPECT_EQ(db->columns("fig"), QStringList({"Idx", "fig0", "fig1", "Name"}));
    EXPECT_TRUE(db->columnExists("fig", "NAME"));
    EXPECT_FALSE(db->columnExists("fig", "fig7"));
    // An absent table is an error, not an empty column list.
    EXPECT_EQ(errorNumberOf([&] { db->columns("nosuch"); }), dberr::TableMissing);
}

TEST_F(DbTest, RecordsetWalksAndReportsEofBof) {
    auto db = Database::open(path);
    auto rs = Recordset::openTable(*db, "fig");
    EXPECT_EQ(rs->recordCount(), 4);
    QList<int> seen;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) seen << rs->field("fig0").toInt();
    EXPECT_EQ(seen, QList<int>({2024001, 2024002, 2024003, 2024004}));
    // The loop left the cursor past the last row, where both a further move and a field read are
    // refused.
    EXPECT_EQ(errorNumberOf([&] { rs->moveNext(); }), dberr::NoCurrentRecord);
    EXPECT_EQ(errorNumberOf([&] { rs->field("fig0"); }), dberr::NoCurrentRecord);
    rs->moveLast();
    EXPECT_EQ(rs->field("Name").toString(), "d");
    rs->move(-1);
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(errorNumberOf([&] { rs->field("nosuch"); }), dberr::ColumnMissing);

    auto empty = Recordset::openDynaset(*db, "fig", "WHERE Idx > ?1", {100});
    EXPECT_EQ(empty->recordCount(), 0);
    EXPECT_TRUE(empty->eof());
    // An empty set is at both ends, however it is moved: "bof && eof" means empty.
    EXPECT_TRUE(empty->bof());
    empty->moveFirst();
    EXPECT_TRUE(empty->bof() && empty->eof());
    empty->moveLast();
    EXPECT_TRUE(empty->bof() && empty->eof());
    EXPECT_EQ(errorNumberOf([&] { empty->field("fig0"); }), dberr::NoCurrentRecord);
}

TEST_F(DbTest, RequeryKeepsThePosition) {
    auto db = Database::open(path);
    auto rs = Recordset::openTable(*db, "fig");
    // A newly opened recordset already stands on its first row, so one move reaches Idx 2, the row
    // expected again after the requery.
    rs->moveNext();
    db->execute("INSERT INTO fig (Idx) VALUES (9)");
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(rs->field("Idx").toInt(), 2);
}
