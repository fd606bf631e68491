#pragma once
// The value of a bet of each parameter filter of the digit list
// windows, whose rows the table of state/paramrows.h gives. A member's value is
// the function the history stores in its column (history/params.h), the bet
// taken as the next draw: so bounds read from the history test the same
// quantity the filter computes.

#include "common/betlist/shape.h"
#include "digitpick/history/params.h"
#include "digitpick/state/paramrows.h"

#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace digitpick::filters {

using digitpick::state::AllRowsChooser;
using digitpick::state::DigitParam;
using digitpick::state::digitParam;
using digitpick::state::DigitParamCount;
using digitpick::state::DigitParamInfo;
using digitpick::state::digitParams;
using digitpick::state::isPosition;
using digitpick::state::positionOf;
using digitpick::state::rowsOfChooser;
using digitpick::state::usesLastDraw;

// What the values are computed against when a filter runs.
struct DigitParamContext {
    int positions = 5;                    // digits of a bet (the list's places)
    std::optional<history::Digits> last;  // the latest draw; none without history
    history::OmissionTable omission{};    // the figures before the next draw
    // The game's shape (its PositionCount taken as `positions`) and the draws
    // its history holds: what a value list may name (possibleValues).
    state::GameShape shape{};
    int draws = 0;
};

// The digits of a packed bet at [1..positions]; a list read from elsewhere
// may hold a larger number, taken as 9 so every value stays in its range.
inline int digitAt(betlist::Packed bet, int place) { return std::min(betlist::place(bet, place), 9); }
inline history::Digits digitsOf(betlist::Packed bet, int positions) {
    history::Digits d{};
    for (int p = 1; p <= positions; ++p) d[size_t(p)] = digitAt(bet, p - 1);
    return d;
}

// Calls f(value) with the member's value function of a packed bet, one
// plain lambda per member and game size, so a filter kernel inlines it with
// its loops over the positions unrolled. A last-draw member without a last
// draw compares with all zeros (callers refuse that first).
template <int N, typename F>
decltype(auto) withValueFunctionOf(DigitParam m, const DigitParamContext& c, F&& f) {
    namespace v = history::drawvalue;
    using betlist::Packed;
    constexpr int n = N;
    const history::Digits last = c.last.value_or(history::Digits{});
    const history::OmissionTable om = c.omission;
    auto at = [](Packed b) { return digitsOf(b, n); };
    switch (m) {
    case DigitParam::Sum: return f([=](Packed b) { return v::sum(at(b), n); });
    case DigitParam::BigCount: return f([=](Packed b) { return v::bigCount(at(b), n); });
    case DigitParam::OddCount: return f([=](Packed b) { return v::oddCount(at(b), n); });
    case DigitParam::SameNeighbourCount: return f([=](Packed b) { return v::neighbourCount(at(b), n, 0); });
    case DigitParam::ConsecutiveCount: return f([=](Packed b) { return v::neighbourCount(at(b), n, 1); });
    case DigitParam::ReverseConsecutiveCount: return f([=](Packed b) { return v::neighbourCount(at(b), n, -1); });
    case DigitParam::OddSum: return f([=](Packed b) { return v::paritySum(at(b), n, 1); });
    case DigitParam::EvenSum: return f([=](Packed b) { return v::paritySum(at(b), n, 0); });
    case DigitParam::BigSum: return f([=](Packed b) { return v::bigSum(at(b), n, true); });
    case DigitParam::SmallSum: return f([=](Packed b) { return v::bigSum(at(b), n, false); });
    case DigitParam::OmissionSum: return f([=](Packed b) { return v::omissionSum(at(b), n, om); });
    case DigitParam::Mod3Count0: return f([=](Packed b) { return v::remainderCount(at(b), n, 0); });
    case DigitParam::Mod3Count1: return f([=](Packed b) { return v::remainderCount(at(b), n, 1); });
    case DigitParam::Mod3Count2: return f([=](Packed b) { return v::remainderCount(at(b), n, 2); });
    case DigitParam::DistinctDigitCount: return f([=](Packed b) { return v::distinctDigits(at(b), n); });
    case DigitParam::AcValue: return f([=](Packed b) { return v::acValue(at(b), n); });
    case DigitParam::RepeatCount: return f([=](Packed b) { return v::repeatCount(at(b), last, n); });
    case DigitParam::SameDigitCount: return f([=](Packed b) { return v::sameDigitCount(at(b), n); });
    case DigitParam::Span: return f([=](Packed b) { return v::span(at(b), n); });
    case DigitParam::ParityAsLast: return f([=](Packed b) { return v::parityAsLast(at(b), last, n); });
    case DigitParam::BigSmallAsLast: return f([=](Packed b) { return v::bigSmallAsLast(at(b), last, n); });
    case DigitParam::RiseFallAsLast: return f([=](Packed b) { return v::riseFallAsLast(at(b), last, n); });
    case DigitParam::Position1:
    case DigitParam::Position2:
    case DigitParam::Position3:
    case DigitParam::Position4:
    case DigitParam::Position5:
    case DigitParam::Position6:
    case DigitParam::Position7: {
        const int place = positionOf(m) - 1;
        return f([place](Packed b) { return digitAt(b, place); });
    }
    }
    // Every member has its case above: -Wswitch names one left out.
    throw std::out_of_range("no parameter member " + std::to_string(int(m)));
}

template <typename F>
decltype(auto) withValueFunction(DigitParam m, const DigitParamContext& c, F&& f) {
    switch (c.positions) {
    case 1: return withValueFunctionOf<1>(m, c, std::forward<F>(f));
    case 2: return withValueFunctionOf<2>(m, c, std::forward<F>(f));
    case 3: return withValueFunctionOf<3>(m, c, std::forward<F>(f));
    case 4: return withValueFunctionOf<4>(m, c, std::forward<F>(f));
    case 5: return withValueFunctionOf<5>(m, c, std::forward<F>(f));
    case 6: return withValueFunctionOf<6>(m, c, std::forward<F>(f));
    default: return withValueFunctionOf<7>(m, c, std::forward<F>(f));
    }
}

// The value of one bet.
int digitParamValue(DigitParam m, betlist::Packed bet, const DigitParamContext& c);

// How a member's value is built up over a bet's positions: a sum of what
// each position adds (summedStep), or from the set of its digits.
enum class ValueKind { Summed, Distinct, Repeated, Span, Ac };
ValueKind valueKind(DigitParam m);
// What position p (0-based) with digit d, after digit prev, adds to the value
// of a Summed member, against the last draw's digits lastPrev before it and
// last at it; the omission sum adds the digit's figure.
int summedStep(DigitParam m, int p, int prev, int d, int lastPrev, int last, const history::OmissionTable& omission);

// The values a member can take, ascending.
struct PossibleValues {
    std::vector<int> values;
    bool contains(int v) const { return std::binary_search(values.begin(), values.end(), v); }
    // As a message states them: "0到27", "0、5到27", "0到24之间的偶数".
    QString text() const;
};
// What a bet of the context's game can give: its shape's digits at each of
// c.positions, every last draw of that shape; the omission sum, every
// omission figure a history of c.draws draws leaves (at most c.draws, and the
// history holds at most 4096). Exact: every value listed occurs.
PossibleValues possibleValues(DigitParam m, const DigitParamContext& c);
// Every value of the member of a bet of digits 0..9 at c.positions (against
// c's last draw and omission figures) lies in [first, second]: the bounds of
// the kernels' tables.
std::pair<int, int> valueRange(DigitParam m, const DigitParamContext& c);

}  // namespace digitpick::filters
