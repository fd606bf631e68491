#pragma once
// The history filters of the digit list windows: a remaining bet goes when
// it has the odd/even pattern of one of the latest draws, equals one of them
// place by place, or shares a digit at T places or more with one draw of the
// recent window. The draws come from the in-memory history.

#include "common/betlist/digitfilters.h"
#include "common/lists/listtable.h"
#include "digitpick/state/state.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace digitpick::filters {

enum class HistoryFilter { Parity, Exact, Same6, Same5, Same4, Same3, Same2 };

// The places a bet must share with one draw: 6 down to 2; 0 for the others.
int historyThreshold(HistoryFilter f);

// How many of the latest draws the parity and exact filters examine for a
// period count n: its whole part when 0 < n < drawCount, else every draw.
int examinedDrawCount(double n, int drawCount);
// The latest `count` draws, latest first, packed in `positions` places.
std::vector<betlist::Packed> latestDigitDraws(const state::DrawHistory& history, int count, int positions);

// The window of the position filters for a period count n: the draws whose
// issue is at least that of row r = D - n + 1 (halves to even). No window
// (every draw) for n = 0 or r < 1; a count so small that r passes the last
// row (below one half) lets no draw count.
struct DrawWindow {
    bool every = true;
    bool none = false;
    std::int32_t startIssue = 0;  // with neither
    int startRow = 0;             // the history row it was read from
};
DrawWindow positionWindow(const state::DrawHistory& history, double n);
std::vector<betlist::Packed> windowDraws(const state::DrawHistory& history, const DrawWindow& window, int positions);

// Runs the filter over the remaining bets as one command (undo copy first).
// `window`, when given, receives the window the position filters used.
betlist::CommandResult runHistoryFilter(common::StoredList& list, HistoryFilter f, double n,
                                        const state::DrawHistory& history, int positions, DrawWindow* window = nullptr,
                                        const common::Progress& progress = {});

}  // namespace digitpick::filters
