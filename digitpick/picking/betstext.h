#pragma once
// Bets read from a text file, one bet a line, into the digit list zuheRead.
// From the start column s on, the first n digits of a line (n = the game's
// positions) are the bet; every other character is passed over. A line is
// used when it holds at least n characters from column s on and n digits
// among them. The bets are numbered 1..N in the order of the used lines.
// A bet the game does not take (a digit outside its position's range,
// digitAllowed) is passed over and counted apart.

#include "common/betlist/generate.h"
#include "common/platform/alias.h"
#include "digitpick/state/state.h"

#include <QString>

#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace digitpick::picking {

// The digits of one line, or nullopt when the line is not used. A start
// column below 1 uses no line.
std::optional<std::vector<int>> parseBetLine(const QString& line, int startColumn, int positions);

struct BetsRead {
    std::vector<betlist::Packed> bets;  // in file order
    long long skipped = 0;              // lines with text that gave no bet (blank lines not counted)
    long long outOfShape = 0;           // bets the game does not take
};
// Every line of `text` (lines end at CR LF, CR or LF), bets of `shape`.
BetsRead readBets(const QString& text, int startColumn, const state::GameShape& shape);

// The name of the list the bets go into.
QString betsListName();

// Replaces the list zuheRead of the working database by the bets, in one
// transaction; with no bet the stored list is left as it was. The build's
// outcome (Cancelled or Failed leave the old list whole).
betlist::BuildResult storeBets(plat::Database& db, const std::vector<betlist::Packed>& bets, int positions,
                               const betlist::Progress& progress = {});

// The message after a reading: bets read, lines passed over, bets the game
// does not take.
QString readMessage(long long bets, long long skipped, long long outOfShape = 0);

}  // namespace digitpick::picking
