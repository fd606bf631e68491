/*
 * Runs the digit group filter on a stored list, mapping the order flag to a DigitOrder and passing
 * the other arguments on unchanged inside list.run.
 */
#include "digitpick/filters/filters_groups.h"

namespace digitpick::filters {

betlist::CommandResult runGroupFilter(common::StoredList& list, bool keep, bool orderBound,
                                      const std::vector<int>& entries, int groupSize,
                                      const common::Progress& progress) {
    const auto order = orderBound ? betlist::DigitOrder::Bound : betlist::DigitOrder::Free;
    return list.run([&](betlist::BetList& l) {
        return betlist::runDigitGroupFilter(l, keep, order, entries, groupSize, progress);
    });
}

}  // namespace digitpick::filters
