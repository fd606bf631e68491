/*
 * Checks a picking template: a table of numbered steps, and the run that turns those steps into
 * ticked numbers. Adding and deleting steps must leave idx running from 1 without gaps, since
 * deletion goes by that number. The run reads its figures from TemplateStats and hands numbers to
 * a callback. That callback puts them into the picks, which is how a later step knows what an
 * earlier one took.
 */
#include "common/platform/db.h"
#include "zonepick/picking/picktemplate.h"

#include <gtest/gtest.h>

using namespace zonepick::picking;
using namespace zonepick::state;
using namespace zonepick::picking;

namespace {

struct TemplateFixture : ::testing::Test {
    // GoogleTest makes a new fixture object for each test, so each starts with its own empty
    // database in memory.
    std::unique_ptr<plat::Database> db = plat::Database::memory();
    void SetUp() override { db->execute(QStringLiteral("CREATE TABLE Xhmb (Idx INTEGER, cmd INTEGER, nmb INTEGER)")); }
    std::vector<int> idxs() {
        std::vector<int> out;
        for (const auto& s : loadSteps(*db)) out.push_back(s.idx);
        return out;
    }
};

TEST_F(TemplateFixture, AddDeleteRenumber) {
    EXPECT_TRUE(loadSteps(*db).empty());
    deleteStep(*db, 1);  // empty template: nothing
    addStep(*db, FrontHighFreq, 5);
    addStep(*db, FrontLowOmission, 3);
    addStep(*db, SavedSelection, 2);
    EXPECT_EQ(idxs(), (std::vector<int>{1, 2, 3}));
    deleteStep(*db, 2);
    const auto steps = loadSteps(*db);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].idx, 2);
    // The command shows that the former third step moved up to 2, not that the last row was
    // dropped.
    EXPECT_EQ(steps[1].cmd, SavedSelection);
    deleteStep(*db, 0);  // no row: nothing deleted
    deleteStep(*db, 9);
    EXPECT_EQ(idxs(), (std::vector<int>{1, 2}));
    addStep(*db, BackHighFreq, 3);
    EXPECT_EQ(idxs(), (std::vector<int>{1, 2, 3}));
}

TEST(TemplateCaptions, KindsAndPrompts) {
    EXPECT_EQ(stepCaption(0), QStringLiteral("前区选择多个高频号码"));
    EXPECT_EQ(stepCaption(8), QStringLiteral("添加历史选号号码"));
    EXPECT_TRUE(stepCaption(9).isEmpty());
    EXPECT_EQ(stepTitle(6), QStringLiteral("高次遗漏选号"));
    EXPECT_EQ(stepDefault(4), QStringLiteral("3"));
    EXPECT_EQ(stepDefault(0), QStringLiteral("10"));
}

struct RunFixture : ::testing::Test {
    PickState picks;
    TemplateStats stats;
    std::vector<std::pair<Zone, int>> ticked;
    void SetUp() override {
        // The figures reach 36, one past the front zone used here, so that the tests can see 36
        // left out.
        for (int n = 1; n <= 36; ++n) stats.gailv.emplace_back(n, 100 - n);  // 1 most frequent
        for (int n = 1; n <= 24; ++n) stats.gailvHou.emplace_back(n, n);     // 24 most frequent
        stats.omission.assign(37, 0);
        stats.omission[20] = 8;
        stats.omission[21] = 6;
        stats.omissionHou.assign(25, 1);
        stats.savedFront = [](int idx) { return idx == 4 ? std::vector<int>{31, 3, 22} : std::vector<int>{}; };
    }
    // Notes the tick, then chooses the number in the same picks the run was given. Without the
    // choose, a later step would offer the same numbers again.
    void run(const std::vector<PickStep>& steps) {
        runPickTemplate(steps, stats, picks, [this](Zone z, int n) {
            ticked.emplace_back(z, n);
            (void)(z == Zone::Front ? picks.front : picks.back).choose(n);
        });
    }
};

TEST_F(RunFixture, StepsOnlyTickAndSkipChosen) {
    (void)picks.front.choose(2);
    run({{1, FrontHighFreq, 5}, {2, FrontLowFreq, 5}});
    // Ten different numbers: 1,3,4,5,6 then the least frequent 35,34,33,32,31 (36 is above the zone).
    EXPECT_EQ(picks.front.ChosenCount, 11);
    for (int n : {1, 3, 4, 5, 6, 31, 32, 33, 34, 35}) EXPECT_TRUE(picks.front.ChosenFlags[n]) << n;
    EXPECT_FALSE(picks.front.ChosenFlags[36]);
    // Running again ticks further numbers.
    run({{1, FrontHighFreq, 5}});
    // The eleven from before plus five more, now 7 to 11, as 1 to 6 are taken.
    EXPECT_EQ(picks.front.ChosenCount, 16);
}

TEST_F(RunFixture, OmissionSavedAndBackSteps) {
    (void)picks.front.markBanker(20);
    // The last value of a step depends on its command: a bound for omission, a count for
    // frequency, and the idx of a saved set for SavedSelection. Set 0 gives an empty list and 42
    // is no known command, so both add nothing.
    run({{1, FrontHighOmission, 6},
         {2, SavedSelection, 4},
         {3, SavedSelection, 0},
         {4, BackHighFreq, 2},
         {5, BackLowOmission, 0},
         {6, 42, 1}});
    EXPECT_TRUE(picks.front.ChosenFlags[20]);  // the banker became a pick
    EXPECT_TRUE(picks.front.ChosenFlags[21]);
    for (int n : {31, 3, 22}) EXPECT_TRUE(picks.front.ChosenFlags[n]) << n;
    EXPECT_TRUE(picks.back.ChosenFlags[12]);  // BitnumHou 12: 24..13 are above the zone
    EXPECT_TRUE(picks.back.ChosenFlags[11]);
    EXPECT_EQ(picks.back.ChosenCount, 2);  // omission 1 > bound 0: nothing more
}

TEST_F(RunFixture, NoDrawStoredTicksNothingForOmission) {
    stats.omission.clear();
    // With figures present, a bound of 0 would let in any number, so the empty result comes from
    // the missing table alone.
    run({{1, FrontHighOmission, 0}});
    EXPECT_TRUE(ticked.empty());
}

}  // namespace
