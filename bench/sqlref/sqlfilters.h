#pragma once
// The list window's super filters as the program ran them on an SQL list
// table before the bet-list engine: each run one transaction of statements,
// the test of a bet a C++ function registered in SQLite. Kept only as the
// reference the engine is measured and checked against.

#include "common/platform/alias.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/filters/filters_groups.h"
#include "zonepick/filters/filters_history.h"
#include "zonepick/filters/filters_numbers.h"
#include "zonepick/filters/grouptemplate.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace common::platform {
class Database;
}

namespace sqlref::filters {

using zonepick::filters::GroupFilterKind;
using zonepick::filters::GroupFilterSpec;
using zonepick::filters::HistoryDraw;
using zonepick::filters::HistoryLevel;
using zonepick::filters::NumberFilterKind;
using zonepick::filters::Numbers7;
using zonepick::filters::Progress;
using zonepick::filters::RunResult;
using zonepick::filters::TemplateAddResult;
using zonepick::filters::Zone;

// The tables a run may name; any other name is refused.
bool isFilterableTable(const QString& table);

// Bit n stands for number n (0..63); numbers outside that range set nothing.
inline std::uint64_t bit(int n) { return (n >= 0 && n < 64) ? (std::uint64_t{1} << n) : 0; }
inline std::uint64_t frontMask(const Numbers7& b) { return bit(b[0]) | bit(b[1]) | bit(b[2]) | bit(b[3]) | bit(b[4]); }
inline std::uint64_t backMask(const Numbers7& b) { return bit(b[5]) | bit(b[6]); }
std::uint64_t zoneMask(const Numbers7& b, Zone zone);

class NumberTest {
public:
    explicit NumberTest(const std::vector<int>& numbers);
    bool holdsAll(const Numbers7& bet) const;
    bool holdsAny(const Numbers7& bet) const;
    bool removes(NumberFilterKind kind, const Numbers7& bet) const;

private:
    std::uint64_t once_ = 0;
    std::uint64_t twice_ = 0;
    bool impossible_ = false;
};

class GroupTest {
public:
    explicit GroupTest(const GroupFilterSpec& groupFilter);
    int matchCount(const Numbers7& bet) const;
    bool holdsBankers(const Numbers7& bet) const;
    int action(const Numbers7& bet) const;

private:
    GroupFilterSpec spec_;
    std::vector<std::uint64_t> layers_;
    std::uint64_t bankers_ = 0;
    bool bankerImpossible_ = false;
};

// Shared-number counts of bets against a fixed set of draws: per number a
// bitset over the draws.
class HistoryMatcher {
public:
    HistoryMatcher(const std::vector<HistoryDraw>& latestFirst, Zone zone);
    struct Match {
        int count = 0;
        int drawIndex = -1;
    };
    Match match(const Numbers7& bet) const;
    std::int32_t issue(int drawIndex) const { return issues_[size_t(drawIndex)]; }
    int drawCount() const { return int(issues_.size()); }

private:
    Zone zone_;
    size_t words_ = 0;
    std::vector<std::uint64_t> front_;
    std::vector<std::uint64_t> back_;
    std::vector<std::int32_t> issues_;
};

RunResult runNumberFilter(plat::Database& db, const QString& table, NumberFilterKind kind,
                          const std::vector<int>& numbers, const Progress& progress = {});
RunResult runGroupFilter(plat::Database& db, const QString& table, const GroupFilterSpec& groupFilter,
                         const Progress& progress = {});
// Undo copy, canshu 0 on every row, then canshu/JSqihao of the remaining bets
// and the bets reaching the threshold removed.
RunResult runHistoryFilter(plat::Database& db, const QString& table, HistoryLevel level, Zone zone,
                           const std::vector<HistoryDraw>& latestFirst, long long searched,
                           const Progress& progress = {});
// The remaining bets of `listTable` appended to the SQL table zuheMoban, each
// bet once, numbered afresh.
TemplateAddResult addToGroupTemplate(plat::Database& db, const QString& listTable, const Progress& progress = {});
RunResult runTemplateSameNumbers(plat::Database& db, const QString& listTable, const Progress& progress = {});

}  // namespace sqlref::filters
