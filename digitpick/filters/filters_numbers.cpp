/*
 * Reads the prompt answers of the number filters and runs the filter itself. countAnswer and
 * entryAnswer return nullopt for text they do not accept, and runNumberFilter takes the collected
 * numbers as they are.
 */
#include "digitpick/filters/filters_numbers.h"

#include "common/platform/numbers.h"

#include <cmath>

namespace digitpick::filters {

std::optional<int> countAnswer(const QString& answer, int low, int high) {
    if (!plat::isNumeric(answer)) return std::nullopt;
    const double v = plat::leadingNumber(answer.trimmed());
    // The range is checked before rounding: with low = 1, an answer of 0.6 is refused although it
    // would round to 1.
    if (std::isnan(v) || v < low || v > high) return std::nullopt;
    return plat::roundHalfEven(v);
}

std::optional<int> entryAnswer(const QString& answer) {
    if (!plat::isNumeric(answer)) return std::nullopt;
    const double v = plat::leadingNumber(answer.trimmed());
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(v >= EntryLow && v <= EntryHigh) || v != std::floor(v)) return std::nullopt;
    return int(v);
}

betlist::CommandResult runNumberFilter(common::StoredList& list, betlist::NumberKind kind, bool orderBound,
                                       const std::vector<int>& entries, const common::Progress& progress) {
    const auto order = orderBound ? betlist::DigitOrder::Bound : betlist::DigitOrder::Free;
    return list.run(
        [&](betlist::BetList& l) { return betlist::runDigitNumberFilter(l, kind, order, entries, progress); });
}

}  // namespace digitpick::filters
