// Conflict, companion and keep numbers on lists whose answers are known.
#include "tests/zonepick/filters/test_filters_support.h"

#include "zonepick/filters/filters_numbers.h"

#include <algorithm>
#include <set>

using namespace zonepick::filters;
using filters_test::ListDb;

namespace {

// Bets chosen so that zones, repeats and order matter.
const std::vector<Numbers7> kBets = {
    {3, 15, 22, 28, 33, 4, 11},  // 1: 03 only
    {3, 5, 10, 20, 30, 1, 2},    // 2: 03 and 05 in front
    {1, 2, 4, 6, 8, 3, 5},       // 3: 03 and 05 in back
    {1, 2, 3, 6, 8, 4, 5},       // 4: front 03, back 05
    {1, 2, 5, 6, 8, 3, 4},       // 5: front 05, back 03
    {5, 6, 7, 8, 9, 1, 5},       // 6: 05 in both zones, no 03
    {10, 11, 12, 13, 14, 1, 2},  // 7: neither
};

struct Case {
    NumberFilterKind kind;
    std::vector<int> numbers;
    std::set<int> removed;  // idx
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "kind " << int(c.kind) << " numbers";
    for (int n : c.numbers) *os << ' ' << n;
}

class NumberCases : public ::testing::TestWithParam<Case> {};

TEST_P(NumberCases, RemovesExactlyTheExpectedBets) {
    const Case& c = GetParam();
    ListDb l;
    l.fill(kBets);
    const RunResult r = runNumberFilter(*l.list, c.kind, c.numbers);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(l.stored(), l.snapshot());
    const auto flags = l.unslt();
    std::set<int> removed;
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) removed.insert(int(i + 1));
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(r.removed, (long long)c.removed.size());
    EXPECT_EQ(r.remaining, (long long)(kBets.size() - c.removed.size()));
    for (int idx : c.removed) EXPECT_EQ(l.reason(idx), numberFilterReason(c.kind, c.numbers));
    for (int idx = 1; idx <= 7; ++idx) {
        if (!c.removed.count(idx)) {
            EXPECT_TRUE(l.noReason(idx)) << idx;
        }
    }
}

using K = NumberFilterKind;
INSTANTIATE_TEST_SUITE_P(Table, NumberCases,
                         ::testing::Values(
                             // one number: front or back alike; companion with one number removes nothing
                             Case{K::Conflict, {3}, {1, 2, 3, 4, 5}}, Case{K::Keep, {3}, {6, 7}},
                             Case{K::Companion, {3}, {}},
                             // two numbers in either order, across the zones
                             Case{K::Conflict, {3, 5}, {2, 3, 4, 5}}, Case{K::Conflict, {5, 3}, {2, 3, 4, 5}},
                             Case{K::Companion, {3, 5}, {1, 6}}, Case{K::Companion, {5, 3}, {1, 6}},
                             Case{K::Keep, {3, 5}, {1, 6, 7}}, Case{K::Keep, {5, 3}, {1, 6, 7}},
                             // a number typed twice: held in both zones
                             Case{K::Conflict, {5, 5}, {6}}, Case{K::Keep, {5, 5}, {1, 2, 3, 4, 5, 7}},
                             Case{K::Companion, {5, 5}, {2, 3, 4, 5}},
                             // three times: no bet can hold it
                             Case{K::Conflict, {5, 5, 5}, {}}, Case{K::Keep, {5, 5, 5}, {1, 2, 3, 4, 5, 6, 7}},
                             // five numbers, one bet holds them all
                             Case{K::Conflict, {33, 28, 4, 3, 11}, {1}},
                             Case{K::Keep, {11, 3, 4, 28, 33}, {2, 3, 4, 5, 6, 7}}));

TEST(NumberFilter, ReasonIsCaptionAndPatternInEntryOrder) {
    EXPECT_EQ(numberFilterReason(K::Keep, {15, 3}), QStringLiteral("保留号过滤*15**03*"));
    EXPECT_EQ(numberFilterReason(K::Conflict, {3}), QStringLiteral("相克号过滤*03*"));
    EXPECT_EQ(numberFilterCaption(K::Companion), QStringLiteral("相生号过滤"));
}

// Every typing order of the same numbers gives the same list.
TEST(NumberFilter, IndependentOfEntryOrder) {
    const auto bets = filters_test::generated({1, 3, 5, 7, 9, 11, 13, 15}, {1, 3, 5, 7});
    for (K kind : {K::Conflict, K::Companion, K::Keep}) {
        std::vector<int> numbers = {3, 7, 13};
        std::vector<int> first;
        do {
            ListDb l;
            l.fill(bets);
            ASSERT_TRUE(runNumberFilter(*l.list, kind, numbers).ok());
            const auto flags = l.unslt();
            if (first.empty()) {
                first = flags;
                EXPECT_GT(std::count(flags.begin(), flags.end(), 1), 0);
                EXPECT_GT(std::count(flags.begin(), flags.end(), 0), 0);
            }
            EXPECT_EQ(flags, first) << "kind " << int(kind) << " order " << numbers[0] << ' ' << numbers[1] << ' '
                                    << numbers[2];
        } while (std::next_permutation(numbers.begin(), numbers.end()));
    }
}

TEST(NumberFilter, OnlyRemainingBetsAreMarkedAndTheUndoCopyIsTaken) {
    ListDb l;
    l.fill(kBets);
    l.exclude(7, QStringLiteral("earlier"));
    l.exclude(1, QStringLiteral("earlier too"));
    const auto before = l.unslt();
    ASSERT_TRUE(runNumberFilter(*l.list, K::Keep, {5}).ok());
    EXPECT_EQ(l.preunslt(), before);
    EXPECT_EQ(l.reason(7), QStringLiteral("earlier"));
    EXPECT_EQ(l.reason(1), QStringLiteral("earlier too"));
    EXPECT_EQ(l.unslt(), (std::vector<int>{1, 0, 0, 0, 0, 0, 1}));
}

TEST(NumberFilter, RefusalsChangeNothing) {
    ListDb l;
    l.fill(kBets);
    const auto snap = l.snapshot();
    EXPECT_EQ(runNumberFilter(*l.list, K::Keep, {}).outcome, RunResult::Failed);
    // A list is named from a fixed list only.
    EXPECT_EQ(zonepick::lists::openList(l.path, QStringLiteral("zuhe; DROP TABLE zuhe")), nullptr);
    EXPECT_EQ(l.snapshot(), snap);
    EXPECT_EQ(l.stored(), snap);
}

TEST(NumberFilter, FailedRunLeavesEveryFlagAsItWas) {
    ListDb l;
    l.fill(kBets);
    l.exclude(7, QStringLiteral("earlier"));
    testing_support::failListWrites(*l.db);
    const auto snap = l.snapshot();
    const RunResult r = runNumberFilter(*l.list, K::Keep, {3});
    EXPECT_EQ(r.outcome, RunResult::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("injected failure"))) << r.error.toStdString();
    EXPECT_EQ(l.snapshot(), snap);
    EXPECT_EQ(l.stored(), snap);
    EXPECT_FALSE(l.list->database()->inTransaction());
    // Once the file takes writes again the same run lands.
    testing_support::allowListWrites(*l.db);
    ASSERT_TRUE(runNumberFilter(*l.list, K::Keep, {3}).ok());
    EXPECT_EQ(l.unslt(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(l.stored(), l.snapshot());
}

// The bets are decided chunk by chunk on several threads; the marking must
// not depend on the order in which they are decided.
TEST(NumberFilter, SameResultWhateverOrderTheBetsAreDecidedIn) {
    ListDb l;
    l.fill(kBets);
    l.exclude(7, QStringLiteral("earlier"));
    const RunResult r = runNumberFilter(*l.list, K::Companion, {5, 3});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(l.unslt(), (std::vector<int>{1, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(l.reason(6), QStringLiteral("相生号过滤*05**03*"));
    EXPECT_EQ(l.reason(7), QStringLiteral("earlier"));
    EXPECT_EQ(l.preunslt(), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(r.removed, 2);
    EXPECT_EQ(r.remaining, 4);

    // A list of several chunks, on one thread and on four.
    const auto bets = filters_test::generated(
        {1, 2, 4, 5, 7, 9, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 31, 33, 35}, {1, 3, 5, 7, 9, 12});
    std::vector<std::vector<ListDb::Row>> results;
    for (int threads : {1, 4}) {
        betlist::setThreadCount(threads);
        ListDb big;
        big.fill(bets);
        big.exclude(100000, QStringLiteral("earlier"));
        ASSERT_TRUE(runNumberFilter(*big.list, K::Companion, {5, 12}).ok());
        results.push_back(big.snapshot());
    }
    betlist::setThreadCount(0);
    EXPECT_EQ(results[0], results[1]);
}

TEST(NumberFilter, CancelLeavesEveryFlagAsItWas) {
    ListDb l;
    l.fill(filters_test::generated({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6}));
    l.exclude(3, QStringLiteral("earlier"));
    const auto snap = l.snapshot();
    int calls = 0;
    long long seen = 0;
    // Cancelled at the first call that reports bets done.
    const RunResult r = runNumberFilter(*l.list, K::Keep, {3}, [&](long long done, long long total) {
        ++calls;
        EXPECT_EQ(total, 11880);
        seen = done;
        return done == 0;
    });
    EXPECT_EQ(r.outcome, RunResult::Cancelled);
    EXPECT_GT(seen, 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(l.snapshot(), snap);
    EXPECT_EQ(l.stored(), snap);
}

// Another connection writing the file: the run waits for it and, when the
// file stays held, fails whole; the other writer's work is untouched, and
// once it has committed the run lands.
TEST(NumberFilter, AnotherWriterHoldingTheFile) {
    ListDb l;
    l.fill(kBets);
    l.db->executeScript(QStringLiteral("CREATE TABLE caller (v TEXT)"));
    l.db->begin();
    l.db->execute(QStringLiteral("INSERT INTO caller VALUES ('caller')"));
    const auto snap = l.snapshot();
    const RunResult held = runNumberFilter(*l.list, K::Keep, {3});
    EXPECT_EQ(held.outcome, RunResult::Failed);
    EXPECT_NE(held.errorNumber, 0);
    EXPECT_EQ(l.snapshot(), snap);
    EXPECT_TRUE(l.db->inTransaction());
    l.db->commit();
    EXPECT_EQ(l.db->scalar(QStringLiteral("SELECT v FROM caller")).toString(), QStringLiteral("caller"));
    ASSERT_TRUE(runNumberFilter(*l.list, K::Keep, {3}).ok());
    EXPECT_EQ(l.unslt(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(l.stored(), l.snapshot());
}

}  // namespace
