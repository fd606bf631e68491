/*
 * Holds the prize rules in three places and moves them between these: the built-in defaults, the
 * settings application as text, and the process state. readRules falls back to the defaults value
 * by value, and the save functions each write a single value under the keys readRules looks up.
 * matchRule and levelRows work only on the set they are given, so a caller decides which of the
 * three it grades by.
 */
#include "zonepick/prize/prizerules.h"

#include "common/platform/numbers.h"
#include "common/platform/settings.h"
#include "zonepick/state/state.h"

#include <limits>

namespace zonepick::prize {

namespace {

const QString kRankSection = QStringLiteral("Prizerank");

QString ruleSection(int rule) { return QStringLiteral("prize") + QString::number(rule); }

using plat::plainDecimal;

}  // namespace

const PrizeRuleSet& defaultRules() {
    static const PrizeRuleSet rules = [] {
        struct Row {
            int front, back;
            std::int32_t money;
            int level;
        };
        // Rules that share a level stand next to each other, such as 6 and 7 for level 6.
        // levelRows merges only neighbours, so this order gives eight rows for the twelve rules.
        const Row rows[RuleCount] = {{5, 2, 5000000, 1}, {5, 1, 50000, 2}, {5, 0, 5000, 3}, {4, 2, 3000, 4},
                                     {4, 1, 500, 5},     {3, 2, 200, 6},   {4, 0, 200, 6},  {3, 1, 10, 7},
                                     {2, 2, 10, 7},      {3, 0, 5, 8},     {1, 2, 5, 8},    {2, 1, 5, 8}};
        PrizeRuleSet r;
        for (int i = 0; i < RuleCount; ++i)
            r[size_t(i)] = {rows[i].front, rows[i].back, rows[i].money,
                            QString::number(rows[i].level) + QStringLiteral("等奖")};
        return r;
    }();
    return rules;
}

QString rulesApp() { return QStringLiteral("ZR") + state::state().user.CurrentUser; }

PrizeRuleSet readRules(const QString& app) {
    PrizeRuleSet rules = defaultRules();
    for (int n = 1; n <= RuleCount; ++n) {
        PrizeRule& r = rules[size_t(n - 1)];
        const PrizeRule& d = defaultRules()[size_t(n - 1)];
        // Names are taken as stored, without a check; only the numbers below are held to a range.
        r.LevelName = plat::GetSetting(app, kRankSection, QString::number(n), d.LevelName);
        const QString section = ruleSection(n);
        // The default goes in twice: as text for a missing key, and through value_or for text that
        // plainDecimal turns down. A stored "7" is outside 0..5 and so reads as the rule's
        // default.
        r.FrontHits =
            int(plainDecimal(plat::GetSetting(app, section, QStringLiteral("0"), QString::number(d.FrontHits)), 0, 5)
                    .value_or(d.FrontHits));
        r.BackHits =
            int(plainDecimal(plat::GetSetting(app, section, QStringLiteral("1"), QString::number(d.BackHits)), 0, 2)
                    .value_or(d.BackHits));
        // The upper bound is the limit of the target type, so the cast cannot overflow. It lies
        // above MaxMoney, so a larger stored amount is still read.
        r.Money =
            std::int32_t(plainDecimal(plat::GetSetting(app, section, QStringLiteral("Money"), QString::number(d.Money)),
                                      0, std::numeric_limits<std::int32_t>::max())
                             .value_or(d.Money));
    }
    return rules;
}

// Neither the rule number nor the hits are checked here. Hits outside the range of readRules are
// stored, but come back as the default.
void saveFrontHits(const QString& app, int rule, int hits) {
    plat::SaveSetting(app, ruleSection(rule), QStringLiteral("0"), QString::number(hits));
}

void saveBackHits(const QString& app, int rule, int hits) {
    plat::SaveSetting(app, ruleSection(rule), QStringLiteral("1"), QString::number(hits));
}

void saveLevelName(const QString& app, int rule, const QString& name) {
    plat::SaveSetting(app, kRankSection, QString::number(rule), name);
}

void saveMoney(const QString& app, int rule, std::int32_t money) {
    plat::SaveSetting(app, ruleSection(rule), QStringLiteral("Money"), QString::number(money));
}

void toState(const PrizeRuleSet& rules) {
    state::PrizeRules& p = state::state().prize;
    for (int n = 1; n <= RuleCount; ++n) {
        const PrizeRule& r = rules[size_t(n - 1)];
        (void)p.setRule(n, r.FrontHits, r.BackHits, r.Money, r.LevelName);  // n is always 1..12
    }
}

// The state's arrays count rules from 1 and the set from 0, hence n on one side and n - 1 on the
// other.
PrizeRuleSet fromState() {
    const state::PrizeRules& p = state::state().prize;
    PrizeRuleSet rules;
    for (int n = 1; n <= RuleCount; ++n)
        rules[size_t(n - 1)] = {p.PrizeHits(n, 0), p.PrizeHits(n, 1), p.PrizeMoney[n], p.PrizeLevelNames[n]};
    return rules;
}

const QStringList& offeredLevelNames() {
    static const QStringList names{QStringLiteral("特等"), QStringLiteral("一等"), QStringLiteral("二等"),
                                   QStringLiteral("三等"), QStringLiteral("四等"), QStringLiteral("五等"),
                                   QStringLiteral("六等"), QStringLiteral("七等"), QStringLiteral("八等"),
                                   QStringLiteral("九等"), QStringLiteral("十等"), QStringLiteral("    ")};
    return names;
}

// When two rules ask for the same pair, the later one is never reached. Under the defaults, 2
// front and 2 back hits give rule 9, while 2 front and 0 back match no rule and give 0.
int matchRule(const PrizeRuleSet& rules, int frontHits, int backHits) {
    if (frontHits == 0 && backHits == 0) return 0;
    for (int n = 1; n <= RuleCount; ++n) {
        const PrizeRule& r = rules[size_t(n - 1)];
        if (r.FrontHits == frontHits && r.BackHits == backHits) return n;
    }
    return 0;
}

QStringList levelRows(const PrizeRuleSet& rules) {
    QStringList rows;
    QString before;
    for (const PrizeRule& r : rules) {
        if (!r.LevelName.isEmpty() && r.LevelName != before) rows << r.LevelName;
        // Remembered for an empty name too, so the names A, empty, A give two rows of A.
        before = r.LevelName;
    }
    return rows;
}

}  // namespace zonepick::prize
