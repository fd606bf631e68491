#pragma once
// History same-number filters: a remaining bet that shares at least T
// numbers of its zone with any one of the latest N draws is removed, and its
// reason names the latest draw sharing that many. The most numbers a bet
// shares with one draw is its parameter (canshu).

#include "zonepick/filters/filters_common.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace common {
inline namespace lists {
class StoredList;
}  // namespace lists
}  // namespace common

namespace zonepick::state {
struct DrawHistory;
}  // namespace zonepick::state

namespace zonepick::filters {

// Level 1 is Option27, level 2 Option28, level 3 Option26.
enum class HistoryLevel { Level1 = 1, Level2 = 2, Level3 = 3 };

// Numbers shared that remove a bet: front 5/4/3 of 5, back -/2/1 of 2, whole
// 6/5/4 of 7. 0 means the level removes nothing in that zone.
int historyThreshold(HistoryLevel level, Zone zone);
// The caption the zone tab gives the level's button ("历史同4号滤").
QString historyCaption(HistoryLevel level, Zone zone);

struct HistoryDraw {
    std::int32_t issue = 0;
    Numbers7 numbers{};  // five front, two back
};

// The latest n draws of the history, latest first: rows DrawCount down to
// DrawCount - n + 1. n above DrawCount gives every draw, n <= 0 none.
std::vector<HistoryDraw> latestDraws(const state::DrawHistory& history, long long n);

// The reason of a removed bet, "历史同4号滤 检索前 100 期2004001期 有4码相同",
// as the list works it out for each bet a run removed: the issue and the
// count are the run's slots.
betlist::ReasonPattern historyReasonPattern(HistoryLevel level, Zone zone, long long searched);

// Runs the level on the remaining bets of the list as one command: undo
// copy, then every remaining bet sharing at least the level's threshold with
// one of `latestFirst` removed with its reason. The bets that were remaining
// take their shared count as parameter (canshu), the others 0. `searched` is
// N as the user gave it (for the reason text); pass latestDraws(history, N).
RunResult runHistoryFilter(common::StoredList& list, HistoryLevel level, Zone zone,
                           const std::vector<HistoryDraw>& latestFirst, long long searched,
                           const Progress& progress = {});
// The same with the draws taken from `history`.
RunResult runHistoryFilter(common::StoredList& list, HistoryLevel level, Zone zone, const state::DrawHistory& history,
                           long long searched, const Progress& progress = {});

}  // namespace zonepick::filters
