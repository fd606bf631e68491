#pragma once
// The bets of a six-number wheel: each wheel row names six positions into
// the chosen front numbers (sorted ascending), and a bet is those numbers in
// the order of the positions. Laid out five bets to a grid row and printed
// five places to a line.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace zonepick::prize {

using WheelRow = std::array<int, 6>;

// A six-number wheel bet costs 12 yuan.
constexpr long long WheelBetPrice = 12;

// The texts of the bets (" 05 12 ..." six times " " + "00"), or nullopt with
// *why set when a position lies outside 1..chosen.size().
std::optional<QStringList> wheelBets(const std::vector<WheelRow>& rows, const std::vector<int>& chosen,
                                     QString* why = nullptr);

// Grid rows for `count` bets (one for none), five bets a row.
int wheelGridRows(long long count);

// The lines of the direct print: places 1..count+4, each "<" + serial
// zero-padded to the digits of count + ">" + the bet (empty past the last)
// + two blanks; a line after every fifth place, whole lines only.
QStringList directPrintLines(const QStringList& texts);

}  // namespace zonepick::prize
