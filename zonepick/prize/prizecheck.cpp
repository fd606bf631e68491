/*
 * Prices a counted list of bets under a rule set. The hit check makes the one pass over the list;
 * from then on the work goes by class, each class standing for a pair of front and back hits. run
 * resolves every class to a rule number once, and summarise multiplies the counts per class by the
 * prizes. The lookups for a single bet go from its hits to its class to that table, so they never
 * search the rules.
 */
#include "zonepick/prize/prizecheck.h"

#include <algorithm>

namespace zonepick::prize {

std::shared_ptr<const PrizeCheck> PrizeCheck::run(const betlist::BetList& list, const DrawNumbers& draw,
                                                  const PrizeRuleSet& rules, const betlist::Progress& progress) {
    auto hits = HitCheck::run(list, draw, progress);
    if (!hits) return nullptr;
    std::shared_ptr<PrizeCheck> c(new PrizeCheck);
    c->hits_ = std::move(hits);
    // The check keeps its own copy of the rules, so a later edit of the settings changes neither
    // its levels nor its prizes.
    c->rules_ = rules;
    for (int k = 0; k < HitCheck::Classes; ++k) {
        const Hits h = HitCheck::hitsOfClass(k);
        c->ruleOfClass_[size_t(k)] = matchRule(rules, h.front, h.back);
    }
    c->summary_ = summarise(*c->hits_, rules);
    return c;
}

PrizeSummary PrizeCheck::summarise(const HitCheck& hits, const PrizeRuleSet& rules) {
    PrizeSummary s;
    s.keptBets = hits.sideCount(Side::Remaining);
    s.filteredBets = hits.sideCount(Side::Filtered);
    s.cost = s.keptBets * BetPrice;
    for (const QString& name : levelRows(rules)) s.levels.push_back({name, 0, 0});
    for (int k = 0; k < HitCheck::Classes; ++k) {
        const Hits h = HitCheck::hitsOfClass(k);
        const int n = matchRule(rules, h.front, h.back);
        // Must come before the lookup below: rule numbers start at 1, and a 0 would index before
        // the first rule.
        if (n == 0) continue;
        const PrizeRule& r = rules[size_t(n - 1)];
        const long long kept = hits.count(Side::Remaining, k);
        const long long filtered = hits.count(Side::Filtered, k);
        // A rule without a name still pays; its bets have no level row.
        s.income += kept * r.Money;
        // Rows go by name: a name that recurs after another gives a second
        // row with the same count.
        for (LevelCount& l : s.levels)
            if (l.name == r.LevelName) {
                // With rows A, B, A, a rule named A adds to both A rows. Income is added outside
                // this loop, so it still counts once.
                l.kept += kept;
                l.filtered += filtered;
            }
    }
    return s;
}

std::vector<std::pair<QString, QString>> levelGrid(const PrizeSummary& summary) {
    const int levels = int(summary.levels.size());
    // Each section grows on its own. The default rules give eight levels: 13 kept rows, the
    // divider at index 13 and 8 filtered rows from index 14, 22 in all.
    const int kept = std::max(KeptLevelSlots, levels);
    const int filtered = std::max(FilteredLevelSlots, levels);
    std::vector<std::pair<QString, QString>> rows(size_t(kept + 1 + filtered));
    for (int c = 0; c < levels; ++c) {
        const LevelCount& l = summary.levels[size_t(c)];
        rows[size_t(c)] = {l.name, QString::number(l.kept)};
        rows[size_t(kept + 1 + c)] = {l.name, QString::number(l.filtered)};
    }
    rows[size_t(kept)] = {QStringLiteral("被滤"), QString()};
    return rows;
}

int PrizeCheck::ruleOf(betlist::Packed bet) const { return ruleOfClass_[size_t(HitCheck::classOf(hits_->hits(bet)))]; }

std::optional<QString> PrizeCheck::levelOf(betlist::Packed bet) const {
    const int n = ruleOf(bet);
    if (n == 0) return std::nullopt;
    return rules_[size_t(n - 1)].LevelName;
}

std::optional<std::int32_t> PrizeCheck::moneyOf(betlist::Packed bet) const {
    const int n = ruleOf(bet);
    if (n == 0) return std::nullopt;
    return rules_[size_t(n - 1)].Money;
}

}  // namespace zonepick::prize
