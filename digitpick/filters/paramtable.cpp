/*
 * Works out the values of the parameter members: for one bet, and as the set or range a whole game
 * can give. The sets are built position by position, either by adding what each digit contributes
 * or by tracking the set of digits seen, and states that agree are merged so that not every bet
 * has to be visited. Results are cached by member and digit ranges, and the omission sum is
 * handled apart because it depends on figures and not on shape. Value lists come out ascending,
 * which the binary searches and the first and last elements taken as bounds rely on.
 */
#include "digitpick/filters/paramtable.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>

namespace digitpick::filters {

namespace {

using M = DigitParam;
using state::DigitRange;

int sign(int v) { return (v > 0) - (v < 0); }

// The digits of positions 1..n ([0] unused).
using PlaceDigits = std::array<DigitRange, 8>;

// The digits the context's game takes at positions 1..c.positions. A
// position its rule leaves empty (a special number below the lowest digit)
// takes all ten: such a game has no bet, and a list read from elsewhere may
// still hold some.
PlaceDigits placeDigits(const DigitParamContext& c) {
    // A copy, so that the list's number of positions can replace the shape's own.
    state::GameShape g = c.shape;
    g.PositionCount = std::clamp(c.positions, 1, state::cap::MaxPositions);
    PlaceDigits out{};
    for (int p = 1; p <= g.PositionCount; ++p) {
        const DigitRange r = state::digitRange(g, p);
        out[size_t(p)] = r.empty() ? DigitRange{0, 9} : r;
    }
    return out;
}

// A Summed member's values over every bet of `at` against every last draw
// of `at`: the sums reached so far, by the last digit of the bet and of the
// draw.
constexpr int kMostSum = 512;
// reach[a][b] has bit s set when some bet so far ends in digit a, against a draw ending in b, with
// sum s. The last digit of each is all that needs remembering, since a step looks back one
// position at most. For Sum, a first digit 3 sets bit 3 in row 3; a second digit 5 shifts it to
// bit 8 in row 5.
std::vector<int> summedValues(DigitParam m, int n, const PlaceDigits& at) {
    using Sums = std::bitset<kMostSum>;
    const history::OmissionTable none{};
    std::array<std::array<Sums, 10>, 10> reach{};
    // The starting pair (0, 0) is only a placeholder: at p = 0 summedStep does not let prev or
    // lastPrev count.
    reach[0][0].set(0);
    for (int p = 0; p < n; ++p) {
        const DigitRange r = at[size_t(p + 1)];
        // A fresh table for each position keeps sums of shorter prefixes from mixing with the
        // longer ones.
        std::array<std::array<Sums, 10>, 10> next{};
        for (int prev = 0; prev < 10; ++prev)
            for (int lastPrev = 0; lastPrev < 10; ++lastPrev) {
                const Sums& from = reach[size_t(prev)][size_t(lastPrev)];
                if (from.none()) continue;
                for (int d = r.low; d <= r.high; ++d)
                    for (int last = r.low; last <= r.high; ++last) {
                        const int step = summedStep(m, p, prev, d, lastPrev, last, none);
                        // A shift by a negative or too large step would silently drop sums from
                        // the bitset, so it is stopped here. With a zero omission table a step
                        // adds at most 9, or 63 over seven positions, well within the room.
                        if (step < 0 || step >= kMostSum) throw std::logic_error("a step out of the sums' room");
                        next[size_t(d)][size_t(last)] |= from << size_t(step);
                    }
            }
        reach = next;
    }
    Sums all;
    for (const auto& row : reach)
        for (const Sums& s : row) all |= s;
    std::vector<int> out;
    for (int v = 0; v < kMostSum; ++v)
        if (all.test(size_t(v))) out.push_back(v);
    return out;
}

// A digit-set member's values over every bet of `at`. A state holds what the
// kind reads of the digits so far: the digits seen (bits 0..9), those seen
// twice (bits 10..19), the signed differences d(i) - d(j), j < i (bit
// d(i) - d(j) + 9 at bits 20..38).
std::uint64_t stepState(ValueKind kind, std::uint64_t s, int d) {
    const std::uint64_t mask = s & 0x3FF, bit = std::uint64_t{1} << d;
    switch (kind) {
    case ValueKind::Distinct:
    case ValueKind::Span: return mask | bit;
    // A digit already in the mask sets its bit in the second group. Digits 3, 3, 3 still leave one
    // bit there, so this counts the digits that repeat and not their occurrences.
    case ValueKind::Repeated: return (mask | bit) | (s & (0x3FFull << 10)) | ((mask & bit) << 10);
    case ValueKind::Ac: {
        // The differences are taken against the mask before d joins it, so a digit meets only
        // earlier ones. For 2, 5, 3 they are 3, then 1 and -2, setting offsets 12, 10 and 7: an AC
        // value of 3. A repeated digit gives difference 0 at offset 9.
        std::uint64_t seen = s >> 20;
        for (int e = 0; e < 10; ++e)
            if (mask >> e & 1) seen |= std::uint64_t{1} << (d - e + 9);
        return (mask | bit) | seen << 20;
    }
    case ValueKind::Summed: break;
    }
    throw std::logic_error("no digit set of a summed member");
}

int stateValue(ValueKind kind, std::uint64_t s) {
    const auto mask = std::uint32_t(s & 0x3FF);
    switch (kind) {
    case ValueKind::Distinct: return std::popcount(mask);
    case ValueKind::Repeated: return std::popcount(std::uint32_t(s >> 10 & 0x3FF));
    // Highest seen digit minus lowest: digits 2 and 7 give 7 - 2 = 5. The mask must not be empty,
    // which holds because every state valued here has taken at least one digit.
    case ValueKind::Span: return (31 - std::countl_zero(mask)) - std::countr_zero(mask);
    case ValueKind::Ac: return std::popcount(s >> 20);
    case ValueKind::Summed: break;
    }
    throw std::logic_error("no digit set of a summed member");
}

// Goes through the positions level by level, keeping each distinct state once. For Distinct, 1
// then 2 and 2 then 1 end in the same mask, so the states stay far fewer than the bets.
std::vector<int> digitSetValues(ValueKind kind, int n, const PlaceDigits& at) {
    std::vector<std::uint64_t> states{0};
    std::bitset<64> seen;  // the values: at most 19 signed differences
    for (int p = 1; p <= n; ++p) {
        const DigitRange r = at[size_t(p)];
        // At the last position only the value matters, so the final states are neither stored nor
        // sorted.
        if (p == n) {
            for (std::uint64_t s : states)
                for (int d = r.low; d <= r.high; ++d) seen.set(size_t(stateValue(kind, stepState(kind, s, d))));
            break;
        }
        std::vector<std::uint64_t> next;
        next.reserve(states.size() * size_t(r.high - r.low + 1));
        for (std::uint64_t s : states)
            for (int d = r.low; d <= r.high; ++d) next.push_back(stepState(kind, s, d));
        // std::unique drops only adjacent duplicates, so the sort has to come first.
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        states = std::move(next);
    }
    std::vector<int> out;
    for (int v = 0; v < 64; ++v)
        if (seen.test(size_t(v))) out.push_back(v);
    return out;
}

// The values of member m over the shape: each worked out once per process.
const std::vector<int>& shapeValues(DigitParam m, int n, const PlaceDigits& at) {
    using Key = std::tuple<int, int, std::array<std::pair<int, int>, 8>>;
    static std::mutex lock;
    static std::map<Key, std::shared_ptr<const std::vector<int>>> known;
    Key key{int(m), n, {}};
    // The key holds each position's digit bounds, so games with equal ranges share an entry; slots
    // past n stay {0, 0}.
    for (int p = 1; p <= n; ++p) std::get<2>(key)[size_t(p)] = {at[size_t(p)].low, at[size_t(p)].high};
    {
        const std::lock_guard<std::mutex> hold(lock);
        // The reference stays valid after the lock is released, since entries are not erased or
        // altered once stored.
        if (const auto it = known.find(key); it != known.end()) return *it->second;
    }
    // Computed outside the lock so that other lookups need not wait. Two threads may both miss and
    // do the work; emplace then keeps the first result and both return that one.
    const ValueKind kind = valueKind(m);
    auto values = std::make_shared<const std::vector<int>>(kind == ValueKind::Summed ? summedValues(m, n, at)
                                                                                     : digitSetValues(kind, n, at));
    const std::lock_guard<std::mutex> hold(lock);
    return *known.emplace(key, std::move(values)).first->second;
}

}  // namespace

// Resolves the member anew on each call; a loop over many bets does better to call
// withValueFunction once around it.
int digitParamValue(DigitParam m, betlist::Packed bet, const DigitParamContext& c) {
    return withValueFunction(m, c, [bet](auto value) { return value(bet); });
}

// Decides which of the two builders shapeValues uses. There is no default case, so the compiler
// can warn of a member left out; at run time it would reach the throw.
ValueKind valueKind(DigitParam m) {
    switch (m) {
    case M::DistinctDigitCount: return ValueKind::Distinct;
    case M::SameDigitCount: return ValueKind::Repeated;
    case M::Span: return ValueKind::Span;
    case M::AcValue: return ValueKind::Ac;
    case M::Sum:
    case M::BigCount:
    case M::OddCount:
    case M::SameNeighbourCount:
    case M::ConsecutiveCount:
    case M::ReverseConsecutiveCount:
    case M::Position1:
    case M::Position2:
    case M::Position3:
    case M::Position4:
    case M::Position5:
    case M::Position6:
    case M::Position7:
    case M::OddSum:
    case M::EvenSum:
    case M::BigSum:
    case M::SmallSum:
    case M::OmissionSum:
    case M::Mod3Count0:
    case M::Mod3Count1:
    case M::Mod3Count2:
    case M::RepeatCount:
    case M::ParityAsLast:
    case M::BigSmallAsLast:
    case M::RiseFallAsLast: return ValueKind::Summed;
    }
    throw std::out_of_range("no parameter member " + std::to_string(int(m)));
}

// Conditions return as 0 or 1, so counts and digit sums add up alike. p counts from 0 while the
// omission table and positionOf count from 1, hence p + 1 below.
int summedStep(DigitParam m, int p, int prev, int d, int lastPrev, int last, const history::OmissionTable& omission) {
    const bool big = history::isBigDigit(d);
    switch (m) {
    case M::Sum: return d;
    case M::BigCount: return big;
    case M::OddCount: return d & 1;
    case M::SameNeighbourCount: return p > 0 && d == prev;
    // Digits do not wrap round: 4 then 5 adds 1, 9 then 0 adds nothing.
    case M::ConsecutiveCount: return p > 0 && d == prev + 1;
    case M::ReverseConsecutiveCount: return p > 0 && d == prev - 1;
    case M::OddSum: return (d & 1) ? d : 0;
    case M::EvenSum: return (d & 1) ? 0 : d;
    case M::BigSum: return big ? d : 0;
    case M::SmallSum: return big ? 0 : d;
    case M::OmissionSum: return omission.at(size_t(p + 1)).at(size_t(d));
    case M::Mod3Count0: return d % 3 == 0;
    case M::Mod3Count1: return d % 3 == 1;
    case M::Mod3Count2: return d % 3 == 2;
    case M::RepeatCount: return d == last;
    case M::ParityAsLast: return (d & 1) == (last & 1);
    case M::BigSmallAsLast: return big == history::isBigDigit(last);
    // Only the direction is compared: 3 to 7 against 1 to 2 adds 1, and two level pairs match as
    // well. The first position has no neighbour and adds nothing.
    case M::RiseFallAsLast: return p > 0 && sign(d - prev) == sign(last - lastPrev);
    case M::Position1:
    case M::Position2:
    case M::Position3:
    case M::Position4:
    case M::Position5:
    case M::Position6:
    // The digit counts at its own place and 0 elsewhere, so the sum over the bet is that digit.
    case M::Position7: return positionOf(m) == p + 1 ? d : 0;
    case M::DistinctDigitCount:
    case M::SameDigitCount:
    case M::Span:
    case M::AcValue: break;  // no sum over the positions
    }
    throw std::logic_error("no step of parameter member " + std::to_string(int(m)));
}

QString PossibleValues::text() const {
    const auto has = [this](int v) { return contains(v); };
    QStringList parts;
    for (std::size_t i = 0; i < values.size();) {
        const int a = values[i];
        int b = a, step = 0;
        if (has(a + 1)) {
            // Steps of two are named as a run only from three values on, so {0, 2} is written as
            // two single values.
            step = 1;
        } else if (has(a + 2) && has(a + 4) && !has(a + 3)) {
            step = 2;
        }
        // The run of step two stops before a value whose successor is also present. {0, 2, 4, 6,
        // 7} becomes the even numbers 0 to 4, then 6 to 7.
        if (step == 1) {
            while (has(b + 1)) ++b;
        } else if (step == 2) {
            while (has(b + 2) && !has(b + 1) && !has(b + 3)) b += 2;
        }
        if (step == 0)
            parts << QString::number(a);
        else if (step == 1)
            parts << QStringLiteral("%1到%2").arg(a).arg(b);
        else
            parts << QStringLiteral("%1到%2之间的%3")
                         .arg(a)
                         .arg(b)
                         .arg(a % 2 ? QStringLiteral("奇数") : QStringLiteral("偶数"));
        // Jumps to the first value above b; as b is at least a, the loop moves on each round.
        i = std::size_t(std::upper_bound(values.begin(), values.end(), b) - values.begin());
    }
    return parts.join(QStringLiteral("、"));
}

PossibleValues possibleValues(DigitParam m, const DigitParamContext& c) {
    const int n = std::clamp(c.positions, 1, state::cap::MaxPositions);
    const PlaceDigits at = placeDigits(c);
    PossibleValues out;
    if (m == M::OmissionSum) {
        // Before the next draw a digit's omission figure is any of 0..draws
        // where the position takes two digits or more, 0 where it takes one
        // (drawn every time); the positions' figures are free of each other.
        const int draws = std::clamp(c.draws, 0, state::cap::MaxDraws);
        int most = 0;
        // Three positions of ten digits after 100 draws give every sum from 0 to 300; a position
        // with a single digit adds nothing to the top.
        for (int p = 1; p <= n; ++p)
            if (at[size_t(p)].high > at[size_t(p)].low) most += draws;
        for (int v = 0; v <= most; ++v) out.values.push_back(v);
        return out;
    }
    out.values = shapeValues(m, n, at);
    return out;
}

std::pair<int, int> valueRange(DigitParam m, const DigitParamContext& c) {
    if (m == M::OmissionSum) {
        int least = 0, most = 0;
        for (int p = 1; p <= c.positions; ++p) {
            const auto& row = c.omission[size_t(p)];
            least += *std::min_element(row.begin(), row.end());
            most += *std::max_element(row.begin(), row.end());
        }
        return {least, most};
    }
    DigitParamContext any;
    any.positions = c.positions;
    // The game's own digit limits are dropped on purpose, because a list read from elsewhere may
    // hold digits the game does not use.
    any.shape = state::GameShape{};
    const std::vector<int>& v = shapeValues(m, std::clamp(c.positions, 1, state::cap::MaxPositions), placeDigits(any));
    // The list has at least one value, since placeDigits leaves no position in use without digits.
    return {v.front(), v.back()};
}

}  // namespace digitpick::filters
