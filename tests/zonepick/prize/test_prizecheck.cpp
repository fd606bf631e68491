// The figures of a prize check: winners per level kept and filtered, cost,
// income and balance, the level grid, and the level and prize of each bet.
#include "zonepick/prize/prizecheck.h"

#include "common/betlist/betlist.h"
#include "zonepick/lists/listtable.h"

#include <gtest/gtest.h>

using namespace zonepick::prize;
using betlist::Packed;

namespace {

// The tests build lists of bets with known hits against this one draw, run PrizeCheck over them
// and compare the summary with figures worked out by hand. Bets collects the bets and their
// filtered marks, and list() turns them into a committed list. The numbers here are repeated in
// betWith, so both places must change together or the hit counts go wrong.
const DrawNumbers kDraw = [] {
    DrawNumbers d;
    d.issue = 2024050;
    d.front = {3, 7, 15, 22, 31};
    d.back = {4, 11};
    return d;
}();

// A bet with the given hits against kDraw: the first `front` drawn front
// numbers, filled with numbers not drawn; the same for the back.
Packed betWith(int front, int back) {
    // The fillers must share no number with the drawn ones of their own zone. Front filler 4 is
    // also a drawn back number, which does no harm because the zones are counted apart.
    const int drawnFront[5] = {3, 7, 15, 22, 31}, otherFront[5] = {1, 2, 4, 5, 6};
    const int drawnBack[2] = {4, 11}, otherBack[2] = {1, 2};
    std::array<int, 7> b{};
    // Place i takes either the drawn or the filler number with the same index. For 4 front hits
    // that gives 3, 7, 15, 22 and filler 6, sorted below to 3, 6, 7, 15, 22.
    for (int i = 0; i < 5; ++i) b[size_t(i)] = i < front ? drawnFront[i] : otherFront[i];
    for (int i = 0; i < 2; ++i) b[size_t(5 + i)] = i < back ? drawnBack[i] : otherBack[i];
    // Each zone is sorted by itself; one sort over all seven would carry back numbers into the
    // front places.
    std::sort(b.begin(), b.begin() + 5);
    std::sort(b.begin() + 5, b.end());
    return betlist::pack(b);
}

// The two vectors run in parallel: excluded[i] belongs to bets[i], so add() must always push to
// both.
struct Bets {
    std::vector<Packed> bets;
    std::vector<bool> excluded;
    void add(int front, int back, int copies, bool filtered = false) {
        for (int i = 0; i < copies; ++i) {
            bets.push_back(betWith(front, back));
            excluded.push_back(filtered);
        }
    }
    std::shared_ptr<betlist::BetList> list() const {
        auto l = betlist::BetList::fromBets("zuhe", zonepick::lists::shape(), bets);
        betlist::Edit e(*l);
        e.pass([&](betlist::ChunkCursor& cur) {
            std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
            // firstIdx counts from 1 over the whole list, hence the -1 for the vector. The flags
            // hold one bit per bet of the chunk: bet i = 70 is bit 6 of word 1.
            for (std::uint32_t i = 0; i < cur.count; ++i)
                if (excluded[size_t(cur.firstIdx - 1 + i)]) ex[i / 64] |= std::uint64_t{1} << (i % 64);
        });
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns one.
        EXPECT_TRUE(l->commit(e).ok());
        return l;
    }
};

// Names go along with the counts, so one comparison checks the order of the rows as well as the
// figures.
std::vector<std::pair<QString, long long>> kept(const PrizeSummary& s) {
    std::vector<std::pair<QString, long long>> out;
    for (const auto& l : s.levels) out.push_back({l.name, l.kept});
    return out;
}
std::vector<std::pair<QString, long long>> filtered(const PrizeSummary& s) {
    std::vector<std::pair<QString, long long>> out;
    for (const auto& l : s.levels) out.push_back({l.name, l.filtered});
    return out;
}

}  // namespace

// Under the default rules: eight level rows; rules 6 and 7 count together
// in level 6, 8 and 9 in level 7, 10 to 12 in level 8; the filtered bets
// count in their own section and not in the income.
TEST(PrizeCheckFigures, DefaultRulesCountByLevelName) {
    Bets b;
    b.add(5, 2, 1);
    b.add(5, 1, 2);
    b.add(5, 0, 1);
    b.add(4, 2, 1);
    b.add(4, 1, 3);
    b.add(3, 2, 2);        // rule 6
    b.add(4, 0, 1);        // rule 7: also level 6
    b.add(3, 1, 4);        // rule 8
    b.add(2, 2, 1);        // rule 9: also level 7
    b.add(3, 0, 2);        // rule 10
    b.add(1, 2, 1);        // rule 11
    b.add(2, 1, 3);        // rule 12
    b.add(0, 0, 5);        // nothing
    b.add(1, 1, 2);        // nothing
    b.add(5, 2, 2, true);  // filtered winners of rule 1
    b.add(3, 1, 3, true);
    b.add(0, 2, 4, true);  // nothing
    const auto list = b.list();
    const auto check = PrizeCheck::run(*list, kDraw, defaultRules());
    ASSERT_TRUE(check);
    const PrizeSummary& s = check->summary();
    // Level 6 is 2 + 1 bets from rules 6 and 7, level 7 is 4 + 1 from rules 8 and 9, level 8 is 2
    // + 1 + 3 from rules 10 to 12.
    EXPECT_EQ(kept(s), (std::vector<std::pair<QString, long long>>{{"1等奖", 1},
                                                                   {"2等奖", 2},
                                                                   {"3等奖", 1},
                                                                   {"4等奖", 1},
                                                                   {"5等奖", 3},
                                                                   {"6等奖", 3},
                                                                   {"7等奖", 5},
                                                                   {"8等奖", 6}}));
    // A level without filtered winners keeps its row with 0, so both sections list the same names.
    // The four filtered 0+2 bets win nothing and appear in no row.
    EXPECT_EQ(filtered(s), (std::vector<std::pair<QString, long long>>{{"1等奖", 2},
                                                                       {"2等奖", 0},
                                                                       {"3等奖", 0},
                                                                       {"4等奖", 0},
                                                                       {"5等奖", 0},
                                                                       {"6等奖", 0},
                                                                       {"7等奖", 3},
                                                                       {"8等奖", 0}}));
    // 22 kept winners and 7 kept losers make 29. At 2 a bet they cost 58; the 9 filtered bets are
    // not charged.
    EXPECT_EQ(s.keptBets, 29);
    EXPECT_EQ(s.filteredBets, 9);
    EXPECT_EQ(s.cost, 58);
    const long long income = 5000000 + 2 * 50000 + 5000 + 3000 + 3 * 500 + 3 * 200 + 5 * 10 + 6 * 5;
    EXPECT_EQ(s.income, income);
    EXPECT_EQ(s.balance(), income - 58);

    // Each bet's level and prize, as the grids show them.
    EXPECT_EQ(check->levelOf(betWith(4, 0)), QStringLiteral("6等奖"));
    EXPECT_EQ(check->moneyOf(betWith(4, 0)), 200);
    // Rules are numbered from 1, so 2+2 gives 9 although it stands at index 8 of the rule set.
    EXPECT_EQ(check->ruleOf(betWith(2, 2)), 9);
    // A bet that wins nothing has no value at all, which keeps it apart from a win with an empty
    // name or an amount of 0.
    EXPECT_FALSE(check->levelOf(betWith(0, 2)).has_value());
    EXPECT_FALSE(check->moneyOf(betWith(1, 1)).has_value());
    EXPECT_EQ(check->moneyOf(betWith(5, 2)), 5000000);
}

TEST(PrizeCheckFigures, EditedRulesSharedPairsEmptyNamesAndBigIncomes) {
    PrizeRuleSet r = defaultRules();
    r[3] = {5, 2, 1234, QStringLiteral("特等")};  // same pair as rule 1: rule 1 wins
    r[4].LevelName = QString();                   // pays, but no level row
    // This takes the 2+1 pair away from rule 12, but the row of level 8 stays because rules 10 and
    // 11 still carry its name.
    r[11] = {0, 2, 7, QStringLiteral("十等")};
    Bets b;
    b.add(5, 2, 2);
    b.add(4, 1, 3);
    b.add(0, 2, 1);
    b.add(4, 2, 1);  // rule 4 now asks 5+2: wins nothing
    // The pointer from list() is a temporary that goes at the end of this statement, so the later
    // levelOf and moneyOf calls must not need the caller to keep the list.
    const auto check = PrizeCheck::run(*b.list(), kDraw, r);
    ASSERT_TRUE(check);
    const PrizeSummary& s = check->summary();
    // Rows follow the rules in order, each name once. Rule 4 keeps its row although rule 1 takes
    // all its bets, and the nameless rule 5 gets none.
    EXPECT_EQ(levelRows(r), (QStringList{"1等奖", "2等奖", "3等奖", "特等", "6等奖", "7等奖", "8等奖", "十等"}));
    EXPECT_EQ(kept(s), (std::vector<std::pair<QString, long long>>{{"1等奖", 2},
                                                                   {"2等奖", 0},
                                                                   {"3等奖", 0},
                                                                   {"特等", 0},
                                                                   {"6等奖", 0},
                                                                   {"7等奖", 0},
                                                                   {"8等奖", 0},
                                                                   {"十等", 1}}));
    // The two 5+2 bets pay rule 1's 5000000 each and not 1234. The three 4+1 bets add 1500 even
    // though no row shows them.
    EXPECT_EQ(s.income, 2LL * 5000000 + 3 * 500 + 7);
    // An empty name is still a value: the bet won, only its level has no name.
    EXPECT_EQ(check->levelOf(betWith(4, 1)), QString());
    EXPECT_EQ(check->moneyOf(betWith(4, 1)), 500);
    EXPECT_FALSE(check->moneyOf(betWith(4, 2)).has_value());

    // Far beyond 32 bits: a thousand top winners of 9999999 each.
    PrizeRuleSet rich = defaultRules();
    rich[0].Money = 9999999;
    Bets many;
    many.add(5, 2, 1000);
    const auto big = PrizeCheck::run(*many.list(), kDraw, rich);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->summary().income, 9999999000LL);
}

TEST(PrizeCheckFigures, EmptyListAndNoWinnerAndARepeatedCheck) {
    // An empty list still yields a check, with all eight rows at zero; a missing result would mean
    // something else.
    const auto empty = PrizeCheck::run(*Bets{}.list(), kDraw, defaultRules());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->summary().cost, 0);
    EXPECT_EQ(empty->summary().income, 0);
    EXPECT_EQ(empty->summary().balance(), 0);
    EXPECT_EQ(empty->summary().levels.size(), 8u);
    for (const auto& l : empty->summary().levels) EXPECT_EQ(l.kept + l.filtered, 0);

    Bets b;
    b.add(1, 1, 4);
    b.add(0, 0, 3);
    const auto list = b.list();
    // Running twice over one list shows that a check neither changes the list nor adds to earlier
    // figures.
    const auto first = PrizeCheck::run(*list, kDraw, defaultRules());
    const auto again = PrizeCheck::run(*list, kDraw, defaultRules());
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->summary().income, 0);
    // Seven losing bets at 2 each, with no income, leave -14.
    EXPECT_EQ(first->summary().balance(), -14);
    EXPECT_EQ(kept(first->summary()), kept(again->summary()));
    EXPECT_EQ(first->summary().cost, again->summary().cost);
}

TEST(PrizeCheckFigures, LevelGridGrowsPastEightRows) {
    PrizeSummary s;
    // Filled by hand, since only the levels matter to the grid. Kept is i and filtered 10 + i, so
    // a row read from the wrong section shows at once.
    for (int i = 1; i <= 8; ++i) s.levels.push_back({QString::number(i) + "等奖", i, 10 + i});
    auto grid = levelGrid(s);
    // The kept section takes at least 13 rows, padded with blank ones, then comes one heading row
    // and the filtered levels: 13 + 1 + 8 = 22.
    ASSERT_EQ(grid.size(), 22u);  // rows 1..22 below the header: 23 rows in all
    EXPECT_EQ(grid[0], (std::pair<QString, QString>{"1等奖", "1"}));
    EXPECT_EQ(grid[7], (std::pair<QString, QString>{"8等奖", "8"}));
    EXPECT_EQ(grid[8], (std::pair<QString, QString>{}));
    EXPECT_EQ(grid[13], (std::pair<QString, QString>{"被滤", ""}));
    EXPECT_EQ(grid[14], (std::pair<QString, QString>{"1等奖", "11"}));
    EXPECT_EQ(grid[21], (std::pair<QString, QString>{"8等奖", "18"}));

    for (int i = 9; i <= 12; ++i) s.levels.push_back({QString::number(i), i, 0});
    grid = levelGrid(s);
    // Twelve levels still fit into the 13 rows, so the heading stays at index 13 and only the
    // filtered section grows. Its last row is at 13 + 1 + 11 = 25.
    ASSERT_EQ(grid.size(), 13u + 1 + 12);
    EXPECT_EQ(grid[11].first, QStringLiteral("12"));
    EXPECT_EQ(grid[13].first, QStringLiteral("被滤"));
    EXPECT_EQ(grid[25], (std::pair<QString, QString>{"12", "0"}));
    // Twelve rows in each section: every one shown.
    PrizeSummary full;
    // Fourteen levels outgrow the 13 rows, so the heading moves down to index 14 and the last
    // filtered row to 14 + 1 + 13 = 28.
    for (int i = 1; i <= 14; ++i) full.levels.push_back({QString::number(i), 1, 2});
    grid = levelGrid(full);
    ASSERT_EQ(grid.size(), 14u + 1 + 14);
    EXPECT_EQ(grid[14].first, QStringLiteral("被滤"));
    EXPECT_EQ(grid[28], (std::pair<QString, QString>{"14", "2"}));
}
