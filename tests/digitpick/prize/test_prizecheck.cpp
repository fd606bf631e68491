// The digit prize check as plain code: the rule sets and their store, the
// matched run, the special hit and the level of a bet, the figures of a
// check, ordering by prize and paging by remaining bets.
#include "digitpick/prize/prizecheck.h"

#include "common/betlist/betlist.h"
#include "common/platform/settings.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/state/state.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace common::prize;
using namespace digitpick::prize;
using betlist::Packed;

namespace {

// Packs a bet written as text, one character per place. The text must hold digits alone, since
// digitValue() gives -1 for other characters.
Packed betOf(const QString& digits) {
    std::vector<int> v;
    for (QChar c : digits) v.push_back(c.digitValue());
    return betlist::pack(v);
}

// Makes a draw from text, with the number of positions taken from its length. Entries past that
// length are not set here, so readers should stop at positions.
DigitDraw drawOf(const QString& digits, std::int32_t issue = 2026001) {
    DigitDraw d;
    d.issue = issue;
    d.positions = int(digits.size());
    for (int i = 0; i < d.positions; ++i) d.digits[size_t(i)] = digits[i].digitValue();
    return d;
}

// The plain reference of the pass: the longest run of neighbouring places,
// among the first `compared`, where the bet's digit equals the draw's.
int longestRun(const std::vector<int>& bet, const std::vector<int>& draw, int compared) {
    int best = 0, cur = 0;
    for (int p = 0; p < compared && p < int(bet.size()) && p < int(draw.size()); ++p) {
        // A miss sets the current run back to 0 while best keeps the longest so far. For 12945
        // against 12345 the runs are 2, 0 and 2, so the result is 2 although four digits agree.
        cur = bet[size_t(p)] == draw[size_t(p)] ? cur + 1 : 0;
        best = std::max(best, cur);
    }
    return best;
}

// Builds a bet list and, if flags are given, marks the bets to be filtered. excluded[k] belongs to
// bets[k], so the vector needs an entry for each bet; leaving it empty filters nothing.
std::shared_ptr<betlist::BetList> listOf(int positions, const std::vector<Packed>& bets,
                                         const std::vector<bool>& excluded = {}) {
    auto l = betlist::BetList::fromBets("zuhe", digitpick::lists::digitKind(positions).shape, bets, false);
    if (excluded.empty()) return l;
    betlist::Edit e(*l);
    e.pass([&](betlist::ChunkCursor& cur) {
        // The flag column is a bitmap with one bit per bet, in words of 64 bits. Bet 70 of a
        // chunk, counted from 0, is bit 6 of word 1. firstIdx counts from 1 over the whole list,
        // hence the -1 when indexing the vector.
        std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
        for (std::uint32_t i = 0; i < cur.count; ++i)
            if (excluded[size_t(cur.firstIdx - 1 + i)]) ex[i / 64] |= std::uint64_t{1} << (i % 64);
    });
    // The flags are written through the edit, so it has to be committed before the list is handed
    // to a check.
    EXPECT_TRUE(l->commit(e).ok());
    return l;
}

// Fixture for tests that read and write stored rules. The digit state is global, so it is reset
// both before and after each test; otherwise the user set here would still be there for the next
// one.
class DigitRuleStore : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        digitpick::state::resetState();
        // Set after the reset. rulesApp() builds the settings name from the current user, so rules
        // are kept per user.
        digitpick::state::state().user.CurrentUser = QStringLiteral("李四");
    }
    void TearDown() override {
        digitpick::state::resetState();
        AppFixture::TearDown();
    }
};

}  // namespace

TEST(DigitPrizeRules, DefaultsAreOneTable) {
    struct Row {
        int run, hit, money;
        const char* name;
    };
    // Columns are run, hit, money and name. Each run from 6 down to 2 has two levels, first with
    // the special digit hit and then without. The level number is the array index plus 1.
    const Row special[SpecialLevels] = {
        {6, 1, 5000000, "特等"}, {6, 0, 50000, "1等"}, {5, 1, 5000, "2等"}, {5, 0, 5000, "3等"}, {4, 1, 500, "4等"},
        {4, 0, 500, "5等"},      {3, 1, 50, "6等"},    {3, 0, 50, "7等"},   {2, 1, 5, "8等"},    {2, 0, 5, "9等"}};
    // Without a special number the hit stays 0 and the runs go from 7 down to 2, one level each.
    const Row run[RunLevels] = {{7, 0, 5000000, "1等奖"}, {6, 0, 50000, "2等奖"}, {5, 0, 5000, "3等奖"},
                                {4, 0, 500, "4等奖"},     {3, 0, 50, "5等奖"},    {2, 0, 5, "6等奖"}};
    const RuleSet& s = defaultRules(RuleKind::Special);
    // The size is asserted first because the loop indexes levels directly and would run past the
    // end of a shorter set.
    ASSERT_EQ(s.levels.size(), size_t(SpecialLevels));
    for (int i = 0; i < SpecialLevels; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(s.levels[size_t(i)],
                  (DigitRule{special[i].run, special[i].hit, special[i].money, QString::fromUtf8(special[i].name)}));
    }
    const RuleSet& r = defaultRules(RuleKind::Run);
    ASSERT_EQ(r.levels.size(), size_t(RunLevels));
    for (int i = 0; i < RunLevels; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(r.levels[size_t(i)], (DigitRule{run[i].run, 0, run[i].money, QString::fromUtf8(run[i].name)}));
    }
}

TEST_F(DigitRuleStore, NewUserReadsTheDefaultsAndEditsLandUnderTheirKeys) {
    const QString app = rulesApp();
    EXPECT_EQ(app, QStringLiteral("DR李四"));
    // Nothing has been stored for this user yet, so missing keys must read as the defaults.
    EXPECT_EQ(readRules(app, RuleKind::Special), defaultRules(RuleKind::Special));
    EXPECT_EQ(readRules(app, RuleKind::Run), defaultRules(RuleKind::Run));

    // The save functions take level numbers from 1, so level 3 here is levels[2] when read back
    // below.
    saveMatchRun(app, RuleKind::Special, 3, 4);
    saveSpecialHit(app, 3, 0);
    saveLevelName(app, RuleKind::Special, 3, noPrizeName());
    saveMatchRun(app, RuleKind::Run, 1, 7);
    saveMatchRun(app, RuleKind::Run, 2, 3);
    saveLevelName(app, RuleKind::Run, 2, QStringLiteral("特等奖"));
    saveMoney(app, 4, 300);
    // In the section of a level, key 0 holds the run and key 1 the special hit. The two rule sets
    // keep their runs and names under different keys, so editing one leaves the other as it was.
    EXPECT_EQ(plat::GetSetting(app, "prize3", "0", {}), "4");
    EXPECT_EQ(plat::GetSetting(app, "prize3", "1", {}), "0");
    // The fallback "x" tells a stored empty text from a missing key: the "no prize" name is
    // written as an empty value, and readRules gives it back as an empty name.
    EXPECT_EQ(plat::GetSetting(app, "Prizerank", "3", QStringLiteral("x")), "");
    // The key has to be spelled exactly like this, or stored values would no longer be found.
    EXPECT_EQ(plat::GetSetting(app, "QCSZ", "Rnak2", {}), "3");
    EXPECT_EQ(plat::GetSetting(app, "PrizerankSL", "2", {}), "特等奖");

    const RuleSet s = readRules(app, RuleKind::Special);
    // Run, hit and name come from the edits, and the money, which was not edited at level 3, still
    // comes from the defaults.
    EXPECT_EQ(s.levels[2], (DigitRule{4, 0, 5000, QString()}));
    // The money of level 4 is one key for both sets.
    EXPECT_EQ(s.levels[3].Money, 300);
    const RuleSet r = readRules(app, RuleKind::Run);
    EXPECT_EQ(r.levels[1], (DigitRule{3, 0, 50000, QStringLiteral("特等奖")}));
    EXPECT_EQ(r.levels[3].Money, 300);
    // Level 3 had its special set edited but not its run set, so here it still equals the default.
    EXPECT_EQ(r.levels[2], defaultRules(RuleKind::Run).levels[2]);

    // A value that is not a whole number of its range reads as the default.
    plat::SaveSetting(app, "prize5", "Money", "0000_00");
    plat::SaveSetting(app, "prize5", "1", "2");
    // Level 5 now holds a money text with an underscore and a hit of 2, which is neither 0 nor 1.
    // Both fall back, so the whole rule equals its default.
    EXPECT_EQ(readRules(app, RuleKind::Special).levels[4], defaultRules(RuleKind::Special).levels[4]);

    EXPECT_FALSE(readGroupPick(app));
    saveGroupPick(app, true);
    EXPECT_TRUE(readGroupPick(app));
    // The flag is stored as the text True, not as 1.
    EXPECT_EQ(plat::GetSetting(app, "QCSZ", "Zhuxuan", {}), "True");
}

// The run, the special hit and the level of one bet, over the default and
// edited rules: the pass's class and the plain reference agree.
TEST(DigitPrizeGrading, RunHitAndLevelTable) {
    // The edited sets are copies, so the shared defaults that other cases and tests use stay
    // unchanged.
    RuleSet editedRun = defaultRules(RuleKind::Run);
    editedRun.levels[5].MatchRun = 1;  // level 6 pays a run of 1
    editedRun.levels[3].Money = 300;
    RuleSet editedSpecial = defaultRules(RuleKind::Special);
    // This replaces level 10, which paid a run of 2 without a hit, by one for run 0 with a hit.
    editedSpecial.levels[9] = {0, 1, 2, QStringLiteral("安慰")};  // the special digit alone pays
    // One bet against one draw under one rule set. Level 0 means no prize, and money is then empty
    // rather than 0.
    struct Case {
        const char* draw;
        bool special;
        const RuleSet* rules;
        const char* bet;
        int run, hit, level;
        std::optional<int> money;
    };
    const RuleSet& run = defaultRules(RuleKind::Run);
    const RuleSet& sp = defaultRules(RuleKind::Special);
    // With a special number the last place counts for the hit and not for the run. For 1294567
    // against 1234567 the first six places give runs of 2 and 3, so run 3 with hit 1 is level 7.
    // For 0000007 the run is 0 and the hit 1, which pays under the edited rules but not under the
    // defaults.
    const Case cases[] = {
        {"12345", false, &run, "12345", 5, 0, 3, 5000},
        {"12345", false, &run, "92345", 4, 0, 4, 500},
        {"12345", false, &run, "12349", 4, 0, 4, 500},
        {"12345", false, &run, "12945", 2, 0, 6, 5},
        {"12345", false, &run, "99995", 1, 0, 0, std::nullopt},
        {"12345", false, &run, "54321", 1, 0, 0, std::nullopt},
        {"12345", false, &run, "67890", 0, 0, 0, std::nullopt},
        {"12345", false, &editedRun, "99995", 1, 0, 6, 5},
        {"12345", false, &editedRun, "92345", 4, 0, 4, 300},
        {"1234567", true, &sp, "1234567", 6, 1, 1, 5000000},
        {"1234567", true, &sp, "1234560", 6, 0, 2, 50000},
        {"1234567", true, &sp, "0000007", 0, 1, 0, std::nullopt},
        {"1234567", true, &sp, "9234567", 5, 1, 3, 5000},
        {"1234567", true, &sp, "1294567", 3, 1, 7, 50},
        {"1234567", true, &editedSpecial, "0000007", 0, 1, 10, 2},
        {"1234567", true, &editedSpecial, "0000000", 0, 0, 0, std::nullopt},
        // Without a special number all seven places count.
        {"1234567", false, &run, "1234567", 7, 0, 1, 5000000},
        {"1234567", false, &run, "1234560", 6, 0, 2, 50000},
        {"000", false, &run, "000", 3, 0, 5, 50},
        {"90909", true, &sp, "90909", 4, 1, 5, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.draw) + " " + c.bet);
        const DigitDraw d = drawOf(QString::fromLatin1(c.draw));
        const Packed bet = betOf(QString::fromLatin1(c.bet));
        std::vector<int> b = betlist::unpack(bet, d.positions), dd(d.digits.begin(), d.digits.begin() + d.positions);
        // Checks the expected run of the table against the reference first, so a wrong table entry
        // shows up apart from a wrong pass.
        EXPECT_EQ(longestRun(b, dd, c.special ? d.positions - 1 : d.positions), c.run);
        auto l = listOf(d.positions, {bet});
        auto check = DigitPrizeCheck::run(*l, d, c.special, *c.rules);
        ASSERT_TRUE(check);
        EXPECT_EQ(check->runOf(bet), c.run);
        EXPECT_EQ(check->hitOf(bet), c.hit);
        EXPECT_EQ(check->levelOf(bet), c.level);
        EXPECT_EQ(check->moneyOf(bet), c.money);
        // The list holds this one bet, so the income must equal its money, or 0 without a prize.
        EXPECT_EQ(check->summary().income, c.money.value_or(0));
    }
}

TEST(DigitPrizeGrading, GamesWithoutDefinedLevelsAreRefused) {
    // A returned reason means the game cannot be checked. Three positions are refused with a
    // special number and accepted without one, so the answer depends on both arguments.
    EXPECT_TRUE(uncheckableReason(3, true));
    EXPECT_TRUE(uncheckableReason(4, true));
    EXPECT_FALSE(uncheckableReason(5, true));
    EXPECT_FALSE(uncheckableReason(3, false));
    EXPECT_FALSE(uncheckableReason(7, true));
}

// Filtered bets are graded but carry no level, cost or income; level rows
// merge equal names wherever they stand and count each bet once.
TEST(DigitPrizeFigures, LevelRowsCostIncomeAndBalance) {
    const DigitDraw d = drawOf("12345");
    std::vector<Packed> bets = {betOf("12345"), betOf("92345"), betOf("12349"), betOf("12945"),
                                betOf("99995"), betOf("12345"), betOf("12945")};
    // The last two bets repeat winning ones, 12345 and 12945. Counting them by mistake would raise
    // the income by 5005 and two of the level counts.
    std::vector<bool> ex = {false, false, false, false, false, true, true};
    auto l = listOf(5, bets, ex);
    auto c = DigitPrizeCheck::run(*l, d, false, defaultRules(RuleKind::Run));
    const PrizeSummary& s = c->summary();
    EXPECT_EQ(s.keptBets, 5);
    EXPECT_EQ(s.filteredBets, 2);
    // Five kept bets at 2 each; the two filtered ones cost nothing.
    EXPECT_EQ(s.cost, 10);
    // 12345 pays 5000, the two runs of 4 pay 500 each and 12945 pays 5, while 99995 has a run of 1
    // and pays nothing. That is 6005, less the cost of 10 a balance of 5995.
    EXPECT_EQ(s.income, 5000 + 500 + 500 + 5);
    EXPECT_EQ(s.balance(), 5995);
    std::vector<std::pair<QString, long long>> rows;
    for (const LevelRow& r : s.rows) rows.push_back({r.name, r.count});
    // Levels without a winner keep their row with a count of 0.
    const std::vector<std::pair<QString, long long>> want = {{"1等奖", 0}, {"2等奖", 0}, {"3等奖", 1},
                                                             {"4等奖", 2}, {"5等奖", 0}, {"6等奖", 1}};
    EXPECT_EQ(rows, want);

    RuleSet named = defaultRules(RuleKind::Run);
    named.levels[3].LevelName = QStringLiteral("小奖");   // level 4
    named.levels[4].LevelName = QStringLiteral("小奖");   // neighbour
    named.levels[5].LevelName = QStringLiteral("3等奖");  // equal to level 3, further apart
    named.levels[0].LevelName.clear();
    auto n = DigitPrizeCheck::run(*l, d, false, named);
    rows.clear();
    for (const LevelRow& r : n->summary().rows) rows.push_back({r.name, r.count});
    // A merged row stands where its name first occurs. Level 3 and level 6 share a name and give 1
    // + 1 = 2, levels 4 and 5 give 2 + 0 = 2, and level 1, whose name was cleared, has no row.
    const std::vector<std::pair<QString, long long>> merged = {{"2等奖", 0}, {"3等奖", 2}, {"小奖", 2}};
    EXPECT_EQ(rows, merged);
    // Income follows the level of each bet and not the merged rows, so renaming levels does not
    // change it.
    EXPECT_EQ(n->summary().income, s.income);

    // The temporary pointer to the list goes at the end of this statement while the check is read
    // afterwards, so its figures must not depend on the caller keeping the list.
    auto empty = DigitPrizeCheck::run(*listOf(5, {}), d, false, defaultRules(RuleKind::Run));
    EXPECT_EQ(empty->summary().cost, 0);
    EXPECT_EQ(empty->summary().income, 0);
    EXPECT_EQ(empty->summary().balance(), 0);
    for (const LevelRow& r : empty->summary().rows) EXPECT_EQ(r.count, 0);
}

// A random list of several chunks: counts per level, income and the
// best-first order equal a plain count.
TEST(DigitPrizeFigures, PassEqualsBruteForce) {
    for (bool special : {false, true}) {
        SCOPED_TRACE(special);
        const int p = 7;
        // Fixed seeds make mt19937 give the same bets on each run, so a failure can be repeated.
        std::mt19937 rng(special ? 7 : 11);
        std::vector<Packed> bets;
        std::vector<bool> ex;
        for (int i = 0; i < 200000; ++i) {
            // Below, a place takes the draw's digit two times in three and a random digit
            // otherwise, so it matches with a chance of 2/3 + 1/30 = 0.7.
            std::vector<int> v(p);
            // Close to the draw often enough that every level is reached.
            for (int k = 0; k < p; ++k) v[size_t(k)] = rng() % 3 ? k + 1 : int(rng() % 10);
            bets.push_back(betlist::pack(v));
            ex.push_back(rng() % 5 == 0);
        }
        const DigitDraw d = drawOf("1234567");
        const RuleSet& rules = defaultRules(ruleKindOf(special));
        auto c = DigitPrizeCheck::run(*listOf(p, bets, ex), d, special, rules);
        std::map<QString, long long> perName;
        long long income = 0, kept = 0;
        std::vector<std::pair<int, long long>> order;  // (class, idx) of remaining bets
        std::vector<int> dd(d.digits.begin(), d.digits.end());
        for (size_t i = 0; i < bets.size(); ++i) {
            if (ex[i]) continue;
            ++kept;
            const std::vector<int> b = betlist::unpack(bets[i], p);
            const int run = longestRun(b, dd, special ? p - 1 : p);
            // The draw is 1234567, so the special digit is hit when the last digit of the bet,
            // b[6], is 7.
            const int hit = special && b[6] == 7 ? 1 : 0;
            // The class puts the run first and lets the hit decide between equal runs: run 3
            // without a hit is 6, run 2 with a hit is 5. It is recorded before the level is looked
            // up because bets without a prize belong to the order too.
            order.push_back({run * 2 + hit, (long long)i + 1});
            const int level = gradeOf(rules, run, hit);
            if (!level) continue;
            perName[rules.levels[size_t(level - 1)].LevelName]++;
            income += rules.levels[size_t(level - 1)].Money;
        }
        EXPECT_EQ(c->summary().keptBets, kept);
        EXPECT_EQ(c->summary().income, income);
        // Looking up a name that no bet reached adds it with 0, which is the count its row should
        // show.
        for (const LevelRow& r : c->summary().rows) EXPECT_EQ(r.count, perName[r.name]) << r.name.toStdString();
        // The sort has to be stable: bets of one class must keep their list order, as the order
        // under test does.
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        std::vector<long long> want, got;
        for (auto& o : order) want.push_back(o.second);
        // Without a page the view covers the whole order. The callback returns true to go on to
        // the next bet.
        c->classes().forEach({Side::Remaining, Order::BestFirst, std::nullopt}, [&](long long idx, Packed) {
            got.push_back(idx);
            return true;
        });
        EXPECT_EQ(got, want);
        // Rows of a page in the best-first order are those of the whole order.
        const ClassCheck::View page3{Side::Remaining, Order::BestFirst, 3};
        // A page has 10000 rows, so page 3 begins at place 20000 of the order. With about four in
        // five of the 200000 bets kept, the page is full.
        ASSERT_EQ(c->classes().rowCount(page3), 10000);
        for (long long r : {0LL, 1LL, 4321LL, 9999LL})
            EXPECT_EQ(c->classes().rowIdx(page3, r), want[size_t(20000 + r)]);
    }
}

// With a special number the hit breaks ties of the run; without one the
// list order does. Filtered bets never show.
TEST(DigitPrizeOrder, BestFirstTiesAndFilteredBets) {
    const std::vector<Packed> bets = {betOf("12340"), betOf("12345"), betOf("00000"), betOf("92345"), betOf("12345")};
    auto l = listOf(5, bets, {false, false, false, false, true});
    // Grades the same list with or without a special number and returns the idx of each row in
    // best-first order. Rows count from 0, idx from 1.
    auto order = [&](bool special) {
        auto c = DigitPrizeCheck::run(*l, drawOf("12345"), special,
                                      defaultRules(special ? RuleKind::Special : RuleKind::Run));
        std::vector<long long> idx;
        const ClassCheck::View v{Side::Remaining, Order::BestFirst, std::nullopt};
        for (long long r = 0; r < c->classes().rowCount(v); ++r) idx.push_back(c->classes().rowIdx(v, r));
        return idx;
    };
    // Special: 12345 run 4 hit 1; 12340 run 4 hit 0; 92345 run 3 hit 1.
    EXPECT_EQ(order(true), (std::vector<long long>{2, 1, 4, 3}));
    // No special: 12345 run 5; 12340 and 92345 run 4, list order.
    EXPECT_EQ(order(false), (std::vector<long long>{2, 1, 4, 3}));
    // Both bets have a run of 4. 92345 is put first this time, so the expected order can come from
    // the list but not from the digits.
    auto l2 = listOf(5, {betOf("92345"), betOf("12340")});
    auto c = DigitPrizeCheck::run(*l2, drawOf("12345"), false, defaultRules(RuleKind::Run));
    const ClassCheck::View v{Side::Remaining, Order::BestFirst, std::nullopt};
    EXPECT_EQ(c->classes().rowIdx(v, 0), 1);
    EXPECT_EQ(c->classes().rowIdx(v, 1), 2);
}

TEST(DigitPrizePaging, PageOfTextRoundsHalfToEven) {
    // The halves fit rounding the page less one to the nearest even number: 1.5 leaves 0.5, which
    // rounds to 0 and gives page 1; 2.5 leaves 1.5, which rounds to 2 and gives page 3; 3.5 leaves
    // 2.5, which also gives page 3. Text after a leading number is ignored, negative numbers
    // become 0 and very large ones are capped. Text without a number gives no page, which a view
    // takes as the whole order, unlike page 0, which is empty.
    const std::pair<const char*, std::optional<long long>> cases[] = {
        {"1", 1},           {"2", 2},
        {"1.5", 1},         {"2.5", 3},
        {"3.5", 3},         {" 4", 4},
        {"0", 0},           {"-3", 0},
        {"7abc", 7},        {"abc", std::nullopt},
        {"", std::nullopt}, {"99999999999999", 1000000000001LL}};
    for (const auto& [text, page] : cases) EXPECT_EQ(pageOfText(QString::fromLatin1(text)), page) << text;
}

// Pages count remaining bets of the order shown, so filtering never leaves
// a page empty before the last; page 0, negative or past the end are empty.
TEST(DigitPrizePaging, PagesCountRemainingBets) {
    std::vector<Packed> bets;
    std::vector<bool> ex;
    for (int i = 0; i < 30000; ++i) {
        // Writes i with leading zeros as a five-digit bet, from 00000 to 29999.
        bets.push_back(betOf(QStringLiteral("%1").arg(i % 100000, 5, 10, QLatin1Char('0'))));
        ex.push_back(i < 15000);  // the first one and a half idx pages are filtered
    }
    auto c = DigitPrizeCheck::run(*listOf(5, bets, ex), drawOf("12345"), false, defaultRules(RuleKind::Run));
    // A reference into the check, so c has to live as long as k is used.
    const ClassCheck& k = c->classes();
    auto view = [](long long page) { return ClassCheck::View{Side::Remaining, Order::List, page}; };
    // Bets 15001 to 30000 remain. Page 1 is filled with 10000 of them, 15001 to 25000, and page 2
    // holds the last 5000.
    EXPECT_EQ(k.rowCount(view(1)), 10000);
    EXPECT_EQ(k.rowIdx(view(1), 0), 15001);
    EXPECT_EQ(k.rowCount(view(2)), 5000);
    EXPECT_EQ(k.rowIdx(view(2), 4999), 30000);
    // The largest value is the cap pageOfText gives for huge input; working out its first row must
    // not overflow into a valid page.
    for (long long p : {0LL, -1LL, 3LL, 1000000000001LL}) EXPECT_EQ(k.rowCount(view(p)), 0) << p;
    EXPECT_EQ(k.rowCount({Side::Remaining, Order::List, std::nullopt}), 15000);
}
