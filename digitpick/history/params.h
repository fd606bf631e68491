#pragma once
// The parameters of one digit draw: a plain function of its digits, the
// previous draw's digits, the omission figures as they stood before the draw
// and the game shape. The batch commit, the typed entry, the recomputation of
// an edited draw and the list window's bet filters all use it, so that a
// bound taken from history means exactly what a filter tests.
//
// Digits are 0..9 at positions 1..n (callers check, see digitAllowed in
// state/gameshape.h); positions above n take no part in any value and are
// stored as 0 / false, but for Lcz7, which is always the last position's
// digit against the special number's range. A digit of 5 or more is big and
// one of 4 or less small at every position, whatever the game shape: the
// stored counts and sums and the filters follow this one rule.

#include "common/betlist/shape.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/state.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace digitpick::history {

// Digits of positions 1..7 at [1..7]; [0] unused.
using Digits = std::array<int, 8>;
// Omission figures: position 1..7 by digit 0..9 ([0] unused).
using OmissionTable = std::array<std::array<int, 10>, 8>;

// The 16-bit columns (Sumnum, ...) are the fields of state::FigParamValues,
// listed in state::kFigParamColumns; the others follow.
struct DrawParams : state::FigParamValues<std::int16_t> {
    bool Sumjonum = false;
    std::array<std::int16_t, 3> Div3{};
    std::array<std::int16_t, 5> Div5{};
    std::array<double, 8> Lcz{};   // positions 1..7
    std::array<bool, 8> Bitsml{};  // positions 1..7
    std::array<bool, 8> Bitj{};    // positions 1..7

    bool operator==(const DrawParams&) const = default;
};

inline bool isBigDigit(int d) { return d >= 5; }

// --- the quantities the list window's parameter filters test, each the
// function behind its stored column; `n` positions of `d` (and of `prev`)
// take part.
namespace drawvalue {
inline int sum(const Digits& d, int n) {
    int s = 0;
    for (int p = 1; p <= n; ++p) s += d[size_t(p)];
    return s;
}
inline int bigCount(const Digits& d, int n) {
    int c = 0;
    for (int p = 1; p <= n; ++p) c += isBigDigit(d[size_t(p)]);
    return c;
}
inline int oddCount(const Digits& d, int n) {
    int c = 0;
    for (int p = 1; p <= n; ++p) c += d[size_t(p)] & 1;
    return c;
}
// Neighbour pairs (p, p + 1) with b == a (same), b == a + 1 (consecutive),
// b == a - 1 (reverse).
inline int neighbourCount(const Digits& d, int n, int step) {
    int c = 0;
    for (int p = 1; p < n; ++p) c += d[size_t(p + 1)] == d[size_t(p)] + step;
    return c;
}
inline int remainderCount(const Digits& d, int n, int k) {
    int c = 0;
    for (int p = 1; p <= n; ++p) c += d[size_t(p)] % 3 == k;
    return c;
}
// Sum of the odd (parity 1) or even (parity 0) digits.
inline int paritySum(const Digits& d, int n, int parity) {
    int s = 0;
    for (int p = 1; p <= n; ++p) s += (d[size_t(p)] & 1) == parity ? d[size_t(p)] : 0;
    return s;
}
inline int bigSum(const Digits& d, int n, bool big) {
    int s = 0;
    for (int p = 1; p <= n; ++p) s += isBigDigit(d[size_t(p)]) == big ? d[size_t(p)] : 0;
    return s;
}
// The digits' omission figures before the draw, added up.
inline int omissionSum(const Digits& d, int n, const OmissionTable& omission) {
    int s = 0;
    for (int p = 1; p <= n; ++p) s += omission[size_t(p)].at(size_t(d[size_t(p)]));
    return s;
}
// Distinct signed differences d(i) - d(j), j < i.
inline int acValue(const Digits& d, int n) {
    std::uint32_t seen = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) seen |= std::uint32_t{1} << (d[size_t(i)] - d[size_t(j)] + 9);
    return common::betlist::bitCount(seen);
}
inline std::uint32_t digitMask(const Digits& d, int n) {
    std::uint32_t m = 0;
    for (int p = 1; p <= n; ++p) m |= std::uint32_t{1} << d[size_t(p)];
    return m;
}
inline int distinctDigits(const Digits& d, int n) { return common::betlist::bitCount(digitMask(d, n)); }
// Digit values drawn twice or more, each counted once.
inline int sameDigitCount(const Digits& d, int n) {
    std::uint32_t once = 0, twice = 0;
    for (int p = 1; p <= n; ++p) {
        const std::uint32_t b = std::uint32_t{1} << d[size_t(p)];
        twice |= once & b;
        once |= b;
    }
    return common::betlist::bitCount(twice);
}
inline int span(const Digits& d, int n) {
    int hi = 0, lo = 9;
    for (int p = 1; p <= n; ++p) {
        hi = std::max(hi, d[size_t(p)]);
        lo = std::min(lo, d[size_t(p)]);
    }
    return hi - lo;
}
// Against the previous draw: equal digits, equal parity, equal big/small,
// and neighbour pairs rising, falling or level alike.
inline int repeatCount(const Digits& d, const Digits& prev, int n) {
    int c = 0;
    for (int p = 1; p <= n; ++p) c += d[size_t(p)] == prev[size_t(p)];
    return c;
}
inline int parityAsLast(const Digits& d, const Digits& prev, int n) {
    int c = 0;
    for (int p = 1; p <= n; ++p) c += (d[size_t(p)] & 1) == (prev[size_t(p)] & 1);
    return c;
}
inline int bigSmallAsLast(const Digits& d, const Digits& prev, int n) {
    int c = 0;
    for (int p = 1; p <= n; ++p) c += isBigDigit(d[size_t(p)]) == isBigDigit(prev[size_t(p)]);
    return c;
}
inline int riseFallAsLast(const Digits& d, const Digits& prev, int n) {
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    int c = 0;
    for (int p = 1; p < n; ++p)
        c += sign(d[size_t(p + 1)] - d[size_t(p)]) == sign(prev[size_t(p + 1)] - prev[size_t(p)]);
    return c;
}
}  // namespace drawvalue

// Every parameter of draw `d` (positions 1..shape.PositionCount). `prev` is
// the previous draw, or nullptr for the first one (the comparisons are then
// 0); `omissionBefore` the omission figures before this draw (ZnumY).
DrawParams computeDraw(const Digits& d, const Digits* prev, const OmissionTable& omissionBefore,
                       const state::GameShape& shape);

// Counts the draw into the omission figures of positions 1..positions: every
// figure grows by one, then the drawn digits' figures become 0.
void advanceOmission(OmissionTable& omission, const Digits& d, int positions);

}  // namespace digitpick::history
