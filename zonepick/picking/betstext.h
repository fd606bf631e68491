#pragma once
// Bets read from a text file, one bet a line, into the list table zuheRead.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace plat {
class Database;
}

namespace zonepick::picking {

using TextBet = std::array<int, 7>;

// From column startCol (1-based) on: every two digits followed by a non-digit
// or the line end give a number (a longer run gives its last two digits);
// seven numbers make a bet (five front, two back). Lines with fewer than seven
// characters from startCol give nothing.
std::optional<TextBet> parseBetLine(const QString& line, int startCol);

// UTF-8 when the bytes are valid UTF-8, GB18030 otherwise.
QString decodeBetText(const QByteArray& bytes);
// Lines end at CR LF or a lone CR; a lone LF is an ordinary character.
QStringList splitBetLines(const QString& text);
std::vector<TextBet> parseBetText(const QString& text, int startCol);

// The exact layout of zuheRead (fliter right after canshu).
QString zuheReadCreateSql();
// Replaces zuheRead by the bets (idx 1, 2, ...) in one transaction. With no
// bet the table is left as it was. Returns the bets stored.
int storeBets(plat::Database& db, const std::vector<TextBet>& bets);

}  // namespace zonepick::picking
