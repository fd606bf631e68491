#pragma once
// Conflict, companion and keep numbers of the digit list windows, and what
// their prompts accept: a count, then each number as a 16-bit whole number.

#include "common/betlist/digitfilters.h"
#include "common/lists/listtable.h"

#include <QString>

#include <optional>
#include <vector>

namespace digitpick::filters {

// A count answer read the one way both the prompts and the run use it: a
// number within [low, high] rounded half to even. nullopt for no number or
// one outside the range.
std::optional<int> countAnswer(const QString& answer, int low, int high);
// An entered number: a digit 0..9 the bets can hold, written as a whole
// number (blanks around it allowed, "3.0" is 3). nullopt for anything else:
// no number, a fraction, a negative number or one of several digits, which
// would stand for no digit and make a keep filter remove every bet.
std::optional<int> entryAnswer(const QString& answer);
// The range entryAnswer takes, for the prompt's message.
constexpr int EntryLow = 0, EntryHigh = 9;

// Runs the filter over the remaining bets as one command (undo copy first);
// the free order (`orderBound` false) matches the numbers in any places.
betlist::CommandResult runNumberFilter(common::StoredList& list, betlist::NumberKind kind, bool orderBound,
                                       const std::vector<int>& entries, const common::Progress& progress = {});

}  // namespace digitpick::filters
