#pragma once
// The prize rules of a digitpick user. A game with a special number (its
// last position) uses ten levels, each asking for a matched run and whether
// the special digit matched; a game without one uses six levels asking for
// a run alone. They live in the user's settings application ("DR" + user):
//   with a special number: section "prize"+n keys "0" (run), "1" (special
//     hit), "Money"; section "Prizerank" key n the name;
//   without: section "QCSZ" key "Rnak"+n the run; "prize"+n "Money" (the
//     same keys as the first six levels above); "PrizerankSL" n the name;
//     "QCSZ" "Zhuxuan" the editor's group-pick box, which no check reads.
// Numbers are decimal text. One table of defaults serves the check and the
// editors, so a new user is paid what the editor shows.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace digitpick::prize {

enum class RuleKind { Special, Run };

constexpr int SpecialLevels = 10;
constexpr int RunLevels = 6;
// An amount is typed as seven digit places.
constexpr std::int32_t MaxMoney = 9999999;

struct DigitRule {
    int MatchRun = 0;
    int SpecialHit = 0;  // special set only: 1 the special digit must match, 0 it must not
    std::int32_t Money = 0;
    QString LevelName;  // empty: the level is listed nowhere (it still pays)
    bool operator==(const DigitRule&) const = default;
};

struct RuleSet {
    RuleKind kind = RuleKind::Run;
    std::vector<DigitRule> levels;  // level n at n - 1
    bool operator==(const RuleSet&) const = default;
};

int levelCount(RuleKind kind);
RuleKind ruleKindOf(bool hasSpecialNumber);
const RuleSet& defaultRules(RuleKind kind);

// The settings application of the signed-in user.
QString rulesApp();

// The set as stored; a missing key, or a value that is not a decimal number
// of its range, reads as the default of its level.
RuleSet readRules(const QString& app, RuleKind kind);
void saveMatchRun(const QString& app, RuleKind kind, int level, int run);
void saveSpecialHit(const QString& app, int level, int hit);
void saveLevelName(const QString& app, RuleKind kind, int level, const QString& name);
void saveMoney(const QString& app, int level, std::int32_t money);
bool readGroupPick(const QString& app);
void saveGroupPick(const QString& app, bool on);

// The level a bet with this matched run (and special hit) wins: the
// lowest-numbered level whose tests hold (equalities: a longer run does not
// meet a level asking for a shorter one); 0 for none.
int gradeOf(const RuleSet& rules, int run, int specialHit);

// The names of the level rows of the check and the record: one row per
// distinct non-empty name, where it first appears. A row counts every bet
// of every level of that name, so no bet is counted on two rows.
QStringList levelRowNames(const RuleSet& rules);

// The names an editor's level box offers, "无奖" (an empty name) last.
const QStringList& offeredLevelNames(RuleKind kind);
const QString& noPrizeName();

}  // namespace digitpick::prize
