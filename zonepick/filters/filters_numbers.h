#pragma once
// Conflict, companion and keep numbers: the user types one to five numbers
// and a bet is tested on holding them, front and back numbers alike.
//
// A bet holds the entered numbers when each of them stands among its seven
// numbers, a number typed twice standing in both zones. The order in which
// the numbers were typed plays no part.

#include "zonepick/filters/filters_common.h"

#include <QString>

#include <vector>

namespace common {
inline namespace lists {
class StoredList;
}  // namespace lists
}  // namespace common
namespace zonepick::filters {

// The index of the window's option button.
enum class NumberFilterKind {
    Conflict = 0,   // removes bets holding all entered numbers
    Companion = 1,  // removes bets holding some but not all of them
    Keep = 2,       // removes bets not holding all of them
};

constexpr int MaxEnteredNumbers = 5;

QString numberFilterCaption(NumberFilterKind kind);
// "*03**15*": each number in entry order, two digits, between asterisks.
QString numberPattern(const std::vector<int>& numbers);
// The caption followed directly by the pattern.
QString numberFilterReason(NumberFilterKind kind, const std::vector<int>& numbers);

// Runs the filter on the remaining bets of the list (undo copy first; removed
// bets get the reason). Refused when `numbers` is empty or holds more than
// ten numbers. The numbers are expected in 1..Bitnum (the prompt checks).
RunResult runNumberFilter(common::StoredList& list, NumberFilterKind kind, const std::vector<int>& numbers,
                          const Progress& progress = {});

}  // namespace zonepick::filters
