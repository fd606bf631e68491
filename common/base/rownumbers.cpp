/*
 * Reads and repairs the Idx numbering of a stored table and builds the SQL that walks its rows by
 * place. One ORDER BY text, Idx and then rowid, serves both the renumbering and the query
 * builders, so a place means the same row to each of them.
 */
#include "common/base/rownumbers.h"

#include "common/platform/db.h"

namespace common {
inline namespace base {

namespace {

const QString kOrder = QStringLiteral("ORDER BY [Idx], rowid");

}  // namespace

long long largestRowNumber(plat::Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX([Idx]), 0) FROM %1").arg(plat::quoteId(table))).toLongLong();
}

bool numberRowsFromOne(plat::Database& db, const QString& table) {
    const QString t = plat::quoteId(table);
    const auto facts = db.rows(QStringLiteral("SELECT COUNT(*), SUM(typeof([Idx]) = 'integer'), MIN([Idx]), "
                                              "MAX([Idx]), COUNT(DISTINCT [Idx]) FROM %1")
                                   .arg(t));
    const QVariantList& f = facts.front();
    const long long rows = f.value(0).toLongLong();
    if (rows == 0) return false;
    // Together the figures prove 1..n: rows numbered 1, 3, 3 pass on count, smallest and largest,
    // but have two distinct numbers for three rows and are renumbered.
    if (f.value(1).toLongLong() == rows && f.value(2).toLongLong() == 1 && f.value(3).toLongLong() == rows &&
        f.value(4).toLongLong() == rows)
        return false;
    // The places are taken first and the numbers cleared before they are
    // written: a unique index on Idx never meets two rows of one number.
    db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS [rowplaces] ([r] INTEGER PRIMARY KEY, [n] INTEGER)"));
    // The temporary table stays with the connection, so an earlier call may have left it there.
    db.execute(QStringLiteral("DELETE FROM temp.[rowplaces]"));
    db.execute(
        QStringLiteral("INSERT INTO temp.[rowplaces] SELECT rowid, ROW_NUMBER() OVER (%1) FROM %2").arg(kOrder, t));
    db.execute(QStringLiteral("UPDATE %1 SET [Idx] = NULL").arg(t));
    db.execute(QStringLiteral("UPDATE %1 SET [Idx] = (SELECT [n] FROM temp.[rowplaces] WHERE [r] = %1.rowid)").arg(t));
    db.execute(QStringLiteral("DELETE FROM temp.[rowplaces]"));
    return true;
}

QString rowOrder(plat::Database& db, const QString& table) {
    // The fallback matters because SQLite would reject an ORDER BY on a column the table lacks.
    return db.columnExists(table, QStringLiteral("Idx")) ? kOrder : QStringLiteral("ORDER BY rowid");
}

QString rowsAfter(const QString& table, long long skipped) {
    if (skipped <= 0) return QStringLiteral("1");
    // In SQLite an OFFSET needs a LIMIT before it; -1 sets none.
    return QStringLiteral("rowid IN (SELECT rowid FROM %1 %2 LIMIT -1 OFFSET %3)")
        .arg(plat::quoteId(table), kOrder)
        .arg(skipped);
}

QString selectWithPlace(const QString& table, const QString& columns) {
    return QStringLiteral("SELECT ROW_NUMBER() OVER (%1) AS [place], %2 FROM %3")
        .arg(kOrder, columns, plat::quoteId(table));
}

}  // namespace base
}  // namespace common
