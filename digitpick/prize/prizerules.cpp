/*
 * Holds the default prize levels, reads and saves a user's changes to them, and finds the level a
 * result wins. readRules starts from a copy of the defaults and replaces what the settings supply,
 * so a rule set always has its full number of levels. gradeOf and levelRowNames then work on that
 * set alone, without touching the settings. The save functions write one value each and leave rule
 * sets already read unchanged.
 */
#include "digitpick/prize/prizerules.h"

#include "common/platform/numbers.h"
#include "common/platform/settings.h"
#include "digitpick/state/state.h"

#include <limits>
#include <optional>

namespace digitpick::prize {

namespace {

const QString kSpecialNames = QStringLiteral("Prizerank");
const QString kRunNames = QStringLiteral("PrizerankSL");
const QString kRunSection = QStringLiteral("QCSZ");

QString levelSection(int level) { return QStringLiteral("prize") + QString::number(level); }
// The key is spelled this way in stored settings; another spelling would make saved runs read as
// defaults.
QString runKey(int level) { return QStringLiteral("Rnak") + QString::number(level); }

using plat::plainDecimal;

// The fallback serves twice: as the text for a missing key, and as the result when the text is no
// number between low and high. Callers pass bounds that fit an int, so the cast loses nothing.
int readNumber(const QString& app, const QString& section, const QString& key, long long low, long long high,
               int fallback) {
    return int(
        plainDecimal(plat::GetSetting(app, section, key, QString::number(fallback)), low, high).value_or(fallback));
}

}  // namespace

int levelCount(RuleKind kind) { return kind == RuleKind::Special ? SpecialLevels : RunLevels; }

RuleKind ruleKindOf(bool hasSpecialNumber) { return hasSpecialNumber ? RuleKind::Special : RuleKind::Run; }

// Built on first use and kept until the program ends, so the returned reference stays valid.
// Callers that want to change a set must copy it, as readRules does.
const RuleSet& defaultRules(RuleKind kind) {
    static const RuleSet special = [] {
        RuleSet r{RuleKind::Special, {}};
        // Levels go in pairs, special hit first: level 1 asks run 6 with a hit, level 2 run 6
        // without, and level 10 run 2 without. Names lag the number by one, so level 2 is "1等".
        const std::int32_t money[SpecialLevels] = {5000000, 50000, 5000, 5000, 500, 500, 50, 50, 5, 5};
        for (int n = 1; n <= SpecialLevels; ++n)
            r.levels.push_back({6 - (n - 1) / 2, n % 2, money[n - 1],
                                n == 1 ? QStringLiteral("特等") : QString::number(n - 1) + QStringLiteral("等")});
        return r;
    }();
    static const RuleSet run = [] {
        RuleSet r{RuleKind::Run, {}};
        // Level 1 asks for run 7 and level 6 for run 2.
        const std::int32_t money[RunLevels] = {5000000, 50000, 5000, 500, 50, 5};
        for (int n = 1; n <= RunLevels; ++n)
            r.levels.push_back({8 - n, 0, money[n - 1], QString::number(n) + QStringLiteral("等奖")});
        return r;
    }();
    return kind == RuleKind::Special ? special : run;
}

QString rulesApp() { return QStringLiteral("DR") + state::state().user.CurrentUser; }

RuleSet readRules(const QString& app, RuleKind kind) {
    RuleSet rules = defaultRules(kind);
    constexpr long long lo16 = std::numeric_limits<std::int16_t>::min(),
                        hi16 = std::numeric_limits<std::int16_t>::max();
    for (int n = 1; n <= levelCount(kind); ++n) {
        DigitRule& r = rules.levels[size_t(n - 1)];
        const QString section = levelSection(n);
        if (kind == RuleKind::Special) {
            r.MatchRun = readNumber(app, section, QStringLiteral("0"), lo16, hi16, r.MatchRun);
            r.SpecialHit = readNumber(app, section, QStringLiteral("1"), 0, 1, r.SpecialHit);
            r.LevelName = plat::GetSetting(app, kSpecialNames, QString::number(n), r.LevelName);
        } else {
            r.MatchRun = readNumber(app, kRunSection, runKey(n), lo16, hi16, r.MatchRun);
            r.LevelName = plat::GetSetting(app, kRunNames, QString::number(n), r.LevelName);
        }
        // Both kinds read the same key but fall back on their own default: with nothing stored,
        // level 4 pays 5000 in the special set and 500 in the run set.
        r.Money =
            readNumber(app, section, QStringLiteral("Money"), 0, std::numeric_limits<std::int32_t>::max(), r.Money);
    }
    return rules;
}

void saveMatchRun(const QString& app, RuleKind kind, int level, int run) {
    if (kind == RuleKind::Special)
        plat::SaveSetting(app, levelSection(level), QStringLiteral("0"), QString::number(run));
    else
        plat::SaveSetting(app, kRunSection, runKey(level), QString::number(run));
}

// Any nonzero hit is stored as 1, as readRules accepts nothing but 0 and 1.
void saveSpecialHit(const QString& app, int level, int hit) {
    plat::SaveSetting(app, levelSection(level), QStringLiteral("1"), QString::number(hit ? 1 : 0));
}

// "无奖" is stored as an empty name, which levelRowNames leaves out. Stored as text it would get a
// row of its own.
void saveLevelName(const QString& app, RuleKind kind, int level, const QString& name) {
    plat::SaveSetting(app, kind == RuleKind::Special ? kSpecialNames : kRunNames, QString::number(level),
                      name == noPrizeName() ? QString() : name);
}

// Takes no kind: for levels 1 to 6 an amount saved from one editor also changes the other game's
// prize.
void saveMoney(const QString& app, int level, std::int32_t money) {
    plat::SaveSetting(app, levelSection(level), QStringLiteral("Money"), QString::number(money));
}

// Any stored text other than "True", in whatever case, reads as off.
bool readGroupPick(const QString& app) {
    return plat::GetSetting(app, kRunSection, QStringLiteral("Zhuxuan"), QStringLiteral("False"))
               .compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

void saveGroupPick(const QString& app, bool on) {
    plat::SaveSetting(app, kRunSection, QStringLiteral("Zhuxuan"),
                      on ? QStringLiteral("True") : QStringLiteral("False"));
}

// With the default special set, run 4 without a hit passes level 5, which wants the hit, and
// returns 6. Run 1 meets no level and returns 0. When two levels ask the same, the later one is
// never reached.
int gradeOf(const RuleSet& rules, int run, int specialHit) {
    for (size_t i = 0; i < rules.levels.size(); ++i) {
        const DigitRule& r = rules.levels[i];
        if (r.MatchRun != run) continue;
        if (rules.kind == RuleKind::Special && r.SpecialHit != specialHit) continue;
        return int(i) + 1;
    }
    return 0;
}

QStringList levelRowNames(const RuleSet& rules) {
    QStringList rows;
    for (const DigitRule& r : rules.levels)
        if (!r.LevelName.isEmpty() && !rows.contains(r.LevelName)) rows << r.LevelName;
    return rows;
}

const QString& noPrizeName() {
    static const QString name = QStringLiteral("无奖");
    return name;
}

const QStringList& offeredLevelNames(RuleKind kind) {
    static const QStringList special = [] {
        QStringList l{QStringLiteral("特等")};
        for (int k = 1; k <= 9; ++k) l << QString::number(k) + QStringLiteral("等");
        return l << noPrizeName();
    }();
    // The run set's names end in "奖", as its defaults do.
    static const QStringList run = [] {
        QStringList l{QStringLiteral("特等奖")};
        for (int k = 1; k <= 6; ++k) l << QString::number(k) + QStringLiteral("等奖");
        return l << noPrizeName();
    }();
    return kind == RuleKind::Special ? special : run;
}

}  // namespace digitpick::prize
