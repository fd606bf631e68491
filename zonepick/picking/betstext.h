#pragma once
// Bets read from a text file, one bet a line, into the list zuheRead.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace zonepick::picking {

using TextBet = std::array<int, 7>;

// From column startCol (1-based) on: every two digits followed by a non-digit
// or the line end give a number (a longer run gives its last two digits);
// seven numbers make a bet (five front, two back). Lines with fewer than seven
// characters from startCol give nothing.
std::optional<TextBet> parseBetLine(const QString& line, int startCol);

// A bet of the game: five front numbers in 1..frontSize, two back numbers in
// 1..backSize, no number twice in a zone. The order is not looked at.
bool isGameBet(const TextBet& bet, int frontSize, int backSize);

struct BetTextRead {
    std::vector<TextBet> bets;      // in the order of the lines, as read
    int skipped = 0;                // lines with text that gave no bet of the game
    std::vector<int> skippedLines;  // the first few of them, numbered from 1
};
// Every line read as parseBetLine reads it; a line that gives no bet of the
// game is skipped and counted (blank lines are not counted).
BetTextRead readBetText(const QString& text, int startCol, int frontSize, int backSize);
// What the user is told after a read that skipped lines or found no bet;
// empty when every line with text gave a bet.
QString betTextReport(const BetTextRead& read, int startCol, int frontSize, int backSize);

// Replaces the list zuheRead of the working database at `databasePath` by
// the bets (idx 1, 2, ... in the order given, every bet remaining) in one
// transaction. With no bet the list is left as it was. Returns the bets
// stored; a failure (plat::DbError) leaves the list as it was.
int storeBets(const QString& databasePath, const std::vector<TextBet>& bets);

}  // namespace zonepick::picking
