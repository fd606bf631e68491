/*
 * Checks the picking rules from single clicks up to the menus that depend on them. Toggles and
 * whole-zone operations change a PickSet, whose flags, ordered lists and counts must agree after
 * each change. A PickState joins a front and a back set, and readiness, bet counts, status text
 * and list enabling are worked out from those picks. The size menu plan works on one zone's set
 * and the size now in force. The tests build their picks through the same toggles, so a fault
 * there shows up in the later groups too.
 */
#include "zonepick/picking/picks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zonepick::picking;
using namespace zonepick::state;
using namespace zonepick::picking;

namespace {

// Slots count from 1, and only those up to ChosenCount belong to the list. The result keeps the
// order of choosing, which is what the tests compare.
std::vector<int> chosen(const PickSet& p) {
    std::vector<int> v;
    for (int k = 1; k <= p.ChosenCount; ++k) v.push_back(p.ChosenNumbers[k]);
    return v;
}
std::vector<int> bankers(const PickSet& p) {
    std::vector<int> v;
    for (int k = 1; k <= p.BankerCount; ++k) v.push_back(p.BankerNumbers[k]);
    return v;
}
// Uses EXPECT, so a broken invariant is reported with its reason and the rest of the test still
// runs.
void expectInvariant(const PickSet& p) {
    QString why;
    EXPECT_TRUE(p.invariantHolds(&why)) << why.toStdString();
}

TEST(PickOps, ChoosingOrderAndRemovalCloseTheGap) {
    PickSet p;
    for (int n : {7, 3, 12}) toggleNumber(p, Zone::Front, n);
    EXPECT_EQ(chosen(p), (std::vector<int>{7, 3, 12}));
    toggleNumber(p, Zone::Front, 3);
    EXPECT_EQ(chosen(p), (std::vector<int>{7, 12}));
    // Removing 3 moves 12 from place 3 to place 2. The place of a number that is not chosen is 0,
    // which is why places start at 1.
    EXPECT_EQ(p.ChosenOrder[12], 2);
    EXPECT_EQ(p.ChosenOrder[3], 0);
    // The last click is remembered even when it took the number out.
    EXPECT_EQ(p.LastClickedNumber, 3);
    expectInvariant(p);
    // A chosen number toggled twice moves to the end.
    toggleNumber(p, Zone::Front, 7);
    toggleNumber(p, Zone::Front, 7);
    EXPECT_EQ(chosen(p), (std::vector<int>{12, 7}));
    expectInvariant(p);
}

TEST(PickOps, BankerAndChosenTransitions) {
    PickSet p;
    for (int n : {4, 9, 15}) toggleNumber(p, Zone::Front, n);
    toggleBanker(p, Zone::Front, 9);  // chosen -> banker
    EXPECT_EQ(chosen(p), (std::vector<int>{4, 15}));
    EXPECT_EQ(bankers(p), (std::vector<int>{9}));
    EXPECT_TRUE(p.HasBankers);
    expectInvariant(p);
    // The number does not get its old place back: 9 was second before it became a banker and now
    // joins at the end.
    toggleNumber(p, Zone::Front, 9);  // left click on a banker makes it chosen
    EXPECT_EQ(p.BankerCount, 0);
    EXPECT_FALSE(p.HasBankers);
    EXPECT_EQ(chosen(p), (std::vector<int>{4, 15, 9}));
    toggleBanker(p, Zone::Front, 20);  // unchosen -> banker
    toggleBanker(p, Zone::Front, 20);  // banker -> neither
    EXPECT_FALSE(p.BankerFlags[20]);
    EXPECT_FALSE(p.ChosenFlags[20]);
    expectInvariant(p);
    // Outside the zone nothing happens.
    toggleNumber(p, Zone::Back, 25);
    toggleNumber(p, Zone::Front, 0);
    expectInvariant(p);
}

TEST(PickOps, InvertSelectAllReset) {
    PickSet p;
    for (int n : {1, 2, 3}) toggleBanker(p, Zone::Front, n);
    for (int n = 10; n <= 19; ++n) toggleNumber(p, Zone::Front, n);
    invert(p, Zone::Front, 35);
    // The bankers 1 to 3 take no part in the inversion: 35 less 3 bankers less 10 chosen leaves
    // 22. They are listed in ascending order, from 4 to 35.
    EXPECT_EQ(p.ChosenCount, 22);
    EXPECT_EQ(p.ChosenNumbers[1], 4);
    EXPECT_EQ(p.ChosenNumbers[22], 35);
    EXPECT_EQ(bankers(p), (std::vector<int>{1, 2, 3}));
    expectInvariant(p);

    PickSet all;
    selectAll(all, Zone::Front, 35);
    invert(all, Zone::Front, 35);
    EXPECT_EQ(all.ChosenCount, 0);

    selectAll(p, Zone::Front, 35);
    EXPECT_EQ(p.ChosenCount, 35);
    // Selecting all turns the bankers 1 to 3 into picks as well; otherwise the count would stop at
    // 32.
    EXPECT_EQ(p.BankerCount, 0);
    EXPECT_FALSE(p.HasBankers);
    expectInvariant(p);
    resetZone(p);
    EXPECT_EQ(p.ChosenCount, 0);
    expectInvariant(p);
}

TEST(PickOps, Readiness) {
    struct Case {
        Zone z;
        int chosenN, bankersN;
        bool ready;
    };
    // A zone is ready with more numbers than one bet needs, 5 in front and 2 at the back, as long
    // as the bankers alone do not fill the bet. One pick with five front bankers makes six
    // numbers, yet is not ready.
    const Case cases[] = {{Zone::Front, 5, 0, false}, {Zone::Front, 6, 0, true}, {Zone::Front, 4, 2, true},
                          {Zone::Front, 1, 5, false}, {Zone::Back, 2, 0, false}, {Zone::Back, 3, 0, true},
                          {Zone::Back, 2, 1, true},   {Zone::Back, 5, 2, false}};
    for (const Case& c : cases) {
        PickSet p;
        int n = 1;
        // Bankers take the first numbers and the picks go on from there. Sharing one counter keeps
        // a number from being toggled twice, which would change its role.
        for (int k = 0; k < c.bankersN; ++k) toggleBanker(p, c.z, n++);
        for (int k = 0; k < c.chosenN; ++k) toggleNumber(p, c.z, n++);
        EXPECT_EQ(zoneReady(c.z, p), c.ready) << c.chosenN << "+" << c.bankersN;
    }
}

TEST(BetCount, CountsTable) {
    struct Case {
        int a, b, c, d;
        long long n;
    };
    // The count is the ways to take b of a, times the ways to take d of c: 8 over 5 is 56, 3 over
    // 2 is 3, together 168. Taking 0 counts as one way, while taking more than there are, or a
    // negative number, gives 0. The row with 36 and 24 is 376992 times 276.
    const Case cases[] = {{8, 5, 3, 2, 168},         {6, 3, 4, 1, 80}, {4, 5, 3, 2, 0},   {6, 5, 2, 2, 6},
                          {4, 3, 2, 2, 4},           {5, 0, 2, 2, 1},  {5, -1, 3, -2, 0}, {5, 0, 3, -1, 0},
                          {36, 5, 24, 2, 104049792}, {6, 4, 2, 2, 15}, {0, 0, 0, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(betCount(c.a, c.b, c.c, c.d), c.n) << c.a << c.b << c.c << c.d;
}

TEST(BetCount, Text) {
    EXPECT_EQ(betCountText(8, 5, 3, 2, false, false), QStringLiteral("前区：码8 后区：码3 共计：168注"));
    // The second and fourth arguments are what the picks still have to supply. The bankers shown
    // are the rest of the bet: 5 less 3 is 2 in front, 2 less 1 is 1 at the back.
    EXPECT_EQ(betCountText(6, 3, 4, 1, true, true), QStringLiteral("前区：拖6胆2 后区：拖4胆1 共计：80注"));
    EXPECT_EQ(betCountText(4, 5, 3, 2, false, false), QStringLiteral("前区：码4 后区：码3 共计：0注"));
}

TEST(BetCount, StatusAfterChangeNeverStale) {
    PickState s;
    for (int n = 1; n <= 6; ++n) toggleNumber(s.front, Zone::Front, n);
    toggleNumber(s.back, Zone::Back, 1);
    EXPECT_EQ(betStatusAfterChange(s), QString());  // no full bet
    toggleNumber(s.back, Zone::Back, 2);
    EXPECT_EQ(betStatusAfterChange(s), QStringLiteral("前区：码6 后区：码2 共计：6注"));
    toggleNumber(s.front, Zone::Front, 6);  // one bet left: the count follows
    EXPECT_EQ(betStatusAfterChange(s), QStringLiteral("前区：码5 后区：码2 共计：1注"));
    // Four front numbers make no bet, so the text goes back to empty instead of keeping the last
    // count.
    toggleNumber(s.front, Zone::Front, 5);
    EXPECT_EQ(betStatusAfterChange(s), QString());
}

TEST(Menus, ListEnabling) {
    // Columns are front picks, front bankers, back picks, back bankers, then the expected flags in
    // the order mnuLst, mnuDtlst, mnu8Lst, mnuDt8lst.
    struct Case {
        int fc, fb, bc, bb;
        ListEnabling e;
    };
    // The fourth and fifth rows both have seven front picks and two back numbers; making one back
    // number a banker is enough to turn mnu8Lst off.
    const Case cases[] = {
        {5, 0, 2, 0, {false, false, false, false}}, {6, 0, 2, 0, {true, false, false, false}},
        {4, 2, 2, 0, {false, true, false, false}},  {7, 0, 1, 1, {true, false, false, false}},
        {7, 0, 2, 0, {true, false, true, false}},   {6, 1, 2, 0, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        PickState s;
        int n = 1;
        for (int k = 0; k < c.fb; ++k) toggleBanker(s.front, Zone::Front, n++);
        for (int k = 0; k < c.fc; ++k) toggleNumber(s.front, Zone::Front, n++);
        // The back zone has its own numbers, so counting starts again at 1.
        n = 1;
        for (int k = 0; k < c.bb; ++k) toggleBanker(s.back, Zone::Back, n++);
        for (int k = 0; k < c.bc; ++k) toggleNumber(s.back, Zone::Back, n++);
        const ListEnabling e = listEnabling(s);
        EXPECT_EQ(e.mnuLst, c.e.mnuLst) << c.fc << c.fb << c.bc << c.bb;
        EXPECT_EQ(e.mnuDtlst, c.e.mnuDtlst) << c.fc << c.fb << c.bc << c.bb;
        EXPECT_EQ(e.mnu8Lst, c.e.mnu8Lst) << c.fc << c.fb << c.bc << c.bb;
        EXPECT_EQ(e.mnuDt8lst, c.e.mnuDt8lst) << c.fc << c.fb << c.bc << c.bb;
    }
}

TEST(Menus, SizeMenuPlan) {
    PickSet four;
    for (int n = 1; n <= 4; ++n) toggleNumber(four, Zone::Front, n);
    SizeMenuPlan p = sizeMenuPlan(Zone::Front, four, 7);
    EXPECT_EQ(p.sizeItemsTo, 0);
    EXPECT_EQ(p.predictionSize, 7);  // kept without bankers
    EXPECT_FALSE(p.bankers);

    PickSet twenty;
    for (int n = 1; n <= 20; ++n) toggleNumber(twenty, Zone::Front, n);
    EXPECT_EQ(sizeMenuPlan(Zone::Front, twenty, 0).sizeItemsTo, 16);
    // A size of 0 comes back as 5, whereas the 7 above was kept although only four numbers were
    // chosen.
    EXPECT_EQ(sizeMenuPlan(Zone::Front, twenty, 0).predictionSize, 5);

    PickSet drag;
    toggleBanker(drag, Zone::Front, 30);
    toggleBanker(drag, Zone::Front, 31);
    for (int n = 1; n <= 7; ++n) toggleNumber(drag, Zone::Front, n);
    p = sizeMenuPlan(Zone::Front, drag, 5);
    EXPECT_TRUE(p.bankers);
    // Two of the five front numbers are bankers, so the picks supply 3, whatever size was passed
    // in. The drag sizes run from there up to the 7 picks.
    EXPECT_EQ(p.predictionSize, 3);
    EXPECT_EQ(p.dragFrom, 3);
    EXPECT_EQ(p.dragTo, 7);
    EXPECT_TRUE(p.runDrag);

    PickSet back;
    toggleBanker(back, Zone::Back, 10);
    for (int n = 1; n <= 3; ++n) toggleNumber(back, Zone::Back, n);
    p = sizeMenuPlan(Zone::Back, back, 2);
    // The same rule with two numbers to a bet: one banker leaves 1 to supply, and three picks end
    // the range at 3.
    EXPECT_EQ(p.predictionSize, 1);
    EXPECT_EQ(p.dragFrom, 1);
    EXPECT_EQ(p.dragTo, 3);

    PickSet none;
    EXPECT_TRUE(sizeMenuPlan(Zone::Front, none, 5).stop);

    PickSet fiveBankers;
    for (int n = 1; n <= 5; ++n) toggleBanker(fiveBankers, Zone::Front, n);
    toggleNumber(fiveBankers, Zone::Front, 9);
    p = sizeMenuPlan(Zone::Front, fiveBankers, 5);
    // Five bankers fill the front part alone: nothing is left to supply, so the drag does not run
    // even with a pick present.
    EXPECT_EQ(p.predictionSize, 0);
    EXPECT_FALSE(p.runDrag);
}

TEST(Menus, SpeedItemsAndSeriesCount) {
    EXPECT_EQ(speedValue(8), 30000);
    EXPECT_EQ(speedItemFor(30000), 8);
    EXPECT_EQ(speedItemFor(100), 2);
    // A value that belongs to no menu item gives 0, which is no item because they count from 1.
    EXPECT_EQ(speedItemFor(300), 0);
    // The round trip holds only while the twelve speeds all differ; two equal ones would lead back
    // to the same item.
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(speedItemFor(speedValue(k)), k);
    // Halves round to the even neighbour, so 2.5 goes down to 2 and 3.5 goes up to 4. A negative
    // number is passed on as read, while text that is no number gives no value.
    EXPECT_EQ(parseSimBetCount(QStringLiteral("2.5")), 2);
    EXPECT_EQ(parseSimBetCount(QStringLiteral("3.5")), 4);
    EXPECT_EQ(parseSimBetCount(QStringLiteral("-3")), -3);
    EXPECT_FALSE(parseSimBetCount(QStringLiteral("abc")));
    EXPECT_FALSE(parseSimBetCount(QString()));
}

TEST(Menus, SizeRefreshRule) {
    // Here 5 and 2 are in force but both leading arguments are 0, so there is no refresh; the last
    // row has the same 5 and refreshes once its second argument is 3.
    EXPECT_FALSE(sizeRefreshDue(0, 0, 5, 2));  // before any size choice
    EXPECT_TRUE(sizeRefreshDue(6, 0, 6, 2));   // front choice after, back size 2
    EXPECT_TRUE(sizeRefreshDue(0, 3, 5, 3));   // back choice: F + PredictionSize >= 5
}

}  // namespace
