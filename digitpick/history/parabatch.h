#pragma once
// Storing digit draws: the draws held in memory become rows of the history
// tables with all their parameters (fig), their omission figures (Ylqs) and
// the digit probabilities (Gailv). Every path that changes the stored draws
// (imports, the online update, the typed entry, the grid edit, the deletion)
// goes through these, so memory and tables never disagree.
//
// Invariants:
// - All or nothing: the writes of one call run in one savepoint on the history
//   database (they nest in a caller's transaction); on failure nothing is
//   written and memory is as before.
// - A new draw is refused before anything is written when a digit of
//   positions 1..n is one the game does not take there (digitAllowed) or the
//   history would pass 4096 draws. A stored draw is held to 0..9 only, which
//   the figures need: a draw stored once never blocks a later one.
// - Memory row r, row OlderRows + r of fig in Idx order and row OlderRows + r
//   of Ylqs are the same draw; the older rows are stored draws the history no
//   longer holds, kept unread. What Idx holds says only the order: a stored
//   table may number its rows with gaps or from anywhere, and a new row takes
//   the number after the largest stored (common/base/rownumbers.h). The omission figures of a
//   history count from 0 before its first draw, so a recomputation gives what
//   a fresh import gives.
// - The copy of the draws in the working database (table fig of filnum.mdb)
//   follows the history after it has committed; nothing reads it back, and
//   the list window's history filters make it anew, so a copy that cannot be
//   written never undoes a stored draw.

#include "common/platform/alias.h"
#include "digitpick/history/params.h"
#include "digitpick/state/state.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>

namespace common::platform {
class Database;
}

namespace digitpick::history {

// The omission figures in memory as a table, and back (positions 1..7).
OmissionTable omissionOf(const state::FrequencyFigures& f);
void setOmission(state::FrequencyFigures& f, const OmissionTable& omission);
// The omission figures after draws 1..lastRow of the history, from 0.
OmissionTable replayOmission(const state::DrawHistory& h, int lastRow, int positions);
// The digits of row r (positions 1..7).
Digits digitsAt(const state::DrawHistory& h, int r);

// Why a draw cannot be added to a full history: the limit, and that a whole
// import keeps the newest draws.
QString fullHistoryText(long long wanted);

// Checks rows from..to against the game's rule (digitAllowed); the refusal
// names the first draw that breaks it, its row, issue and position.
common::Status checkRows(const state::State& s, int from, int to);

// Commits HistoryDraws rows fromRow..toRow (fromRow must be DrawCount + 1):
// fig and Ylqs rows, Gailv rewritten, and in memory the parameter arrays,
// Omission, DigitFrequency, DigitProbability and DrawCount. A row whose issue
// is 0 is stored with its row number as the issue, in the table and in memory
// alike. toRow below fromRow commits nothing and only rewrites Gailv.
common::Status ParaBatch(state::State& s, plat::Database& historyDb, int fromRow, int toRow);

// Recomputes stored draw `row` after its digits changed in HistoryDraws, and
// what depends on it: the next draw's comparisons, the omission sums of the
// later draws, their Ylqs rows and Gailv, all as a fresh import of the same
// draws computes them.
common::Status Paracount(state::State& s, plat::Database& historyDb, int row);

// DigitFrequency of positions 1..7 recounted from draws 1..DrawCount, and
// DigitProbability from it (0 with no draw).
void recountFigures(state::State& s);

// Rewrites the Number and Gailv columns of positions 1..n in the ten rows of
// Gailv from DigitProbability (rows taken in stored order, the k-th for digit
// k - 1; missing rows are added). Raises DbError.
void writeProbabilities(plat::Database& db, const state::State& s);

// The working database's copy of the draws. Each returns false when the copy
// could not be written (then it is left as it was).
bool appendCopyRows(plat::Database* working, const state::DrawHistory& h, int from, int to);
bool keepCopyRows(plat::Database* working, int keep);
bool updateCopyRow(plat::Database* working, const state::DrawHistory& h, int row);
// Drops and recreates it ("idx" and "fig0" to "fig7") with draws 1..DrawCount.
bool rewriteCopyTable(plat::Database* working, const state::DrawHistory& h);

// ---- typed entry ----

// What the entry boxes 1..7 hold (only 1..n are read).
using EntryTexts = std::array<QString, 8>;

struct TypedEntry {
    enum class Result {
        Stored,      // row and issue set
        Incomplete,  // focusBox is the first box of positions 1..n without a digit
        Refused,     // message says why (a digit the game does not draw)
        Failed,      // the write failed: message says why; nothing stored
        Declined,    // a full history, and the user kept its oldest draws: nothing stored
        IssueFault,  // a stored issue breaks the rule: message names the row to correct; nothing stored
    };
    Result result = Result::Incomplete;
    int focusBox = 0;
    QString message;
    int row = 0;
    std::int32_t issue = 0;
};

// The caption beside the entry boxes: the issue the next typed draw takes
// or, while a stored issue breaks the rule (common/history/storedissues.h),
// the row to correct.
QString entryCaption(const state::State& s, const QDate& today);

// The draw in boxes 1..n as the next stored draw: the issue that follows the
// last one (a new year starts at its first draw), stored by ParaBatch and
// appended to the working database's copy. In a full history the oldest draw
// leaves it once the user agreed (appendKeepingNewest). Memory and tables are
// unchanged unless Stored.
TypedEntry storeTypedDraw(state::State& s, plat::Database& historyDb, plat::Database* working, const EntryTexts& boxes,
                          const QDate& today);

}  // namespace digitpick::history
