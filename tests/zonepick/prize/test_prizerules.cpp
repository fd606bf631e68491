// The prize rules in the settings store, rule matching over every level of
// the default and of edited rules, and the level rows.
#include "zonepick/prize/prizerules.h"

#include "common/platform/settings.h"
#include "tests/support/fixtures.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>

using namespace zonepick::prize;

namespace {

class PrizeRuleStore : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zonepick::state::resetState();
        zonepick::state::state().user.CurrentUser = QStringLiteral("张三");
    }
    void TearDown() override {
        zonepick::state::resetState();
        AppFixture::TearDown();
    }
};

}  // namespace

TEST(PrizeRules, DefaultsAreTheDesignedTable) {
    const PrizeRuleSet& d = defaultRules();
    struct Row {
        int front, back, money;
        const char* name;
    };
    const Row expected[RuleCount] = {{5, 2, 5000000, "1等奖"}, {5, 1, 50000, "2等奖"}, {5, 0, 5000, "3等奖"},
                                     {4, 2, 3000, "4等奖"},    {4, 1, 500, "5等奖"},   {3, 2, 200, "6等奖"},
                                     {4, 0, 200, "6等奖"},     {3, 1, 10, "7等奖"},    {2, 2, 10, "7等奖"},
                                     {3, 0, 5, "8等奖"},       {1, 2, 5, "8等奖"},     {2, 1, 5, "8等奖"}};
    for (int i = 0; i < RuleCount; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(d[size_t(i)].FrontHits, expected[i].front);
        EXPECT_EQ(d[size_t(i)].BackHits, expected[i].back);
        EXPECT_EQ(d[size_t(i)].Money, expected[i].money);
        EXPECT_EQ(d[size_t(i)].LevelName, QString::fromUtf8(expected[i].name));
    }
}

// Every pair of hits against the default rules: the rule it wins, or none.
TEST(PrizeRules, MatchingEveryPairUnderTheDefaultRules) {
    const int expected[6][3] = {
        // back 0, 1, 2
        {0, 0, 0},   // front 0: nothing, not even 0+2
        {0, 0, 11},  // front 1
        {0, 12, 9},  // front 2
        {10, 8, 6},  // front 3
        {7, 5, 4},   // front 4
        {3, 2, 1},   // front 5
    };
    for (int f = 0; f <= 5; ++f)
        for (int b = 0; b <= 2; ++b) EXPECT_EQ(matchRule(defaultRules(), f, b), expected[f][b]) << f << "+" << b;
    // Hits are matched exactly, never as "at least".
    EXPECT_EQ(matchRule(defaultRules(), 6, 2), 0);
}

TEST(PrizeRules, EditedRulesMatchExactlyAndTheLowerRuleWinsASharedPair) {
    PrizeRuleSet r = defaultRules();
    r[1] = {5, 2, 1, QStringLiteral("二等")};    // rule 2 asks what rule 1 asks
    r[2] = {0, 2, 7, QStringLiteral("九等")};    // 0 + 2 wins here
    r[11] = {0, 0, 99, QStringLiteral("十等")};  // a rule asking for nothing never wins
    const struct {
        int front, back, rule;
    } cases[] = {{5, 2, 1}, {5, 1, 0}, {0, 2, 3}, {0, 0, 0}, {2, 1, 0}, {1, 2, 11}, {4, 0, 7}};
    for (const auto& c : cases) EXPECT_EQ(matchRule(r, c.front, c.back), c.rule) << c.front << "+" << c.back;
}

TEST(PrizeRules, LevelRowsSkipEmptyNamesAndTheNameOfTheRuleBefore) {
    EXPECT_EQ(levelRows(defaultRules()),
              (QStringList{"1等奖", "2等奖", "3等奖", "4等奖", "5等奖", "6等奖", "7等奖", "8等奖"}));
    PrizeRuleSet r = defaultRules();
    r[0].LevelName = QString();                // no row, and rule 2 is compared with it
    r[4].LevelName = QStringLiteral("4等奖");  // the same as rule 4: one row
    r[6].LevelName = QStringLiteral("2等奖");  // recurs after others: a row of its own
    r[11].LevelName = QStringLiteral("    ");  // four blanks is a name
    EXPECT_EQ(levelRows(r), (QStringList{"2等奖", "3等奖", "4等奖", "6等奖", "2等奖", "7等奖", "8等奖", "    "}));
}

TEST_F(PrizeRuleStore, EmptyStoreReadsTheDefaultsAndWritesComeBack) {
    const QString app = rulesApp();
    EXPECT_EQ(app, QStringLiteral("ZR张三"));
    EXPECT_EQ(readRules(app), defaultRules());

    saveFrontHits(app, 3, 4);
    saveBackHits(app, 3, 2);
    saveLevelName(app, 3, QStringLiteral("特等"));
    saveMoney(app, 3, 0);
    // Stored as plain decimal text under the designed keys.
    EXPECT_EQ(plat::GetSetting(app, "prize3", "0"), QStringLiteral("4"));
    EXPECT_EQ(plat::GetSetting(app, "prize3", "1"), QStringLiteral("2"));
    EXPECT_EQ(plat::GetSetting(app, "prize3", "Money"), QStringLiteral("0"));
    EXPECT_EQ(plat::GetSetting(app, "Prizerank", "3"), QStringLiteral("特等"));
    PrizeRuleSet expected = defaultRules();
    expected[2] = {4, 2, 0, QStringLiteral("特等")};
    EXPECT_EQ(readRules(app), expected);
}

// The process state takes every rule whole and gives it back as it was;
// element 0 stays empty.
TEST_F(PrizeRuleStore, TheProcessStateKeepsEveryRule) {
    PrizeRuleSet rules;
    for (int n = 1; n <= RuleCount; ++n)
        rules[size_t(n - 1)] = {n % 6, (n + 1) % 3, 1000 * n + 7, QStringLiteral("第%1级").arg(n)};
    toState(rules);
    EXPECT_EQ(fromState(), rules);
    const auto& p = zonepick::state::state().prize;
    EXPECT_EQ(p.PrizeHits(0, 0), 0);
    EXPECT_EQ(p.PrizeHits(0, 1), 0);
    EXPECT_EQ(p.PrizeMoney[0], 0);
    EXPECT_TRUE(p.PrizeLevelNames[0].isEmpty());
}

// A value that is not a decimal number of its range reads as the default of
// its rule; the others of the rule stand.
TEST_F(PrizeRuleStore, ValuesThatAreNoNumbersReadAsDefaults) {
    const QString app = rulesApp();
    plat::SaveSetting(app, "prize1", "0", "五");
    plat::SaveSetting(app, "prize1", "1", "3");
    plat::SaveSetting(app, "prize1", "Money", "12ab");
    plat::SaveSetting(app, "prize2", "Money", "-5");
    plat::SaveSetting(app, "prize2", "0", "4");
    plat::SaveSetting(app, "prize4", "Money", "99999999999");
    const PrizeRuleSet r = readRules(app);
    EXPECT_EQ(r[0], defaultRules()[0]);
    EXPECT_EQ(r[1].Money, 50000);
    EXPECT_EQ(r[1].FrontHits, 4);
    EXPECT_EQ(r[3].Money, 3000);
}
