#pragma once
// Printing the digit bet list a list window shows, down the shared print
// roads (common/base/printsheet.h): a document, else Print.txt in the user folder,
// else the preview window. Nothing goes through the clipboard.

#include "common/betlist/betlist.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace digitpick::state {

// What ListRecordset holds: the list of the list window that showed its bets
// last, and which of them it shows (every remaining bet, or the remaining
// bets of one page). The window sets it at each display or page change, and
// when its print button is pressed.
struct ShownBets {
    std::shared_ptr<const betlist::BetList> list;
    betlist::BetList::View view;
};

// A bet's entry: its digits joined by one blank, then three blanks.
QString digitEntry(const std::vector<int>& digits);
// The entries of the shown bets in list order: the digits of positions
// 1..positions of each bet.
QStringList shownEntries(const ShownBets& shown, int positions);

enum class PrintOutcome { Document, TextFile, Preview, Failed, NoList };

// The bets of ListRecordset with PositionCount digits a bet, the next issue
// after the last stored draw, into the signed-in user's folder. With no list
// shown, or none of its bets, the user is told and nothing is written
// (NoList).
PrintOutcome PrintZuhe(int perLine);

// Drops the shown rows; safe when none are held.
void CloseCombinationSets();

}  // namespace digitpick::state
