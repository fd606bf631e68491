#pragma once
// The twelve prize rules of a zonepick user: how many front and back numbers
// a bet must share with the draw, the level's name and what one winning bet
// pays. They live in the user's settings application ("ZR" + user): section
// "Prizerank" key n the name, section "prize"+n keys "0" (front hits), "1"
// (back hits) and "Money", numbers as decimal text.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zonepick::prize {

constexpr int RuleCount = 12;
// An amount is typed as seven digit places.
constexpr std::int32_t MaxMoney = 9999999;

struct PrizeRule {
    int FrontHits = 0;
    int BackHits = 0;
    std::int32_t Money = 0;
    QString LevelName;
    bool operator==(const PrizeRule&) const = default;
};

// Rule n at index n - 1.
using PrizeRuleSet = std::array<PrizeRule, RuleCount>;

const PrizeRuleSet& defaultRules();

// The settings application of the signed-in user.
QString rulesApp();

// The rules as stored, each missing key or value that is not a decimal
// number of its range read as the default of its rule.
PrizeRuleSet readRules(const QString& app);
void saveFrontHits(const QString& app, int rule, int hits);
void saveBackHits(const QString& app, int rule, int hits);
void saveLevelName(const QString& app, int rule, const QString& name);
void saveMoney(const QString& app, int rule, std::int32_t money);

// Copies the rules into PrizeHits, PrizeMoney and PrizeLevelNames of the
// process state (rules 1..12; element 0 untouched).
void toState(const PrizeRuleSet& rules);
// The rules of the process state, rules 1..12: what the prize check grades
// by and names its levels with, once it has copied the stored rules there.
PrizeRuleSet fromState();

// The names a level box offers, in order: "特等" .. "十等" and four blanks.
const QStringList& offeredLevelNames();

// The rule a bet with these hits wins: the lowest-numbered rule asking for
// exactly this pair, 0 for none. A rule asking for nothing at all (0 and 0)
// never wins: a bet sharing no number with the draw wins nothing.
int matchRule(const PrizeRuleSet& rules, int frontHits, int backHits);

// The level rows of the check and of the record: rule n gives a row unless
// its name is empty or equal to the name of rule n - 1. Rules sharing a name
// count together, so a row stands for its name.
QStringList levelRows(const PrizeRuleSet& rules);

}  // namespace zonepick::prize
