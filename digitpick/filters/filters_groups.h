#pragma once
// Conflict and keep groups of the digit list windows: the entered numbers
// taken `groupSize` at a time; conflict removes the remaining bets in which a
// group occurs, keep those in which none does.

#include "common/betlist/digitfilters.h"
#include "common/lists/listtable.h"

#include <vector>

namespace digitpick::filters {

// Numbers a group prompt takes: 1 to 10.
constexpr int MaxGroupNumbers = 10;

betlist::CommandResult runGroupFilter(common::StoredList& list, bool keep, bool orderBound,
                                      const std::vector<int>& entries, int groupSize,
                                      const common::Progress& progress = {});

}  // namespace digitpick::filters
