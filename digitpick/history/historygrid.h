#pragma once
// Changing stored draws from the main window: editing a cell of the history
// grid, deleting the last draw and clearing the history.
//
// Grid columns: 0 the draw's row ("r期"), 1 its issue, 2..n+1 the digits of
// positions 1..n; grid row r is draw r (the newest last).
//
// Invariants:
// - Each change runs in one transaction on the history database; on failure
//   nothing is stored and memory is as before. The working database's copy
//   follows once the history has committed.
// - An edited digit recomputes its draw and what depends on it (Paracount);
//   an edited issue numbers every later draw on from it, one by one
//   (common/history/issueedit.h).
// - Deleting or clearing leaves the omission figures, DigitFrequency,
//   DigitProbability and Gailv as the remaining draws give them (0 with none).

#include "common/platform/alias.h"
#include "digitpick/state/state.h"

#include <QString>

namespace common::platform {
class Database;
}

namespace digitpick::history {

inline const char* const kCellRangeText = "输入历史号的大小务必在当地的选号范围之内,并且按照由小到大的顺序排列.";
inline const char* const kCellRangeTitle = "输入错误!!!";

struct CellEditCheck {
    bool ok = false;
    int value = 0;
    QString message;  // set when !ok
};

// An entry for digit column `column` (2..n+1): one digit that the game
// takes at that position (digitAllowed), blanks around it allowed. Anything
// else is refused with the range text; a digit the game does not take has,
// on a line of its own, the position and its range.
CellEditCheck validateDigitCell(const state::GameShape& shape, int column, const QString& text);

// Stores the entry of grid cell (row, column); column 1 is the issue, whose
// edit may ask first (common::chooseIssueEdit) and then renumber the later
// draws. `lastRow`, when given, is set to the last row it stored.
common::Status commitCellEdit(state::State& s, plat::Database& history, plat::Database* working, int row, int column,
                              const QString& text, int* lastRow = nullptr);

// Takes the last draw out of fig and Ylqs. With no draw nothing happens.
// When fig keeps older rows than the history holds, the newest of them comes
// back into it, as the next start would load it.
common::Status deleteLastDraw(state::State& s, plat::Database& history, plat::Database* working);

// Empties fig and Ylqs, zeroes the Gailv columns, Omission, DigitFrequency
// and DigitProbability; the working database's copy is emptied too.
common::Status clearHistory(state::State& s, plat::Database& history, plat::Database* working);

}  // namespace digitpick::history
