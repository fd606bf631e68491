#pragma once
// Keep and conflict groups: up to nine entered numbers taken k at a time,
// with bankers every group must include. A bet holds a group when at least k
// entered numbers (a number typed twice counts twice) stand among its numbers
// of the zone and it holds every banker.

#include "zonepick/filters/filters_common.h"

#include <QString>

#include <vector>

namespace common {
inline namespace lists {
class StoredList;
}  // namespace lists
}  // namespace common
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

// Runs the filter on the remaining bets of the list as one command: undo
// copy first; of the remaining bets, conflict removes those that hold a group
// and every banker (a bet holding a group but lacking a banker keeps the
// reason " "), keep removes those that hold no group (reason groupReason) or
// lack a banker (reason bankerReason) and clears the reason of the others.
RunResult runGroupFilter(common::StoredList& list, const GroupFilterSpec& groupFilter, const Progress& progress = {});

}  // namespace zonepick::filters
