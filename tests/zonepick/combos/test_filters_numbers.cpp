// Conflict, companion and keep numbers on lists whose answers are known.
#include "test_filters_support.h"

#include "zonepick/combos/filters_numbers.h"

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
    const RunResult r = runNumberFilter(*l.db, l.table, c.kind, c.numbers);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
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
            EXPECT_TRUE(l.value(idx, "Fliter").isNull()) << idx;
        }
    }
}

using K = NumberFilterKind;
INSTANTIATE_TEST_SUITE_P(
    Table, NumberCases,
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
        Case{K::Conflict, {33, 28, 4, 3, 11}, {1}}, Case{K::Keep, {11, 3, 4, 28, 33}, {2, 3, 4, 5, 6, 7}}));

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
            ASSERT_TRUE(runNumberFilter(*l.db, l.table, kind, numbers).ok());
            const auto flags = l.unslt();
            if (first.empty()) {
                first = flags;
                EXPECT_GT(std::count(flags.begin(), flags.end(), 1), 0);
                EXPECT_GT(std::count(flags.begin(), flags.end(), 0), 0);
            }
            EXPECT_EQ(flags, first) << "kind " << int(kind) << " order " << numbers[0] << ' '
                                    << numbers[1] << ' ' << numbers[2];
        } while (std::next_permutation(numbers.begin(), numbers.end()));
    }
}

TEST(NumberFilter, OnlyRemainingBetsAreMarkedAndTheUndoCopyIsTaken) {
    ListDb l;
    l.fill(kBets);
    l.exclude(7, QStringLiteral("earlier"));
    l.exclude(1, QStringLiteral("earlier too"));
    const auto before = l.unslt();
    ASSERT_TRUE(runNumberFilter(*l.db, l.table, K::Keep, {5}).ok());
    EXPECT_EQ(l.preunslt(), before);
    EXPECT_EQ(l.reason(7), QStringLiteral("earlier"));
    EXPECT_EQ(l.reason(1), QStringLiteral("earlier too"));
    EXPECT_EQ(l.unslt(), (std::vector<int>{1, 0, 0, 0, 0, 0, 1}));
}

TEST(NumberFilter, RefusalsChangeNothing) {
    ListDb l;
    l.fill(kBets);
    const auto snap = l.snapshot();
    EXPECT_EQ(runNumberFilter(*l.db, l.table, K::Keep, {}).outcome, RunResult::Failed);
    const RunResult bad = runNumberFilter(*l.db, QStringLiteral("zuhe; DROP TABLE zuhe"), K::Keep, {3});
    EXPECT_EQ(bad.outcome, RunResult::Failed);
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_EQ(l.snapshot(), snap);
}

TEST(NumberFilter, FailedRunLeavesEveryFlagAsItWas) {
    ListDb l;
    l.fill(kBets);
    l.exclude(7, QStringLiteral("earlier"));
    // The undo copy of the run would change row 7, the marking fails at row 6.
    filters_test::failOnUpdateOf(*l.db, 6);
    const auto snap = l.snapshot();
    const RunResult r = runNumberFilter(*l.db, l.table, K::Keep, {3});
    EXPECT_EQ(r.outcome, RunResult::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("injected failure"))) << r.error.toStdString();
    EXPECT_EQ(l.snapshot(), snap);
    EXPECT_FALSE(l.db->inTransaction());
}

// With a trigger on the table SQLite collects the rows before it updates
// them; the marking must not depend on the order it evaluates the row in.
TEST(NumberFilter, SameResultWhenRowsAreCollectedFirst) {
    ListDb l;
    l.fill(kBets);
    l.exclude(7, QStringLiteral("earlier"));
    l.db->executeScript(QStringLiteral(
        "CREATE TABLE seen (idx INTEGER);"
        "CREATE TRIGGER log AFTER UPDATE ON zuhe BEGIN INSERT INTO seen VALUES (NEW.idx); END"));
    const RunResult r = runNumberFilter(*l.db, l.table, K::Companion, {5, 3});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(l.unslt(), (std::vector<int>{1, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(l.reason(6), QStringLiteral("相生号过滤*05**03*"));
    EXPECT_EQ(l.reason(7), QStringLiteral("earlier"));
    EXPECT_EQ(l.preunslt(), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(r.removed, 2);
    EXPECT_EQ(r.remaining, 4);
}

TEST(NumberFilter, CancelLeavesEveryFlagAsItWas) {
    ListDb l;
    l.fill(filters_test::generated({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6}));
    l.exclude(3, QStringLiteral("earlier"));
    const auto snap = l.snapshot();
    int calls = 0;
    const RunResult r = runNumberFilter(*l.db, l.table, K::Keep, {3},
                                        [&](long long done, long long total) {
                                            ++calls;
                                            EXPECT_GT(done, 0);
                                            EXPECT_EQ(total, 11880);
                                            return false;
                                        });
    EXPECT_EQ(r.outcome, RunResult::Cancelled);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(l.snapshot(), snap);
}

// Inside the caller's transaction the run is a savepoint: its failure rolls
// back the run alone.
TEST(NumberFilter, NestedInCallersTransaction) {
    ListDb l;
    l.fill(kBets);
    l.db->begin();
    l.exclude(7, QStringLiteral("caller"));
    filters_test::failOnUpdateOf(*l.db, 6);
    EXPECT_EQ(runNumberFilter(*l.db, l.table, K::Keep, {3}).outcome, RunResult::Failed);
    EXPECT_TRUE(l.db->inTransaction());
    EXPECT_EQ(l.reason(7), QStringLiteral("caller"));
    l.db->execute(QStringLiteral("DROP TRIGGER boom"));
    ASSERT_TRUE(runNumberFilter(*l.db, l.table, K::Keep, {3}).ok());
    l.db->commit();
    EXPECT_EQ(l.unslt(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
}

}  // namespace
