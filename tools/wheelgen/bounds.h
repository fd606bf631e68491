#pragma once
// Lower bounds on the number of blocks of a wheel.
//
// Covering C(v,k,t): the Schönheim bound.
// Lotto design L(v,k,t,p) with p < t: the larger of
//  - the volume bound: all C(v,t) t-sets over the most t-sets one block can
//    meet in p or more points;
//  - the Turán bound: the p-sets inside some block must meet every t-set in a
//    whole p-set, so they form a Turán (v,t,p)-system; its size is at least
//    T(v,t,p) by the averaging recursion T(n) >= n/(n-p) T(n-1), and one block
//    holds C(k,p) p-sets.

#include "tools/wheelgen/subsets.h"

#include <algorithm>
#include <cstdint>

namespace wheelgen {

inline std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

inline std::uint64_t schoenheimBound(int v, int k, int t) {
    if (t <= 0) return 1;
    return ceilDiv(static_cast<std::uint64_t>(v) * schoenheimBound(v - 1, k - 1, t - 1), static_cast<std::uint64_t>(k));
}

inline std::uint64_t turanLowerBound(int n, int t, int p) {
    if (n < t) return 0;
    if (p == 1) return static_cast<std::uint64_t>(n - t + 1);
    if (n == t) return 1;
    return ceilDiv(static_cast<std::uint64_t>(n) * turanLowerBound(n - 1, t, p), static_cast<std::uint64_t>(n - p));
}

// Best lower bound on blocks of a k-set wheel on v points such that every
// t-set meets some block in at least p points.
inline std::uint64_t lowerBound(int v, int k, int t, int p) {
    if (p <= 0) return 0;
    if (t == p) return schoenheimBound(v, k, t);
    std::uint64_t perBlock = 0;
    for (int i = p; i <= std::min(k, t); ++i) perBlock += binomial(k, i) * binomial(v - k, t - i);
    std::uint64_t volume = ceilDiv(binomial(v, t), perBlock);
    std::uint64_t turan = ceilDiv(turanLowerBound(v, t, p), binomial(k, p));
    return std::max<std::uint64_t>({1, volume, turan});
}

}  // namespace wheelgen
