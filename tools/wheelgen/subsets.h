#pragma once
// Point sets of a wheel are bit masks: bit i stands for pool position i + 1.
// Pools never exceed 32 positions, so a uint32_t holds any block or draw.

#include <bit>
#include <cstdint>
#include <vector>

namespace wheelgen {

using Mask = std::uint32_t;

inline int popcount(Mask m) { return std::popcount(m); }

// The points of a mask, lowest first.
inline std::vector<Mask> pointsOf(Mask m) {
    std::vector<Mask> out;
    while (m) {
        out.push_back(m & (~m + 1));
        m &= m - 1;
    }
    return out;
}

// Calls stop(idx) for every choice of r of the indexes 0..n-1, idx[0..r-1]
// ascending, in lexicographic order, until it returns true; true if it did.
// r == 0 is one empty choice. idx must hold r ints.
template <class F>
bool anyIndexChoice(int n, int r, int* idx, F&& stop) {
    if (r < 0 || r > n) return false;
    for (int i = 0; i < r; ++i) idx[i] = i;
    for (;;) {
        if (stop(static_cast<const int*>(idx))) return true;
        int i = r - 1;
        while (i >= 0 && idx[i] == n - r + i) --i;
        if (i < 0) return false;
        ++idx[i];
        for (int j = i + 1; j < r; ++j) idx[j] = idx[j - 1] + 1;
    }
}

// Calls f(mask) for every union of r points taken from elems[0..n-1], in
// lexicographic order of the chosen indexes. r == 0 yields the empty set once.
template <class F>
void forEachCombination(const Mask* elems, int n, int r, F&& f) {
    int idx[32];
    anyIndexChoice(n, r, idx, [&](const int* chosen) {
        Mask m = 0;
        for (int i = 0; i < r; ++i) m |= elems[chosen[i]];
        f(m);
        return false;
    });
}

// Calls f(mask) for every m-set of the points 0..v-1 that meets `b` in i
// points for lo <= i <= hi, i rising (or falling with largestFirst), each i
// in the order of forEachCombination. With m = t and i from p this lists the
// t-sets a block covers; with m = k, the k-sets that cover a t-set.
template <class F>
void forEachMeeting(int v, Mask b, int m, int lo, int hi, bool largestFirst, F&& f) {
    Mask in[32], out[32];
    int ni = 0, no = 0;
    for (int i = 0; i < v; ++i) (b >> i & 1 ? in[ni++] : out[no++]) = Mask{1} << i;
    auto part = [&](int i) {
        forEachCombination(in, ni, i,
                           [&](Mask s1) { forEachCombination(out, no, m - i, [&](Mask s2) { f(s1 | s2); }); });
    };
    if (largestFirst)
        for (int i = hi; i >= lo; --i) part(i);
    else
        for (int i = lo; i <= hi; ++i) part(i);
}

inline std::uint64_t binomial(int n, int r) {
    if (r < 0 || n < 0 || r > n) return 0;
    if (r > n - r) r = n - r;
    std::uint64_t c = 1;
    for (int i = 1; i <= r; ++i) c = c * static_cast<std::uint64_t>(n - r + i) / static_cast<std::uint64_t>(i);
    return c;
}

}  // namespace wheelgen
