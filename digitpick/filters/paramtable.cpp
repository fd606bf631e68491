#include "digitpick/filters/paramtable.h"

#include <algorithm>

namespace digitpick::filters {

namespace {

using M = DigitParam;

}  // namespace

int digitParamValue(DigitParam m, betlist::Packed bet, const DigitParamContext& c) {
    return withValueFunction(m, c, [bet](auto value) { return value(bet); });
}

int digitParamValue(DigitParam m, const history::Digits& d, const DigitParamContext& c) {
    std::array<int, 7> places{};
    for (int p = 1; p <= std::min(c.positions, 7); ++p) places[size_t(p - 1)] = d[size_t(p)];
    return digitParamValue(m, betlist::pack(places), c);
}

std::pair<int, int> valueRange(DigitParam m, const DigitParamContext& c) {
    const int n = c.positions;
    switch (m) {
    case M::Sum:
    case M::OddSum:
    case M::EvenSum:
    case M::BigSum:
    case M::SmallSum: return {0, 9 * n};
    case M::OmissionSum: {
        int most = 0;
        for (int p = 1; p <= n; ++p)
            most += *std::max_element(c.omission[size_t(p)].begin(), c.omission[size_t(p)].end());
        return {0, most};
    }
    case M::AcValue: return {0, 19};
    case M::Span: return {0, 9};
    default: break;
    }
    if (isPosition(m)) return {0, 9};
    return {0, n};
}

}  // namespace digitpick::filters
