/*
 * Turns one draw's digits into its stored figures and ages the omission table from draw to draw.
 * computeDraw only reads the table, so code walking through a history computes a draw first and
 * calls advanceOmission with the same digits afterwards; the other way round the drawn digits'
 * figures would already be 0, and ZnumY with them. Neither function goes past
 * state::cap::MaxPositions, whatever position count it is given.
 */
#include "digitpick/history/params.h"

#include <algorithm>

namespace digitpick::history {

namespace {

// The longest run of neighbour pairs (p, p + 1) with d(p + 1) == d(p) + step.
std::int16_t longestRun(const Digits& d, int n, int step) {
    // The result counts pairs, not digits: 3 3 3 with step 0 gives 2, and a single position has no
    // pair and gives 0.
    std::int16_t longest = 0, run = 0;
    for (int p = 1; p < n; ++p) {
        if (d[static_cast<std::size_t>(p + 1)] == d[static_cast<std::size_t>(p)] + step)
            longest = std::max<std::int16_t>(longest, ++run);
        else
            run = 0;
    }
    return longest;
}

}  // namespace

DrawParams computeDraw(const Digits& d, const Digits* prev, const OmissionTable& omissionBefore,
                       const state::GameShape& shape) {
    namespace v = drawvalue;
    using I = std::int16_t;
    DrawParams x;
    // At least one position is taken even when the shape says 0, because at(n) below reads the
    // last digit.
    const int n = std::clamp(shape.PositionCount, 1, state::cap::MaxPositions);
    auto at = [&d](int p) { return d[static_cast<std::size_t>(p)]; };

    // First: a digit outside 0..9 indexes no omission figure, and
    // std::out_of_range leaves before any other value is taken.
    x.ZnumY = I(v::omissionSum(d, n, omissionBefore));
    x.Sumnum = I(v::sum(d, n));
    x.Jnum = I(v::oddCount(d, n));
    x.Onum = I(n - x.Jnum);
    x.ZnumJ = I(v::paritySum(d, n, 1));
    x.ZnumO = I(v::paritySum(d, n, 0));
    x.Bignum = I(v::bigCount(d, n));
    x.Smlnum = I(n - x.Bignum);
    x.ZnumD = I(v::bigSum(d, n, true));
    x.ZnumX = I(v::bigSum(d, n, false));
    for (int k = 0; k < 3; ++k) x.Div3[static_cast<std::size_t>(k)] = I(v::remainderCount(d, n, k));
    for (int p = 1; p <= n; ++p) {
        const int dp = at(p);
        const auto pp = static_cast<std::size_t>(p);
        ++x.Div5.at(static_cast<std::size_t>(dp % 5));
        // The distance from the middle of LowestDigit..9: digit 7 gives 2.5 when the lowest digit
        // is 0 and 2.0 when it is 1.
        x.Lcz[pp] = dp - 4.5 - shape.LowestDigit / 2.0;
        x.Bitsml[pp] = !isBigDigit(dp);
        x.Bitj[pp] = dp % 2 == 1;
    }
    // The last position against the special number's range, whatever n is.
    x.Lcz[7] = at(n) - shape.SpecialPositionMax / 2.0;
    x.intZfnum = I(v::span(d, n));
    x.Sumjonum = x.Sumnum % 2 == 0;
    x.Sumgwnum = I(x.Sumnum % 10);

    // Digits 1 2 3 have the differences 1, 2 and 1, so the value is 2.
    x.Cpxnum = I(v::acValue(d, n));
    x.Casenum = I(v::distinctDigits(d, n));
    x.Thsnum = I(v::sameDigitCount(d, n));

    x.Seqnum = I(v::neighbourCount(d, n, 0));
    x.Arrnum = I(v::neighbourCount(d, n, 1));
    x.Farrnum = I(v::neighbourCount(d, n, -1));
    x.Hisequnum = longestRun(d, n, 0);
    x.Hiarrnum = longestRun(d, n, 1);
    x.Hifarrnum = longestRun(d, n, -1);

    if (prev) {
        x.Equlnum = I(v::repeatCount(d, *prev, n));
        x.CnumJo = I(v::parityAsLast(d, *prev, n));
        x.CnumDx = I(v::bigSmallAsLast(d, *prev, n));
        x.CnumSj = I(v::riseFallAsLast(d, *prev, n));
        std::int16_t run = 0;
        // Counts positions, not pairs: three equal digits in a row give 3 here, where longestRun
        // would give 2.
        for (int p = 1; p <= n; ++p) {
            if (at(p) == (*prev)[static_cast<std::size_t>(p)])
                x.HiEqulnum = std::max<std::int16_t>(x.HiEqulnum, ++run);
            else
                run = 0;
        }
    }
    return x;
}

void advanceOmission(OmissionTable& omission, const Digits& d, int positions) {
    const int n = std::clamp(positions, 0, state::cap::MaxPositions);
    for (int p = 1; p <= n; ++p) {
        auto& row = omission[static_cast<std::size_t>(p)];
        // The drawn digit's figure grows too and is then reset: figures 3, 0, 5 for digits 0, 1, 2
        // become 4, 1, 0 when 2 is drawn.
        for (int& v : row) ++v;
        row.at(static_cast<std::size_t>(d[static_cast<std::size_t>(p)])) = 0;
    }
}

}  // namespace digitpick::history
