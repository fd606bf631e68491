#pragma once
// Keep and conflict groups: up to nine entered numbers taken k at a time,
// with bankers every group must include. A bet holds a group when at least k
// entered numbers (a number typed twice counts twice) stand among its numbers
// of the zone and it holds every banker.

#include "zonepick/combos/filters_common.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zonepick::filters {

enum class GroupFilterKind {
    Conflict,  // removes the remaining bets that hold a group
    Keep,      // removes the remaining bets that hold none
};

constexpr int MaxGroupNumbers = 9;
constexpr int MaxBankers = 9;

struct GroupFilterSpec {
    GroupFilterKind kind = GroupFilterKind::Conflict;
    Zone zone = Zone::Front;
    std::vector<int> numbers;  // in entry order
    int groupSize = 1;         // k
    // In entry order; a 0 (a banker prompt left unanswered) is a banker no
    // bet holds. The window keeps them: a template step does not store them.
    std::vector<int> bankers;
};

QString groupFilterCaption(GroupFilterKind kind);
// "保留号包含过滤 3 7胆  1 5 12 20  2个一组"
QString groupReason(const GroupFilterSpec& groupFilter);
// Keep filter, bet lacking a banker: "保留号包含过滤  2胆"
QString bankerReason(const GroupFilterSpec& groupFilter);

// The test of one bet, built once a run.
class GroupTest {
public:
    explicit GroupTest(const GroupFilterSpec& groupFilter);
    // How many entered numbers stand among the zone numbers of the bet.
    int matchCount(const Numbers7& bet) const;
    bool holdsBankers(const Numbers7& bet) const;
    // What the run does with a remaining bet: 0 nothing, else the action
    // number (conflict: 1 removed, 2 kept with the reason " "; keep: 1 removed
    // for the count, 2 kept with the reason cleared, 3 removed for a banker).
    int action(const Numbers7& bet) const;

private:
    GroupFilterSpec spec_;
    std::vector<std::uint64_t> layers_;  // layer j: numbers typed more than j times
    std::uint64_t bankers_ = 0;
    bool bankerImpossible_ = false;
};

// Runs the filter on the remaining bets of `table`: undo copy first, then the
// marking above, in one transaction.
RunResult runGroupFilter(plat::Database& db, const QString& table, const GroupFilterSpec& groupFilter,
                         const Progress& progress = {});

}  // namespace zonepick::filters
