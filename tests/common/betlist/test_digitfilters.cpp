// The digit lists' place-bound tests of the engine against plain models: the
// entered numbers and groups against the text patterns they are defined by,
// the history tests against a comparison with every draw, and the runs on a
// list (what goes, what stays removed, the undo).
#include "common/betlist/digitfilters.h"
#include "common/betlist/generate.h"

#include <gtest/gtest.h>

#include <random>

using namespace betlist;

namespace {

// Takes each character minus '0' as one place, with no check, so the string may hold nothing but
// the digits 0 to 9. Leading zeros stay as places of their own: "015" gives 0, 1, 5.
Packed digits(const char* s) {
    std::vector<int> v;
    for (const char* c = s; *c; ++c) v.push_back(*c - '0');
    return pack(v);
}

// The generator is taken by reference, so successive calls go on along one sequence and bets and
// draws made in turn differ. Bets may repeat, and a count of 0 gives an empty list, which the
// history test uses for "no draw".
std::vector<Packed> randomBets(std::mt19937& rng, int places, int count) {
    std::uniform_int_distribution<int> d(0, 9);
    std::vector<Packed> out;
    for (int i = 0; i < count; ++i) {
        std::vector<int> v(static_cast<size_t>(places));
        for (int& x : v) x = d(rng);
        out.push_back(pack(v));
    }
    return out;
}

// Entries as users type them: mostly digits, now and then a repeat, a number
// of two digits or a negative one.
std::vector<int> randomEntries(std::mt19937& rng, int count, bool odd) {
    std::uniform_int_distribution<int> d(0, 9), kind(0, 9);
    std::vector<int> v;
    for (int i = 0; i < count; ++i) {
        const int k = kind(rng);
        // With `odd`, a kind of 0 gives a number from 10 to 37 and a kind of 1 one from -1 to -10,
        // leaving 2 and 3 for repeats; without it, 0 to 3 all repeat the entry before. The first
        // entry has nothing to repeat and falls through to a fresh digit.
        if (odd && k == 0)
            v.push_back(10 + d(rng) * 3);
        else if (odd && k == 1)
            v.push_back(-1 - d(rng));
        else if (k < 4 && !v.empty())
            v.push_back(v.back());
        else
            v.push_back(d(rng));
    }
    return v;
}

std::vector<QByteArray> entryTokens(std::vector<int> e, DigitOrder order) {
    // A free bet's text has its digits sorted, so the tokens must come in the same order to be
    // found one after another. Sorting changes the by-value copy, and the caller's entries keep
    // their typed order for the bound pass.
    if (order == DigitOrder::Free) std::sort(e.begin(), e.end());
    std::vector<QByteArray> t;
    for (int v : e) t.push_back(digitEntryToken(v));
    return t;
}

// Every choice of k entries, each as the pattern of its numbers.
bool anyGroupOccurs(std::vector<int> e, int k, DigitOrder order, const QByteArray& text) {
    // Sorted for the same reason as in entryTokens: a group typed 5,3 must be looked for as 3 then
    // 5 in a free text.
    if (order == DigitOrder::Free) std::sort(e.begin(), e.end());
    const int n = int(e.size());
    // A size below 1, above seven or above the number of entries forms no group, so nothing can
    // occur.
    if (k < 1 || k > 7 || k > n) return false;
    // Each mask picks a subset of entries by position and those with k bits set are the groups.
    // Repeated entries therefore count separately: {4,4} with k=2 asks for two 4s. The cost
    // doubles with each entry; the random test stays at 10 entries, 1024 masks. The shift needs n
    // below 32.
    for (unsigned m = 0; m < (1u << n); ++m) {
        if (__builtin_popcount(m) != k) continue;
        std::vector<QByteArray> g;
        // Going up through the bits keeps the chosen entries in list order, which a bound group
        // depends on. The group token writes 12 as "12", not "1 2" as the entry token does, so it
        // can be found in a free text but not in a bound one, where spaces part the digits.
        for (int i = 0; i < n; ++i)
            if (m >> i & 1) g.push_back(digitGroupToken(e[size_t(i)]));
        if (tokensOccur(text, g)) return true;
    }
    return false;
}

// Keeps the order in which the list visits its bets, so comparing two results checks order as well
// as content.
std::vector<Packed> remainingOf(const BetList& l) {
    std::vector<Packed> out;
    l.forEachRemaining([&](long long, Packed p) {
        out.push_back(p);
        return true;
    });
    return out;
}

}  // namespace

// Pins the text forms that the models below are built on: a bound text parts its places by spaces,
// a free one is sorted and joined. If these were wrong, the random comparisons would measure the
// engine against a wrong model.
TEST(DigitTexts, BetsEntriesAndPatterns) {
    EXPECT_EQ(digitBetText(digits("307"), 3, DigitOrder::Bound), "3 0 7");
    EXPECT_EQ(digitBetText(digits("3121"), 4, DigitOrder::Free), "1123");
    EXPECT_EQ(digitEntryToken(7), "7");
    EXPECT_EQ(digitEntryToken(12), "1 2");
    EXPECT_EQ(digitEntryToken(-3), "-3");
    EXPECT_EQ(digitGroupToken(12), "12");
    EXPECT_TRUE(tokensOccur("3 0 1 7 9", {"3", "1"}));
    EXPECT_FALSE(tokensOccur("1 0 3 7 9", {"3", "1"}));
    // A token is not found again inside the one before.
    EXPECT_FALSE(tokensOccur("1 5 2", {"5", "5"}));
    EXPECT_TRUE(tokensOccur("1 5 5", {"5", "5"}));
}

TEST(DigitTexts, KeptPatterns) {
    // Every entry between asterisks, in the order given; a number of several
    // digits spread over adjacent places, a negative one kept with its sign.
    EXPECT_EQ(digitNumberPattern({3, 1}), "*3**1*");
    EXPECT_EQ(digitNumberPattern({5, 12, -1}), "*5**1 2**-1*");
    EXPECT_EQ(digitNumberPattern({}), "");
    // The last group: the last `groupSize` entries, numbers kept whole.
    const struct {
        std::vector<int> entries;
        int size;
        QByteArray want;
    } groups[] = {
        {{5, 3}, 2, "*5*3*"},
        {{3, 5, 7}, 2, "*5*7*"},
        {{2, 8}, 1, "*8*"},
        {{4, 12}, 1, "*12*"},
        {{1, 2, 3, 4, 5, 6, 7}, 7, "*1*2*3*4*5*6*7*"},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 8, ""},  // more than seven a group: none applied
        {{1, 2}, 3, ""},
        {{1, 2}, 0, ""},
    };
    // The cases carry no name, so the wanted pattern is printed to tell which one failed.
    for (const auto& g : groups) EXPECT_EQ(digitLastGroupPattern(g.entries, g.size), g.want) << g.want.constData();
}

// Compares DigitEntryTest with a plain text search. The fixed seed makes a failure repeat with the
// same bets and entries.
TEST(DigitNumbers, MatchThePatternsOnRandomBetsAndEntries) {
    std::mt19937 rng(7);
    for (int places = 3; places <= 7; ++places) {
        const auto bets = randomBets(rng, places, 400);
        for (int round = 0; round < 60; ++round) {
            // From one entry up to as many as there are places. The modulus cannot be zero, as
            // places starts at 3.
            const int n = 1 + int(rng() % unsigned(places));
            const auto entries = randomEntries(rng, n, round % 3 == 0);
            for (DigitOrder order : {DigitOrder::Bound, DigitOrder::Free}) {
                const DigitEntryTest test(places, order, entries);
                const auto tokens = entryTokens(entries, order);
                for (Packed b : bets) {
                    const QByteArray text = digitBetText(b, places, order);
                    bool any = false;
                    // One token found anywhere is enough here, whatever the order, while
                    // tokensOccur below wants them all, one after another without overlap.
                    for (const auto& t : tokens) any = any || text.contains(t);
                    ASSERT_EQ(test.holdsAll(b), tokensOccur(text, tokens)) << text.constData();
                    ASSERT_EQ(test.holdsAny(b), any) << text.constData();
                }
            }
        }
    }
}

// Conflict removes a bet that holds all the entries, Keep one that does not, and Companion one
// that holds some but not all. For 1,2 bound, the bet 251 reads "2 5 1": both digits are there but
// not in order, so it counts as partly held and Companion removes it, while free order sorts it to
// "125" and keeps it.
TEST(DigitNumbers, TheRulesOnTheExamples) {
    struct Case {
        const char* what;
        NumberKind kind;
        DigitOrder order;
        std::vector<int> entries;
        int places;
        const char* bet;
        bool removed;
    };
    // A bound 12 is the token "1 2": "3 1 2 9" holds it, "1 3 2 9" does not. A free text has no
    // spaces, so there the token cannot be found, and Keep removes the bet while Conflict leaves
    // it. The same goes for -1, as no bet text has a sign.
    const Case cases[] = {
        {"conflict 3,1 bound: in order", NumberKind::Conflict, DigitOrder::Bound, {3, 1}, 5, "30179", true},
        {"conflict 3,1 bound: 1 before 3", NumberKind::Conflict, DigitOrder::Bound, {3, 1}, 5, "10379", false},
        {"conflict 3,1 free", NumberKind::Conflict, DigitOrder::Free, {3, 1}, 5, "30179", true},
        {"conflict 3,1 free, other order", NumberKind::Conflict, DigitOrder::Free, {3, 1}, 5, "10379", true},
        {"companion 1,2 free: 1 alone", NumberKind::Companion, DigitOrder::Free, {1, 2}, 3, "150", true},
        {"companion 1,2 free: both", NumberKind::Companion, DigitOrder::Free, {1, 2}, 3, "251", false},
        {"companion 1,2 free: neither", NumberKind::Companion, DigitOrder::Free, {1, 2}, 3, "359", false},
        {"companion 1,2 bound: 2 before 1", NumberKind::Companion, DigitOrder::Bound, {1, 2}, 3, "251", true},
        {"keep 5,5: one 5", NumberKind::Keep, DigitOrder::Free, {5, 5}, 3, "015", true},
        {"keep 5,5: two 5s", NumberKind::Keep, DigitOrder::Free, {5, 5}, 3, "505", false},
        {"keep 12 bound: 1 then 2 adjacent", NumberKind::Keep, DigitOrder::Bound, {12}, 4, "3129", false},
        {"keep 12 bound: a place between", NumberKind::Keep, DigitOrder::Bound, {12}, 4, "1329", true},
        {"keep 12 free: never held", NumberKind::Keep, DigitOrder::Free, {12}, 4, "3129", true},
        {"conflict 12 free: never held", NumberKind::Conflict, DigitOrder::Free, {12}, 4, "3129", false},
        {"conflict -1 bound: never held", NumberKind::Conflict, DigitOrder::Bound, {-1}, 3, "111", false},
        {"keep -1 free: never held", NumberKind::Keep, DigitOrder::Free, {-1}, 3, "111", true},
        {"keep 0,0,0: zeros count", NumberKind::Keep, DigitOrder::Free, {0, 0, 0}, 5, "10020", false},
    };
    for (const Case& c : cases) {
        const DigitEntryTest t(c.places, c.order, c.entries);
        EXPECT_EQ(t.removes(c.kind, digits(c.bet)), c.removed) << c.what;
    }
}

// Compares DigitGroupTest with a search through every choice of k entries, over bets of three to
// seven places.
TEST(DigitGroups, MatchEveryGroupsPatternOnRandomBetsAndEntries) {
    std::mt19937 rng(11);
    for (int places = 3; places <= 7; ++places) {
        const auto bets = randomBets(rng, places, 200);
        for (int round = 0; round < 40; ++round) {
            const int n = 1 + int(rng() % 10u);
            // Sizes reach 8 on purpose, one past the largest group that is applied, and may exceed
            // the places, so the cases where no group can occur are compared too.
            const int k = 1 + int(rng() % unsigned(std::min(n, 8)));
            const auto entries = randomEntries(rng, n, round % 4 == 0);
            for (DigitOrder order : {DigitOrder::Bound, DigitOrder::Free}) {
                const DigitGroupTest test(places, order, entries, k);
                for (Packed b : bets)
                    ASSERT_EQ(test.occurs(b), anyGroupOccurs(entries, k, order, digitBetText(b, places, order)))
                        << digitBetText(b, places, order).constData() << " k=" << k;
            }
        }
    }
}

TEST(DigitGroups, TheExamples) {
    struct Case {
        const char* what;
        DigitOrder order;
        std::vector<int> entries;
        int k, places;
        const char* bet;
        bool occurs;
    };
    // Free 13 shows what sorting does: 321 becomes "123", where the 2 parts 1 and 3, but 341
    // becomes "134", which contains "13". Bound 12 fails on 120 because the text is "1 2 0".
    const Case cases[] = {
        {"{2,8} k=1: a 2", DigitOrder::Free, {2, 8}, 1, 3, "123", true},
        {"{2,8} k=1: neither", DigitOrder::Free, {2, 8}, 1, 3, "137", false},
        {"{1,2,3} k=2: 301", DigitOrder::Free, {1, 2, 3}, 2, 3, "301", true},
        {"{1,2,3} k=2: 145", DigitOrder::Free, {1, 2, 3}, 2, 3, "145", false},
        {"typed 5,3 bound: 593", DigitOrder::Bound, {5, 3}, 2, 3, "593", true},
        {"typed 5,3 bound: 395", DigitOrder::Bound, {5, 3}, 2, 3, "395", false},
        {"typed 5,3 free: 593", DigitOrder::Free, {5, 3}, 2, 3, "593", true},
        {"typed 5,3 free: 395", DigitOrder::Free, {5, 3}, 2, 3, "395", true},
        {"{4,4}: one 4", DigitOrder::Free, {4, 4}, 2, 3, "412", false},
        {"{4,4}: two 4s", DigitOrder::Free, {4, 4}, 2, 3, "414", true},
        {"size above the places", DigitOrder::Free, {1, 2, 3, 4, 5, 6}, 6, 5, "12345", false},
        {"size above seven", DigitOrder::Free, {0, 1, 2, 3, 4, 5, 6, 7}, 8, 7, "0123456", false},
        {"12 free inside the sorted text", DigitOrder::Free, {12, 5}, 1, 3, "215", true},
        {"12 free, a digit between", DigitOrder::Free, {12}, 1, 3, "612", true},
        {"13 free, a 2 between when sorted", DigitOrder::Free, {13}, 1, 3, "321", false},
        {"13 free, adjacent when sorted", DigitOrder::Free, {13}, 1, 3, "341", true},
        {"12 bound never", DigitOrder::Bound, {12}, 1, 3, "120", false},
    };
    for (const Case& c : cases) {
        const DigitGroupTest t(c.places, c.order, c.entries, c.k);
        EXPECT_EQ(t.occurs(digits(c.bet)), c.occurs) << c.what;
    }
}

TEST(DigitHistory, MatchesEveryDrawOnRandomBets) {
    std::mt19937 rng(5);
    for (int places = 3; places <= 7; ++places) {
        const auto bets = randomBets(rng, places, 2000);
        // With 0 draws both flags of the model stay false, so the sets must contain nothing.
        for (int drawCount : {0, 1, 7, 300}) {
            const auto draws = randomBets(rng, places, drawCount);
            const DigitParitySet parity(places, draws);
            const DigitExactSet exact(places, draws);
            std::vector<DigitPositionIndex> byT;
            // One index per threshold, with threshold t at position t - 1. Those above the number
            // of places are built as well.
            for (int t = 1; t <= 7; ++t) byT.emplace_back(places, t, draws);
            for (Packed b : bets) {
                bool sameParity = false, same = false;
                for (Packed d : draws) {
                    sameParity = sameParity || digitParity(b, places) == digitParity(d, places);
                    same = same || b == d;
                }
                ASSERT_EQ(parity.contains(b), sameParity);
                ASSERT_EQ(exact.contains(b), same);
                // The largest number of places the bet shares with one single draw; an index for t
                // must match exactly when this reaches t.
                const int most = DigitPositionIndex::mostShared(b, places, draws);
                for (int t = 1; t <= 7; ++t) ASSERT_EQ(byT[size_t(t - 1)].matches(b), most >= t) << "t=" << t;
            }
        }
    }
    // The exact draws among them are found too.
    const auto draws = randomBets(rng, 5, 50);
    // Random bets seldom equal a draw: at seven places, 2000 bets against 300 draws give about
    // 0.06 expected hits. Looking up the draws themselves makes sure that the positive answer is
    // tested.
    const DigitExactSet exact(5, draws);
    for (Packed d : draws) EXPECT_TRUE(exact.contains(d));
}

TEST(DigitHistory, TheExamples) {
    const std::vector<Packed> latest{digits("307")};
    // Both 529 and 307 read odd, even, odd; 429 starts with an even digit and so differs at the
    // first place.
    EXPECT_TRUE(DigitParitySet(3, latest).contains(digits("529")));
    EXPECT_FALSE(DigitParitySet(3, latest).contains(digits("429")));
    EXPECT_TRUE(DigitExactSet(3, latest).contains(digits("307")));
    EXPECT_FALSE(DigitExactSet(3, latest).contains(digits("703")));
    const std::vector<Packed> draw{digits("123")};
    // 129 shares the 1 and the 2 with 123 in their places, which meets the threshold of 2. 213 has
    // the same digits as the draw but only the 3 in its place.
    EXPECT_TRUE(DigitPositionIndex(3, 2, draw).matches(digits("129")));
    EXPECT_FALSE(DigitPositionIndex(3, 2, draw).matches(digits("213")));
    // One place with each of two draws does not add up.
    const std::vector<Packed> two{digits("100"), digits("020")};
    // 129 meets 100 at the first place and 020 at the second, so its best single draw shares one
    // place, short of 2.
    EXPECT_FALSE(DigitPositionIndex(3, 2, two).matches(digits("129")));
    // Above the places: nothing.
    EXPECT_FALSE(DigitPositionIndex(3, 4, draw).matches(digits("123")));
}

// Runs the filters on one small list, each from the state the step before left, so the order of
// runs and undos matters.
TEST(DigitRuns, RemoveTheRemainingOnlyAndUndoExactly) {
    auto l = BetList::fromBets(QStringLiteral("zuhe"), Shape::digits(3),
                               {digits("529"), digits("429"), digits("307"), digits("703"), digits("101")}, false);
    // 101 removed before: it stays removed and comes back by no filter.
    ASSERT_TRUE(runDigitNumberFilter(*l, NumberKind::Keep, DigitOrder::Free, {0}, {}).ok());
    ASSERT_EQ(remainingOf(*l), (std::vector<Packed>{digits("307"), digits("703"), digits("101")}));
    ASSERT_TRUE(l->undoLastFilter().ok());
    ASSERT_EQ(l->remaining(), 5);

    // Only 101 has two 1s, so it alone goes. This run is not undone: it sets up the earlier
    // removal that the later runs must leave as it is.
    ASSERT_TRUE(runDigitNumberFilter(*l, NumberKind::Conflict, DigitOrder::Free, {1, 1}, {}).ok());
    ASSERT_EQ(l->remaining(), 4);
    const auto before = remainingOf(*l);
    auto r = runDigitHistoryFilter(*l, DigitHistoryKind::Parity, 0, {digits("307")}, {});
    ASSERT_TRUE(r.ok());
    // 529, 307 and 703 are odd, even, odd like the draw.
    EXPECT_EQ(remainingOf(*l), (std::vector<Packed>{digits("429")}));
    // 101 is odd, even, odd too, but it was gone before this run, so the count is 3 and not 4.
    EXPECT_EQ(r.removed, 3);
    ASSERT_TRUE(l->undoLastFilter().ok());
    // The undo brings back the three bets of the parity run and not 101, which the run before it
    // had removed.
    EXPECT_EQ(remainingOf(*l), before);

    // Keep groups: bets without a group go, the removed one stays removed.
    ASSERT_TRUE(runDigitGroupFilter(*l, true, DigitOrder::Bound, {5, 2}, 2, {}).ok());
    EXPECT_EQ(remainingOf(*l), (std::vector<Packed>{digits("529")}));
    ASSERT_TRUE(l->undoLastFilter().ok());
    EXPECT_EQ(remainingOf(*l), before);
    // With no draw, nothing goes, and the undo copy is this run's.
    ASSERT_TRUE(runDigitHistoryFilter(*l, DigitHistoryKind::Exact, 0, {}, {}).ok());
    EXPECT_EQ(remainingOf(*l), before);
    // An empty entry list and a group size of 0 are refused with a failed result, though under
    // Keep they might be read as a reason to remove every bet.
    EXPECT_FALSE(runDigitNumberFilter(*l, NumberKind::Keep, DigitOrder::Free, {}, {}).ok());
    EXPECT_FALSE(runDigitGroupFilter(*l, true, DigitOrder::Free, {1}, 0, {}).ok());
}
