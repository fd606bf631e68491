#pragma once
// The plain part of the main window's load: the options it reads, the next
// issue it names, the digit frequencies and probabilities it fills and the
// history grid's cells.

#include "common/platform/alias.h"
#include "common/platform/cellgrid.h"
#include "digitpick/state/state.h"

#include <QDate>
#include <QString>

#include <optional>

namespace common::platform {
class Recordset;
}

namespace digitpick::state {

// Options of the user's settings application, kept in range: bets printed
// per line (setup/dayin, default 6, at least 1) and years the online update
// searches (IniSetting/IniSerchDay, default 3, 2..10).
int readPrintPerLine(const QString& user);
int readSearchYears(const QString& user);

// The issue to be entered after lastIssue: 1 for an empty history, else the
// next issue (a new year starts at its first draw).
std::int32_t nextEntryIssue(std::int32_t lastIssue, const QDate& today);
// "在下面输入" + that issue + " 期历史号码:".
QString nextIssueCaption(std::int32_t lastIssue, const QDate& today);

// A digit of the history outside 0..9: where it is.
struct BadDigit {
    int row = 0;
    int position = 0;
    std::int32_t issue = 0;
    std::int32_t digit = 0;
};
// Counts every digit of draws 1..DrawCount at positions 1..positions into
// `frequency` (cleared first, positions 1..7). At a digit outside 0..9 the
// count stops there and the place is returned.
std::optional<BadDigit> countDigitFrequencies(const DrawHistory& history, int positions,
                                              PositionDigits<int>& frequency);
QString badDigitMessage(const BadDigit& bad);

// DigitProbability of positions 1..positions from the probability table, its
// rows in stored order being the digits 0..9. False (nothing changed) when
// the table has fewer than ten rows or lacks a position's column.
bool readDigitProbabilities(plat::Recordset& gailv, int positions, PositionDigits<double>& probability);

// The history grid: row 0 the headings ("录入期数", "开奖期号", "第p位"),
// row i (1..rows) draw i: "i期", the issue and the digits of positions
// 1..positions. Columns: positions + 2.
plat::GridCell historyGridCell(const DrawHistory& history, int positions, int row, int col);

}  // namespace digitpick::state
