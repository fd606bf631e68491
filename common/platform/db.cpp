#include "common/platform/db.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace common::platform {

DbError::DbError(int number, const QString& message, int sqliteCode)
    : std::runtime_error(message.toStdString()), number_(number), sqliteCode_(sqliteCode) {}

namespace {

// `sysErrno` is the system's error behind an I/O failure: a write refused for
// want of space reaches SQLite as a plain disk I/O error when it was the
// shared-memory file or a journal that could not grow.
int numberFor(int rc, const QString& message, int sysErrno = 0) {
    switch (rc & 0xff) {
    case SQLITE_FULL: return dberr::DiskFull;
    case SQLITE_IOERR:
        if (sysErrno == ENOSPC || sysErrno == EDQUOT) return dberr::DiskFull;
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return dberr::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return dberr::Locked;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH: return dberr::Permission;
    default: break;
    }
    if (message.startsWith(QLatin1String("no such table"))) return dberr::TableMissing;
    if (message.startsWith(QLatin1String("no such column"))) return dberr::ColumnMissing;
    return dberr::Engine;
}

void bindValue(Database& db, sqlite3_stmt* stmt, int index, const QVariant& v) {
    int rc;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(stmt, index, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt, index, v.toDouble()); break;
        case QMetaType::QByteArray: {
            QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            QByteArray s = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) db.fail(rc, QStringLiteral("bind"));
}

QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
    default: return QVariant();
    }
}

}  // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& db, const QString& sql) : db_(&db) {
    QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) db.fail(rc, sql);
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement& Statement::bind(int index, const QVariant& value) {
    bindValue(*db_, stmt_, index, value);
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) bindValue(*db_, stmt_, i + 1, values[i]);
    return *this;
}

Statement& Statement::bindInt(int index, long long value) {
    int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) db_->fail(rc, QStringLiteral("bind"));
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    db_->copyLogAfterWrite();
    if (rc == SQLITE_DONE) return false;
    QString sql = QString::fromUtf8(sqlite3_sql(stmt_));
    sqlite3_reset(stmt_);
    db_->fail(rc, sql);
}

void Statement::exec() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // A write stopped before its end commits here.
    db_->copyLogAfterWrite();
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

QVariant Statement::value(int i) const { return columnValue(stmt_, i); }
long long Statement::intValue(int i) const { return sqlite3_column_int64(stmt_, i); }
double Statement::doubleValue(int i) const { return sqlite3_column_double(stmt_, i); }
QString Statement::textValue(int i) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                             sqlite3_column_bytes(stmt_, i));
}
bool Statement::isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

// ----------------------------------------------------------------- Database

namespace {
constexpr int kBusyMs = 2000;
}

Database::Database(sqlite3* db, QString path, bool readOnly) : db_(db), path_(std::move(path)), readOnly_(readOnly) {
    sqlite3_busy_timeout(db_, kBusyMs);
    sqlite3_extended_result_codes(db_, 1);
    // Notes each commit of a write, for copyLogAfterWrite.
    if (!readOnly_)
        sqlite3_commit_hook(
            db_,
            [](void* self) {
                static_cast<Database*>(self)->committed_ = true;
                return 0;
            },
            this);
}

Database::~Database() {
    // The log is emptied even when other connections stay open (closing
    // copies it only for the last one), and after a failed write whose
    // pages it still holds.
    if (!readOnly_) emptyLog();
    // Statements still open elsewhere keep the connection alive until
    // finalized; what they commit then is no more this object's.
    sqlite3_commit_hook(db_, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

namespace {

quint32 bigEndian32(const unsigned char* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The length of the log up to the end of its last commit frame of the
// current generation (the salts of the log header); what follows belongs to
// no commit. -1 when the log is not one.
sqlite3_int64 committedLogLength(sqlite3_file* wal) {
    sqlite3_int64 size = 0;
    if (wal->pMethods->xFileSize(wal, &size) != SQLITE_OK || size < 32) return -1;
    unsigned char header[32];
    if (wal->pMethods->xRead(wal, header, 32, 0) != SQLITE_OK) return -1;
    const quint32 magic = bigEndian32(header);
    if (magic != 0x377f0682 && magic != 0x377f0683) return -1;
    quint32 pageSize = bigEndian32(header + 8);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return -1;
    const sqlite3_int64 frame = 24 + sqlite3_int64(pageSize);
    sqlite3_int64 end = 32;
    for (sqlite3_int64 at = 32; at + frame <= size; at += frame) {
        unsigned char f[24];
        if (wal->pMethods->xRead(wal, f, 24, at) != SQLITE_OK) return -1;
        if (std::memcmp(f + 8, header + 16, 8) != 0) break;  // another generation's frames
        if (bigEndian32(f + 4) != 0) end = at + frame;       // a commit frame
    }
    return end;
}

}  // namespace

bool Database::checkpoint() { return copyLog(false); }

bool Database::emptyLog() { return copyLog(true); }

bool Database::copyLog(bool empty) {
    if (inTransaction()) return false;
    const int mode = empty ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_RESTART;
    sqlite3_busy_timeout(db_, 0);
    int logFrames = -1, copied = -1;
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", mode, &logFrames, &copied);
    if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR) {
        // The disk is full, perhaps of the frames of the write that failed:
        // they are cut away, and the copy tried again in the room they leave.
        cutUncommittedLog();
        rc = sqlite3_wal_checkpoint_v2(db_, "main", mode, &logFrames, &copied);
    }
    sqlite3_busy_timeout(db_, kBusyMs);
    if (empty || logFrames < 0) return rc == SQLITE_OK && logFrames <= 0;
    // A reader still in the log keeps the next write from starting it
    // again, which the copy leaves to a later one: the file is whole.
    return (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY) && copied == logFrames;
}

namespace {
// The value of an integer pragma; `otherwise` when it cannot be read.
long long pragmaValue(sqlite3* handle, const char* pragma, long long otherwise) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("PRAGMA ") + pragma;
    long long v = otherwise;
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}
}  // namespace

void Database::copyLogAfterWrite() {
    if (!committed_ || inTransaction()) return;
    committed_ = false;
    // An owner that turned the automatic copy off copies when it chooses.
    if (pragmaValue(db_, "wal_autocheckpoint", 0) > 0) checkpoint();
}

void Database::cutUncommittedLog() {
    // Holding the write lock, nobody appends to the log while it is cut.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    sqlite3_file* wal = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) == SQLITE_OK && wal && wal->pMethods) {
        sqlite3_int64 size = 0;
        const sqlite3_int64 keep = committedLogLength(wal);
        if (keep >= 32 && wal->pMethods->xFileSize(wal, &size) == SQLITE_OK && keep < size)
            wal->pMethods->xTruncate(wal, keep);
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::useWorkingSettings(sqlite3* handle) {
    // A file made here takes pages of PageSize bytes (an existing one keeps
    // its own): a command rewriting megabytes of a list's flags writes, logs
    // and copies a quarter of the pages it would at SQLite's default, and
    // each page costs calls of its own at every step.
    sqlite3_exec(handle, QByteArray("PRAGMA page_size=" + QByteArray::number(PageSize)).constData(), nullptr, nullptr,
                 nullptr);
    sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // With the write-ahead log a commit is atomic and the file consistent
    // after a crash or a power cut at any synchronous level; NORMAL flushes
    // when the log is copied into the file instead of at every commit, so a
    // power cut may lose the last commits before a copy, never a part of
    // one. The list engine copies after each command, so its commands are
    // on disk when they return; FULL would only add a flush of every list
    // write's log.
    sqlite3_exec(handle, QByteArray("PRAGMA synchronous=" + QByteArray::number(WorkingSynchronous)).constData(),
                 nullptr, nullptr, nullptr);
    // The log keeps its length from write to write (see checkpoint()); one
    // grown past this (by a large write, or while another connection was
    // reading it) is cut back to it when the next write starts it again.
    sqlite3_exec(handle, QByteArray("PRAGMA journal_size_limit=" + QByteArray::number(LogSizeLimit)).constData(),
                 nullptr, nullptr, nullptr);
    // A write's changed pages stay in memory until its commit, up to
    // SpillLimit: past the cache's own 2 MB SQLite wrote them into the log
    // mid-write and most of them again at the commit, so a command changing
    // a few megabytes of a list's flags logged nearly twice what it changed.
    const long long pageBytes = std::max<long long>(512, pragmaValue(handle, "page_size", PageSize));
    sqlite3_exec(handle, QByteArray("PRAGMA cache_spill=" + QByteArray::number(SpillLimit / pageBytes)).constData(),
                 nullptr, nullptr, nullptr);
}

namespace {
// Opens `path` with the given flags; a failure at open or at the first read of
// the header raises the DbError the caller reports.
sqlite3* openRaw(const QFileInfo& info, const QString& path, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(info.absoluteFilePath()).constData(), &raw,
                             flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("cannot open");
        const int sysErrno = raw ? sqlite3_system_errno(raw) : 0;
        sqlite3_close_v2(raw);
        throw DbError(numberFor(rc, msg, sysErrno), QStringLiteral("%1: %2").arg(path, msg), rc);
    }
    return raw;
}

void requireFolder(const QFileInfo& info) {
    if (!info.absoluteDir().exists())
        throw DbError(dberr::FolderMissing, QStringLiteral("folder not found: %1").arg(info.absolutePath()));
}
}  // namespace

std::unique_ptr<Database> Database::open(const QString& path, Mode mode) {
    QFileInfo info(path);
    requireFolder(info);
    if (!info.exists() || info.isDir())
        throw DbError(dberr::FileMissing, QStringLiteral("file not found: %1").arg(path));

    bool ro = mode == Mode::ReadOnly;
    // Never SQLITE_OPEN_CREATE: a missing file must stay an error, not a new empty database.
    sqlite3* raw = openRaw(info, path, ro ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    std::unique_ptr<Database> db(new Database(raw, info.absoluteFilePath(), ro));
    // sqlite3_open_v2 is lazy: the header is read on first use, so touch the schema
    // now to report a damaged file at open.
    db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!ro) useWorkingSettings(raw);
    return db;
}

std::unique_ptr<Database> Database::create(const QString& path) {
    QFileInfo info(path);
    requireFolder(info);
    sqlite3* raw = openRaw(info, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::unique_ptr<Database> db(new Database(raw, info.absoluteFilePath(), false));
    db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    useWorkingSettings(raw);
    return db;
}

std::unique_ptr<Database> Database::memory() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throw DbError(dberr::Engine, QStringLiteral("cannot open memory database"), rc);
    std::unique_ptr<Database> db(new Database(raw, QStringLiteral(":memory:"), false));
    // No log to copy.
    sqlite3_commit_hook(raw, nullptr, nullptr);
    return db;
}

void Database::fail(int rc, const QString& context) const {
    QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    throw DbError(numberFor(rc, msg, sqlite3_system_errno(db_)),
                  context.isEmpty() ? msg : msg + QStringLiteral(" [") + context + ']', rc);
}

long long Database::execute(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    while (st.step()) {
    }
    return sqlite3_changes64(db_);
}

void Database::executeScript(const QString& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    copyLogAfterWrite();
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw DbError(numberFor(rc, msg, sqlite3_system_errno(db_)), msg, rc);
    }
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    if (!st.step()) return QVariant();
    return st.value(0);
}

std::vector<QVariantList> Database::rows(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    std::vector<QVariantList> out;
    int n = st.columnCount();
    while (st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.append(st.value(i));
        out.push_back(std::move(row));
    }
    return out;
}

bool Database::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') "
                                 "AND name = ?1 COLLATE NOCASE"),
                  {table})
               .toLongLong() > 0;
}

QStringList Database::columns(const QString& table) {
    QStringList out;
    Statement st(*this, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    st.bind(1, table);
    while (st.step()) out << st.textValue(0);
    if (out.isEmpty()) throw DbError(dberr::TableMissing, QStringLiteral("no such table: %1").arg(table));
    return out;
}

bool Database::columnExists(const QString& table, const QString& column) {
    const QStringList cols = columns(table);
    return std::any_of(cols.begin(), cols.end(),
                       [&](const QString& c) { return c.compare(column, Qt::CaseInsensitive) == 0; });
}

long long Database::rowCount(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM ") + quoteId(table)).toLongLong();
}

void Database::begin() { execute(QStringLiteral("BEGIN IMMEDIATE")); }
void Database::commit() { execute(QStringLiteral("COMMIT")); }
void Database::rollback() {
    if (inTransaction()) execute(QStringLiteral("ROLLBACK"));
}
bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

Transaction::Transaction(Database& db) : db_(db) { db_.begin(); }
Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.rollback();
        } catch (...) {
        }
    }
}
void Transaction::commit() {
    db_.commit();
    done_ = true;
}

QString quoteId(const QString& identifier) {
    QString s = identifier;
    s.replace('"', QStringLiteral("\"\""));
    return '"' + s + '"';
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(Database& db) : db_(db) {}

std::unique_ptr<Recordset> Recordset::openTable(Database& db, const QString& table) {
    return openDynaset(db, table, {}, {});
}

std::unique_ptr<Recordset> Recordset::openDynaset(Database& db, const QString& table, const QString& tail,
                                                  const QVariantList& params) {
    if (!db.tableExists(table)) throw DbError(dberr::TableMissing, QStringLiteral("no such table: %1").arg(table));
    std::unique_ptr<Recordset> rs(new Recordset(db));
    rs->table_ = table;
    rs->tail_ = tail;
    rs->params_ = params;
    rs->fields_ = db.columns(table);
    rs->loadRowids();
    return rs;
}

void Recordset::loadRowids() {
    rowids_.clear();
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoteId(table_);
    if (!tail_.isEmpty())
        sql += ' ' + tail_;
    else
        sql += QStringLiteral(" ORDER BY rowid");
    Statement st(db_, sql);
    st.bindAll(params_);
    while (st.step()) rowids_.push_back(st.intValue(0));
    pos_ = 0;
    cachedRowid_ = -1;
}

size_t Recordset::rowCountInternal() const { return rowids_.size(); }

void Recordset::moveFirst() { pos_ = 0; }
void Recordset::moveLast() { pos_ = std::max<long long>(static_cast<long long>(rowCountInternal()) - 1, 0); }
void Recordset::moveNext() {
    if (eof()) throw DbError(dberr::NoCurrentRecord, QStringLiteral("no current record"));
    ++pos_;
}
void Recordset::move(long long toPosition) {
    pos_ = std::clamp<long long>(toPosition, -1, static_cast<long long>(rowCountInternal()));
}

int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool Recordset::hasField(const QString& name) const { return fieldIndex(name) >= 0; }

void Recordset::requireCurrent() const {
    if (bof() || eof()) throw DbError(dberr::NoCurrentRecord, QStringLiteral("no current record"));
}

void Recordset::loadCurrent() const {
    long long rowid = rowids_[static_cast<size_t>(pos_)];
    if (rowid == cachedRowid_) return;
    Statement st(db_, QStringLiteral("SELECT * FROM ") + quoteId(table_) + QStringLiteral(" WHERE rowid = ?1"));
    st.bindInt(1, rowid);
    current_.clear();
    if (!st.step()) throw DbError(dberr::NoCurrentRecord, QStringLiteral("record was deleted"));
    for (int i = 0; i < st.columnCount(); ++i) current_.append(st.value(i));
    cachedRowid_ = rowid;
}

QVariant Recordset::field(int index) const {
    if (index < 0 || index >= fields_.size())
        throw DbError(dberr::ColumnMissing, QStringLiteral("item not found in this collection"));
    requireCurrent();
    loadCurrent();
    return current_[index];
}

QVariant Recordset::field(const QString& name) const {
    int i = fieldIndex(name);
    if (i < 0) throw DbError(dberr::ColumnMissing, QStringLiteral("item not found in this collection: %1").arg(name));
    return field(i);
}

void Recordset::requery() {
    long long keep = (bof() || eof()) ? -1 : rowids_[static_cast<size_t>(pos_)];
    loadRowids();
    if (keep >= 0) {
        auto it = std::find(rowids_.begin(), rowids_.end(), keep);
        if (it != rowids_.end()) pos_ = it - rowids_.begin();
    }
}

}  // namespace common::platform
