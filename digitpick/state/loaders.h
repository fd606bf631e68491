#pragma once
// Loading the digit history: table `fig` of the history database into
// HistoryDraws (issue and the seven digits) and every parameter array, once,
// rows in Idx order (the stored order when the table has no Idx), so that
// row r of every array is the same draw. DrawCount is the number of rows.
//
// Of a table of more than 4096 rows the newest 4096 are loaded, without a
// word: the next draw follows the newest stored one. The older rows stay in
// the table as they are, unread (OlderRows counts them). Refused, with the
// state left exactly as it was: a table that cannot be read. A value that is
// NULL, missing or too wide for its array leaves that element 0.

#include "common/platform/alias.h"
#include "digitpick/state/state.h"

namespace common::platform {
class Database;
}

namespace digitpick::state {

// Loads `db`'s fig into `s` (in Idx order) and turns HistoryLoaded on.
Status loadFigInto(State& s, plat::Database& db);

// The same on state() and its HistoryDb; refused when HistoryDb is not open.
Status LoadFig();

}  // namespace digitpick::state
