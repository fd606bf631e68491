/*
 * Checks how draw frequencies and omission counts become lists of numbers to pick.
 * countFrequencies counts appearances in a zone over a range of draws, pickOrder sorts number and
 * value pairs, and selectUnchosen takes the first so many that are inside the zone and not yet
 * chosen. omissionPicks filters by a bound instead, on a table that readLastOmission loads from
 * the database. The selecting functions return numbers without choosing them, so the tests call
 * choose themselves.
 */
#include "common/platform/db.h"
#include "zonepick/picking/freqpicks.h"

#include <gtest/gtest.h>

using namespace zonepick::picking;
using namespace zonepick::state;
using namespace zonepick::picking;

namespace {

struct FreqFixture : ::testing::Test {
    DrawHistory h;
    void SetUp() override {
        // issue, five front, two back
        const std::vector<std::pair<int, std::array<int, 7>>> draws{
            {2020001, {1, 2, 3, 4, 5, 1, 2}},
            {2020002, {1, 2, 3, 4, 36, 1, 3}},
            {2020003, {1, 2, 3, 6, 7, 1, 4}},
            {2020004, {1, 8, 9, 10, 11, 5, 13}},
        };
        for (const auto& [issue, nums] : draws) ASSERT_TRUE(h.appendDraw(issue, nums).ok);
    }
};

TEST_F(FreqFixture, RangesAreCountedInMemory) {
    // The result is indexed by the number itself. 1 stands in all four draws, 3 in the first
    // three, and 36 only in 2020002.
    auto all = countFrequencies(h, Zone::Front, {FreqRange::All, 0, 0, 0}, 36);
    EXPECT_EQ(all[1], 4);
    EXPECT_EQ(all[3], 3);
    EXPECT_EQ(all[36], 1);
    // Interval both ends included, whatever the place in the table.
    auto iv = countFrequencies(h, Zone::Front, {FreqRange::Interval, 2020002, 2020003, 0}, 36);
    EXPECT_EQ(iv[1], 2);
    // 5 was drawn only in 2020001, just before the interval, so it counts 0.
    EXPECT_EQ(iv[5], 0);
    EXPECT_EQ(iv[6], 1);
    // Reversed ends are not swapped: no issue is both from 2020003 on and up to 2020002, so
    // nothing is counted.
    auto reversed = countFrequencies(h, Zone::Front, {FreqRange::Interval, 2020003, 2020002, 0}, 36);
    EXPECT_EQ(reversed[1], 0);
    // The newest draws; a count at least DrawCount counts every draw, 0 none.
    auto last1 = countFrequencies(h, Zone::Front, {FreqRange::Last, 0, 0, 1}, 36);
    EXPECT_EQ(last1[8], 1);
    EXPECT_EQ(last1[2], 0);
    EXPECT_EQ(countFrequencies(h, Zone::Front, {FreqRange::Last, 0, 0, 99}, 36), all);
    auto none = countFrequencies(h, Zone::Front, {FreqRange::Last, 0, 0, 0}, 36);
    EXPECT_EQ(none[1], 0);
    auto back = countFrequencies(h, Zone::Back, {FreqRange::All, 0, 0, 0}, 24);
    // The zones are counted apart: 1 comes three times among the back numbers, though four times
    // among the front ones.
    EXPECT_EQ(back[1], 3);
    EXPECT_EQ(back[13], 1);
}

TEST(FreqPicks, OrderAndSelection) {
    const NumberValues values{{5, 2.0}, {3, 7.0}, {36, 9.0}, {1, 2.0}, {2, 7.0}, {4, 0.0}};
    // Equal values go by the smaller number in both directions: 2 comes before 3 here and below,
    // so one order is not the other reversed.
    EXPECT_EQ(pickOrder(values, true), (std::vector<int>{36, 2, 3, 1, 5, 4}));
    EXPECT_EQ(pickOrder(values, false), (std::vector<int>{4, 1, 5, 2, 3, 36}));

    PickSet p;
    (void)p.choose(2);
    // 36 is above the zone; chosen 2 is skipped and does not count.
    EXPECT_EQ(selectUnchosen(pickOrder(values, true), 2, p, 35), (std::vector<int>{3, 1}));
    // More than there are: every unchosen number in order.
    EXPECT_EQ(selectUnchosen(pickOrder(values, true), 50, p, 35), (std::vector<int>{3, 1, 5, 4}));
    EXPECT_TRUE(selectUnchosen(pickOrder(values, true), 0, p, 35).empty());
}

TEST(FreqPicks, TenHighestUnchosenAfterThreeChosen) {
    NumberValues values;
    for (int n = 1; n <= 35; ++n) values.emplace_back(n, 100 - n);  // 1 the most frequent
    PickSet p;
    for (int n : {2, 5, 9}) (void)p.choose(n);
    // With 2, 5 and 9 passed over, the ten are 1, 3, 4, 6, 7, 8, 10, 11, 12 and 13, which together
    // with the three fill 1 to 13.
    const auto picked = selectUnchosen(pickOrder(values, true), 10, p, 35);
    EXPECT_EQ(picked.size(), 10u);
    for (int n : picked) (void)p.choose(n);
    for (int n = 1; n <= 13; ++n) EXPECT_TRUE(p.ChosenFlags[n]) << n;
}

TEST(OmissionPicks, BoundsAndChosenNumbers) {
    std::vector<int> om(37, 0);
    om[1] = 6;
    om[2] = 5;
    om[3] = 7;
    om[4] = 9;
    om[13] = 20;
    PickSet p;
    (void)p.choose(4);
    (void)p.markBanker(3);
    // Bound 6: 6 and above; the banker is handed on (it becomes a pick), the chosen 4 is not.
    EXPECT_EQ(omissionPicks(om, 6, true, p, 35), (std::vector<int>{1, 3, 13}));
    // The back zone looks at 1..BitnumHou only.
    EXPECT_EQ(omissionPicks(om, 6, true, p, 12), (std::vector<int>{1, 3}));
    const auto low = omissionPicks(om, 5, false, p, 12);
    // An omission equal to the bound still counts as low: 1 has 6 and is out, 2 has exactly 5 and
    // comes first.
    EXPECT_EQ(low.front(), 2);
    EXPECT_EQ(std::count(low.begin(), low.end(), 4), 0);
}

TEST(OmissionPicks, ReadsTheLastRowOfTheTable) {
    auto db = plat::Database::memory();
    QStringList cols;
    for (int n = 1; n <= 36; ++n) cols << QStringLiteral("ylqs%1 INTEGER").arg(n);
    db->execute(QStringLiteral("CREATE TABLE Ylqs (qihao INTEGER, ") + cols.join(',') + ")");
    EXPECT_TRUE(readLastOmission(*db, Zone::Front).empty());
    db->execute(QStringLiteral("INSERT INTO Ylqs (qihao, ylqs1, ylqs2) VALUES (1, 1, 2)"));
    db->execute(QStringLiteral("INSERT INTO Ylqs (qihao, ylqs1, ylqs2) VALUES (2, 7, 0)"));
    const auto om = readLastOmission(*db, Zone::Front);
    // Slot 0 plus 36 columns, although the inserted row leaves ylqs3 onward NULL.
    ASSERT_EQ(om.size(), 37u);
    EXPECT_EQ(om[1], 7);
    EXPECT_EQ(om[2], 0);
    EXPECT_TRUE(readLastOmission(*db, Zone::Back).empty());  // no YlqsHou
}

}  // namespace
