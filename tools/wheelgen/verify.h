#pragma once
// Exhaustive check of a wheel's guarantee.
//
// A row R holds at least y of a draw T exactly when some y-subset of T lies
// inside R. So the check marks every y-subset of every row in a bitmap over
// all masks of the pool, then asks of every x-subset of the pool that holds
// the bankers whether one of its y-subsets is marked. The work is
// rows * C(k,y) + C(pool-b, x-b) * C(x,y), whatever the number of rows.

#include "tools/wheelgen/subsets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wheelgen {

struct VerifyResult {
    bool ok = false;
    std::string error;         // first malformed row, or the first draw no row keeps
    std::uint64_t draws = 0;   // x-subsets checked
    std::uint64_t missed = 0;  // of those, the ones no row meets in y points
};

// rows: 1-based positions; the first `bankers` entries of every row must be
// 1..bankers in order, every entry within 1..pool and distinct.
inline VerifyResult verifyWheel(int pool, int k, int x, int y, int bankers, const std::vector<std::vector<int>>& rows) {
    VerifyResult r;
    if (pool < 1 || pool > 24 || k < 1 || k > pool || y < 1 || y > x || x > pool || y > k || bankers < 0 ||
        bankers > y) {
        r.error = "parameters out of range";
        return r;
    }
    if (rows.empty()) {
        r.error = "no rows";
        return r;
    }
    const Mask bankerMask = bankers ? ((Mask{1} << bankers) - 1) : 0;
    std::vector<Mask> masks;
    masks.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<int>& row = rows[i];
        std::string where = "row " + std::to_string(i + 1) + ": ";
        if (static_cast<int>(row.size()) != k) {
            r.error = where + "wrong number of positions";
            return r;
        }
        Mask m = 0;
        for (int j = 0; j < k; ++j) {
            int pos = row[j];
            if (pos < 1 || pos > pool) {
                r.error = where + "position out of range";
                return r;
            }
            if (j < bankers && pos != j + 1) {
                r.error = where + "bankers not in front";
                return r;
            }
            Mask bit = Mask{1} << (pos - 1);
            if (m & bit) {
                r.error = where + "repeated position";
                return r;
            }
            m |= bit;
        }
        masks.push_back(m);
    }

    std::vector<std::uint64_t> marked((std::size_t{1} << pool) / 64 + 1, 0);
    auto mark = [&](Mask s) { marked[s >> 6] |= std::uint64_t{1} << (s & 63); };
    auto isMarked = [&](Mask s) { return (marked[s >> 6] >> (s & 63)) & 1; };
    for (Mask m : masks) {
        std::vector<Mask> pts = pointsOf(m);
        forEachCombination(pts.data(), k, y, mark);
    }

    std::vector<Mask> others;
    for (int i = bankers; i < pool; ++i) others.push_back(Mask{1} << i);
    forEachCombination(others.data(), pool - bankers, x - bankers, [&](Mask part) {
        Mask draw = part | bankerMask;
        ++r.draws;
        std::vector<Mask> pts = pointsOf(draw);
        bool kept = false;
        forEachCombination(pts.data(), x, y, [&](Mask s) { kept = kept || isMarked(s); });
        if (!kept) {
            if (r.missed == 0) {
                r.error = "draw {";
                for (int i = 0; i < pool; ++i)
                    if (draw >> i & 1) r.error += " " + std::to_string(i + 1);
                r.error += " } not kept";
            }
            ++r.missed;
        }
    });
    r.ok = r.missed == 0;
    return r;
}

}  // namespace wheelgen
