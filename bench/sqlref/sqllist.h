#pragma once
// The list table as the program kept it before the bet-list engine: one bet a
// row of an SQL table (`zuhe` and its kin), every command a set-based
// statement. Kept only as the reference the engine is measured and checked
// against (benchmarks, equivalence tests); the program itself no longer uses it.
//
// Flags are INTEGER 0/1: `unslt` 1 = excluded, `preunslt` = `unslt` before the
// last filter (the undo copy), `tmpunslt` = scratch of the last-filter inversion.

#include "common/platform/alias.h"
#include "zonepick/lists/listtable.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace sqlref::list {

using zonepick::lists::Bet;
using Progress = std::function<bool(long long done, long long total)>;

// The list tables a statement may name; any other name is refused.
bool isListTable(const QString& table);
// The columns in their order.
const QStringList& columnNames();
QString createSql(const QString& table);

struct BuildResult {
    enum Outcome { Built, Cancelled, Failed } outcome = Failed;
    long long count = 0;
    QString error;
    int errorNumber = 0;
    int sqliteCode = 0;
};

// Replaces `table` by the bets `source` yields, in one transaction: on
// failure or cancel the previous table stays with all its flags.
using BetSource = std::function<void(const std::function<bool(const Bet&)>& put)>;
BuildResult buildList(plat::Database& db, const QString& table, const BetSource& source, long long total,
                      const Progress& progress = {});
// The generated list of the picks, generated inside SQLite.
BuildResult buildGenerated(plat::Database& db, const QString& table, const std::vector<int>& front, int P,
                           const std::vector<int>& back, int H, const Progress& progress = {});
BuildResult buildFromBets(plat::Database& db, const QString& table, const std::vector<Bet>& bets,
                          const Progress& progress = {});

// Counts; 0 when the table is missing.
long long remainingCount(plat::Database& db, const QString& table);
long long totalCount(plat::Database& db, const QString& table);

// --- flag algebra; each call is one transaction of set-based statements.
void takeUndoCopy(plat::Database& db, const QString& table);
std::optional<bool> toggleManual(plat::Database& db, const QString& table, long long idx);
long long undoLastFilter(plat::Database& db, const QString& table);
long long resetAllFilters(plat::Database& db, const QString& table);
long long invertAll(plat::Database& db, const QString& table);
long long invertLastFilter(plat::Database& db, const QString& table);

// The flags of a column by idx order, and one bet's reason.
std::vector<int> flags(plat::Database& db, const QString& table, const QString& column);
QString reason(plat::Database& db, const QString& table, long long idx);

}  // namespace sqlref::list
