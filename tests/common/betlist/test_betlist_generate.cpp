// Building lists: the generation order and counts of every source (plain
// multiples, six numbers, digits, given bets, the group template's distinct
// merge), checked on known cases and against today's generator; progress and
// cancel of a build.
#include "betlist_support.h"
#include "common/betlist/store.h"

using namespace betlist;
using namespace betlist_test;

namespace {

// Runs a source to its end and returns its bets in generation order. The source hands over its
// bets in chunks of n, and appending each chunk hides where one ends, so the tests below can
// compare whole vectors or index a single bet. Most expectations here are about that order, not
// just the set of bets.
std::vector<Packed> betsOf(const Source& s) {
    std::vector<Packed> out;
    s.run([&](const Packed* b, std::size_t n) {
        out.insert(out.end(), b, b + n);
        return true;
    });
    return out;
}

// Packs five front numbers and then two back ones in the order given, without sorting. The same
// numbers in another order make a different Packed, which the merge test below relies on.
Packed b7(int a, int b, int c, int d, int e, int x, int y) { return pack(std::vector<int>{a, b, c, d, e, x, y}); }

TEST(BetListGenerate, PlainMultiplesInListOrder) {
    // Five of 6 front numbers give 6 choices and two of 3 back numbers give 3, so 6 * 3 = 18 bets.
    const auto bets = betsOf(combinations(seq(1, 6), 6, 5, seq(1, 3), 3, 2));
    ASSERT_EQ(bets.size(), 18u);
    EXPECT_EQ(bets[0], b7(1, 2, 3, 4, 5, 1, 2));
    EXPECT_EQ(bets[1], b7(1, 2, 3, 4, 5, 1, 3));
    EXPECT_EQ(bets[2], b7(1, 2, 3, 4, 5, 2, 3));
    // The back pair runs fastest: the three pairs of 1..3 fill indexes 0 to 2, and only then does
    // the front choice move on.
    EXPECT_EQ(bets[3], b7(1, 2, 3, 4, 6, 1, 2));
    EXPECT_EQ(bets[17], b7(2, 3, 4, 5, 6, 2, 3));

    EXPECT_EQ(betsOf(combinations(seq(1, 5), 5, 5, seq(1, 2), 2, 2)), std::vector<Packed>{b7(1, 2, 3, 4, 5, 1, 2)});
    // Too few numbers in either zone make the product zero: 4 front numbers hold no five, and the
    // 56 front choices of 8 are multiplied by no pair from 1 back number.
    for (auto [P, H] : {std::pair{4, 6}, std::pair{8, 1}, std::pair{0, 0}}) {
        const Source s = combinations(seq(1, P), P, 5, seq(1, H), H, 2);
        EXPECT_EQ(s.total, 0);
        EXPECT_TRUE(betsOf(s).empty());
    }
}

// The same bets in the same order as today's generator, also for pools that
// are not sorted and pools longer than the picks used.
TEST(BetListGenerate, SameAsTodaysGenerator) {
    // P and H say how many leading entries of each pool are in play, so they may be smaller than
    // the vectors.
    struct Case {
        std::vector<int> front;
        int P;
        std::vector<int> back;
        int H;
    };
    // These give 756, 63, 560 and 6 bets. The third plays 8 of 12 front and 5 of 6 back numbers,
    // 56 * 10; using the whole pools would give 792 * 15.
    const std::vector<Case> cases = {
        {seq(1, 9), 9, seq(1, 4), 4},
        {{33, 2, 17, 8, 21, 5, 30}, 7, {9, 1, 4}, 3},
        {seq(1, 12), 8, seq(1, 6), 5},
        {{35, 34, 1, 2, 3, 18}, 6, {12, 11}, 2},
    };
    for (const Case& c : cases) {
        const auto want = zonepick::lists::generateBets(c.front, c.P, c.back, c.H);
        const Source s = combinations(c.front, c.P, 5, c.back, c.H, 2);
        EXPECT_EQ(s.total, (long long)want.size());
        EXPECT_EQ(s.total, zonepick::lists::betCount(c.P, c.H));
        const auto got = betsOf(s);
        // Has to stop the test on a mismatch, because the loop below indexes want by the positions
        // of got.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], bet7(want[i])) << "bet " << i + 1;
    }
}

TEST(BetListGenerate, SixNumbersInLexicographicOrder) {
    const std::vector<int> pool = {3, 7, 9, 14, 20, 26, 31, 33};
    // With no back pool and 0 back picks the back zone counts as one empty choice, so the total is
    // the 28 ways to take 6 of 8.
    const auto bets = betsOf(combinations(pool, 8, 6, {}, 0, 0));
    ASSERT_EQ(bets.size(), 28u);
    std::vector<Packed> want;
    // The pool is ascending, so nested loops over rising indexes give the lexicographic order of
    // the numbers themselves.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            for (int c = b + 1; c < 8; ++c)
                for (int d = c + 1; d < 8; ++d)
                    for (int e = d + 1; e < 8; ++e)
                        for (int f = e + 1; f < 8; ++f)
                            want.push_back(pack(std::vector<int>{pool[size_t(a)], pool[size_t(b)], pool[size_t(c)],
                                                                 pool[size_t(d)], pool[size_t(e)], pool[size_t(f)]}));
    EXPECT_EQ(bets, want);
    auto r = build(QStringLiteral("zuhef"), Shape::sixNumber(33), combinations(pool, 8, 6, {}, 0, 0), nullptr);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.list->size(), 28);
    // Bets count from 1 and places from 0: the last bet is 9 14 20 26 31 33, and place 5 is its
    // sixth number.
    EXPECT_EQ(place(r.list->bet(28), 5), 33);
}

TEST(BetListGenerate, DigitsPositionOneSlowest) {
    // 3 then 1 at position 1, 5 at position 2, 0 then 9 at position 3.
    const auto bets = betsOf(digitChoices({{3, 1}, {5}, {0, 9}}));
    // Digits keep the order in which each position lists them, so 3 comes before 1 at position 1;
    // nothing is sorted.
    EXPECT_EQ(bets, (std::vector<Packed>{pack(std::vector<int>{3, 5, 0}), pack(std::vector<int>{3, 5, 9}),
                                         pack(std::vector<int>{1, 5, 0}), pack(std::vector<int>{1, 5, 9})}));
    const std::vector<std::vector<int>> five(5, {4, 7});
    const auto b5 = betsOf(digitChoices(five));
    ASSERT_EQ(b5.size(), 32u);
    EXPECT_EQ(b5[31], pack(std::vector<int>{7, 7, 7, 7, 7}));
    EXPECT_EQ(digitCount(std::vector<std::vector<int>>(7, seq(0, 9))), 10000000);
    // A position without digits leaves nothing to combine, so the whole product is empty.
    EXPECT_TRUE(betsOf(digitChoices({{1}, {}, {2}})).empty());

    auto r = build(QStringLiteral("zuhe"), Shape::digits(5), digitChoices(std::vector<std::vector<int>>(5, seq(0, 9))),
                   nullptr, {}, false);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.list->size(), 100000);
    EXPECT_EQ(r.list->rowCount(BetList::View::ofPage(1)), 10000);
    // With every digit in play the bets count up from 00000 as bet 1, so 12345 is bet 12346.
    EXPECT_EQ(r.list->bet(12346), pack(std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(BetListGenerate, GivenBetsAndTheTemplateMerge) {
    const std::vector<Packed> given = {b7(1, 2, 3, 4, 5, 1, 2), b7(5, 4, 3, 2, 1, 2, 1), b7(1, 2, 3, 4, 5, 1, 2)};
    // The local vector hides the function of the same name, hence the qualified call. Given bets
    // pass through untouched: the reordered second and the repeated third both stay.
    EXPECT_EQ(betsOf(betlist::given(given)), given);

    // Template: its bets (an excluded one too), then the list's remaining
    // bets, each distinct bet once, first come first kept.
    auto templ = BetList::fromBets(QStringLiteral("zuheMoban"), Shape::twoZone(35, 12),
                                   {b7(1, 2, 3, 4, 5, 1, 2), b7(2, 3, 4, 5, 6, 1, 2), b7(1, 2, 3, 4, 5, 1, 2)});
    templ->toggleManual(2, QStringLiteral("手工删除"));
    auto list = BetList::fromBets(
        QStringLiteral("zuhe"), Shape::twoZone(35, 12),
        {b7(2, 3, 4, 5, 6, 1, 2), b7(7, 8, 9, 10, 11, 1, 2), b7(6, 5, 4, 3, 2, 2, 1), b7(9, 9, 9, 9, 9, 9, 9)});
    // Excludes the bet of nines, which must then be absent from the merge; an excluded bet is
    // dropped from the list but kept from the template.
    list->toggleManual(4, QStringLiteral("手工删除"));
    // The list's first bet is already in the template and is skipped. 6 5 4 3 2 + 2 1 stays
    // although it holds the same numbers, because bets are compared as packed, order included.
    EXPECT_EQ(betsOf(distinctOf(templ, list)),
              (std::vector<Packed>{b7(1, 2, 3, 4, 5, 1, 2), b7(2, 3, 4, 5, 6, 1, 2), b7(7, 8, 9, 10, 11, 1, 2),
                                   b7(6, 5, 4, 3, 2, 2, 1)}));
    EXPECT_EQ(betsOf(distinctOf(nullptr, list)).size(), 3u);
}

TEST(BetListGenerate, ProgressAndCancel) {
    std::vector<long long> seen;
    auto r = build(QStringLiteral("zuhe"), Shape::twoZone(35, 12), combinations(seq(1, 16), 16, 5, seq(1, 8), 8, 2),
                   nullptr, [&](long long done, long long total) {
                       // 4368 front choices times 28 back pairs make 122304 bets, and progress
                       // counts to twice that.
                       EXPECT_EQ(total, 2 * 122304);
                       seen.push_back(done);
                       return true;
                   });
    ASSERT_TRUE(r.ok());
    ASSERT_GE(seen.size(), 3u);
    // Reports may repeat a count but must not go backwards.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 2 * 122304);

    int calls = 0;
    setThreadCount(1);  // the second call then always comes after the first chunk
    // The first call returns true (1 < 2) and the second false, which cancels. A call after that
    // would raise the count above the 2 expected below.
    auto c = build(QStringLiteral("zuhe"), Shape::twoZone(35, 12), combinations(seq(1, 16), 16, 5, seq(1, 8), 8, 2),
                   nullptr, [&](long long, long long) { return ++calls < 2; });
    setThreadCount(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(c.outcome, BuildResult::Cancelled);
    EXPECT_FALSE(c.list);
}

// A bet outside the game (a number out of its zone's range, or twice in a
// zone) stops the build with its place and numbers; the stored list stays.
TEST(BetListGenerate, PlayableRefusesBetsOutsideTheGame) {
    struct Case {
        const char* name;
        std::vector<Packed> bets;
        // The game the bets are checked against, which is not the shape the list is built with.
        Shape game;
        const char* refused;  // nullptr: built
    };
    const Shape g = Shape::twoZone(30, 12);
    // The limits themselves are legal, as are numbers out of order. The second case puts a good
    // bet first to show that the place reported is the bad bet's own, with its numbers padded to
    // two digits.
    const Case cases[] = {
        {"in the game", {b7(1, 2, 3, 4, 30, 1, 12), b7(30, 2, 3, 4, 1, 12, 1)}, g, nullptr},
        {"zero front", {b7(1, 2, 3, 4, 5, 1, 2), b7(0, 2, 3, 4, 5, 1, 2)}, g, "第2注（00 02 03 04 05 01 02）"},
        {"zeros everywhere", {b7(0, 0, 0, 0, 0, 0, 0)}, g, "第1注"},
        {"front above the zone", {b7(1, 2, 3, 4, 31, 1, 2)}, g, "第1注"},
        {"back above the zone", {b7(1, 2, 3, 4, 5, 1, 13)}, g, "第1注"},
        {"front twice", {b7(1, 2, 3, 4, 4, 1, 2)}, g, "第1注"},
        {"back twice", {b7(1, 2, 3, 4, 5, 7, 7)}, g, "第1注"},
        {"same number in both zones", {b7(1, 2, 3, 4, 5, 1, 2)}, g, nullptr},
        {"six numbers", {pack(std::vector<int>{1, 2, 3, 4, 5, 36})}, Shape::sixNumber(36), nullptr},
        {"six numbers twice", {pack(std::vector<int>{1, 2, 3, 4, 5, 5})}, Shape::sixNumber(36), "第1注"},
        {"six numbers above", {pack(std::vector<int>{1, 2, 3, 4, 5, 33})}, Shape::sixNumber(32), "第1注"},
        {"digits repeat", {pack(std::vector<int>{0, 0, 9})}, Shape::digits(3), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDb t;
        // Five front and two back numbers make exactly one bet, the stored list that a refused
        // build must leave alone.
        ASSERT_TRUE(generatedList(seq(1, 5), seq(1, 2), t.db.get()));
        const Source checked = playable(given(c.bets), c.game);
        // This shape is wider than the games above: a front 31 fits into 36 but not into 30, so
        // the refusal has to come from the playable check.
        const BuildResult r = build(QStringLiteral("zuhe"), Shape::twoZone(36, 24), checked, t.db.get());
        if (!c.refused) {
            EXPECT_TRUE(r.ok()) << r.error.toStdString();
            EXPECT_TRUE(checked.refusal->isEmpty());
            continue;
        }
        EXPECT_EQ(r.outcome, BuildResult::Failed);
        EXPECT_FALSE(r.list);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.refused))) << r.error.toStdString();
        // The source keeps the refusal text as well, so a caller holding it can read the same
        // message as in the build's result.
        EXPECT_EQ(*checked.refusal, r.error);
        // The list stored before is the one the file still holds.
        t.reopen();
        // Loading after the reopen reads what the file holds, not a list still in memory.
        const auto stored = Store::load(*t.db, QStringLiteral("zuhe"));
        ASSERT_TRUE(stored.list);
        EXPECT_EQ(stored.list->size(), 1);
        EXPECT_EQ(stored.list->bet(1), b7(1, 2, 3, 4, 5, 1, 2));
    }
}

}  // namespace
