/*
 * Counts, over a table of stored draws, which values stand together and which follow one another.
 * DrawValues holds the draws and CountMatrix the counts; both keep one flat array and check their
 * bounds on reading and writing, so the loops above them may pass in whatever a draw holds.
 * pairCounts and tripleCounts share addPairs and differ only in the draws and the position they
 * hand it. followCounts fills its matrix first and then sums rows of it for the key draw, so that
 * order has to stay.
 */
#include "common/analysis/drawcounts.h"

#include <algorithm>
#include <numeric>

namespace common {
inline namespace analysis {

// The vector is sized from the clamped members, which works because draws_ and positions_ are
// declared before values_. Every cell starts as kNoValue, so an unset position is not counted as
// 0.
DrawValues::DrawValues(int draws, int positions)
    : draws_(std::max(draws, 0)), positions_(std::max(positions, 0)),
      values_(static_cast<std::size_t>(draws_) * static_cast<std::size_t>(positions_), kNoValue) {}

int DrawValues::at(int d, int p) const {
    if (d < 1 || d > draws_ || p < 1 || p > positions_) return kNoValue;
    // Draws and positions count from 1, the vector from 0: with 5 positions, draw 2, position 3 is
    // index 1 * 5 + 2 = 7.
    return values_[static_cast<std::size_t>(d - 1) * static_cast<std::size_t>(positions_) +
                   static_cast<std::size_t>(p - 1)];
}

void DrawValues::set(int d, int p, int value) {
    if (d < 1 || d > draws_ || p < 1 || p > positions_) return;
    values_[static_cast<std::size_t>(d - 1) * static_cast<std::size_t>(positions_) + static_cast<std::size_t>(p - 1)] =
        value;
}

CountMatrix::CountMatrix(ValueRange range)
    : range_(range), cells_(static_cast<std::size_t>(range.count()) * static_cast<std::size_t>(range.count()), 0) {}

std::int64_t CountMatrix::at(int a, int b) const {
    if (!range_.contains(a) || !range_.contains(b)) return 0;
    return cells_[static_cast<std::size_t>(a - range_.lo) * static_cast<std::size_t>(range_.count()) +
                  static_cast<std::size_t>(b - range_.lo)];
}

void CountMatrix::add(int a, int b, std::int64_t k) {
    if (!range_.contains(a) || !range_.contains(b)) return;
    cells_[static_cast<std::size_t>(a - range_.lo) * static_cast<std::size_t>(range_.count()) +
           static_cast<std::size_t>(b - range_.lo)] += k;
}

std::int64_t CountMatrix::total() const { return std::accumulate(cells_.begin(), cells_.end(), std::int64_t{0}); }

namespace {

// The pairs of positions p < q of draw d, skipping position `except` (0: none).
void addPairs(CountMatrix& m, const DrawValues& draws, int d, int except) {
    const ValueRange r = m.range();
    const int n = draws.positions();
    for (int p = 1; p <= n; ++p) {
        if (p == except) continue;
        const int a = draws.at(d, p);
        if (!r.contains(a)) continue;
        for (int q = p + 1; q <= n; ++q) {
            if (q == except) continue;
            const int b = draws.at(d, q);
            if (!r.contains(b)) continue;
            // The larger value comes first, so only the lower triangle fills: 7 and 12 land in
            // (12, 7) whichever stands first in the draw.
            m.add(std::max(a, b), std::min(a, b));
        }
    }
}

}  // namespace

CountMatrix pairCounts(const DrawValues& draws, ValueRange range) {
    CountMatrix m(range);
    // Positions start at 1, so an `except` of 0 skips none.
    for (int d = 1; d <= draws.draws(); ++d) addPairs(m, draws, d, 0);
    return m;
}

CountMatrix tripleCounts(const DrawValues& draws, ValueRange range, int chosen) {
    CountMatrix m(range);
    for (int d = 1; d <= draws.draws(); ++d) {
        for (int t = 1; t <= draws.positions(); ++t) {
            if (draws.at(d, t) != chosen) continue;
            // Only position t is left out. With 3 chosen, a draw 3, 3, 5 still pairs its second 3
            // with the 5.
            addPairs(m, draws, d, t);
            break;
        }
    }
    return m;
}

std::int64_t FollowTable::total(int v) const {
    const ValueRange r = counts.range();
    if (!r.contains(v) || totals.empty()) return 0;
    return totals[static_cast<std::size_t>(v - r.lo)];
}

FollowTable followCounts(const DrawValues& draws, ValueRange range, int step) {
    FollowTable t;
    t.step = step;
    t.counts = CountMatrix(range);
    t.totals.assign(static_cast<std::size_t>(range.count()), 0);
    if (step < 0) return t;
    const int n = draws.positions();
    // Starting at step + 2 makes the first earlier draw e = 1: step 0 pairs draws 1 and 2, step 1
    // pairs draws 1 and 3.
    for (int i = step + 2; i <= draws.draws(); ++i) {
        const int e = i - 1 - step;
        for (int p = 1; p <= n; ++p) {
            const int a = draws.at(e, p);
            if (!range.contains(a)) continue;
            for (int q = 1; q <= n; ++q) t.counts.add(a, draws.at(i, q));
        }
    }
    // The draw to come is draws + 1, so its partner lies step + 1 before it: with 10 draws and
    // step 1, draw 9.
    const int key = draws.draws() - step;
    if (key < 1) return t;
    t.keyDraw = key;
    for (int p = 1; p <= n; ++p) {
        const int x = draws.at(key, p);
        t.keyValues.push_back(x);
        if (!range.contains(x)) continue;
        // A value standing twice in the key draw adds its row twice.
        for (int v = range.lo; v <= range.hi; ++v)
            t.totals[static_cast<std::size_t>(v - range.lo)] += t.counts.at(x, v);
    }
    return t;
}

}  // namespace analysis
}  // namespace common
