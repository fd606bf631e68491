// The digit parameter filters on small lists with known answers: keep and
// exclude, inclusive bounds, lo > hi, value lists of whole items, an empty
// list, two runs and the undo, and what is refused before anything changes.
#include "digitpick/filters/paramfilter.h"
#include "digitpick/filters/storedkinds.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/state/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace digitpick;
using namespace digitpick::history;
using namespace digitpick::state;
using namespace digitpick::filters;
using namespace digitpick::state;

namespace {

using M = DigitParam;

// Every bet of three positions, 000 to 999 in list order.
std::shared_ptr<betlist::BetList> everyBet(int positions = 3) {
    // One full digit set per position, so the list is the whole space of 10^positions bets. Bet
    // numbers start at 1 and follow the digits: bet 1 is 000, bet 122 is 121, bet 308 is 307. The
    // tests below rely on that offset of one.
    std::vector<std::vector<int>> chosen(size_t(positions), std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::vector<betlist::Packed> bets;
    lists::betOrder(chosen).run([&](const betlist::Packed* b, std::size_t n) {
        bets.insert(bets.end(), b, b + n);
        return true;
    });
    return betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(positions), bets, false);
}

// Bounds are passed as text because the filter parses them itself, which lets a case hand over
// input that is no number. The last draw is left unset here, so a test of a member that needs one
// must fill ctx.last itself.
DigitParamRun run(M m, bool keep, const char* low, const char* high, int positions = 3) {
    DigitParamRun s;
    s.member = m;
    s.keep = keep;
    s.low = QString::fromUtf8(low);
    s.high = QString::fromUtf8(high);
    s.ctx.positions = positions;
    return s;
}

// Both bounds stay empty on purpose. A run by bounds refuses an empty bound, so a list run that
// succeeds also shows that the bounds were not read.
DigitParamRun listSpec(M m, bool keep, const char* list, int positions = 3) {
    DigitParamRun s = run(m, keep, "", "", positions);
    s.mostProbable = true;
    s.list = QString::fromUtf8(list);
    return s;
}

// How many of the 1000 bets have a value `pred` takes.
template <typename P>
long long countOf(M m, P pred, const DigitParamContext& c) {
    // Asks digitParamValue for each bet of a fresh list instead of running the filter, so an
    // expected count does not come from the filter under test.
    auto l = everyBet(c.positions);
    long long n = 0;
    for (long long i = 1; i <= l->size(); ++i) n += pred(digitParamValue(m, l->bet(i), c)) ? 1 : 0;
    return n;
}

// The remaining count is out of 1000, since each case starts from a full three-digit list.
struct RunCase {
    const char* what;
    DigitParamRun filter;
    long long remaining;
};

TEST(DigitParamFilter, KeepAndExcludeOnEveryThreeDigitBet) {
    DigitParamContext c3;
    c3.positions = 3;
    // Computed rather than typed in: 73 bets have the sum 12. Were the list entry "12" read as 1
    // and 2, only 3 + 6 = 9 bets would stay, so the two readings cannot be confused.
    const long long sumTwelve = countOf(
        M::Sum, [](int v) { return v == 12; }, c3);
    // The sums 0, 1, 2 and 3 belong to 1, 3, 6 and 10 bets, and 27 to 999 alone. On one position
    // each digit accounts for 100 bets: 1.5 to 3 takes the digits 2 and 3, hence 200, and 2 to 5
    // takes four digits, hence 400. Of all bets 10 * 9 * 8 = 720 have no repeated digit, so
    // excluding a repeat count of 0 leaves 280.
    const RunCase cases[] = {
        {"sum 0..2 keep", run(M::Sum, true, "0", "2"), 1 + 3 + 6},
        {"sum 0..2 exclude", run(M::Sum, false, "0", "2"), 1000 - 10},
        {"ends inclusive", run(M::Sum, true, "27", "27"), 1},
        {"lo > hi keep removes all", run(M::Sum, true, "5", "2"), 0},
        {"lo > hi exclude removes none", run(M::Sum, false, "5", "2"), 1000},
        {"fractional bounds", run(DigitParam(6), true, "1.5", "3"), 200},
        {"position 2..5 keep", run(DigitParam(7), true, "2", "5"), 400},
        {"position 2..5 exclude", run(DigitParam(7), false, "2", "5"), 600},
        {"position 0..9 keep", run(DigitParam(8), true, "0", "9"), 1000},
        {"position 0..9 exclude", run(DigitParam(8), false, "0", "9"), 0},
        {"list 12 is twelve", listSpec(M::Sum, true, "12"), sumTwelve},
        {"list 1 2 is one or two", listSpec(M::Sum, true, "1 2"), 3 + 6},
        {"list 1,2 is one or two", listSpec(M::Sum, true, "1,2"), 3 + 6},
        {"list 1、2 is one or two", listSpec(M::Sum, true, "1、2"), 3 + 6},
        {"list 1，2；3 is one to three", listSpec(M::Sum, true, "1，2；3"), 3 + 6 + 10},

        {"distinct digits exactly 1", run(M::DistinctDigitCount, true, "1", "1"), 10},
        {"same digit count 0 excluded", run(M::SameDigitCount, false, "0", "0"), 1000 - 720},
        {"span 9 kept", run(M::Span, true, "9", "9"),
         countOf(
             M::Span, [](int v) { return v == 9; }, c3)},
    };
    // A new list for each case keeps the removals of one case out of the next, and makes removed
    // and remaining add up to 1000.
    for (const RunCase& rc : cases) {
        auto l = everyBet();
        const auto r = runDigitParamFilter(*l, rc.filter);
        ASSERT_TRUE(r.ok()) << rc.what << " " << r.error.toStdString();
        EXPECT_EQ(l->remaining(), rc.remaining) << rc.what;
        EXPECT_EQ(r.removed, 1000 - rc.remaining) << rc.what;
    }
}

TEST(DigitParamFilter, ValuesStandBesideEveryBetAndPositionsLeaveThem) {
    auto l = everyBet();
    ASSERT_TRUE(runDigitParamFilter(*l, run(M::AcValue, true, "0", "19")).ok());
    // Asserted, not expected, because the next check dereferences it. The values are looked up by
    // the packed bet, not by its number in the list.
    ASSERT_TRUE(l->values());
    // 1 2 1 is bet 122.
    EXPECT_EQ(l->values()->value(l->bet(122)), 3);
    // A position filter leaves the values as they were.
    ASSERT_TRUE(runDigitParamFilter(*l, run(DigitParam(6), true, "0", "9")).ok());
    // Had the position run put its own values in place, bet 122 would now read 1, its first digit,
    // instead of 3.
    ASSERT_TRUE(l->values());
    EXPECT_EQ(l->values()->value(l->bet(122)), 3);
}

TEST(DigitParamFilter, TheSecondRunTestsWhatRemainsAndTheUndoTakesOnlyIt) {
    auto l = everyBet();
    ASSERT_TRUE(runDigitParamFilter(*l, run(M::Sum, true, "0", "5")).ok());
    const long long afterFirst = l->remaining();
    // Sums 0 to 5 belong to 1 + 3 + 6 + 10 + 15 + 21 = 56 bets.
    EXPECT_EQ(afterFirst, 56);
    // A removed bet stays removed whatever the second filter says of it.
    const auto second = runDigitParamFilter(*l, run(M::OddCount, false, "0", "0"));
    ASSERT_TRUE(second.ok());
    DigitParamContext c3;
    c3.positions = 3;
    // Counts the bets that passed the first run and that the second must remove. Bets failing the
    // first condition are left out, as they were gone already and must not be subtracted twice.
    long long evenOnly = 0;
    for (long long i = 1; i <= 1000; ++i) {
        const betlist::Packed b = l->bet(i);
        if (digitParamValue(M::Sum, b, c3) <= 5 && digitParamValue(M::OddCount, b, c3) == 0) ++evenOnly;
    }
    EXPECT_EQ(l->remaining(), afterFirst - evenOnly);
    // The same run again removes nothing.
    EXPECT_EQ(runDigitParamFilter(*l, run(M::OddCount, false, "0", "0")).removed, 0);
    // A run that removes nothing is still a step of its own. The undo takes back that empty run
    // and not the one before it, so the count does not move.
    ASSERT_TRUE(lists::applyFlagOp(*l, lists::FlagOp::Undo).ok());
    EXPECT_EQ(l->remaining(), afterFirst - evenOnly);
    // Everything left has a sum of at most 5, so keeping 0 to 9 removes nothing, and neither does
    // the repeated exclusion. The undo after them must not reach back to the earlier runs that did
    // remove bets.
    ASSERT_TRUE(runDigitParamFilter(*l, run(M::Sum, true, "0", "9")).ok());
    ASSERT_TRUE(runDigitParamFilter(*l, run(M::OddCount, false, "0", "0")).ok());
    ASSERT_TRUE(lists::applyFlagOp(*l, lists::FlagOp::Undo).ok());
    EXPECT_EQ(l->remaining(), afterFirst - evenOnly);
}

TEST(DigitParamFilter, AnEmptyListRunsAndRemovesNothing) {
    auto l = betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(3), {}, false);
    // No bets is not an error: the run succeeds, unlike a run with an empty value list, which is
    // refused.
    const auto r = runDigitParamFilter(*l, run(M::Sum, true, "0", "5"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining, 0);
}

TEST(DigitParamFilter, LastDrawMembersHonourTheValueListAndNeedADraw) {
    DigitParamRun parity = listSpec(M::ParityAsLast, true, "3");
    auto l = everyBet();
    const auto refused = runDigitParamFilter(*l, parity);
    EXPECT_EQ(refused.outcome, betlist::CommandResult::Failed);
    // The text is checked as well as the outcome, so that a refusal for another reason, such as
    // the list entry, would not pass for the missing draw.
    EXPECT_TRUE(refused.error.contains(QStringLiteral("历史号码"))) << refused.error.toStdString();
    EXPECT_EQ(l->remaining(), 1000);

    for (M m : {M::ParityAsLast, M::BigSmallAsLast, M::RiseFallAsLast, M::RepeatCount}) {
        DigitParamRun s = listSpec(m, true, "2");
        // Slot 0 is a filler, as positions count from 1: the last draw here is 3 0 7.
        s.ctx.last = Digits{0, 3, 0, 7};
        auto fresh = everyBet();
        ASSERT_TRUE(runDigitParamFilter(*fresh, s).ok()) << digitParam(m).routine;
        EXPECT_EQ(fresh->remaining(), countOf(
                                          m, [](int v) { return v == 2; }, s.ctx))
            << digitParam(m).routine;
        // The bounds of the hidden boxes play no part.
        s.low = QStringLiteral("x");
        // refusal gives the reason a run cannot start, or nothing if it can. The unreadable bound
        // does no harm because listSpec has switched the run to the value list.
        EXPECT_FALSE(refusal(s)) << digitParam(m).routine;
    }
    // A bet equal to the last draw: every position repeats, every pair rises or falls alike.
    DigitParamRun eq = run(M::RepeatCount, true, "3", "3");
    eq.ctx.last = Digits{0, 3, 0, 7};
    auto one = everyBet();
    ASSERT_TRUE(runDigitParamFilter(*one, eq).ok());
    // Only 307 repeats the draw in all three positions, and it is bet 308 because 000 is bet 1.
    ASSERT_EQ(one->remaining(), 1);
    EXPECT_EQ(one->bet(308), betlist::pack(std::vector<int>{3, 0, 7}));
    EXPECT_FALSE(one->excluded(308));
}

TEST(DigitParamFilter, WhatCannotRunIsRefusedBeforeAnythingChanges) {
    // One bad entry refuses the whole list: "21 212223" fails although 21 is a possible sum.
    // Fractions are allowed in bounds but not in lists, so "3.0" fails. A list of separators alone
    // counts as empty, and is refused for keep and exclude alike.
    const struct {
        const char* what;
        DigitParamRun filter;
    } refusedCases[] = {
        {"empty bound", run(M::Sum, true, "", "9")},
        {"letters", run(M::Sum, true, "0", "abc")},
        {"exponent", run(M::Sum, true, "1e2", "200")},
        {"two points", run(M::Sum, true, "0", "3.5.1")},
        {"list with a word", listSpec(M::Sum, true, "3 5 x 7")},
        {"list with a fraction", listSpec(M::Sum, true, "3.0")},
        {"position list with a sign", listSpec(DigitParam(6), true, "-1")},
        {"position the game lacks", run(DigitParam(9), true, "0", "9")},
        {"seventh position of five", listSpec(DigitParam(12), false, "1", 5)},
        {"empty list keep", listSpec(M::Sum, true, "")},
        {"empty list exclude", listSpec(M::Sum, false, " ，")},
        {"sum beyond 27", listSpec(M::Sum, true, "21 212223")},
        {"count beyond three", listSpec(M::BigCount, false, "99")},
        {"negative count", listSpec(M::BigCount, true, "-1 1")},
    };
    for (const auto& c : refusedCases) {
        auto l = everyBet();
        // A first run that does remove bets, 84 with sums above 20, leaves 916. Without it there
        // would be no earlier undo step for the refused run to damage.
        ASSERT_TRUE(runDigitParamFilter(*l, run(M::Sum, true, "0", "20")).ok());
        const long long before = l->remaining();
        const auto r = runDigitParamFilter(*l, c.filter);
        EXPECT_EQ(r.outcome, betlist::CommandResult::Failed) << c.what;
        EXPECT_FALSE(r.error.isEmpty()) << c.what;
        EXPECT_EQ(l->remaining(), before) << c.what;
        // The undo still takes back the run before.
        ASSERT_TRUE(lists::applyFlagOp(*l, lists::FlagOp::Undo).ok());
        // Back at 1000 only if the refused run took no undo copy of its own; otherwise the undo
        // would stop at 916.
        EXPECT_EQ(l->remaining(), 1000) << c.what;
    }
}

// A value list is read against the user's game and the draws stored: the
// digits each position takes, and omission figures up to the draws.
TEST(DigitParamFilter, AValueListIsReadAgainstTheGameAndItsDraws) {
    auto s = std::make_unique<State>();
    s->shape = GameShape{5, false, 9, 1, 6};  // no 0, position 1 of 1-6
    s->history.DrawCount = 3;
    // The context is rebuilt from the state on each call, so it follows the game and draws set
    // above. An empty answer means the list is accepted.
    auto refusalOf = [&](M m, const char* list) {
        DigitParamRun r = listSpec(m, true, list, 5);
        r.ctx = contextOf(*s, 5);
        return refusal(r).value_or(QString());
    };
    EXPECT_EQ(refusalOf(M::Position1, "1 6"), QString());
    // A position list is read digit by digit, so "07" is 0 and 7. Both lie outside 1 to 6, and the
    // message names the first.
    EXPECT_EQ(refusalOf(M::Position1, "07"),
              QStringLiteral("“第1位”的数值列表中“0”超出范围：“第1位”只能是1到6。没有过滤，列表保持原样。"));
    EXPECT_TRUE(refusalOf(M::Position2, "9 0").contains(QStringLiteral("“第2位”只能是1到9。")));
    // The limits follow from the shape: the lowest sum is 5 * 1 = 5, the highest 6 + 4 * 9 = 42.
    EXPECT_TRUE(refusalOf(M::Sum, "4").contains(QStringLiteral("“各位数和”只能是5到42。")));
    // Each of the five positions can be missing for at most the 3 stored draws, so the sum ends at
    // 5 * 3 = 15, and both ends are allowed.
    EXPECT_EQ(refusalOf(M::OmissionSum, "0 15"), QString());
    EXPECT_TRUE(refusalOf(M::OmissionSum, "16").contains(QStringLiteral("“遗漏和”只能是0到15。")));
    // The special last number of 0-3: 3 positions of a list of three.
    s->shape = GameShape{3, true, 3, 0, 9};
    DigitParamRun r = listSpec(M::Position3, true, "4", 3);
    // Replaces the plain context from listSpec, which knows only the number of positions and not
    // the narrower range of the last one.
    r.ctx = contextOf(*s, 3);
    EXPECT_TRUE(refusal(r).value_or(QString()).contains(QStringLiteral("“第3位”只能是0到3。")));
}

// A position holds one digit: an entry of several digits stands for each of
// them. Every other member matches whole entries only.
TEST(DigitParamFilter, APositionListReadsEachDigitOfAnEntry) {
    const struct {
        const char* list;
        std::vector<int> digits;
    } cases[] = {{"357", {3, 5, 7}}, {"3 5 7", {3, 5, 7}}, {"12", {1, 2}}, {"1 23", {1, 2, 3}}, {"3,57", {3, 5, 7}}};
    for (const auto& c : cases)
        for (const bool keep : {true, false}) {
            auto l = everyBet();
            ASSERT_TRUE(runDigitParamFilter(*l, listSpec(DigitParam(7), keep, c.list)).ok()) << c.list;
            long long expected = 0;
            for (long long i = 1; i <= l->size(); ++i) {
                // place counts from 0, so 1 is the second position, the one DigitParam(7) filters.
                const int second = betlist::place(l->bet(i), 1);
                const bool listed = std::find(c.digits.begin(), c.digits.end(), second) != c.digits.end();
                EXPECT_EQ(l->excluded(i), keep ? !listed : listed) << c.list << " bet " << i;
                // A bet stays when keep and listed agree: "357" leaves 300 bets when kept and 700
                // when excluded.
                expected += keep == listed;
            }
            EXPECT_EQ(l->remaining(), expected) << c.list;
        }
    // Not so elsewhere: 12 is twelve, not one and two.
    DigitParamContext c3;
    c3.positions = 3;
    auto l = everyBet();
    ASSERT_TRUE(runDigitParamFilter(*l, listSpec(M::Sum, true, "12")).ok());
    EXPECT_EQ(l->remaining(), countOf(
                                  M::Sum, [](int v) { return v == 12; }, c3));
}

// Blanks in a bound are skipped: "1 0" is ten.
TEST(DigitParamFilter, BlanksInABoundAreSkipped) {
    auto spaced = everyBet(), plain = everyBet();
    ASSERT_TRUE(runDigitParamFilter(*spaced, run(M::Sum, true, "1 0", " 1 5 ")).ok());
    ASSERT_TRUE(runDigitParamFilter(*plain, run(M::Sum, true, "10", "15")).ok());
    EXPECT_EQ(spaced->remaining(), plain->remaining());
    // Guards the comparison above, which would also hold if neither run removed anything.
    EXPECT_LT(spaced->remaining(), 1000);
}

TEST(DigitParamFilter, StoredValuesReadBack) {
    DigitParamContext c;
    c.positions = 5;
    c.last = Digits{0, 1, 2, 3, 4, 5};
    // Position 2, digit 7: the one figure the bet below picks up, giving 0 + 13 + 0 + 0 + 0.
    // Reading 13 back shows that the omission table was saved with the values.
    c.omission[2][7] = 13;
    registerStoredKinds();
    const DigitParamValues v(M::OmissionSum, c);
    const auto back = betlist::loadValueSource(v.kind(), v.save());
    ASSERT_TRUE(back);
    const betlist::Packed bet = betlist::pack(std::vector<int>{0, 7, 0, 0, 0});
    EXPECT_EQ(back->value(bet), 13);
    // Bytes that cannot be read give a null source, so a caller has to test the result before
    // using it.
    EXPECT_EQ(betlist::loadValueSource(v.kind(), QByteArray("junk")), nullptr);
}

}  // namespace
