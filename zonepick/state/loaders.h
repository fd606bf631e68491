#pragma once
// Loading the history tables `fig`, `figHou` and `figQuan` into the process
// state. Row r of every target is the draw whose `Idx` is the r-th smallest
// (rows are read ORDER BY Idx); row 0 is never written and targets are never
// cleared first. A column that is missing, NULL or too wide for its target
// leaves that one element as it was.
//
// Refused, with nothing changed and the flag left off: a table that cannot be
// opened, a table of more than 32767 rows, and tables whose rows do not agree
// (the three tables that exist must hold the same Idx values), since row r
// would then mix different draws across the arrays.

#include "common/platform/alias.h"
#include "zonepick/state/state.h"

#include <QString>

namespace common::platform {
class Database;
}

namespace zonepick::state {

// The tables among fig, figHou, figQuan that exist hold the same Idx values.
Status checkHistoryRows(plat::Database& db);
// "" when they do, else what disagrees ("历史数据表fig(3期)、figHou(2期)的期数不一致").
// Raises the engine's error.
QString historyRowsDisagreement(plat::Database& db);

// Each loads its table from `db` into `s` and turns its flag on. Only the
// fig loader sets DrawCount.
Status loadFigInto(State& s, plat::Database& db);
Status loadFigHouInto(State& s, plat::Database& db);
Status loadFigQuanInto(State& s, plat::Database& db);

// The same on state() and its HistoryDb; refused when HistoryDb is not open.
Status LoadFig();
Status LoadFigHou();
Status LoadFigQuan();

}  // namespace zonepick::state
