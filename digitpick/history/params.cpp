#include "digitpick/history/params.h"

#include <algorithm>
#include <tuple>

namespace digitpick {

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// Counts and the longest run of the pairs (p, p + 1), p = 1..n-1, that `has`.
template <typename Has>
std::pair<std::int16_t, std::int16_t> pairRuns(const Digits& d, int n, Has has) {
    std::int16_t count = 0, longest = 0, run = 0;
    for (int p = 1; p < n; ++p) {
        if (has(d[static_cast<std::size_t>(p)], d[static_cast<std::size_t>(p + 1)])) {
            ++count;
            longest = std::max<std::int16_t>(longest, ++run);
        } else {
            run = 0;
        }
    }
    return {count, longest};
}

}  // namespace

DrawParams computeDraw(const Digits& d, const Digits* prev, const OmissionTable& omissionBefore,
                       const GameShape& shape) {
    DrawParams x;
    const int n = std::clamp(shape.PositionCount, 1, cap::MaxPositions);
    auto at = [&d](int p) { return d[static_cast<std::size_t>(p)]; };

    int largest = 0, smallest = 9;
    // A digit outside 0..9 indexes nothing: at() throws std::out_of_range.
    for (int p = 1; p <= n; ++p) {
        const int v = at(p);
        const auto pp = static_cast<std::size_t>(p);
        x.ZnumY = static_cast<std::int16_t>(x.ZnumY + omissionBefore[pp].at(static_cast<std::size_t>(v)));
        x.Sumnum = static_cast<std::int16_t>(x.Sumnum + v);
        if (v % 2 == 1) {
            ++x.Jnum;
            x.ZnumJ = static_cast<std::int16_t>(x.ZnumJ + v);
        } else {
            ++x.Onum;
            x.ZnumO = static_cast<std::int16_t>(x.ZnumO + v);
        }
        if (isBigDigit(v)) {
            ++x.Bignum;
            x.ZnumD = static_cast<std::int16_t>(x.ZnumD + v);
        } else {
            ++x.Smlnum;
            x.ZnumX = static_cast<std::int16_t>(x.ZnumX + v);
        }
        ++x.Div3.at(static_cast<std::size_t>(v % 3));
        ++x.Div5.at(static_cast<std::size_t>(v % 5));
        x.Lcz[pp] = v - 4.5 - shape.LowestDigit / 2.0;
        x.Bitsml[pp] = v <= 4;
        x.Bitj[pp] = v % 2 == 1;
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    // The last position against the special number's range, whatever n is.
    x.Lcz[7] = at(n) - shape.SpecialPositionMax / 2.0;
    x.intZfnum = static_cast<std::int16_t>(largest - smallest);
    x.Sumjonum = x.Sumnum % 2 == 0;
    x.Sumgwnum = static_cast<std::int16_t>(x.Sumnum % 10);

    // Distinct signed differences, later digit minus earlier.
    std::array<bool, 19> seenDiff{};
    int k = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) {
            const int diff = at(i) - at(j);
            x.PairDifferences[static_cast<std::size_t>(++k)] = static_cast<std::int16_t>(diff);
            bool& seen = seenDiff[static_cast<std::size_t>(diff + 9)];
            if (!seen) ++x.Cpxnum;
            seen = true;
        }

    std::array<int, 10> times{};
    for (int p = 1; p <= n; ++p) ++times[static_cast<std::size_t>(at(p))];
    for (int t : times) {
        if (t >= 1) ++x.Casenum;
        if (t >= 2) ++x.Thsnum;
    }

    std::tie(x.Seqnum, x.Hisequnum) = pairRuns(d, n, [](int a, int b) { return b == a; });
    std::tie(x.Arrnum, x.Hiarrnum) = pairRuns(d, n, [](int a, int b) { return b == a + 1; });
    std::tie(x.Farrnum, x.Hifarrnum) = pairRuns(d, n, [](int a, int b) { return b == a - 1; });

    if (prev) {
        auto q = [prev](int p) { return (*prev)[static_cast<std::size_t>(p)]; };
        std::int16_t run = 0;
        for (int p = 1; p <= n; ++p) {
            if (at(p) == q(p)) {
                ++x.Equlnum;
                x.HiEqulnum = std::max<std::int16_t>(x.HiEqulnum, ++run);
            } else {
                run = 0;
            }
            if (at(p) % 2 == q(p) % 2) ++x.CnumJo;
            if (isBigDigit(at(p)) == isBigDigit(q(p))) ++x.CnumDx;
        }
        for (int p = 1; p < n; ++p)
            if (sign(at(p + 1) - at(p)) == sign(q(p + 1) - q(p))) ++x.CnumSj;
    }
    return x;
}

void advanceOmission(OmissionTable& omission, const Digits& d, int positions) {
    const int n = std::clamp(positions, 0, cap::MaxPositions);
    for (int p = 1; p <= n; ++p) {
        auto& row = omission[static_cast<std::size_t>(p)];
        for (int& v : row) ++v;
        row.at(static_cast<std::size_t>(d[static_cast<std::size_t>(p)])) = 0;
    }
}

}  // namespace digitpick
