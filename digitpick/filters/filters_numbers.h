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
// An entered number: rounded half to even; outside 16 bits it is 0. nullopt
// for no number.
std::optional<int> entryAnswer(const QString& answer);

// Runs the filter over the remaining bets as one command (undo copy first);
// the free order (`orderBound` false) matches the numbers in any places.
betlist::CommandResult runNumberFilter(common::list::StoredList& list, betlist::NumberKind kind, bool orderBound,
                                       const std::vector<int>& entries, const common::list::Progress& progress = {});

}  // namespace digitpick::filters
