// Keep and conflict groups on lists whose answers are known.
#include "tests/zonepick/filters/test_filters_support.h"

#include "zonepick/filters/filters_groups.h"

#include <map>

using namespace zonepick::filters;
using filters_test::ListDb;

namespace {

// Each row is five front numbers followed by two back ones, and bet idx counts from 1 in row
// order. Against 3 8 15 the rows hold 2, 1, 2, 0, 3, 0 of the numbers in front and 0, 0, 0, 2, 0,
// 1 in back. The flags and reasons in the tables below follow from these counts, so a changed row
// changes several cases at once.
const std::vector<Numbers7> kBets = {
    {3, 15, 22, 28, 33, 4, 11},  // 1: front 03 15
    {1, 8, 22, 28, 33, 4, 11},   // 2: front 08
    {3, 15, 20, 28, 33, 4, 11},  // 3: front 03 15 20
    {1, 2, 4, 6, 9, 3, 15},      // 4: back 03 15
    {3, 8, 15, 20, 30, 1, 2},    // 5: front 03 08 15 20
    {5, 6, 7, 9, 10, 5, 8},      // 6: 05 in both zones, back 08
};

struct Case {
    const char* name;
    GroupFilterSpec groupFilter;
    // A bet mapped to "" must read back an empty text, while a bet left out of the map goes
    // through noReason instead, so the two are not interchangeable when a case is added.
    std::map<int, QString> after;  // idx -> reason of every bet touched (unslt in `removed`)
    std::vector<int> unslt;        // flags afterwards, idx order
};

// GoogleTest finds this by argument lookup and prints the case name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GroupCases : public ::testing::TestWithParam<Case> {};

TEST_P(GroupCases, FlagsAndReasons) {
    const Case& c = GetParam();
    ListDb l;
    l.fill(kBets);
    const RunResult r = runGroupFilter(*l.list, c.groupFilter);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(l.unslt(), c.unslt);
    // The in-memory list and its stored form must agree after the run, so a flag changed in only
    // one of them fails here.
    EXPECT_EQ(l.stored(), l.snapshot());
    // Walks every bet and not just the map's entries, so a reason written to a bet the case does
    // not list is caught too.
    for (int idx = 1; idx <= int(kBets.size()); ++idx) {
        const auto it = c.after.find(idx);
        if (it == c.after.end()) {
            EXPECT_TRUE(l.noReason(idx)) << "bet " << idx << " untouched";
        } else {
            EXPECT_EQ(l.reason(idx), it->second) << "bet " << idx;
        }
    }
}

using GK = GroupFilterKind;
const QString kConflict = QStringLiteral("相克号包含过滤胆  3 8 15  2个一组");
const QString kKeep = QStringLiteral("保留号包含过滤胆  3 8 15  2个一组");
const QString kKeep20 = QStringLiteral("保留号包含过滤 20胆  3 8 15  2个一组");
const QString kConflict20 = QStringLiteral("相克号包含过滤 20胆  3 8 15  2个一组");

// Conflict removes a bet holding at least k of the numbers, keep removes one holding fewer. With
// front counts 2, 1, 2, 0, 3, 0 and k = 2, conflict takes bets 1, 3, 5 and keep takes 2, 4, 6. A
// banker adds a second condition: bet 1 reaches 2 but lacks 20, so conflict lets it stay, while
// keep removes it with the banker reason, which gives the number of bankers and not their values.
INSTANTIATE_TEST_SUITE_P(
    Table, GroupCases,
    ::testing::Values(
        Case{"conflict front k2",
             {GK::Conflict, Zone::Front, {3, 8, 15}, 2, {}},
             {{1, kConflict}, {3, kConflict}, {5, kConflict}},
             {1, 0, 1, 0, 1, 0}},
        Case{"keep front k2",
             {GK::Keep, Zone::Front, {3, 8, 15}, 2, {}},
             {{1, ""}, {2, kKeep}, {3, ""}, {4, kKeep}, {5, ""}, {6, kKeep}},
             {0, 1, 0, 1, 0, 1}},
        // a bet reaching k but lacking the banker is put back with one blank
        Case{"conflict banker 20",
             {GK::Conflict, Zone::Front, {3, 8, 15}, 2, {20}},
             {{1, " "}, {3, kConflict20}, {5, kConflict20}},
             {0, 0, 1, 0, 1, 0}},
        Case{"keep banker 20",
             {GK::Keep, Zone::Front, {3, 8, 15}, 2, {20}},
             {{1, QStringLiteral("保留号包含过滤  1胆")}, {2, kKeep20}, {3, ""}, {4, kKeep20}, {5, ""}, {6, kKeep20}},
             {1, 1, 0, 1, 0, 1}},
        // back zone: only fig6, fig7 compared; three numbers never reach k = 3
        Case{"conflict back k3", {GK::Conflict, Zone::Back, {3, 8, 15}, 3, {}}, {}, {0, 0, 0, 0, 0, 0}},
        Case{"keep back k3",
             {GK::Keep, Zone::Back, {3, 8, 15}, 3, {}},
             {{1, QStringLiteral("保留号包含过滤胆  3 8 15  3个一组")},
              {2, QStringLiteral("保留号包含过滤胆  3 8 15  3个一组")},
              {3, QStringLiteral("保留号包含过滤胆  3 8 15  3个一组")},
              {4, QStringLiteral("保留号包含过滤胆  3 8 15  3个一组")},
              {5, QStringLiteral("保留号包含过滤胆  3 8 15  3个一组")},
              {6, QStringLiteral("保留号包含过滤胆  3 8 15  3个一组")}},
             {1, 1, 1, 1, 1, 1}},
        Case{"conflict back k2",
             {GK::Conflict, Zone::Back, {3, 8, 15}, 2, {}},
             {{4, QStringLiteral("相克号包含过滤胆  3 8 15  2个一组")}},
             {0, 0, 0, 1, 0, 0}},
        Case{"conflict whole k2",
             {GK::Conflict, Zone::Whole, {3, 8, 15}, 2, {}},
             {{1, kConflict}, {3, kConflict}, {4, kConflict}, {5, kConflict}},
             {1, 0, 1, 1, 1, 0}},
        // a number typed twice counts twice
        Case{"conflict 5 5",
             {GK::Conflict, Zone::Front, {5, 5}, 2, {}},
             {{6, QStringLiteral("相克号包含过滤胆  5 5  2个一组")}},
             {0, 0, 0, 0, 0, 1}},
        // a number in both zones of the whole string counts once
        Case{"conflict whole 5", {GK::Conflict, Zone::Whole, {5}, 2, {}}, {}, {0, 0, 0, 0, 0, 0}},
        Case{"conflict whole 5 8",
             {GK::Conflict, Zone::Whole, {5, 8}, 2, {}},
             {{6, QStringLiteral("相克号包含过滤胆  5 8  2个一组")}},
             {0, 0, 0, 0, 0, 1}},
        // a banker left at 0 by an unfinished prompt: no bet holds it
        Case{"conflict banker 0",
             {GK::Conflict, Zone::Front, {3, 8, 15}, 2, {0}},
             {{1, " "}, {3, " "}, {5, " "}},
             {0, 0, 0, 0, 0, 0}}));

// Each banker brings its own leading blank, so with none left the caption runs straight into 胆.
// The banker reason shows only how many there are: 3 and 7 give 2胆.
TEST(GroupFilter, ReasonTexts) {
    GroupFilterSpec s{GK::Keep, Zone::Front, {1, 5, 12, 20}, 2, {3, 7}};
    EXPECT_EQ(groupReason(s), QStringLiteral("保留号包含过滤 3 7胆  1 5 12 20  2个一组"));
    EXPECT_EQ(bankerReason(s), QStringLiteral("保留号包含过滤  2胆"));
    s.bankers.clear();
    EXPECT_EQ(groupReason(s), QStringLiteral("保留号包含过滤胆  1 5 12 20  2个一组"));
}

// The count the filter tests a bet with: the entered numbers held in the
// zone, in any order of entry (the engine's test, on the lists' shape).
TEST(GroupFilter, MatchCountAndOrderIndependence) {
    const auto bet = zonepick::lists::pack({3, 8, 15, 20, 30, 3, 9});
    const auto& shape = zonepick::lists::shape();
    // The group size stays at 3 for every call, yet counts of 2 come back as well, so matchCount
    // returns the plain count and not a verdict against the size.
    auto count = [&](betlist::Zone z, std::vector<int> numbers) {
        betlist::GroupSpec g;
        g.zone = z;
        g.numbers = std::move(numbers);
        g.groupSize = 3;
        return betlist::GroupTest(shape, g).matchCount(bet);
    };
    // The bet holds 3 in both zones. Whole counts 3, 9 and 30 and takes the 3 once, giving 3;
    // front finds 3 and 30, back finds 3 and 9. The zone counts therefore add up to 4 and cannot
    // simply be summed to get the whole.
    EXPECT_EQ(count(betlist::Zone::Whole, {3, 9, 30, 31}), 3);
    EXPECT_EQ(count(betlist::Zone::Whole, {31, 30, 9, 3}), 3);
    EXPECT_EQ(count(betlist::Zone::Front, {3, 9, 30, 31}), 2);
    EXPECT_EQ(count(betlist::Zone::Back, {3, 9, 30, 31}), 2);
}

TEST(GroupFilter, EarlierExclusionsKeptUndoCopyTaken) {
    ListDb l;
    l.fill(kBets);
    l.exclude(2, QStringLiteral("earlier"));
    l.exclude(1, QStringLiteral("earlier 1"));
    // Taken after both exclusions and before the run, because the undo copy has to hold the flags
    // as they stood when the filter started.
    const auto before = l.unslt();
    ASSERT_TRUE(runGroupFilter(*l.list, {GK::Keep, Zone::Front, {3, 8, 15}, 2, {}}).ok());
    EXPECT_EQ(l.preunslt(), before);
    EXPECT_EQ(l.reason(2), QStringLiteral("earlier"));
    EXPECT_EQ(l.reason(1), QStringLiteral("earlier 1"));
    // Bets 1 and 2 were out already, and the run adds 4 and 6. Bet 1 holds 3 and 15 and would pass
    // the keep group, but passing does not bring an excluded bet back.
    EXPECT_EQ(l.unslt(), (std::vector<int>{1, 1, 0, 1, 0, 1}));
}

TEST(GroupFilter, FailedRunLeavesEveryFlagAsItWas) {
    ListDb l;
    l.fill(kBets);
    l.exclude(2, QStringLiteral("earlier"));
    // Armed only after the list is filled and bet 2 excluded, so that the failure meets the run
    // and not the set-up.
    testing_support::failListWrites(*l.db);
    const auto snap = l.snapshot();
    const RunResult r = runGroupFilter(*l.list, {GK::Keep, Zone::Front, {3, 8, 15}, 2, {}});
    EXPECT_EQ(r.outcome, RunResult::Failed);
    // Without the failure bets 4 and 6 would have been removed, so an unchanged snapshot shows
    // that nothing of the run remained.
    EXPECT_EQ(l.snapshot(), snap);
    EXPECT_EQ(l.stored(), snap);
}

}  // namespace
