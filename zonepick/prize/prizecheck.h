#pragma once
// The prize check of a two-zone list: the hits of every bet against the last
// draw (one parallel pass, hitcheck.h), priced under the user's rules. Every
// figure the window and the record show comes from the counts per pair of
// hits, so nothing is written into the list.

#include "zonepick/prize/hitcheck.h"
#include "zonepick/prize/prizerules.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zonepick::prize {

// A two-zone bet costs 2 yuan, a six-number bet 12.
constexpr long long BetPrice = 2;
constexpr long long SixNumberBetPrice = 12;

struct LevelCount {
    QString name;
    long long kept = 0;      // remaining bets of the level
    long long filtered = 0;  // bets of the level the filters removed
};

struct PrizeSummary {
    std::vector<LevelCount> levels;  // one per level row, in rule order
    long long keptBets = 0;
    long long filteredBets = 0;
    long long cost = 0;    // remaining bets x 2
    long long income = 0;  // the prize money of the remaining bets
    long long balance() const { return income - cost; }
};

// The level grid below its header row: the kept section (at least 13 rows,
// more when there are more level rows), "被滤", then the filtered section (at
// least 8 rows). Each entry is (name, count), empty in unused rows.
std::vector<std::pair<QString, QString>> levelGrid(const PrizeSummary& summary);
constexpr int KeptLevelSlots = 13;
constexpr int FilteredLevelSlots = 8;

class PrizeCheck {
public:
    // Null when cancelled.
    static std::shared_ptr<const PrizeCheck> run(const betlist::BetList& list, const DrawNumbers& draw,
                                                 const PrizeRuleSet& rules, const betlist::Progress& progress = {});
    // The figures of a check done by `hits` under `rules`.
    static PrizeSummary summarise(const HitCheck& hits, const PrizeRuleSet& rules);

    const HitCheck& hits() const { return *hits_; }
    const PrizeRuleSet& rules() const { return rules_; }
    const PrizeSummary& summary() const { return summary_; }

    // The rule a bet wins (1..12), 0 for none; its level name (`jiang`) and
    // prize (`jing`), none when it wins nothing.
    int ruleOf(betlist::Packed bet) const;
    std::optional<QString> levelOf(betlist::Packed bet) const;
    std::optional<std::int32_t> moneyOf(betlist::Packed bet) const;

private:
    PrizeCheck() = default;
    std::shared_ptr<const HitCheck> hits_;
    PrizeRuleSet rules_;
    std::array<int, HitCheck::Classes> ruleOfClass_{};
    PrizeSummary summary_;
};

}  // namespace zonepick::prize
