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

#include "digitpick/state/gameshape.h"
#include "digitpick/state/state.h"

#include <array>
#include <cstdint>

namespace digitpick {

// Digits of positions 1..7 at [1..7]; [0] unused.
using Digits = std::array<int, 8>;
// Omission figures: position 1..7 by digit 0..9 ([0] unused).
using OmissionTable = std::array<std::array<int, 10>, 8>;

struct DrawParams {
    std::int16_t Sumnum = 0, Sumgwnum = 0, Jnum = 0, Onum = 0, ZnumJ = 0, ZnumO = 0, ZnumD = 0, ZnumX = 0,
                 ZnumY = 0, Bignum = 0, Smlnum = 0, Casenum = 0, Thsnum = 0, intZfnum = 0, Cpxnum = 0,
                 Equlnum = 0, HiEqulnum = 0, Seqnum = 0, Hisequnum = 0, Arrnum = 0, Hiarrnum = 0, Farrnum = 0,
                 Hifarrnum = 0, CnumJo = 0, CnumDx = 0, CnumSj = 0;
    bool Sumjonum = false;
    std::array<std::int16_t, 3> Div3{};
    std::array<std::int16_t, 5> Div5{};
    std::array<double, 8> Lcz{};   // positions 1..7
    std::array<bool, 8> Bitsml{};  // positions 1..7
    std::array<bool, 8> Bitj{};    // positions 1..7
    // The signed differences d(i) - d(j), j < i, in the order (2,1), (3,1),
    // (3,2), (4,1), ... at [1..21]: the scratch behind Cpxnum.
    std::array<std::int16_t, 22> PairDifferences{};

    bool operator==(const DrawParams&) const = default;
};

inline bool isBigDigit(int d) { return d >= 5; }

// Every parameter of draw `d` (positions 1..shape.PositionCount). `prev` is
// the previous draw, or nullptr for the first one (the comparisons are then
// 0); `omissionBefore` the omission figures before this draw (ZnumY).
DrawParams computeDraw(const Digits& d, const Digits* prev, const OmissionTable& omissionBefore,
                       const GameShape& shape);

// Counts the draw into the omission figures of positions 1..positions: every
// figure grows by one, then the drawn digits' figures become 0.
void advanceOmission(OmissionTable& omission, const Digits& d, int positions);

}  // namespace digitpick
