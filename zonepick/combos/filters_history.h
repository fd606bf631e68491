#pragma once
// History same-number filters: a remaining bet that shares at least T
// numbers of its zone with any one of the latest N draws is removed.
// Per bet the run records the most numbers shared with one draw (canshu) and
// the issue of the latest draw sharing that many (JSqihao).

#include "zonepick/combos/filters_common.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zonepick {
struct DrawHistory;
}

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
std::vector<HistoryDraw> latestDraws(const DrawHistory& history, long long n);

// Shared-number counts of bets against a fixed set of draws. Built once a
// run: per number a bitset over the draws, so one bet costs a few word
// operations per 64 draws.
class HistoryMatcher {
public:
    HistoryMatcher(const std::vector<HistoryDraw>& latestFirst, Zone zone);

    struct Match {
        int count = 0;       // most numbers shared with one draw
        int drawIndex = -1;  // the latest draw sharing `count`; -1 when count is 0
    };
    Match match(const Numbers7& bet) const;
    std::int32_t issue(int drawIndex) const { return issues_[size_t(drawIndex)]; }
    int drawCount() const { return int(issues_.size()); }

private:
    Zone zone_;
    size_t words_ = 0;
    std::vector<std::uint64_t> front_;  // number n: words [n*words_, (n+1)*words_)
    std::vector<std::uint64_t> back_;
    std::vector<std::int32_t> issues_;
};

// The reason of a removed bet: "历史同4号滤 检索前 100 期2004001期 有4码相同".
QString historyReason(HistoryLevel level, Zone zone, long long searched, std::int32_t issue,
                      int count);

// Runs the level on the remaining bets of `table`: undo copy, canshu 0 on
// every row, then canshu/JSqihao of the remaining bets from `latestFirst`,
// and the bets reaching the threshold removed. `searched` is N as the user
// gave it (for the reason text); pass latestDraws(history, N).
RunResult runHistoryFilter(plat::Database& db, const QString& table, HistoryLevel level, Zone zone,
                           const std::vector<HistoryDraw>& latestFirst, long long searched,
                           const Progress& progress = {});
// The same with the draws taken from `history`.
RunResult runHistoryFilter(plat::Database& db, const QString& table, HistoryLevel level, Zone zone,
                           const DrawHistory& history, long long searched,
                           const Progress& progress = {});

}  // namespace zonepick::filters
