#pragma once
// Printing the digit bet list a list window shows, down the shared print
// roads (common/base/printsheet.h): a document, else Print.txt in the user folder,
// else the preview window. Nothing goes through the clipboard.

#include <QString>
#include <QStringList>

#include <vector>

#include "common/platform/alias.h"

namespace common::platform {
class Recordset;
}

namespace digitpick::state {

// A bet's entry: its digits joined by one blank, then three blanks.
QString digitEntry(const std::vector<int>& digits);
// The group lines of `bets` (each the digits of positions 1..positions):
// "<serial>" + entry, perLine bets a line.
QStringList formatBetGroups(const std::vector<std::vector<int>>& bets, int positions, int perLine);
// Entries of every row of a list from its first row: fields fig1..fig<positions>.
QStringList digitEntries(plat::Recordset& rows, int positions);

enum class PrintOutcome { Document, TextFile, Preview, Failed, NoList };

// The open list (ListRecordset) with PositionCount digits a bet, the next
// issue after the last stored draw, into the signed-in user's folder. With no
// list open the user is told and nothing is written (NoList).
PrintOutcome PrintZuhe(int perLine);
// The same for entries (digitEntry of each bet) a list window gives.
PrintOutcome PrintZuhe(const QStringList& entries, int perLine);

// Closes the generated list's table and the shown rows; safe when neither is open.
void CloseCombinationSets();

}  // namespace digitpick::state
