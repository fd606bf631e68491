/*
 * Turns a typed period count into a set of past draws and filters the list against them. Parity
 * and Exact take a plain number of latest draws through examinedDrawCount and latestDigitDraws.
 * The position filters go through positionWindow, which finds a first issue, and windowDraws,
 * which collects the draws from that issue on. runHistoryFilter picks the path, packs the draws
 * before the command starts and passes them on with the threshold.
 */
#include "digitpick/filters/filters_history.h"

#include <cmath>

namespace digitpick::filters {

int historyThreshold(HistoryFilter f) {
    switch (f) {
    case HistoryFilter::Same6: return 6;
    case HistoryFilter::Same5: return 5;
    case HistoryFilter::Same4: return 4;
    case HistoryFilter::Same3: return 3;
    case HistoryFilter::Same2: return 2;
    default: return 0;
    }
}

// The fraction is cut off, not rounded: 30.7 examines 30 draws, and 0.5 examines none. A negative
// count gives 0 as well.
int examinedDrawCount(double n, int drawCount) {
    if (drawCount <= 0) return 0;
    if (std::isnan(n) || n == 0 || n >= drawCount) return drawCount;
    if (n < 0) return 0;
    return int(std::floor(n));
}

namespace {
// Column 0 of a history row is the issue, so place p is read from column p + 1. The buffer sets
// the limit: positions may not exceed MaxPositions.
betlist::Packed drawOf(const state::DrawHistory& h, int row, int positions) {
    int d[state::cap::MaxPositions] = {};
    for (int p = 0; p < positions; ++p) d[p] = std::clamp<int>(h.HistoryDraws(row, p + 1), 0, 255);
    return betlist::pack(d, positions);
}
}  // namespace

std::vector<betlist::Packed> latestDigitDraws(const state::DrawHistory& history, int count, int positions) {
    std::vector<betlist::Packed> out;
    const int d = std::min(history.DrawCount, state::cap::MaxDraws);
    for (int k = 0; k < std::min(count, d); ++k) out.push_back(drawOf(history, d - k, positions));
    return out;
}

// With 100 draws, n = 30 gives r = 71, so the window starts 30 rows from the end. n = 2.5 gives
// 98.5, which rounds to row 98, and n = 0.4 gives 101, past the last row, so none is set. A
// negative n ends there too.
DrawWindow positionWindow(const state::DrawHistory& history, double n) {
    DrawWindow w;
    const int d = std::min(history.DrawCount, state::cap::MaxDraws);
    if (std::isnan(n) || n == 0 || d <= 0) return w;
    // Halves go to the even neighbour (the default rounding mode).
    const double r = std::nearbyint(double(d) - n + 1);
    if (r < 1) return w;
    w.every = false;
    if (r > d) {
        w.none = true;
        return w;
    }
    w.startRow = int(r);
    w.startIssue = history.HistoryDraws(w.startRow, 0);
    return w;
}

std::vector<betlist::Packed> windowDraws(const state::DrawHistory& history, const DrawWindow& window, int positions) {
    std::vector<betlist::Packed> out;
    if (window.none) return out;
    const int d = std::min(history.DrawCount, state::cap::MaxDraws);
    // By issue, not by row: an earlier row with an issue in the window counts.
    for (int row = d; row >= 1; --row)
        if (window.every || history.HistoryDraws(row, 0) >= window.startIssue)
            out.push_back(drawOf(history, row, positions));
    return out;
}

betlist::CommandResult runHistoryFilter(common::StoredList& list, HistoryFilter f, double n,
                                        const state::DrawHistory& history, int positions, DrawWindow* window,
                                        const common::Progress& progress) {
    std::vector<betlist::Packed> draws;
    betlist::DigitHistoryKind kind = betlist::DigitHistoryKind::Positions;
    if (f == HistoryFilter::Parity || f == HistoryFilter::Exact) {
        kind = f == HistoryFilter::Parity ? betlist::DigitHistoryKind::Parity : betlist::DigitHistoryKind::Exact;
        draws = latestDigitDraws(history, examinedDrawCount(n, history.DrawCount), positions);
    } else {
        const DrawWindow w = positionWindow(history, n);
        // The caller's window is written on this path only; Parity and Exact leave it untouched.
        if (window) *window = w;
        draws = windowDraws(history, w, positions);
    }
    const int threshold = historyThreshold(f);
    return list.run(
        [&](betlist::BetList& l) { return betlist::runDigitHistoryFilter(l, kind, threshold, draws, progress); });
}

}  // namespace digitpick::filters
