#pragma once
// A good database changed by a small program the input spells: each edit
// picks a table, a row and a column of what the file holds at that moment
// (by index, so every byte string is a program) and sets a cell, deletes or
// copies a row, empties, drops or renames a table, or drops, adds or renames
// a column. Mutating the program changes rows and schema of a file that
// stays a database, where mutating the file's bytes mostly breaks its pages.
// An edit SQLite refuses (a constraint, a column an index needs) is skipped.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fuzzing {

class EditProgram {
public:
    explicit EditProgram(const QByteArray& bytes) : b_(bytes) {}

    // Runs every edit of the program on `db`; how many SQLite took.
    int run(sqlite3* db) {
        int done = 0;
        while (i_ < b_.size()) done += one(db) ? 1 : 0;
        return done;
    }

private:
    int byte() { return i_ < b_.size() ? std::uint8_t(b_[i_++]) : 0; }
    QByteArray bytes(int n) {
        const QByteArray out = b_.mid(i_, n);
        i_ += out.size();
        return out;
    }
    static QString quoted(const QString& id) {
        return QLatin1Char('"') + QString(id).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    static QStringList column0(sqlite3* db, const QString& sql) {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    static bool exec(sqlite3* db, const QString& sql) {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The value of a cell: NULL, numbers small and large, texts and blobs.
    void bindValue(sqlite3_stmt* st, int at) {
        switch (byte() % 9) {
        case 0: sqlite3_bind_null(st, at); break;
        case 1: sqlite3_bind_int(st, at, std::int8_t(byte())); break;
        case 2: {
            std::int64_t v = 0;
            const QByteArray w = bytes(8);
            std::memcpy(&v, w.constData(), std::size_t(w.size()));
            sqlite3_bind_int64(st, at, v);
            break;
        }
        case 3: sqlite3_bind_double(st, at, double(std::int8_t(byte())) / 4.0); break;
        case 4: {
            const QByteArray t = bytes(byte() % 64);
            sqlite3_bind_text(st, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case 5: {
            const QByteArray t = bytes(byte() % 64);
            sqlite3_bind_blob(st, at, t.isEmpty() ? "" : t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case 6: {
            const QByteArray t = QByteArray::number(std::int8_t(byte()));
            sqlite3_bind_text(st, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case 7: sqlite3_bind_text(st, at, "", 0, SQLITE_STATIC); break;
        default: sqlite3_bind_int(st, at, 1 + byte() % 40);
        }
    }

    bool one(sqlite3* db) {
        const int op = byte() % 11;
        const QStringList tables =
            column0(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE"
                                       " 'sqlite_%' ORDER BY name"));
        if (tables.isEmpty()) return false;
        const QString t = tables.at(byte() % tables.size());
        const QStringList columns =
            column0(db, QStringLiteral("SELECT name FROM pragma_table_info(%1)")
                            .arg(QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                 QLatin1Char('\'')));
        const QString c = columns.isEmpty() ? QString() : columns.at(byte() % columns.size());
        const int row = byte();
        const QString rowid =
            QStringLiteral("(SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET %2)").arg(quoted(t)).arg(row % 64);
        switch (op) {
        case 0:
        case 1:
        case 2: {  // a cell, the commonest edit
            if (c.isEmpty()) return false;
            sqlite3_stmt* st = nullptr;
            const QString sql =
                QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rowid = %3").arg(quoted(t), quoted(c), rowid);
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                return false;
            }
            bindValue(st, 1);
            const bool ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
            return ok;
        }
        case 3: return exec(db, QStringLiteral("DELETE FROM %1 WHERE rowid = %2").arg(quoted(t), rowid));
        case 4:
            return exec(db, QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE rowid = %2").arg(quoted(t), rowid));
        case 5: return exec(db, QStringLiteral("DELETE FROM %1").arg(quoted(t)));
        case 6: return exec(db, QStringLiteral("DROP TABLE %1").arg(quoted(t)));
        case 7:
            return !c.isEmpty() && exec(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoted(t), quoted(c)));
        case 8: {
            static const char* const types[] = {"", "INTEGER", "TEXT", "REAL", "BLOB", "INTEGER NOT NULL DEFAULT 0"};
            return exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(quoted(t), quoted(c + QStringLiteral("x")), QLatin1String(types[row % 6])));
        }
        case 9:
            return !c.isEmpty() && exec(db, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                                                .arg(quoted(t), quoted(c), quoted(c + QStringLiteral("_"))));
        default:
            return exec(db,
                        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(t), quoted(t + QStringLiteral("_"))));
        }
    }

    QByteArray b_;
    qsizetype i_ = 0;
};

// Writes `image` to `path` (journals of an input before gone), runs the
// program on it and closes it again; how many edits SQLite took.
inline int editedCopy(const QByteArray& image, const QString& path, const QByteArray& program) {
    for (const char* side : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(side));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(image) != image.size()) std::abort();
    }
    sqlite3* db = nullptr;
    int done = 0;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        done = EditProgram(program).run(db);
    sqlite3_close(db);
    return done;
}

}  // namespace fuzzing
