// The values of the parameter members: hand-worked bets, the rules they
// share with the stored history, the values a bet of a game can give (what a
// value list may name) against every bet of three games, and every newest real
// draw taken as a bet against the draws before it giving what the history
// stored for it.
#include "digitpick/filters/paramtable.h"
#include "digitpick/history/parabatch.h"
#include "tests/digitpick/history/history_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace digitpick::history;
using namespace digitpick::state;
using namespace digitpick::filters;
using namespace digitpick::state;

namespace {

using M = DigitParam;

// The digits of "11122" at [1..n]; n is the text's length.
Digits digits(const char* text) {
    Digits d{};
    for (int p = 1; text[p - 1]; ++p) d[size_t(p)] = text[p - 1] - '0';
    return d;
}

// The bet "11122" as the list holds it.
betlist::Packed packed(const char* text) {
    std::vector<int> places;
    for (const char* c = text; *c; ++c) places.push_back(*c - '0');
    return betlist::pack(places);
}

DigitParamContext ctxFor(const char* bet, const char* last = nullptr) {
    DigitParamContext c;
    c.positions = int(std::strlen(bet));
    if (last) c.last = digits(last);
    return c;
}

int valueOf(M m, const char* bet, const char* last = nullptr) {
    return digitParamValue(m, packed(bet), ctxFor(bet, last));
}

struct Case {
    M member;
    const char* bet;
    const char* last;
    int value;
};

TEST(DigitParamValues, HandWorkedBets) {
    const Case cases[] = {
        // distinct digits, digits drawn twice or more, span
        {M::DistinctDigitCount, "11122", nullptr, 2},
        {M::SameDigitCount, "11122", nullptr, 2},
        {M::Span, "11122", nullptr, 1},
        {M::DistinctDigitCount, "77777", nullptr, 1},
        {M::SameDigitCount, "77777", nullptr, 1},
        {M::Span, "77777", nullptr, 0},
        {M::DistinctDigitCount, "095", nullptr, 3},
        {M::SameDigitCount, "095", nullptr, 0},
        {M::Span, "095", nullptr, 9},
        {M::SameDigitCount, "11223", nullptr, 2},
        // neighbour pairs
        {M::ConsecutiveCount, "12345", nullptr, 4},
        {M::ReverseConsecutiveCount, "12345", nullptr, 0},
        {M::SameNeighbourCount, "12345", nullptr, 0},
        {M::SameNeighbourCount, "555", nullptr, 2},
        {M::ReverseConsecutiveCount, "9887", nullptr, 2},
        {M::SameNeighbourCount, "9887", nullptr, 1},
        {M::SameNeighbourCount, "11122", nullptr, 3},
        {M::ConsecutiveCount, "11122", nullptr, 1},
        // sums and counts: 5..9 are big at every position
        {M::Sum, "12345", nullptr, 15},
        {M::OddSum, "12345", nullptr, 9},
        {M::EvenSum, "12345", nullptr, 6},
        {M::BigSum, "12345", nullptr, 5},
        {M::SmallSum, "12345", nullptr, 10},
        {M::OddCount, "12345", nullptr, 3},
        {M::BigCount, "44444", nullptr, 0},
        {M::BigCount, "55555", nullptr, 5},
        {M::BigCount, "45454", nullptr, 2},
        {M::BigSum, "44000", nullptr, 0},
        {M::SmallSum, "44000", nullptr, 8},
        // remainders of 3
        {M::Mod3Count0, "039", nullptr, 3},
        {M::Mod3Count1, "039", nullptr, 0},
        {M::Mod3Count2, "039", nullptr, 0},
        {M::Mod3Count1, "14725", nullptr, 3},
        {M::Mod3Count2, "14725", nullptr, 2},
        // AC: distinct signed differences
        {M::AcValue, "121", nullptr, 3},
        {M::AcValue, "000", nullptr, 1},
        {M::AcValue, "123", nullptr, 2},
        {M::AcValue, "0123456", nullptr, 6},
        // against the last draw 3 0 7
        {M::RepeatCount, "307", "307", 3},
        {M::RepeatCount, "357", "307", 2},
        {M::RepeatCount, "035", "307", 0},
        {M::ParityAsLast, "357", "307", 2},
        {M::BigSmallAsLast, "357", "307", 2},
        {M::BigSmallAsLast, "45", "54", 0},
        {M::BigSmallAsLast, "45", "45", 2},
        // rises and falls as the last draw 5 2 2
        {M::RiseFallAsLast, "733", "522", 2},
        {M::RiseFallAsLast, "144", "522", 1},
        {M::RiseFallAsLast, "009", "522", 0},
        {M::RiseFallAsLast, "522", "522", 2},
        {M::RiseFallAsLast, "11234", "44444", 1},
        // positions
        {DigitParam(6), "3957", nullptr, 3},
        {DigitParam(9), "3957", nullptr, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueOf(c.member, c.bet, c.last), c.value)
            << digitParam(c.member).routine << " " << c.bet << (c.last ? " last " : "") << (c.last ? c.last : "");
}

TEST(DigitParamValues, OmissionSumAddsTheFiguresOfTheDrawnDigits) {
    DigitParamContext c = ctxFor("120");
    c.omission[1][1] = 10;
    c.omission[2][2] = 7;
    c.omission[3][5] = 40;  // a digit not in the bet
    EXPECT_EQ(digitParamValue(M::OmissionSum, packed("120"), c), 17);
    EXPECT_GE(valueRange(M::OmissionSum, c).second, 17);
}

TEST(DigitParamValues, SharedRulesHoldOverEveryThreeDigitBet) {
    for (int b = 0; b < 1000; ++b) {
        const betlist::Packed d = betlist::pack(std::vector<int>{b / 100, b / 10 % 10, b % 10});
        DigitParamContext c;
        c.positions = 3;
        c.last = Digits{0, 3, 0, 7};
        auto v = [&](M m) { return digitParamValue(m, d, c); };
        EXPECT_EQ(v(M::Mod3Count0) + v(M::Mod3Count1) + v(M::Mod3Count2), 3) << b;
        EXPECT_EQ(v(M::BigSum) + v(M::SmallSum), v(M::Sum)) << b;
        EXPECT_EQ(v(M::OddSum) + v(M::EvenSum), v(M::Sum)) << b;
        for (const DigitParamInfo& info : digitParams()) {
            if (positionOf(info.member) > 3) continue;
            const auto [lo, hi] = valueRange(info.member, c);
            EXPECT_GE(v(info.member), lo) << info.routine << " " << b;
            EXPECT_LE(v(info.member), hi) << info.routine << " " << b;
        }
    }
}

// ---- what a value list may name: every value a bet of the game can give

// Three games: 3 positions of 0-9; 5 positions without the digit 0 and the
// first of 1-6; 7 positions of 0-9 whose last is a special number of 0-3.
struct Game {
    const char* name;
    GameShape shape;
};
const Game kGames[] = {
    {"3 positions 0-9", GameShape{3, false, 9, 0, 9}},
    {"5 positions 1-9, the first 1-6", GameShape{5, false, 9, 1, 6}},
    {"7 positions 0-9, a special last 0-3", GameShape{7, true, 3, 0, 9}},
};

DigitParamContext gameContext(const GameShape& g) {
    DigitParamContext c;
    c.positions = g.PositionCount;
    c.shape = g;
    return c;
}

// The digits the game takes at positions 1..n, written out here.
std::vector<std::vector<int>> gameDigits(const GameShape& g) {
    std::vector<std::vector<int>> out(size_t(g.PositionCount) + 1);
    for (int p = 1; p <= g.PositionCount; ++p) {
        int high = p == 1 ? g.FirstPositionMax : 9;
        if (g.HasSpecialNumber && p == g.PositionCount) high = g.SpecialPositionMax;
        for (int d = g.LowestDigit; d <= high; ++d) out[size_t(p)].push_back(d);
    }
    return out;
}

// Every bet of the game, packed.
std::vector<betlist::Packed> everyBet(const GameShape& g) {
    const auto digits = gameDigits(g);
    std::vector<betlist::Packed> out;
    std::array<int, 7> d{};
    auto walk = [&](auto&& self, int p) -> void {
        if (p > g.PositionCount) {
            out.push_back(betlist::pack(d));
            return;
        }
        for (int x : digits[size_t(p)]) {
            d[size_t(p - 1)] = x;
            self(self, p + 1);
        }
    };
    walk(walk, 1);
    return out;
}

std::vector<int> sorted(std::set<int> s) { return {s.begin(), s.end()}; }

// The sums of one element of each set.
std::set<int> sumsOf(const std::vector<std::set<int>>& sets) {
    std::set<int> sums{0};
    for (const auto& one : sets) {
        std::set<int> next;
        for (int a : sums)
            for (int b : one) next.insert(a + b);
        sums = next;
    }
    return sums;
}

// Each member but those read against the history: the values stated are
// those every bet of the game gives, no more and no fewer.
TEST(PossibleDigitValues, AreTheValuesOfEveryBetOfTheGame) {
    for (const Game& game : kGames) {
        const DigitParamContext c = gameContext(game.shape);
        const auto bets = everyBet(game.shape);
        for (const DigitParamInfo& info : digitParams()) {
            const M m = info.member;
            if (m == M::OmissionSum || usesLastDraw(m)) continue;
            std::set<int> seen;
            withValueFunction(m, c, [&](auto value) {
                for (betlist::Packed b : bets) seen.insert(value(b));
                return 0;
            });
            EXPECT_EQ(possibleValues(m, c).values, sorted(seen)) << game.name << " " << info.routine;
        }
    }
}

// The four members against the last draw: over every last draw of the game
// and every bet. For 3 positions every pair of the two; for the larger games
// each position's pairs of digits (the positions are free of each other),
// and the rises and falls over every pair of the bets' patterns of them.
TEST(PossibleDigitValues, AreTheValuesOfEveryBetAgainstEveryLastDrawOfTheGame) {
    const M members[] = {M::RepeatCount, M::ParityAsLast, M::BigSmallAsLast, M::RiseFallAsLast};
    {
        const Game& game = kGames[0];
        DigitParamContext c = gameContext(game.shape);
        const auto bets = everyBet(game.shape);
        for (M m : members) {
            std::set<int> seen;
            for (betlist::Packed last : bets) {
                c.last = digitsOf(last, 3);
                withValueFunction(m, c, [&](auto value) {
                    for (betlist::Packed b : bets) seen.insert(value(b));
                    return 0;
                });
            }
            EXPECT_EQ(possibleValues(m, c).values, sorted(seen)) << game.name << " " << digitParam(m).routine;
        }
    }
    for (const Game& game : {kGames[1], kGames[2]}) {
        const DigitParamContext c = gameContext(game.shape);
        const int n = game.shape.PositionCount;
        const auto digits = gameDigits(game.shape);
        auto perPosition = [&](auto same) {
            std::vector<std::set<int>> sets;
            for (int p = 1; p <= n; ++p) {
                std::set<int> one;
                for (int d : digits[size_t(p)])
                    for (int l : digits[size_t(p)]) one.insert(same(d, l) ? 1 : 0);
                sets.push_back(one);
            }
            return sorted(sumsOf(sets));
        };
        EXPECT_EQ(possibleValues(M::RepeatCount, c).values, perPosition([](int d, int l) { return d == l; }))
            << game.name;
        EXPECT_EQ(possibleValues(M::ParityAsLast, c).values, perPosition([](int d, int l) { return d % 2 == l % 2; }))
            << game.name;
        EXPECT_EQ(possibleValues(M::BigSmallAsLast, c).values,
                  perPosition([](int d, int l) { return (d >= 5) == (l >= 5); }))
            << game.name;
        std::set<std::vector<int>> patterns;
        for (betlist::Packed b : everyBet(game.shape)) {
            std::vector<int> rises;
            for (int p = 1; p < n; ++p) {
                const int step = betlist::place(b, p) - betlist::place(b, p - 1);
                rises.push_back((step > 0) - (step < 0));
            }
            patterns.insert(rises);
        }
        std::set<int> alike;
        for (const auto& a : patterns)
            for (const auto& l : patterns) {
                int k = 0;
                for (size_t i = 0; i < a.size(); ++i) k += a[i] == l[i];
                alike.insert(k);
            }
        EXPECT_EQ(possibleValues(M::RiseFallAsLast, c).values, sorted(alike)) << game.name;
    }
}

// The omission sum over every history of up to 3 draws of the game: a
// digit's figure is the draws since it was last drawn at its position, all
// of them when it never was; the positions' histories are free of each other.
TEST(PossibleDigitValues, TheOmissionSumIsWhatEveryHistoryOfTheDrawsStoredLeaves) {
    for (const Game& game : kGames) {
        const auto digits = gameDigits(game.shape);
        for (int draws = 0; draws <= 3; ++draws) {
            std::vector<std::set<int>> sets;
            for (int p = 1; p <= game.shape.PositionCount; ++p) {
                const auto& at = digits[size_t(p)];
                std::set<int> figures;
                std::vector<int> h(size_t(draws), 0);
                auto walk = [&](auto&& self, int k) -> void {
                    if (k == draws) {
                        for (int e : at) {
                            int since = draws;
                            for (int i = 0; i < draws; ++i)
                                if (h[size_t(i)] == e) since = draws - 1 - i;
                            figures.insert(since);
                        }
                        return;
                    }
                    for (int x : at) {
                        h[size_t(k)] = x;
                        self(self, k + 1);
                    }
                };
                walk(walk, 0);
                sets.push_back(figures);
            }
            DigitParamContext c = gameContext(game.shape);
            c.draws = draws;
            EXPECT_EQ(possibleValues(M::OmissionSum, c).values, sorted(sumsOf(sets)))
                << game.name << ", " << draws << " draws";
        }
    }
    // The ends of a full history: 4096 draws (no more are held), the same
    // draw every time and a bet of other digits at every position.
    const Game& game = kGames[2];
    DigitParamContext c = gameContext(game.shape);
    c.draws = 5000;
    const std::vector<int> possible = possibleValues(M::OmissionSum, c).values;
    ASSERT_FALSE(possible.empty());
    EXPECT_EQ(possible.front(), 0);
    EXPECT_EQ(possible.back(), 7 * 4096);
    OmissionTable om{};
    for (int k = 0; k < 4096; ++k) advanceOmission(om, Digits{0, 1, 1, 1, 1, 1, 1, 1}, 7);
    c.omission = om;
    EXPECT_EQ(digitParamValue(M::OmissionSum, packed("2222222"), c), possible.back());
    EXPECT_EQ(digitParamValue(M::OmissionSum, packed("1111111"), c), possible.front());
}

TEST(PossibleDigitValues, StateTheirRunsAsTheMessageSaysThem) {
    const struct {
        std::vector<int> values;
        const char* text;
    } cases[] = {
        {{0, 1, 2, 3}, "0到3"},
        {{1}, "1"},
        {{0, 5, 6, 7}, "0、5到7"},
        {{0, 2, 4, 6}, "0到6之间的偶数"},
        {{0, 1, 2, 3, 5, 7, 9}, "0到3、5到9之间的奇数"},
        {{1, 3, 5, 6, 7, 10}, "1到3之间的奇数、5到7、10"},
        {{2, 4}, "2、4"},
    };
    for (const auto& c : cases) EXPECT_EQ(PossibleValues{c.values}.text(), QString::fromUtf8(c.text)) << c.text;
    // As the games state them.
    const DigitParamContext three = gameContext(kGames[0].shape);
    EXPECT_EQ(possibleValues(M::EvenSum, three).text(), QStringLiteral("0到24之间的偶数"));
    EXPECT_EQ(possibleValues(M::SmallSum, three).text(), QStringLiteral("0到12"));
    EXPECT_EQ(possibleValues(M::BigSum, three).text(), QStringLiteral("0、5到27"));
    EXPECT_EQ(possibleValues(M::RiseFallAsLast, three).text(), QStringLiteral("0到2"));
    EXPECT_EQ(possibleValues(M::SameDigitCount, three).text(), QStringLiteral("0到1"));
    EXPECT_EQ(possibleValues(M::AcValue, gameContext(GameShape{5, false, 9, 0, 9})).text(), QStringLiteral("1到10"));
}

TEST(DigitParamTable, EveryMemberHasItsOwnControlsColumnAndKeys) {
    std::set<int> checks, combos;
    std::set<QString> columns, keys;
    for (int k = 0; k < DigitParamCount; ++k) {
        const DigitParamInfo& info = digitParams()[size_t(k)];
        EXPECT_EQ(int(info.member), k);
        EXPECT_EQ(info.check, k);
        checks.insert(info.check);
        combos.insert(info.combo);
        columns.insert(QLatin1String(info.column));
        for (const char* key : {info.lowKey, info.highKey, info.listKey}) keys.insert(QLatin1String(key));
        EXPECT_EQ(info.header == nullptr, isPosition(info.member)) << info.routine;
    }
    EXPECT_EQ(checks.size(), size_t(DigitParamCount));
    EXPECT_EQ(combos.size(), size_t(DigitParamCount));
    EXPECT_FALSE(combos.count(20));  // the period box that stands for every member
    EXPECT_EQ(columns.size(), size_t(DigitParamCount));
    EXPECT_EQ(keys.size(), size_t(3 * DigitParamCount));
    EXPECT_STREQ(digitParam(M::AcValue).header, "数字复杂度");
    EXPECT_STREQ(digitParam(M::RiseFallAsLast).header, "升降重上期");
}

// Every newest real draw, taken as a bet with the draws before it as its
// history, has every member's value stored in the member's column.
class RealDigitParams : public testing_support::DigitHistoryTest {};

int storedValue(const FigParamArrays& f, const DigitParamInfo& info, int row, const DrawHistory& h) {
    const QString column = QLatin1String(info.column);
    if (isPosition(info.member)) return h.HistoryDraws(row, positionOf(info.member));
    if (column.startsWith(QLatin1String("Div3"))) return f.Div3(row, column.right(1).toInt());
    const ParamColumn<Col16>* c = findParamColumn<Col16>(column);
    if (!c) throw std::runtime_error("no column " + column.toStdString());
    return (f.*c->values)[row];
}

TEST_F(RealDigitParams, EveryNewestDrawGivesEveryMemberTheStoredValue) {
    const auto draws = testing_support::realDraws(5, 4096);
    ASSERT_EQ(draws.size(), 4096u);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        auto& row = s->history.HistoryDraws.row(int(i) + 1);
        row = {};
        row[0] = draws[i].issue;
        for (int p = 1; p <= 7; ++p) row[size_t(p)] = draws[i].digits[size_t(p)];
    }
    ASSERT_TRUE(ParaBatch(*s, history(), 1, 4096));
    const DrawHistory& h = s->history;
    OmissionTable omission{};
    int checked = 0;
    for (int r = 1; r <= h.DrawCount; ++r) {
        DigitParamContext c;
        c.positions = 5;
        c.omission = omission;
        if (r > 1) c.last = digitsAt(h, r - 1);
        const Digits bet = digitsAt(h, r);
        const betlist::Packed packedBet = betlist::pack(std::vector<int>(bet.begin() + 1, bet.begin() + 6));
        for (const DigitParamInfo& info : digitParams()) {
            if (positionOf(info.member) > 5 || (usesLastDraw(info.member) && r == 1)) continue;
            ASSERT_EQ(digitParamValue(info.member, packedBet, c), storedValue(h.FigParams, info, r, h))
                << info.routine << " draw " << r;
            ++checked;
        }
        advanceOmission(omission, bet, 5);
    }
    // Every member but positions 6 and 7; the four of the last draw from the second draw on.
    EXPECT_EQ(checked, 4096 * (DigitParamCount - 2) - 4);
}

}  // namespace
