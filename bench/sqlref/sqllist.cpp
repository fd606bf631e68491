#include "bench/sqlref/sqllist.h"

#include "common/platform/db.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace sqlref::list {

using zonepick::lists::betCount;
using zonepick::lists::forEachBet;
using zonepick::lists::InvertAllPrefix;
using zonepick::lists::InvertLastPrefix;
using zonepick::lists::ManualReason;

using plat::Database;
using plat::DbError;
using plat::quoteId;
using plat::Statement;
using plat::Transaction;

namespace {

void requireListTable(const QString& table) {
    if (!isListTable(table)) throw DbError(plat::dberr::Engine, QStringLiteral("not a list table: %1").arg(table));
}

QString t(const QString& table) {
    requireListTable(table);
    return quoteId(table);
}

// Raw binding: the build is the one hot loop of the list, so it talks to
// SQLite directly with one reused statement.
class Appender {
public:
    Appender(Database& db, const QString& table) : db_(db) {
        const QByteArray sql = QStringLiteral(
                                   "INSERT INTO %1 (idx, fig1, fig2, fig3, fig4, fig5, fig6, fig7) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
                                   .arg(quoteId(table))
                                   .toUtf8();
        int rc = sqlite3_prepare_v3(db.handle(), sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
        if (rc != SQLITE_OK) db.fail(rc, QStringLiteral("prepare append"));
    }
    ~Appender() { sqlite3_finalize(st_); }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    void append(long long idx, const Bet& b) {
        sqlite3_bind_int64(st_, 1, idx);
        for (int i = 0; i < 7; ++i) sqlite3_bind_int(st_, i + 2, b[static_cast<size_t>(i)]);
        int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE) db_.fail(rc, QStringLiteral("append bet"));
    }

private:
    Database& db_;
    sqlite3_stmt* st_ = nullptr;
};

// A larger page cache for the build only; the connection's own size comes back after.
class CacheBoost {
public:
    explicit CacheBoost(Database& db) : db_(db) {
        old_ = db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        db.executeScript(QStringLiteral("PRAGMA cache_size=-131072"));
    }
    ~CacheBoost() {
        try {
            db_.executeScript(QStringLiteral("PRAGMA cache_size=%1").arg(old_));
        } catch (...) {
        }
    }

private:
    Database& db_;
    long long old_ = 0;
};

constexpr long long ProgressEvery = 1 << 15;

}  // namespace

bool isListTable(const QString& table) {
    static const QStringList names{QStringLiteral("zuhe"), QStringLiteral("zuheRead"), QStringLiteral("zuheRote"),
                                   QStringLiteral("zuheMoban")};
    return names.contains(table, Qt::CaseInsensitive);
}

const QStringList& columnNames() {
    static const QStringList names{
        QStringLiteral("idx"),       QStringLiteral("fig1"),         QStringLiteral("fig2"),
        QStringLiteral("fig3"),      QStringLiteral("fig4"),         QStringLiteral("fig5"),
        QStringLiteral("fig6"),      QStringLiteral("fig7"),         QStringLiteral("canshu"),
        QStringLiteral("Numstring"), QStringLiteral("NumstringHou"), QStringLiteral("SKnum"),
        QStringLiteral("JSqihao"),   QStringLiteral("Fliter"),       QStringLiteral("unslt"),
        QStringLiteral("preunslt"),  QStringLiteral("tmpunslt"),     QStringLiteral("Gpslt"),
        QStringLiteral("Errnum")};
    return names;
}

QString createSql(const QString& table) {
    return QStringLiteral(
               "CREATE TABLE %1 (idx INTEGER PRIMARY KEY, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, "
               "fig4 INTEGER, fig5 INTEGER, fig6 INTEGER, fig7 INTEGER, canshu INTEGER, Numstring TEXT, "
               "NumstringHou TEXT, SKnum INTEGER, JSqihao INTEGER, Fliter TEXT, "
               "unslt INTEGER DEFAULT 0, preunslt INTEGER DEFAULT 0, tmpunslt INTEGER DEFAULT 0, "
               "Gpslt INTEGER DEFAULT 0, Errnum INTEGER)")
        .arg(t(table));
}

namespace {

// Inside the build's transaction: a new empty table, or the old one emptied
// when it cannot be dropped (a statement still reads it).
void replaceTable(Database& db, const QString& table) {
    try {
        db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + quoteId(table));
        db.execute(createSql(table));
    } catch (const DbError&) {
        if (!db.tableExists(table)) throw;
        db.execute(QStringLiteral("DELETE FROM ") + quoteId(table));
    }
}

void fillPool(Database& db, const QString& name, const std::vector<int>& numbers, int size) {
    // Emptied rather than dropped: no table can be dropped while any statement
    // of the connection is still reading.
    db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (k INTEGER PRIMARY KEY, n INTEGER)").arg(name));
    db.execute(QStringLiteral("DELETE FROM temp.") + name);
    Statement ins(db, QStringLiteral("INSERT INTO temp.%1 (k, n) VALUES (?1, ?2)").arg(name));
    for (int k = 1; k <= size; ++k) {
        ins.bindInt(1, k);
        ins.bindInt(2, numbers[static_cast<size_t>(k - 1)]);
        ins.exec();
    }
}

}  // namespace

namespace {

// The frame of every build: one transaction in which the table is replaced
// and filled by `fill`, which counts the bets into `n` and returns false to
// cancel. A cancel or a failure rolls back the drop too, so the old list
// comes back with its flags.
template <typename Fill>
BuildResult runBuild(Database& db, const QString& table, long long total, const Progress& progress, Fill&& fill) {
    BuildResult r;
    try {
        requireListTable(table);
        CacheBoost cache(db);
        Transaction tx(db);
        replaceTable(db, table);
        long long n = 0;
        const bool cancelled = (progress && !progress(0, total)) || !fill(n);
        if (cancelled) {
            r.outcome = BuildResult::Cancelled;
            return r;  // the transaction rolls back
        }
        tx.commit();
        if (progress) progress(n, total);
        r.outcome = BuildResult::Built;
        r.count = n;
    } catch (const DbError& e) {
        r.outcome = BuildResult::Failed;
        r.error = e.message();
        r.errorNumber = e.number();
        r.sqliteCode = e.sqliteCode();
    }
    return r;
}

}  // namespace

BuildResult buildList(Database& db, const QString& table, const BetSource& source, long long total,
                      const Progress& progress) {
    return runBuild(db, table, total, progress, [&](long long& n) {
        Appender app(db, table);
        bool cancelled = false;
        source([&](const Bet& b) {
            app.append(++n, b);
            if (progress && (n % ProgressEvery) == 0 && !progress(n, total)) {
                cancelled = true;
                return false;
            }
            return true;
        });
        return !cancelled;
    });
}

BuildResult buildGenerated(Database& db, const QString& table, const std::vector<int>& front, int P,
                           const std::vector<int>& back, int H, const Progress& progress) {
    // The bets are generated inside SQLite: one INSERT ... SELECT over the two
    // pools per pair of first and second front places, joined in list order,
    // so no row crosses the API. Rows arrive in list order and take idx 1..n
    // as the table's next rowid. The slices give progress and cancel points.
    P = std::min<int>(P, static_cast<int>(front.size()));
    H = std::min<int>(H, static_cast<int>(back.size()));
    const long long total = betCount(P, H);
    return runBuild(db, table, total, progress, [&](long long& n) {
        if (total <= 0) return true;
        fillPool(db, QStringLiteral("zuhe_pool_front"), front, P);
        fillPool(db, QStringLiteral("zuhe_pool_back"), back, H);
        Statement slice(
            db, QStringLiteral("INSERT INTO %1 (fig1, fig2, fig3, fig4, fig5, fig6, fig7) "
                               "SELECT a.n, b.n, c.n, d.n, e.n, h.n, j.n "
                               "FROM temp.zuhe_pool_front a CROSS JOIN temp.zuhe_pool_front b "
                               "CROSS JOIN temp.zuhe_pool_front c CROSS JOIN temp.zuhe_pool_front d "
                               "CROSS JOIN temp.zuhe_pool_front e CROSS JOIN temp.zuhe_pool_back h "
                               "CROSS JOIN temp.zuhe_pool_back j "
                               "WHERE a.k = ?1 AND b.k = ?2 AND c.k > b.k AND d.k > c.k AND e.k > d.k AND j.k > h.k "
                               "ORDER BY c.k, d.k, e.k, h.k, j.k")
                    .arg(quoteId(table)));
        for (int i1 = 1; i1 <= P - 4; ++i1) {
            for (int i2 = i1 + 1; i2 <= P - 3; ++i2) {
                slice.bindInt(1, i1);
                slice.bindInt(2, i2);
                slice.exec();
                n += sqlite3_changes64(db.handle());
                if (progress && !progress(n, total)) return false;
            }
        }
        // idx must run 1..n without gaps.
        const long long top = db.scalar(QStringLiteral("SELECT max(idx) FROM ") + quoteId(table)).toLongLong();
        if (n != total || top != n)
            throw DbError(plat::dberr::Engine,
                          QStringLiteral("list numbering broken: %1 bets, last idx %2").arg(n).arg(top));
        db.execute(QStringLiteral("DELETE FROM temp.zuhe_pool_front"));
        db.execute(QStringLiteral("DELETE FROM temp.zuhe_pool_back"));
        return true;
    });
}

BuildResult buildFromBets(Database& db, const QString& table, const std::vector<Bet>& bets, const Progress& progress) {
    return buildList(
        db, table,
        [&](const std::function<bool(const Bet&)>& put) {
            for (const Bet& b : bets)
                if (!put(b)) return;
        },
        static_cast<long long>(bets.size()), progress);
}

long long remainingCount(Database& db, const QString& table) {
    if (!db.tableExists(table)) return 0;
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE unslt = 0").arg(t(table))).toLongLong();
}

long long totalCount(Database& db, const QString& table) {
    if (!db.tableExists(table)) return 0;
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t(table))).toLongLong();
}

void takeUndoCopy(Database& db, const QString& table) {
    // Only rows whose copy differs are written: most filters change few flags.
    db.execute(QStringLiteral("UPDATE %1 SET preunslt = unslt WHERE preunslt IS NOT unslt").arg(t(table)));
}

std::optional<bool> toggleManual(Database& db, const QString& table, long long idx) {
    const QString tb = t(table);
    Transaction tx(db);
    takeUndoCopy(db, table);
    const QVariant cur = db.scalar(QStringLiteral("SELECT unslt FROM %1 WHERE idx = ?1").arg(tb), {idx});
    std::optional<bool> result;
    if (cur.isValid()) {
        if (cur.toLongLong() != 0) {
            db.execute(QStringLiteral("UPDATE %1 SET unslt = 0, Fliter = '' WHERE idx = ?1 AND unslt <> 0").arg(tb),
                       {idx});
            result = false;
        } else {
            db.execute(QStringLiteral("UPDATE %1 SET unslt = 1, Fliter = ?2 WHERE idx = ?1 AND unslt = 0").arg(tb),
                       {idx, ManualReason});
            result = true;
        }
    }
    tx.commit();
    return result;
}

long long undoLastFilter(Database& db, const QString& table) {
    Transaction tx(db);
    const long long n = db.execute(
        QStringLiteral("UPDATE %1 SET unslt = 0, Fliter = '' WHERE preunslt = 0 AND unslt <> 0").arg(t(table)));
    tx.commit();
    return n;
}

long long resetAllFilters(Database& db, const QString& table) {
    // Rows already remaining with no reason would be written unchanged; skip them.
    Transaction tx(db);
    const long long n = db.execute(
        QStringLiteral("UPDATE %1 SET unslt = 0, Fliter = '' WHERE unslt <> 0 OR Fliter IS NOT NULL AND Fliter <> ''")
            .arg(t(table)));
    tx.commit();
    return n;
}

long long invertAll(Database& db, const QString& table) {
    const QString tb = t(table);
    Transaction tx(db);
    takeUndoCopy(db, table);
    const long long n =
        db.execute(QStringLiteral("UPDATE %1 SET unslt = 1 - unslt, Fliter = ?1 || ifnull(Fliter, '')").arg(tb),
                   {InvertAllPrefix});
    tx.commit();
    return n;
}

long long invertLastFilter(Database& db, const QString& table) {
    // One pass: the right-hand sides read the row as it was, so tmpunslt gets
    // the old copy, preunslt the current flags, and the bets that remained
    // before the last filter flip.
    const QString tb = t(table);
    Transaction tx(db);
    const long long n =
        db.execute(QStringLiteral("UPDATE %1 SET tmpunslt = preunslt, preunslt = unslt, "
                                  "unslt = CASE WHEN preunslt = 0 THEN 1 - unslt ELSE unslt END, "
                                  "Fliter = CASE WHEN preunslt = 0 THEN ?1 || ifnull(Fliter, '') ELSE Fliter END")
                       .arg(tb),
                   {InvertLastPrefix});
    tx.commit();
    return n;
}

std::vector<int> flags(Database& db, const QString& table, const QString& column) {
    static const QStringList allowed{QStringLiteral("unslt"), QStringLiteral("preunslt"), QStringLiteral("tmpunslt"),
                                     QStringLiteral("Gpslt")};
    if (!allowed.contains(column, Qt::CaseInsensitive))
        throw DbError(plat::dberr::ColumnMissing, QStringLiteral("not a flag: %1").arg(column));
    std::vector<int> out;
    Statement st(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY idx").arg(quoteId(column), t(table)));
    while (st.step()) out.push_back(static_cast<int>(st.intValue(0)));
    return out;
}

QString reason(Database& db, const QString& table, long long idx) {
    return db.scalar(QStringLiteral("SELECT Fliter FROM %1 WHERE idx = ?1").arg(t(table)), {idx}).toString();
}

}  // namespace sqlref::list
