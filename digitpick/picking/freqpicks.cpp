/*
 * Turns stored draws into digit picks. For frequency, digitCounts tallies one position, order
 * ranks the ten digits by that tally and walk takes the first free ones. For omission,
 * currentOmission measures how long each digit has been absent and omissionPick filters by a
 * threshold. The history and the selection are only read here, so adding the picked digits is left
 * to the caller.
 */
#include "digitpick/picking/freqpicks.h"

#include <algorithm>

namespace digitpick::picking {

namespace {
// Bounds the row loops below, whatever DrawCount holds.
int storedDraws(const state::DrawHistory& h) { return std::clamp(h.DrawCount, 0, state::cap::MaxDraws); }
}  // namespace

DigitCounts digitCounts(const state::DrawHistory& h, int p, const CountRange& range) {
    DigitCounts counts{};
    if (p < 1 || p > state::cap::MaxPositions) return counts;
    const int drawCount = storedDraws(h);
    int first = 1;
    if (range.kind == FreqRange::Last) {
        if (range.last <= 0) return counts;
        // With 100 draws and last = 30 the count starts at row 71. A `last` above the number of
        // draws would give a row below 1, which max lifts to 1.
        first = static_cast<int>(std::max<long long>(1, drawCount - range.last + 1));
    }
    for (int r = first; r <= drawCount; ++r) {
        if (range.kind == FreqRange::Interval) {
            // Column 0 holds the issue number. Every row is tested, so the issues need not be
            // sorted.
            const long long issue = h.HistoryDraws(r, 0);
            if (issue < range.issueMin || issue > range.issueMax) continue;
        }
        const int d = h.HistoryDraws(r, p);
        // A value outside 0..9 would index past the array. As it is left out, the counts can add
        // up to less than drawsInRange.
        if (d >= 0 && d <= 9) ++counts[static_cast<std::size_t>(d)];
    }
    return counts;
}

int drawsInRange(const state::DrawHistory& h, const CountRange& range) {
    const int drawCount = storedDraws(h);
    switch (range.kind) {
    case FreqRange::All: return drawCount;
    case FreqRange::Last: return static_cast<int>(std::clamp<long long>(range.last, 0, drawCount));
    case FreqRange::Interval: break;
    }
    int n = 0;
    for (int r = 1; r <= drawCount; ++r) {
        const long long issue = h.HistoryDraws(r, 0);
        if (issue >= range.issueMin && issue <= range.issueMax) ++n;
    }
    return n;
}

std::vector<int> order(const DigitCounts& counts, bool high) {
    std::vector<int> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The digits start ascending and the sort is stable, so if 2 and 7 have equal counts, 2 comes
    // first in both directions.
    std::stable_sort(digits.begin(), digits.end(), [&](int a, int b) {
        const int ca = counts[static_cast<std::size_t>(a)], cb = counts[static_cast<std::size_t>(b)];
        return high ? ca > cb : ca < cb;
    });
    return digits;
}

std::vector<int> walk(const std::vector<int>& order, const state::DigitSelection& s, const state::GameShape& shape,
                      int p, int count) {
    std::vector<int> out;
    for (int d : order) {
        // Tested before a digit is taken, so a count of 0 or less gives an empty list.
        if (static_cast<int>(out.size()) >= count) break;
        if (!usable(shape, p, d) || s.ChosenFlags(p, d)) continue;
        if (std::find(out.begin(), out.end(), d) != out.end()) continue;
        out.push_back(d);
    }
    return out;
}

std::optional<Omission> currentOmission(const state::DrawHistory& h) {
    const int drawCount = storedDraws(h);
    if (drawCount < 1) return std::nullopt;
    Omission om{};
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        auto& row = om[static_cast<std::size_t>(p)];
        row.fill(drawCount);
        std::array<bool, 10> seen{};
        int found = 0;
        // Goes back from the newest row, so the first sighting of a digit is its latest. With 50
        // draws and a digit last seen in row 47 the omission is 3; a digit never seen keeps the 50
        // set by fill.
        for (int r = drawCount; r >= 1 && found < 10; --r) {
            const int d = h.HistoryDraws(r, p);
            if (d < 0 || d > 9 || seen[static_cast<std::size_t>(d)]) continue;
            seen[static_cast<std::size_t>(d)] = true;
            row[static_cast<std::size_t>(d)] = drawCount - r;
            ++found;
        }
    }
    return om;
}

std::vector<std::pair<int, int>> omissionPick(const std::optional<Omission>& omission, int threshold, bool high,
                                              const state::DigitSelection& s, const state::GameShape& shape) {
    std::vector<std::pair<int, int>> out;
    if (!omission) return out;
    for (int p = 1; p <= std::min(shape.PositionCount, state::cap::MaxPositions); ++p)
        for (int d = 0; d <= 9; ++d) {
            const int o = (*omission)[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)];
            if (!(high ? o >= threshold : o <= threshold)) continue;
            if (!usable(shape, p, d) || s.ChosenFlags(p, d)) continue;
            out.emplace_back(p, d);
        }
    return out;
}

QString frequencyPrompt(bool high) {
    return high ? QStringLiteral(
                      "请在下面填写需要选择的历史号码中高频（出现概率比较大）的号码的个数，软件将从高到低自动检索相应个"
                      "数的号码并选号")
                : QStringLiteral(
                      "请在下面填写需要选择的历史号码中低频（出现概率比较小）的号码的个数，软件将从低到高自动检索相应个"
                      "数的号码并选号");
}
QString frequencyTitle(bool high) { return high ? QStringLiteral("高频选号") : QStringLiteral("低频选号"); }
QString omissionPrompt(bool high) {
    return high ? QStringLiteral(
                      "请在下面填写需要选择的遗漏次数高于的条件（比如填“6”将选择遗漏次数大于或等于“6”的号码），软件将自"
                      "动检索相应号码并选号")
                : QStringLiteral(
                      "请在下面填写需要选择的遗漏次数低于的条件（比如填“3”将选择遗漏次数小于或等于“3”的号码），软件将自"
                      "动检索相应号码并选号");
}
QString omissionTitle(bool high) { return high ? QStringLiteral("高次遗漏选号") : QStringLiteral("低次遗漏选号"); }
// The examples in omissionPrompt quote these same numbers, so change both together.
QString omissionDefault(bool high) { return high ? QStringLiteral("6") : QStringLiteral("3"); }

}  // namespace digitpick::picking
