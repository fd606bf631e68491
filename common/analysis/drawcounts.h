#pragma once
// Counting over stored draws for the analysis tables of both programs: which
// values stand together in one draw (every pair, or the pairs beside a chosen
// value) and which values a later draw brings after the values of an earlier
// one. A draw is a row of values at positions 1..P; the values counted form a
// range (numbers 1..35, digits 0..9). A stored value outside the range is
// skipped, never used as an index. Counts are 64-bit, so no history length
// can carry one past its range.

#include <cstdint>
#include <limits>
#include <vector>

namespace common {
inline namespace analysis {

struct ValueRange {
    int lo = 0;
    int hi = -1;  // empty when hi < lo

    int count() const { return hi >= lo ? hi - lo + 1 : 0; }
    bool contains(int v) const { return v >= lo && v <= hi; }
};

// The draws to count: value at draw d (1..draws) and position p (1..positions).
class DrawValues {
public:
    DrawValues() = default;
    DrawValues(int draws, int positions);

    int draws() const { return draws_; }
    int positions() const { return positions_; }
    // Outside the table: a value no range holds.
    int at(int d, int p) const;
    // Ignored outside the table.
    void set(int d, int p, int value);

    // What `at` gives where there is nothing; stands for a value never counted.
    static constexpr int kNoValue = std::numeric_limits<int>::min();

private:
    int draws_ = 0;
    int positions_ = 0;
    std::vector<int> values_;  // (d - 1) * positions + (p - 1)
};

// Counts indexed by two values of one range.
class CountMatrix {
public:
    CountMatrix() = default;
    explicit CountMatrix(ValueRange range);

    ValueRange range() const { return range_; }
    // 0 outside the range.
    std::int64_t at(int a, int b) const;
    // Ignored when either value lies outside the range.
    void add(int a, int b, std::int64_t k = 1);
    std::int64_t total() const;

private:
    ValueRange range_;
    std::vector<std::int64_t> cells_;  // (a - lo) * count + (b - lo)
};

// For every draw and every two positions p < q whose values lie in `range`,
// one count in the cell (larger value, smaller value). Equal values fall on
// the diagonal.
CountMatrix pairCounts(const DrawValues& draws, ValueRange range);

// For every draw that holds `chosen` (at the first position that holds it, so
// a draw counts once however often the value stands in it), the pairs of the
// other positions as pairCounts counts them.
CountMatrix tripleCounts(const DrawValues& draws, ValueRange range, int chosen);

// How values follow values `step` + 1 draws later (step 0: the next draw).
struct FollowTable {
    int step = 0;
    // (value in draw e, value in draw e + step + 1), every position of the
    // earlier draw with every position of the later one.
    CountMatrix counts;
    // The draw the next one to come will follow, draws - step; 0 when the
    // history holds no such draw.
    int keyDraw = 0;
    // The key draw's stored values by position (index p - 1); empty without a key draw.
    std::vector<int> keyValues;
    // Per later value v (index v - lo): the sum of the counts rows of the key
    // draw's values that lie in the range.
    std::vector<std::int64_t> totals;

    std::int64_t total(int v) const;
};

// Pairs of draws (i - 1 - step, i) for i from step + 2 to the last draw; a
// negative step counts nothing.
FollowTable followCounts(const DrawValues& draws, ValueRange range, int step);

}  // namespace analysis
}  // namespace common
