// The integrated filter on a stored list: miss counting by the ticked
// parameters, the four keep/exclude x AND/OR combinations under a tolerance,
// bets removed before the run, the run as one undoable step; the tolerance
// box's reading and the count/percent boxes kept in step.
#include "zonepick/filters/integrated.h"
#include "zonepick/lists/storedkinds.h"

#include "tests/zonepick/filters/test_filters_support.h"
#include "zonepick/filters/paramfilter.h"
#include "zonepick/filters/tolerance.h"

#include <gtest/gtest.h>

#include <optional>

using namespace common::filters;
using namespace zonepick::filters;
using namespace zonepick::lists;

namespace {

using M = ParamMember;
using filters_test::ListDb;

// Sum / even count / count of 1..10, and against the bounds below how many
// of the three each bet misses (keep) and meets (exclude):
//   1 {1,2,3,4,5}       15  2  5   misses 2, meets 1
//   2 {3,7,11,20,28}    69  2  2   misses 0, meets 3
//   3 {5,12,23,31,35}  106  1  1   misses 2, meets 1
//   4 {3,13,23,15,28}   82  1  1   misses 1, meets 2
//   5 {10,11,20,21,30}  92  3  1   misses 1, meets 2
//   6 {2,5,8,11,14}     40  3  3   misses 3, meets 0
const std::vector<Numbers7> kBets = {
    {1, 2, 3, 4, 5, 1, 2},     {3, 7, 11, 20, 28, 2, 9},     {5, 12, 23, 31, 35, 3, 11},
    {3, 13, 23, 15, 28, 5, 8}, {10, 11, 20, 21, 30, 11, 12}, {2, 5, 8, 11, 14, 4, 5},
};

ParamFilterSpec specOf(M m, bool keep, const QString& low, const QString& high) {
    ParamFilterSpec s;
    s.value.member = m;
    s.value.zone = 1;
    s.value.ctx.omission.assign(37, 0);
    s.value.ctx.omissionHou.assign(25, 0);
    s.value.ctx.omissionQuan.assign(37, 0);
    s.keep = keep;
    s.caption = QString::fromUtf8(paramInfo(m).caption);
    s.low = low;
    s.high = high;
    return s;
}

// The keep mode the members count with: the run's, set before it.
bool gKeepMode = true;

// The member-by-member run as one command of a stored list.
RunResult runByMember(zonepick::lists::StoredList& list, const IntegratedSpec& asked, const CountMember& count) {
    return runResult(list.run([&](betlist::BetList& b) { return runIntegratedFilter(b, asked, count); }));
}

// The three ticked parameters as the window would hand them to the run.
CountMember threeTicked() {
    return [](betlist::Edit& e, ParamMember m, const zonepick::filters::Progress& p) {
        switch (m) {
        case M::Sum: return countParamMisses(e, specOf(m, gKeepMode, QStringLiteral("60"), QStringLiteral("92")), p);
        case M::EvenCount:
            return countParamMisses(e, specOf(m, gKeepMode, QStringLiteral("2"), QStringLiteral("2")), p);
        case M::Count1To10:
            return countParamMisses(e, specOf(m, gKeepMode, QStringLiteral("1"), QStringLiteral("2")), p);
        default: ADD_FAILURE() << "unticked member ran: " << int(m); return true;
        }
    };
}

class Integrated : public ::testing::Test {
protected:
    void SetUp() override {
        zonepick::lists::registerStoredKinds();
        l.fill(kBets);
    }
    RunResult run(bool keep, bool andLogic, int tolerance,
                  std::vector<M> members = {M::Sum, M::EvenCount, M::Count1To10}) {
        IntegratedSpec asked;
        asked.keep = keep;
        asked.andLogic = andLogic;
        asked.tolerance = tolerance;
        // In the run's order whatever order they were ticked in.
        for (M m : integratedOrder())
            if (std::find(members.begin(), members.end(), m) != members.end()) asked.members.push_back(m);
        gKeepMode = integratedKeepMode(keep, andLogic);
        return runByMember(*l.list, asked, threeTicked());
    }
    std::vector<long long> remaining() const {
        std::vector<long long> out;
        for (long long i = 1; i <= l.l().size(); ++i)
            if (!l.l().excluded(i)) out.push_back(i);
        return out;
    }
    ListDb l;
};

TEST(IntegratedRules, KeepModeAndComplementFollowTheTwoSwitches) {
    struct Case {
        bool keep, andLogic, keepMode, complements;
    };
    for (const Case& c : {Case{true, true, true, false}, Case{false, true, true, true}, Case{true, false, false, true},
                          Case{false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "keep " << c.keep << " and " << c.andLogic);
        EXPECT_EQ(integratedKeepMode(c.keep, c.andLogic), c.keepMode);
        EXPECT_EQ(integratedComplements(c.keep, c.andLogic), c.complements);
    }
}

TEST(IntegratedRules, WhichCountsGoUnderEachCombinationAndTolerance) {
    // count, tolerance, then whether the bet goes for keep+AND, exclude+AND,
    // keep+OR, exclude+OR.
    struct Case {
        int count, tolerance;
        bool keepAnd, excludeAnd, keepOr, excludeOr;
    };
    const Case cases[] = {
        {0, 0, false, true, true, false}, {1, 0, true, false, false, true},      {1, 1, false, true, true, false},
        {2, 1, true, false, false, true}, {3, 2, true, false, false, true},      {2, 2, false, true, true, false},
        {0, 5, false, true, true, false}, {27, 32767, false, true, true, false},
    };
    auto removes = [](const Case& c, bool keep, bool andLogic) {
        return integratedRemoves(c.count, c.tolerance, integratedComplements(keep, andLogic));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " tolerance " << c.tolerance);
        EXPECT_EQ(removes(c, true, true), c.keepAnd);
        EXPECT_EQ(removes(c, false, true), c.excludeAnd);
        EXPECT_EQ(removes(c, true, false), c.keepOr);
        EXPECT_EQ(removes(c, false, false), c.excludeOr);
    }
}

TEST(IntegratedRules, TheToleranceBoxReadsItsLeadingNumberHalvesToEven) {
    struct Case {
        bool on;
        const char* text;
        int tolerance;
    };
    const Case cases[] = {
        {true, "2.5", 2},
        {true, "3.5", 4},
        {true, "", 0},
        {true, "  3", 3},
        {true, "1x", 1},
        {true, "abc", 0},
        {true, "-2", 0},
        {false, "5", 0},
        {true, "32767", 32767},
        // Past what 16 bits hold: larger than any count can be, never the strictest.
        {true, "40000", 32767},
        {true, "32767.5", 32767},
        {true, "-40000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toleranceOf(c.on, QString::fromUtf8(c.text)), c.tolerance);
    }
}

TEST(IntegratedRules, MembersRunInTheFixedOrderEachOnce) {
    const auto& order = integratedOrder();
    std::vector<int> idx;
    for (M m : order) idx.push_back(int(m));
    EXPECT_EQ(idx, (std::vector<int>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 19, 20, 26}));
}

TEST_F(Integrated, FourCombinationsWithAndWithoutTolerance) {
    struct Case {
        bool keep, andLogic;
        int tolerance;
        std::vector<long long> stay;
    };
    const Case cases[] = {
        {true, true, 1, {2, 4, 5}},  // outside exactly one of three stays, two goes
        {true, true, 0, {2}},
        {false, true, 1, {1, 3, 6}},
        {false, true, 0, {1, 3, 4, 5, 6}},
        {true, false, 1, {2, 4, 5}},  // inside two of three stays, only one goes
        {true, false, 0, {1, 2, 3, 4, 5}},
        {false, false, 1, {1, 3, 6}},
        {false, false, 0, {6}},
        {true, true, 3, {1, 2, 3, 4, 5, 6}},  // tolerance at least every count
        {false, true, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keep " << c.keep << " and " << c.andLogic << " t " << c.tolerance);
        ASSERT_TRUE(l.list->resetAll().ok());
        const RunResult r = run(c.keep, c.andLogic, c.tolerance);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(remaining(), c.stay);
        EXPECT_EQ(r.remaining, (long long)c.stay.size());
        EXPECT_EQ(l.stored(), l.snapshot());
    }
}

TEST_F(Integrated, BetsRemovedBeforeStayRemovedInAllFour) {
    for (bool keep : {true, false})
        for (bool andLogic : {true, false}) {
            SCOPED_TRACE(testing::Message() << "keep " << keep << " and " << andLogic);
            ASSERT_TRUE(l.list->resetAll().ok());
            l.exclude(4, QStringLiteral("手工删除"));
            l.exclude(6, QStringLiteral("手工删除"));
            ASSERT_TRUE(run(keep, andLogic, 1).ok());
            const auto stay = remaining();
            EXPECT_EQ(std::count(stay.begin(), stay.end(), 4), 0);
            EXPECT_EQ(std::count(stay.begin(), stay.end(), 6), 0);
        }
}

TEST_F(Integrated, NothingTickedKeepsAllOrRemovesAllRemaining) {
    struct Case {
        bool keep, andLogic;
        size_t stay;
    };
    for (const Case& c : {Case{true, true, 5}, Case{false, false, 5}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "keep " << c.keep << " and " << c.andLogic);
        ASSERT_TRUE(l.list->resetAll().ok());
        l.exclude(3, QStringLiteral("手工删除"));
        const RunResult r = run(c.keep, c.andLogic, 0, {});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(remaining().size(), c.stay);
        // The undo copy is taken all the same: undo brings the five back.
        ASSERT_TRUE(l.list->undoLastFilter().ok());
        EXPECT_EQ(remaining(), (std::vector<long long>{1, 2, 4, 5, 6}));
    }
}

TEST_F(Integrated, UndoAndInvertLastActOnTheWholeRun) {
    l.exclude(1, QStringLiteral("手工删除"));
    ASSERT_TRUE(run(true, true, 0).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{2}));
    ASSERT_TRUE(l.list->undoLastFilter().ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{2, 3, 4, 5, 6}));

    ASSERT_TRUE(run(true, true, 0).ok());
    ASSERT_TRUE(l.list->invertLast().ok());
    // Exactly the bets the run removed.
    EXPECT_EQ(remaining(), (std::vector<long long>{3, 4, 5, 6}));
}

TEST_F(Integrated, EachMissAddsItsReasonWhateverItsLength) {
    ASSERT_TRUE(run(true, true, 0).ok());
    // Bet 6 misses all three; its reason names each, however long together.
    const QString r6 = l.reason(6);
    EXPECT_TRUE(r6.contains(QStringLiteral("各位数和大小:40 保留60~92"))) << r6.toStdString();
    EXPECT_TRUE(r6.contains(QStringLiteral("偶数个数大小:3 保留2~2"))) << r6.toStdString();
    EXPECT_TRUE(r6.contains(QStringLiteral("1~10区间大小:3 保留1~2"))) << r6.toStdString();
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(l.list->undoLastFilter().ok());
        ASSERT_TRUE(run(true, true, 0).ok());
    }
    // Many runs later the count still decides alone.
    EXPECT_EQ(remaining(), (std::vector<long long>{2}));
}

// ------------------------------------------------------------ tolerance boxes

TEST(ToleranceBoxes, ATickRecountsTheCountFromThePercent) {
    struct Case {
        int ticked;
        const char* percent;
        std::optional<QString> count;  // nullopt: the count box keeps its text
    };
    const Case cases[] = {
        {5, "10", QStringLiteral("1")},  {14, "10", QStringLiteral("1")}, {15, "10", QStringLiteral("2")},
        {27, "10", QStringLiteral("3")}, {1, "10", std::nullopt},         {0, "10", std::nullopt},
        {7, "10", QStringLiteral("1")},  {12, "10", QStringLiteral("1")}, {3, "0", std::nullopt},
        {3, "", std::nullopt},           {4, "50 ", QStringLiteral("2")}, {27, "100", QStringLiteral("27")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ticked << " ticked, percent " << c.percent);
        EXPECT_EQ(recountTolerance(c.ticked, QString::fromUtf8(c.percent)), c.count);
    }
}

TEST(ToleranceBoxes, LeavingABoxWritesTheOtherTruncated) {
    // From the count box to the percent.
    EXPECT_EQ(percentFromCount(QStringLiteral("2"), 7), QStringLiteral("28"));
    EXPECT_EQ(percentFromCount(QStringLiteral("3"), 3), QStringLiteral("100"));
    // 23 / 5 * 100 is 459.99999999999994 in doubles; its 15-digit text reads 460.
    EXPECT_EQ(percentFromCount(QStringLiteral("23"), 5), QStringLiteral("460"));
    EXPECT_EQ(percentFromCount(QStringLiteral("0"), 4), QStringLiteral("0"));
    // From the percent box to the count: truncated, and 0 is written.
    EXPECT_EQ(countFromPercent(QStringLiteral("10"), 7), QStringLiteral("0"));
    EXPECT_EQ(countFromPercent(QStringLiteral("0"), 7), QStringLiteral("0"));
    EXPECT_EQ(countFromPercent(QStringLiteral("50"), 7), QStringLiteral("3"));
    EXPECT_EQ(countFromPercent(QStringLiteral("10"), 0), QStringLiteral("0"));
    // Nothing to go by: the other box stays as it is.
    EXPECT_EQ(percentFromCount(QStringLiteral("2"), 0), std::nullopt);  // nothing ticked
    for (const char* bad : {"", "  ", "1.2.3", "x", "2 3"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(percentFromCount(QString::fromUtf8(bad), 5), std::nullopt);
        EXPECT_EQ(countFromPercent(QString::fromUtf8(bad), 5), std::nullopt);
    }
}

}  // namespace

namespace {

TEST_F(Integrated, ACancelledCountLeavesTheListAsItWas) {
    l.exclude(2, QStringLiteral("手工删除"));
    const auto before = l.snapshot();
    const auto r = l.list->run([](betlist::BetList& list) {
        return runIntegratedFilter(list, true, true, 0,
                                   [](betlist::Edit&, const zonepick::filters::Progress&) { return false; });
    });
    EXPECT_EQ(r.outcome, betlist::CommandResult::Cancelled);
    EXPECT_EQ(l.snapshot(), before);
    EXPECT_EQ(l.stored(), before);
}

}  // namespace

// ------------------------------------------------------------ the one pass

namespace {

// A generated list of 2520 bets, every seventh removed before with a reason
// of its own, twice: the run in one pass against the members counted one by
// one on a pending edit.
class IntegratedOnePass : public ::testing::Test {
protected:
    void SetUp() override {
        zonepick::lists::registerStoredKinds();
        const auto bets = filters_test::generated({1, 3, 4, 5, 8, 9, 12, 20, 27, 33}, {1, 2, 5, 9, 12});
        for (ListDb* d : {&onePass, &byMember}) {
            d->fill(bets);
            std::vector<testing_support::BetMark> marks;
            for (long long i = 7; i <= (long long)bets.size(); i += 7)
                marks.push_back({i, true, QStringLiteral("手工删除")});
            testing_support::markBets(*d->list, marks);
        }
    }
    static ParamFilterSpec step(M m, int zone, bool keep, const char* low, const char* high) {
        ParamFilterSpec s;
        s.value.member = m;
        s.value.zone = zone;
        s.value.ctx.lastDraw = {3, 9, 12, 20, 33, 2, 9};
        s.value.ctx.omission.assign(37, 0);
        s.value.ctx.omissionHou.assign(25, 0);
        s.value.ctx.omissionQuan.assign(37, 0);
        for (int n = 1; n <= 36; ++n)
            s.value.ctx.omission[size_t(n)] = n % 9, s.value.ctx.omissionQuan[size_t(n)] = n % 11;
        for (int n = 1; n <= 24; ++n) s.value.ctx.omissionHou[size_t(n)] = n % 4;
        s.value.ctx.customList = QStringLiteral("3 8 12 20");
        s.keep = keep;
        s.caption = QString::fromUtf8(paramInfo(m).caption);
        s.low = QString::fromUtf8(low);
        s.high = QString::fromUtf8(high);
        s.intervalLow = QStringLiteral("4");
        s.intervalHigh = QStringLiteral("20");
        return s;
    }
    // Members of every sort: bounds over the remaining bets and over every
    // bet, a position with its parity step, a value list, the custom
    // interval's list mode (excluded bets count as 0), the whole draw.
    static std::vector<ParamFilterSpec> members(bool keep) {
        std::vector<ParamFilterSpec> out{step(M::Sum, 1, keep, "60", "100"),
                                         step(M::SumLastDigit, 1, keep, "2", "6"),
                                         step(M::Position2, 1, keep, "3", "9"),
                                         step(M::AcValue, 3, keep, "6", "9"),
                                         step(M::SameLastDigitCount, 3, keep, "0", "1"),
                                         step(M::OmissionSpread, 3, keep, "2", "7")};
        out[2].even = false;  // an even second number fails its parity step
        ParamFilterSpec listed = step(M::EvenCount, 1, keep, "", "");
        listed.value.mostProbable = true;
        listed.list = QStringLiteral("1 3");
        out.push_back(listed);
        ParamFilterSpec custom = step(M::CustomInterval, 1, keep, "1", "2");
        custom.value.mostProbable = true;
        out.push_back(custom);
        return out;
    }
    static IntegratedSpec asked(bool keep, bool andLogic, int tolerance, const std::vector<ParamFilterSpec>& steps) {
        IntegratedSpec a;
        a.keep = keep;
        a.andLogic = andLogic;
        a.tolerance = tolerance;
        for (const ParamFilterSpec& s : steps) a.members.push_back(s.value.member);
        return a;
    }
    ListDb onePass, byMember;
};

TEST_F(IntegratedOnePass, LandsWhatCountingMemberByMemberLands) {
    long long removed = 0, kept = 0;
    for (bool keep : {true, false})
        for (bool andLogic : {true, false})
            for (int tolerance : {0, 2}) {
                SCOPED_TRACE(testing::Message() << "keep " << keep << " and " << andLogic << " t " << tolerance);
                const std::vector<ParamFilterSpec> steps = members(integratedKeepMode(keep, andLogic));
                const IntegratedSpec a = asked(keep, andLogic, tolerance, steps);
                auto specOfMember = [&](M m) {
                    for (const ParamFilterSpec& s : steps)
                        if (s.value.member == m) return s;
                    ADD_FAILURE() << "no such member " << int(m);
                    return ParamFilterSpec{};
                };
                const RunResult one = runIntegratedFilter(*onePass.list, a, specOfMember);
                const RunResult each =
                    runByMember(*byMember.list, a, [&](betlist::Edit& e, M m, const zonepick::filters::Progress& p) {
                        return countParamMisses(e, specOfMember(m), p);
                    });
                ASSERT_TRUE(one.ok()) << one.error.toStdString();
                ASSERT_TRUE(each.ok()) << each.error.toStdString();
                EXPECT_EQ(one.removed, each.removed);
                removed += one.removed;
                kept += one.remaining;
                EXPECT_EQ(onePass.snapshot(), byMember.snapshot());
                EXPECT_EQ(onePass.stored(), onePass.snapshot());
                // Undo brings back the bets of before, one step.
                ASSERT_TRUE(onePass.list->undoLastFilter().ok());
                ASSERT_TRUE(byMember.list->undoLastFilter().ok());
                EXPECT_EQ(onePass.unslt(), byMember.unslt());
                EXPECT_EQ(onePass.l().remaining(), 2520 - 360);
            }
    // Neither side of the switches is empty throughout.
    EXPECT_GT(removed, 2000);
    EXPECT_GT(kept, 2000);
}

// The count and the reasons by a plain loop over the bets: each member
// outside its bounds is a miss and appends its reason, in the run's order,
// to the remaining bets and, for a member that counts every bet, to the
// removed ones too.
TEST_F(IntegratedOnePass, EachBetGoesByItsPlainCountWithEveryReason) {
    const std::vector<ParamFilterSpec> steps = {
        step(M::Sum, 1, true, "60", "100"), step(M::BigCount, 3, true, "2", "4"), step(M::AcValue, 3, true, "7", "9"),
        step(M::ConsecutiveCount, 3, true, "0", "1")};
    const IntegratedSpec a = asked(true, true, 1, steps);
    const RunResult r = runIntegratedFilter(*onePass.list, a, [&](M m) {
        for (const ParamFilterSpec& s : steps)
            if (s.value.member == m) return s;
        return ParamFilterSpec{};
    });
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    long long removed = 0;
    for (long long i = 1; i <= onePass.l().size(); ++i) {
        const bool before = i % 7 == 0;
        QString reason = before ? QStringLiteral("手工删除") : QString();
        int misses = 0;
        for (const ParamFilterSpec& s : steps) {
            const bool all = paramInfo(s.value.member).misses == MissScope::All;
            if (before && !all) continue;
            const int v = ParamEvaluator(s.value).value(onePass.l().bet(i));
            if (!keepFails(v, boxNumber(s.low), boxNumber(s.high), true)) continue;
            ++misses;
            reason += reasonText(s.caption, v, true, boxNumber(s.low), boxNumber(s.high));
        }
        const bool goes = !before && misses > 1;
        removed += goes;
        ASSERT_EQ(onePass.l().excluded(i), before || goes) << i;
        ASSERT_EQ(onePass.reason(i), reason) << i;
    }
    EXPECT_EQ(r.removed, removed);
    EXPECT_GT(removed, 100);
}

}  // namespace
