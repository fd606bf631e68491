// The parameter filter routine on a stored list: keep and exclude by bounds
// and by value list, the reasons, the undo copy, the counting mode of the
// integrated filter, the position and custom-interval particulars, zones
// without a computation, and what the file holds afterwards.
#include "zonepick/filters/paramfilter.h"
#include "zonepick/lists/storedkinds.h"

#include "tests/zonepick/filters/test_filters_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace common::filters;
using namespace zonepick::filters;
using namespace zonepick::lists;

namespace {

using M = ParamMember;
using filters_test::ListDb;

// Six bets; the fourth is stored out of order, as a text list may hold it.
const std::vector<Numbers7> kBets = {
    {1, 2, 3, 4, 5, 1, 2},     {3, 7, 11, 20, 28, 2, 9},     {5, 12, 23, 31, 35, 3, 11},
    {3, 13, 23, 15, 28, 5, 8}, {10, 11, 20, 21, 30, 11, 12}, {2, 5, 8, 11, 14, 4, 5},
};

ParamContext context() {
    ParamContext c;
    c.lastDraw = {3, 12, 15, 22, 30, 4, 9};
    c.omission.assign(37, 0);
    c.omissionHou.assign(25, 0);
    c.omissionQuan.assign(37, 0);
    for (int n = 1; n <= 36; ++n) c.omission[size_t(n)] = n % 7, c.omissionQuan[size_t(n)] = n % 5;
    for (int n = 1; n <= 24; ++n) c.omissionHou[size_t(n)] = n % 3;
    c.customLow = 4;
    c.customHigh = 20;
    return c;
}

ParamFilterSpec specOf(M m, int zone, bool keep, const QString& low, const QString& high) {
    ParamFilterSpec s;
    s.value.member = m;
    s.value.zone = zone;
    s.value.ctx = context();
    s.keep = keep;
    s.caption = QString::fromUtf8(paramInfo(m).caption);
    s.low = low;
    s.high = high;
    s.intervalLow = QStringLiteral("4");
    s.intervalHigh = QStringLiteral("20");
    return s;
}

class ParamFilter : public ::testing::Test {
protected:
    void SetUp() override {
        zonepick::lists::registerStoredKinds();
        l.fill(kBets);
    }
    RunResult run(const ParamFilterSpec& s) { return runParamFilter(*l.list, s); }
    // Counting on a pending edit, as the integrated filter does; the misses
    // of each bet, then the edit lands.
    std::vector<int> count(const std::vector<ParamFilterSpec>& specs) {
        std::vector<int> misses;
        const auto r = l.list->run([&](betlist::BetList& list) {
            betlist::Edit e(list);
            for (const ParamFilterSpec& s : specs) EXPECT_TRUE(countParamMisses(e, s));
            for (long long i = 0; i < list.size(); ++i) misses.push_back(e.hasMisses() ? e.misses()[size_t(i)] : 0);
            return list.commit(e);
        });
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return misses;
    }
    std::vector<long long> remaining() const {
        std::vector<long long> out;
        for (long long i = 1; i <= l.l().size(); ++i)
            if (!l.l().excluded(i)) out.push_back(i);
        return out;
    }
    ListDb l;
};

TEST_F(ParamFilter, RangeKeepsOrExcludesInclusiveBoundsWithTheReason) {
    // Sums 15 69 106 82 92 40.
    ASSERT_TRUE(run(specOf(M::Sum, 1, true, QStringLiteral("60"), QStringLiteral("92"))).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{2, 4, 5}));
    EXPECT_EQ(l.reason(3), QStringLiteral("各位数和大小:106 保留60~92"));
    EXPECT_EQ(l.reason(1), QStringLiteral("各位数和大小:15 保留60~92"));
    EXPECT_TRUE(l.noReason(2));
    EXPECT_EQ(l.canshu(), (std::vector<int>{15, 69, 106, 82, 92, 40}));  // every bet, removed or not
    EXPECT_EQ(l.preunslt(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(l.stored(), l.snapshot());

    // The second run tests the remaining bets only; the undo copy is of before it.
    ASSERT_TRUE(run(specOf(M::Sum, 1, false, QStringLiteral("69"), QStringLiteral("82"))).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{5}));
    EXPECT_EQ(l.reason(2), QStringLiteral("各位数和大小:69 排除69~82"));
    EXPECT_EQ(l.reason(3), QStringLiteral("各位数和大小:106 保留60~92"));
    EXPECT_EQ(l.preunslt(), (std::vector<int>{1, 0, 1, 0, 0, 1}));
    ASSERT_TRUE(l.list->undoLastFilter().ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{2, 4, 5}));
}

TEST_F(ParamFilter, BoundsAreNumbersAndLowAboveHighKeepsNothing) {
    auto s = specOf(M::EvenCount, 1, true, QStringLiteral("2.5"), QStringLiteral("7"));  // evens 2 2 1 1 3 3
    ASSERT_TRUE(run(s).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{5, 6}));
    EXPECT_EQ(l.reason(1), QStringLiteral("偶数个数大小:2 保留2.5~7"));
    ASSERT_TRUE(l.list->resetAll().ok());
    ASSERT_TRUE(run(specOf(M::Sum, 1, true, QStringLiteral("060"), QStringLiteral("x"))).ok());
    EXPECT_EQ(l.reason(1), QStringLiteral("各位数和大小:15 保留60~0"));
    EXPECT_TRUE(remaining().empty());
    ASSERT_TRUE(l.list->resetAll().ok());
    ASSERT_TRUE(run(specOf(M::Sum, 1, false, QStringLiteral("100"), QStringLiteral("10"))).ok());
    EXPECT_EQ(remaining().size(), 6u);
}

TEST_F(ParamFilter, ValueListsMatchWholeEntries) {
    auto s = specOf(M::EvenCount, 1, true, {}, {});
    s.value.mostProbable = true;
    s.list = QStringLiteral("1 3");  // evens 2 2 1 1 3 3
    ASSERT_TRUE(run(s).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{3, 4, 5, 6}));
    EXPECT_EQ(l.reason(1), QStringLiteral("偶数个数大小:2 保留1 3"));
    ASSERT_TRUE(l.list->resetAll().ok());
    s.keep = false;
    ASSERT_TRUE(run(s).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{1, 2}));
    EXPECT_EQ(l.reason(6), QStringLiteral("偶数个数大小:3 排除1 3"));
    // An empty list: keep removes every bet, exclude none.
    for (bool keep : {true, false}) {
        ASSERT_TRUE(l.list->resetAll().ok());
        s.keep = keep;
        s.list = QStringLiteral("   ");
        ASSERT_TRUE(run(s).ok());
        EXPECT_EQ(remaining().size(), keep ? 0u : 6u);
    }
    // "34" lists neither 3 nor 4.
    ASSERT_TRUE(l.list->resetAll().ok());
    s.keep = true;
    s.list = QStringLiteral("34");
    ASSERT_TRUE(run(s).ok());
    EXPECT_TRUE(remaining().empty());
}

TEST_F(ParamFilter, CountingAppendsReasonsAndMissesInTheMembersScope) {
    l.exclude(6, QStringLiteral("earlier"));
    // Sum counts the remaining bets only; its last digit every bet.
    const auto sum = specOf(M::Sum, 1, true, QStringLiteral("60"), QStringLiteral("92"));  // 15 69 106 82 92 40
    const auto digit = specOf(M::SumLastDigit, 1, false, QStringLiteral("0"), QStringLiteral("2"));  // 5 9 6 2 2 0
    const auto misses = count({sum, digit, sum});
    EXPECT_EQ(misses, (std::vector<int>{2, 0, 2, 1, 1, 1}));
    EXPECT_EQ(l.unslt(), (std::vector<int>{0, 0, 0, 0, 0, 1}));  // counting removes nothing
    EXPECT_EQ(l.reason(1), QStringLiteral("各位数和大小:15 保留60~92各位数和大小:15 保留60~92"));
    EXPECT_EQ(l.reason(4), QStringLiteral("各位和个位大小:2 排除0~2"));
    EXPECT_EQ(l.reason(6), QStringLiteral("earlier各位和个位大小:0 排除0~2"));
    EXPECT_TRUE(l.noReason(2));
    EXPECT_EQ(l.canshu(), (std::vector<int>{15, 69, 106, 82, 92, 40}));  // the last computation
    EXPECT_EQ(l.stored(), l.snapshot());
}

TEST_F(ParamFilter, ReasonsPastTwoHundredFiftyFiveCharactersStayWhole) {
    std::vector<ParamFilterSpec> specs(30, specOf(M::Sum, 1, true, QStringLiteral("60"), QStringLiteral("92")));
    const auto misses = count(specs);
    EXPECT_EQ(misses[0], 30);
    const QString one = QStringLiteral("各位数和大小:15 保留60~92");
    QString all;
    for (int i = 0; i < 30; ++i) all += one;
    ASSERT_GT(all.size(), 255);
    EXPECT_EQ(l.reason(1), all);
    const auto back = testing_support::readStoredList(l.path, QStringLiteral("zuhe"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->reason(1), all);
}

TEST_F(ParamFilter, AMemberWithoutAComputationInTheZoneDoesNothing) {
    ASSERT_TRUE(run(specOf(M::Sum, 1, true, QStringLiteral("0"), QStringLiteral("999"))).ok());
    const auto before = l.snapshot();
    for (M m : {M::Count1To10, M::OddSum, M::AcValue, M::CustomInterval, M::SmallSum}) {
        auto s = specOf(m, 2, true, QStringLiteral("50"), QStringLiteral("60"));
        EXPECT_FALSE(paramFilterRuns(s));
        ASSERT_TRUE(run(s).ok());
        EXPECT_EQ(l.snapshot(), before) << int(m);
        EXPECT_EQ(count({s}), (std::vector<int>(6, 0))) << int(m);
    }
    auto first = specOf(M::Position1, 3, true, QStringLiteral("50"), QStringLiteral("60"));
    ASSERT_TRUE(run(first).ok());
    EXPECT_EQ(l.snapshot(), before);
    EXPECT_EQ(l.canshu(), (std::vector<int>{15, 69, 106, 82, 92, 40}));  // never a stale value tested
}

TEST_F(ParamFilter, PositionsTestTheirNumberAfterTheParityStep) {
    // Position 1 holds 1 3 5 3 10 2. Both parity boxes ticked: the range alone.
    ASSERT_TRUE(run(specOf(M::Position1, 1, true, QStringLiteral("3"), QStringLiteral("5"))).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{2, 3, 4}));
    EXPECT_EQ(l.reason(1), QStringLiteral("第1位大小:1 保留3~5"));
    EXPECT_EQ(l.canshu(), (std::vector<int>{1, 1, 1, 1, 0, 0}));  // the parity it tested
    ASSERT_TRUE(l.list->resetAll().ok());

    // Only "奇", exclude 3..4: even numbers go for their parity first.
    auto s = specOf(M::Position1, 1, false, QStringLiteral("3"), QStringLiteral("4"));
    s.even = false;
    ASSERT_TRUE(run(s).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{1, 3}));
    EXPECT_EQ(l.reason(5), QStringLiteral("1位奇偶性"));
    EXPECT_EQ(l.reason(6), QStringLiteral("1位奇偶性"));
    EXPECT_EQ(l.reason(2), QStringLiteral("第1位大小:3 排除3~4"));
    EXPECT_EQ(l.preunslt(), (std::vector<int>(6, 0)));
    ASSERT_TRUE(l.list->resetAll().ok());

    // The back zone's first position is fig6 (1 2 3 5 11 4).
    auto b = specOf(M::Position1, 2, true, QStringLiteral("0"), QStringLiteral("99"));
    b.odd = false;
    ASSERT_TRUE(run(b).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{2, 6}));
    EXPECT_EQ(l.reason(1), QStringLiteral("6位奇偶性"));
    ASSERT_TRUE(l.list->resetAll().ok());

    // A bet failing both steps goes for its parity, the step before: even
    // 2 and 4 lie outside 3..5 too.
    auto both = specOf(M::Position1, 2, true, QStringLiteral("3"), QStringLiteral("5"));
    both.even = false;
    ASSERT_TRUE(run(both).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{3, 4}));
    EXPECT_EQ(l.reason(2), QStringLiteral("6位奇偶性"));
    EXPECT_EQ(l.reason(6), QStringLiteral("6位奇偶性"));
    EXPECT_TRUE(l.reason(1).endsWith(QStringLiteral("大小:1 保留3~5"))) << l.reason(1).toStdString();
    EXPECT_TRUE(l.reason(5).endsWith(QStringLiteral("大小:11 保留3~5"))) << l.reason(5).toStdString();
    ASSERT_TRUE(l.list->resetAll().ok());

    // Counting: a remaining bet of the wrong parity outside the range misses
    // twice; a removed bet is left alone.
    l.exclude(5, QStringLiteral("earlier"));
    auto c = specOf(M::Position1, 1, true, QStringLiteral("3"), QStringLiteral("4"));
    c.even = false;
    EXPECT_EQ(count({c}), (std::vector<int>{1, 0, 1, 0, 0, 2}));
    EXPECT_EQ(l.reason(6), QStringLiteral("1位奇偶性第1位大小:2 保留3~4"));
    EXPECT_EQ(l.reason(5), QStringLiteral("earlier"));
}

TEST_F(ParamFilter, PositionListsLeaveTheShownValue) {
    ASSERT_TRUE(run(specOf(M::Sum, 1, true, QStringLiteral("0"), QStringLiteral("999"))).ok());
    auto s = specOf(M::Position2, 1, true, {}, {});
    s.value.mostProbable = true;
    s.list = QStringLiteral(" 7 12 ");  // position 2: 2 7 12 13 11 5
    s.even = false;                     // not read in this mode
    ASSERT_TRUE(run(s).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{2, 3}));
    EXPECT_EQ(l.reason(1), QStringLiteral("第2位大小:2 保留 7 12 "));
    EXPECT_EQ(l.canshu(), (std::vector<int>{15, 69, 106, 82, 92, 40}));
}

TEST_F(ParamFilter, CustomIntervalReasonsAndItsListMode) {
    // 4 < n <= 20: counts 1 3 2 2 3 4.
    auto s = specOf(M::CustomInterval, 1, true, QStringLiteral("1"), QStringLiteral("2"));
    s.intervalLow = QStringLiteral("4.4");
    ASSERT_TRUE(run(s).ok());
    EXPECT_EQ(remaining(), (std::vector<long long>{1, 3, 4}));
    EXPECT_EQ(l.reason(2), QStringLiteral("自定区间4.4~20大小:3 保留1~2"));
    ASSERT_TRUE(l.list->resetAll().ok());

    // The listed numbers count at every position, the test stays the count range.
    l.exclude(1, QStringLiteral("earlier"));
    auto p = specOf(M::CustomInterval, 1, true, QStringLiteral("1"), QStringLiteral("3"));
    p.caption = QStringLiteral("指定号码");
    p.value.mostProbable = true;
    p.value.ctx.customList = QStringLiteral("3 12 25 28");
    ASSERT_TRUE(run(p).ok());  // counts of 2..6: 2 1 2 0 0
    EXPECT_EQ(remaining(), (std::vector<long long>{2, 3, 4}));
    EXPECT_EQ(l.reason(5), QStringLiteral("指定号码 3 12 25 28大小:0 保留1~3"));
    EXPECT_EQ(l.canshu(), (std::vector<int>{0, 2, 1, 2, 0, 0}));  // a bet removed before counts nothing
    ASSERT_TRUE(l.list->resetAll().ok());

    // Counting names the interval, and a removed bet's 0 misses under keep 1~3.
    l.exclude(2, QStringLiteral("earlier"));
    EXPECT_EQ(count({p}), (std::vector<int>{0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(l.reason(2), QStringLiteral("earlier指定号码4~20大小:0 保留1~3"));
    EXPECT_EQ(l.reason(5), QStringLiteral("指定号码4~20大小:0 保留1~3"));
}

// Every member in every zone where it computes: keep and exclude around one
// value of a remaining bet, then counting, on a list with one bet removed
// before; what remains, the reasons, the undo copy and the values follow
// from the member's values of the six bets.
TEST_F(ParamFilter, EveryMemberKeepsExcludesAndCountsByItsValues) {
    for (int zone : {1, 2, 3})
        for (int i = 0; i < ParamMemberCount; ++i) {
            const M m = M(i);
            SCOPED_TRACE(testing::Message() << "member " << i << " zone " << zone);
            ASSERT_TRUE(l.list->resetAll().ok());
            l.exclude(6, QStringLiteral("earlier"));
            auto base = specOf(m, zone, true, {}, {});
            if (!paramFilterRuns(base)) continue;
            std::vector<int> v;
            for (const Numbers7& b : kBets) v.push_back(*paramValue(base.value, b));
            const QString at = QString::number(v[1]);
            for (bool keep : {true, false}) {
                ASSERT_TRUE(l.list->resetAll().ok());
                l.exclude(6, QStringLiteral("earlier"));
                auto s = specOf(m, zone, keep, at, at);
                ASSERT_TRUE(run(s).ok());
                for (int k = 0; k < 6; ++k) {
                    const bool stays = k != 5 && (v[size_t(k)] == v[1]) == keep;
                    EXPECT_EQ(l.l().excluded(k + 1), !stays) << "bet " << k + 1;
                    // The custom interval names its interval after the caption.
                    const QString head = QString::fromUtf8(paramInfo(m).caption) +
                                         (m == M::CustomInterval ? QStringLiteral("4~20") : QString());
                    if (k != 5 && !stays) {
                        EXPECT_EQ(l.reason(k + 1), head + QStringLiteral("大小:") + QString::number(v[size_t(k)]) +
                                                       (keep ? QStringLiteral(" 保留") : QStringLiteral(" 排除")) + at +
                                                       QLatin1Char('~') + at);
                    }
                }
                EXPECT_EQ(l.reason(6), QStringLiteral("earlier"));
                EXPECT_EQ(l.preunslt(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
                for (int k = 0; k < 6; ++k)
                    EXPECT_EQ(l.l().value(k + 1), isPosition(m) ? v[size_t(k)] % 2 : v[size_t(k)]);
            }
            ASSERT_TRUE(l.list->resetAll().ok());
            l.exclude(6, QStringLiteral("earlier"));
            const auto misses = count({specOf(m, zone, true, at, at)});
            const bool every = paramInfo(m).misses == MissScope::All;
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(misses[size_t(k)], (k != 5 || every) && v[size_t(k)] != v[1] ? 1 : 0) << "bet " << k + 1;
            EXPECT_EQ(l.unslt(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
        }
}

TEST_F(ParamFilter, TheValuesComeBackWithTheStoredList) {
    auto s = specOf(M::OmissionSum, 3, true, QStringLiteral("0"), QStringLiteral("999"));
    s.value.ticked = {false, true, false, true, false, true, true, true};
    ASSERT_TRUE(run(s).ok());
    const auto shown = l.canshu();
    const auto back = testing_support::readStoredList(l.path, QStringLiteral("zuhe"));
    ASSERT_TRUE(back);
    for (long long i = 1; i <= back.size(); ++i) EXPECT_EQ(back->value(i).value_or(-1), shown[size_t(i - 1)]);
}

TEST(ParamFilterCalls, ShiftTellsTheCountingCallAndEveryPressRuns) {
    EXPECT_EQ(callModeOf(1, 32767), FilterCallMode::CountMisses);
    for (int button : {1, 2, 4})
        for (int shift : {0, 1, 2, 4, 7}) EXPECT_EQ(callModeOf(button, shift), FilterCallMode::RunFilter);
    EXPECT_TRUE(keepFails(-1, 0, 2, true));
    EXPECT_FALSE(keepFails(0, 0, 2, true));
    EXPECT_FALSE(keepFails(2, 0, 2, true));
    EXPECT_TRUE(keepFails(2, 0, 2, false));
    EXPECT_FALSE(keepFails(3, 0, 2, false));
    EXPECT_EQ(parityReason(M::Position2, 2), QStringLiteral("7位奇偶性"));
    EXPECT_EQ(parityReason(M::Position3, 2), QStringLiteral("3位奇偶性"));
    EXPECT_EQ(parityReason(M::Position2, 1), QStringLiteral("2位奇偶性"));
}

}  // namespace
