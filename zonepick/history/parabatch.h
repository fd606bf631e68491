#pragma once
// Parameter batches: turn draws held in memory into rows of the history
// tables. Subsystem callers (imports, updates, typed entry, grid edit) go
// through these so that memory and tables never disagree.

#include "zonepick/state/state.h"

namespace plat {
class Database;
}

namespace zonepick {

// Appends the rows for HistoryDraws rows fromRow..toRow (1-based, rows before
// fromRow already stored) to fig, figHou, figQuan, the omission tables and
// rewrites the frequency tables, updating the in-memory parameter arrays,
// omission and frequency figures and DrawCount. All or nothing: it runs
// inside a savepoint, so it nests in a caller's transaction; on failure
// nothing is written and the in-memory state is as before.
Status ParaBatchAll(State& s, plat::Database& historyDb, int fromRow, int toRow);

// Recomputes an edited draw `row` (numbers already changed in HistoryDraws)
// in all three zones, and the omission figures of that draw and every later
// draw that depends on it. All or nothing, like ParaBatchAll.
Status Paracount(State& s, plat::Database& historyDb, int row);

// Rebuilds the omission and frequency figures (memory and tables) of all
// three zones from the stored draws, after draws were deleted or cleared.
Status RecountAll(State& s, plat::Database& historyDb);

}  // namespace zonepick
