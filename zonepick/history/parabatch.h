#pragma once
// Parameter batches: turn draws held in memory into rows of the history
// tables. Subsystem callers (imports, updates, typed entry, grid edit) go
// through these so that memory and tables never disagree.

#include "common/platform/alias.h"
#include "zonepick/state/state.h"

#include <QString>

#include <array>
#include <cstdint>

namespace common::platform {
class Database;
}

namespace zonepick::history {

// The writes below address a stored draw by its row number (Idx of fig,
// figHou and figQuan, equal to its row in memory). A table made outside the
// program may number its rows otherwise (a gap, another start): this numbers
// the rows of the three tables 1..n in the order the loaders read them, so
// that Idx r is memory row r again. Runs in the caller's transaction, and
// writes only a table whose numbers do not run 1..n. Raises DbError.
void numberHistoryRows(plat::Database& historyDb);

// Appends the rows for HistoryDraws rows fromRow..toRow (1-based, rows before
// fromRow already stored) to fig, figHou, figQuan, the omission tables and
// rewrites the frequency tables, updating the in-memory parameter arrays,
// omission and frequency figures and DrawCount. All or nothing: it runs
// inside a savepoint, so it nests in a caller's transaction; on failure
// nothing is written and the in-memory state is as before.
// Refused before anything is written: fromRow other than DrawCount + 1, more
// than 32767 draws, zone sizes unset, or a draw whose front numbers are not
// five distinct numbers in 1..36 or whose back numbers are not two distinct
// numbers in 1..24. toRow < fromRow is an empty batch: nothing changes.
// Interval columns: Qnum0, Qnum1, Qnum2 = numbers from 21 up, Qnum3 = from 31
// up; memory keeps the four intervals.
common::Status ParaBatchAll(state::State& s, plat::Database& historyDb, int fromRow, int toRow);

// Recomputes an edited draw `row` (numbers already changed in HistoryDraws)
// in all three zones, and the omission figures of that draw and every later
// draw that depends on it. All or nothing, like ParaBatchAll.
// Rows row..DrawCount are recomputed as a fresh import of the same draws
// would compute them (the draw's own parameters with the omissions before it,
// the next draw's repeats, later omission sums and ranges), their number and
// fig0 columns rewritten in all three tables from memory, the omission rows
// from that draw on replaced and the frequency tables rewritten. Refused when
// a draw holds numbers out of range or a table lacks a row.
common::Status Paracount(state::State& s, plat::Database& historyDb, int row);

// Rebuilds the omission and frequency figures (memory and tables) of all
// three zones from the stored draws, after draws were deleted or cleared.
common::Status RecountAll(state::State& s, plat::Database& historyDb);

// The issue the next typed draw receives (see nextTypedIssue in params.h).
std::int32_t nextTypedIssueOf(const state::DrawHistory& h, int currentYear);

// Outcome of a typed draw: Stored (row and issue set; message may hold a
// warning about the working database's copy table, already-stored data is
// fine), Incomplete (nothing to show), Refused (show message under
// kTypedEntryTitle with the error icon; nothing changed), Failed (the write
// failed: message says why; nothing changed).
struct TypedEntry {
    // IssueFault: a stored issue breaks the rule; message names the row to correct.
    enum class Result { Stored, Incomplete, Refused, Failed, IssueFault };
    Result result = Result::Incomplete;
    QString message;
    int row = 0;
    std::int32_t issue = 0;
};

// The typed-draw entry behind the seven boxes: validates the texts, gives the
// draw the next issue (rolling over at a new year), stores it sorted within
// each zone as row DrawCount + 1 in memory and in every history table
// (ParaBatchAll), then appends Idx, fig0, fig1..fig5 to the copy table `fig`
// of combinationDb when given. On refusal memory and tables are unchanged.
TypedEntry storeTypedDraw(state::State& s, plat::Database& historyDb, plat::Database* combinationDb,
                          const std::array<QString, 7>& texts, int currentYear);

}  // namespace zonepick::history
