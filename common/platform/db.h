#pragma once
// SQLite behind the database interface the windows were designed against:
// open by path, SQL with bound values, transactions, and table / dynaset /
// snapshot recordsets. Failures raise DbError carrying the classic error
// numbers the handlers test.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/platform/alias.h"
#include "common/platform/dbpages.h"

struct sqlite3;
struct sqlite3_stmt;

namespace common::platform {

namespace dberr {
constexpr int FileMissing = 3024;
constexpr int FolderMissing = 3044;
constexpr int TableMissing = 3078;
constexpr int Engine = 3011;         // any other engine failure (bad SQL, constraint, ...)
constexpr int Damaged = 3049;        // not a database, or corrupt
constexpr int Locked = 3050;         // busy or locked by another connection
constexpr int Permission = 3051;     // cannot open or write: access rights, read-only file
constexpr int ColumnMissing = 3265;  // no such field in the recordset or table
constexpr int NoCurrentRecord = 3021;
constexpr int DiskFull = 3026;       // no space left on the disk (or over the quota)
constexpr int NewerVersion = 3343;   // written by a later program: its version is above the kind's
constexpr int UpgradeFailed = 3041;  // an older file could not be copied aside or upgraded

// True for failures that mean the file itself is damaged and may be replaced;
// a locked file or a missing right never is.
inline bool isDamage(int number) { return number == Damaged; }
}  // namespace dberr

class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& message, int sqliteCode = 0);
    int number() const { return number_; }
    int sqliteCode() const { return sqliteCode_; }
    QString message() const { return QString::fromStdString(what()); }

private:
    int number_;
    int sqliteCode_;
};

class Database;

// One prepared statement. Columns are read as QVariant (NULL -> invalid QVariant).
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    Statement& bind(int index, const QVariant& value);  // 1-based
    Statement& bindAll(const QVariantList& values);
    Statement& bindInt(int index, long long value);
    // Steps once; true while a row is available.
    bool step();
    // Runs to completion and resets, for statements without rows.
    void exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    long long intValue(int i) const;
    double doubleValue(int i) const;
    QString textValue(int i) const;
    bool isNull(int i) const;

    sqlite3_stmt* handle() const { return stmt_; }

private:
    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing file; a missing folder or file is an error, never a new file.
    static std::unique_ptr<Database> open(const QString& path, Mode mode = Mode::ReadWrite);
    // Creates a new empty database file (the folder must exist).
    static std::unique_ptr<Database> create(const QString& path);
    // A private database in memory, for scratch work and tests.
    static std::unique_ptr<Database> memory();

    // The settings every read-write file connection gets, opened or created;
    // for a connection made outside this class (a benchmark's own) to work as
    // the programs do.
    static void useWorkingSettings(sqlite3* handle);
    static constexpr int WorkingSynchronous = 1;           // NORMAL
    static constexpr int PageSize = kDatabasePageSize;     // of a file made here
    static constexpr long long LogSizeLimit = 16LL << 20;  // bytes
    static constexpr long long SpillLimit = 32LL << 20;    // bytes of a write held in memory

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    sqlite3* handle() const { return db_; }

    // Runs one statement with bound values; returns the number of rows changed.
    long long execute(const QString& sql, const QVariantList& params = {});
    // Runs a script of several statements without parameters.
    void executeScript(const QString& sql);
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    std::vector<QVariantList> rows(const QString& sql, const QVariantList& params = {});

    bool tableExists(const QString& table);
    QStringList columns(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    long long rowCount(const QString& table);

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Copies the write-ahead log into the file (synced) without waiting for
    // other connections: while one still reads from the log, what can be
    // copied is, and the rest at a later copy. The log file keeps its
    // length: the next write starts it again from its start, over blocks
    // the disk already holds, where cutting it to nothing and growing it
    // again would cost the disk a release and an allocation every command.
    // So the log never holds more than one write beyond what the file
    // holds, and one longer than LogSizeLimit is cut back to that when the
    // next write starts it again. On a full disk the copy may not fit: the
    // log's frames after its last commit (those of a write that failed) are
    // then cut away first, which frees their room. True when every
    // committed frame is in the file.
    bool checkpoint();
    // The same, and the log cut to nothing: after a write that failed (a
    // full disk gets the room back) and when the connection closes.
    // True when the log is empty.
    bool emptyLog();

    // A read-write connection copies the log into the file (as checkpoint()
    // does) once a write has committed and no transaction is open: after a
    // statement run on its own, a COMMIT or a RELEASE that wrote. So
    // whatever a command changed is whole in the file alone when it
    // returns, and a copy of the file is a backup. A connection whose
    // automatic checkpoint is turned off (sqlite3_wal_autocheckpoint(db, 0))
    // is copied when its owner says, as the list store does after each of
    // its commands. Statements and scripts call it when they end.
    void copyLogAfterWrite();

    // Raises the DbError for the connection's last failure.
    [[noreturn]] void fail(int rc, const QString& context) const;

private:
    explicit Database(sqlite3* db, QString path, bool readOnly);
    void cutUncommittedLog();
    bool copyLog(bool empty);
    sqlite3* db_;
    QString path_;
    bool readOnly_;
    bool committed_ = false;  // a write committed since the last copy
};

// Rolls back unless committed: a half-done import never lands.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// Quotes an identifier taken from a fixed list in code.
QString quoteId(const QString& identifier);

// A recordset walks rows of a table by rowid, reading the row it stands on
// when a field is asked for.
class Recordset {
public:
    // Every row of `table` in rowid order.
    static std::unique_ptr<Recordset> openTable(Database& db, const QString& table);
    // The rows of `table` selected and ordered by `tail` ("WHERE ... ORDER BY
    // ..."), with bound values.
    static std::unique_ptr<Recordset> openDynaset(Database& db, const QString& table, const QString& tail = {},
                                                  const QVariantList& params = {});

    long long recordCount() const { return static_cast<long long>(rowCountInternal()); }
    // An empty set is at both ends at once.
    bool eof() const { return pos_ >= static_cast<long long>(rowCountInternal()); }
    bool bof() const { return pos_ < 0 || rowCountInternal() == 0; }
    void moveFirst();
    void moveLast();
    void moveNext();
    void move(long long toPosition);

    bool hasField(const QString& name) const;
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    long long intField(const QString& name) const { return field(name).toLongLong(); }

    // Re-reads the row set, keeping the position where it can.
    void requery();

private:
    explicit Recordset(Database& db);
    void loadRowids();
    void loadCurrent() const;
    size_t rowCountInternal() const;
    int fieldIndex(const QString& name) const;
    void requireCurrent() const;

    Database& db_;
    QString table_;
    QString tail_;
    QVariantList params_;
    QStringList fields_;
    std::vector<long long> rowids_;
    long long pos_ = 0;
    mutable long long cachedRowid_ = -1;
    mutable QVariantList current_;
};

}  // namespace common::platform
