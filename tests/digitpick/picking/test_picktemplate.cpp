// Pick templates as plain code: the 19 kinds and their texts, adding and
// deleting steps of Xhmb on a copy of the filnum.mdb template, and runs.
#include "common/platform/db.h"
#include "digitpick/picking/picktemplate.h"
#include "tests/digitpick/picking/selection_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace digitpick::state;
using namespace digitpick::picking;
using selection_support::choose;
using selection_support::invariantsHold;
using selection_support::list;

namespace {

// Kinds 0 to 4 apply to the whole game. From 5 on, each position has a pair, high frequency on the
// odd number and low on the even one: 17 is high for position (17 - 3) / 2 = 7, and 10 is low for
// position (10 - 4) / 2 = 3.
TEST(PickTemplateKinds, KindsMapToFamilyAndPosition) {
    struct Case {
        int cmd;
        // Family, high or low, and position, where 0 means that the kind is not tied to one
        // position.
        KindInfo info;
        const char* entry;
        const char* grid;
        const char* title;
        // Empty for the saved-selection kind, as are its prompt title and text.
        const char* def;
    };
    using K = KindInfo;
    const Case cases[] = {
        {0, {K::Frequency, true, 0}, "选择各位高频号码", "各位多个高频号码", "高频选号", "10"},
        {1, {K::Frequency, false, 0}, "选择各位低频号码", "各位多个低频号码", "低频选号", "10"},
        {2, {K::Omission, true, 0}, "选择遗漏高次号码", "选择遗漏高次号码", "高次遗漏选号", "6"},
        {3, {K::Omission, false, 0}, "选择遗漏低次号码", "选择遗漏低次号码", "低次遗漏选号", "3"},
        {4, {K::Saved, true, 0}, "添加历史选号号码", "添加历史选号号码", "", ""},
        {5, {K::Frequency, true, 1}, "选择1位高频号码", "1位多个高频号码", "高频选号", "10"},
        {6, {K::Frequency, false, 1}, "选择1位低频号码", "1位多个低频号码", "低频选号", "10"},
        {10, {K::Frequency, false, 3}, "选择3位低频号码", "3位多个低频号码", "低频选号", "10"},
        {17, {K::Frequency, true, 7}, "选择7位高频号码", "7位多个高频号码", "高频选号", "10"},
        {18, {K::Frequency, false, 7}, "选择7位低频号码", "7位多个低频号码", "低频选号", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        // Must be an ASSERT: the next line dereferences the result.
        ASSERT_TRUE(kindInfo(c.cmd));
        EXPECT_EQ(*kindInfo(c.cmd), c.info);
        EXPECT_EQ(listEntry(c.cmd), QString::fromUtf8(c.entry));
        EXPECT_EQ(gridText(c.cmd), QString::fromUtf8(c.grid));
        EXPECT_EQ(promptTitle(c.cmd), QString::fromUtf8(c.title));
        EXPECT_EQ(promptDefault(c.cmd), QString::fromUtf8(c.def));
    }
    // -1 and 19 lie just outside the valid kinds 0 to 18. They give no info and an empty text.
    for (int cmd : {-1, 19, 100}) {
        EXPECT_FALSE(kindInfo(cmd));
        EXPECT_EQ(gridText(cmd), QString());
    }
    // Every frequency kind of a position names that position in its prompt.
    EXPECT_TRUE(promptText(0).contains(QStringLiteral("所有位需要选择")));
    EXPECT_TRUE(promptText(5).contains(QStringLiteral("请在下面填写1位需要选择的历史号码中高频")));
    EXPECT_TRUE(promptText(10).contains(QStringLiteral("请在下面填写3位需要选择的历史号码中低频")));
    EXPECT_TRUE(promptText(2).contains(QStringLiteral("大于或等于")));
    EXPECT_EQ(promptText(4), QString());
}

// Steps are written to a private copy of the template database, so each test begins with no steps.
class PickTemplateSteps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("filnum.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DIGITPICK_BUILD_DIR "/filnum.mdb"), path));
        // The copy takes over the permissions of its source and has to be made writable before it
        // is opened.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db = plat::Database::open(path);
    }
    QTemporaryDir dir;
    // Destroyed before dir, because it is declared after it, so the file is closed when the
    // directory goes.
    std::unique_ptr<plat::Database> db;
};

TEST_F(PickTemplateSteps, AddAndDeleteKeepTheStepsNumberedInOrder) {
    deleteStep(*db, 0);  // nothing to delete in an empty template
    EXPECT_TRUE(loadSteps(*db).empty());
    addStep(*db, 0, 2);
    addStep(*db, 9, 3);
    addStep(*db, 4, 7);
    EXPECT_EQ(loadSteps(*db), (std::vector<PickStep>{{1, 0, 2}, {2, 9, 3}, {3, 4, 7}}));
    // Deleting row 2 moves the step behind it up from 3 to 2. The next step added then gets number
    // 3, with no gap and no number used twice.
    deleteStep(*db, 2);
    EXPECT_EQ(loadSteps(*db), (std::vector<PickStep>{{1, 0, 2}, {2, 4, 7}}));
    addStep(*db, 2, 6);
    EXPECT_EQ(loadSteps(*db).back(), (PickStep{3, 2, 6}));
    // Rows outside 1 to 3 match no step and leave the template as it is.
    for (int row : {0, 4, -1}) deleteStep(*db, row);
    EXPECT_EQ(loadSteps(*db).size(), 3u);
    // Deleting row 1 three times empties the template only because the remaining steps are
    // renumbered from 1 after each deletion.
    for (int k = 0; k < 3; ++k) deleteStep(*db, 1);
    EXPECT_TRUE(loadSteps(*db).empty());
}

// Position 1..5 each hold digit d in d + 1 of 55 draws (9 the most, 0 the
// least); the newest draw is 9 9 9 9 9.
class PickTemplateRun : public ::testing::Test {
protected:
    void SetUp() override {
        int r = 0;
        for (int d = 0; d <= 9; ++d)
            for (int k = 0; k <= d; ++k) {
                ++r;
                h->HistoryDraws(r, 0) = 2020000 + r;
                // All seven positions are filled although the game has five, so an empty position
                // 6 or 7 after a run is due to the game's shape and not to missing data.
                for (int p = 1; p <= 7; ++p) h->HistoryDraws(r, p) = d;
            }
        h->DrawCount = r;
        // inputs only borrows the history; h owns it and has to stay alive for as long as runs use
        // it.
        inputs.history = h.get();
        // Looks in sets at the time of the call, so a test can add saved sets after SetUp. A
        // serial that is not there gives nullopt, like a deleted set.
        inputs.savedSet = [this](int idx) -> std::optional<SavedSet> {
            const auto it = sets.find(idx);
            if (it == sets.end()) return std::nullopt;
            return it->second;
        };
    }
    // Runs add to the same selection s, which is not cleared in between, so a second run continues
    // from the first.
    void run(const std::vector<PickStep>& steps) { runPickTemplate(steps, inputs, g, s); }
    std::unique_ptr<DrawHistory> h = std::make_unique<DrawHistory>();
    TemplateInputs inputs;
    std::map<int, SavedSet> sets;
    GameShape g{5, false, 9, 0, 9};
    DigitSelection s;
};

TEST_F(PickTemplateRun, FrequencyStepsAddTheNextDigitsEachRun) {
    run({{1, AllHighFreq, 2}});
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(list(s, p), (std::vector<int>{9, 8})) << p;
    for (int p = 6; p <= 7; ++p) EXPECT_EQ(s.ChosenDigitCounts[p], 0) << p;
    run({{1, AllHighFreq, 2}});
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(list(s, p), (std::vector<int>{9, 8, 7, 6})) << p;
    // Low frequency of position 2 alone; more asked than remain.
    run({{1, PositionLowFreq + 2, 20}});  // cmd 8
    // Of the 20 asked for, only the six digits not yet chosen can be added. They follow from the
    // least drawn up, behind the four already there.
    EXPECT_EQ(list(s, 2), (std::vector<int>{9, 8, 7, 6, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(list(s, 3), (std::vector<int>{9, 8, 7, 6}));
    EXPECT_TRUE(invariantsHold(s));
}

TEST_F(PickTemplateRun, StepsKeepToTheGameShape) {
    // Five positions using digits from 1 up, with 6 as the highest at position 1 and 4 as the
    // highest at the special last position.
    g = GameShape{5, true, 4, 1, 6};
    run({{1, PositionHighFreq + 10, 3}, {2, AllHighFreq, 3}, {3, AllHighOmission, 0}});  // cmd 15: position 6
    EXPECT_EQ(s.ChosenDigitCounts[6], 0);                                                // no position 6 in this game
    EXPECT_EQ(list(s, 1).front(), 6);                                                    // 7..9 not at position 1
    for (int p = 1; p <= 5; ++p)
        for (int d : list(s, p)) EXPECT_TRUE(usable(g, p, d)) << p << "," << d;
    // The frequency step gives 4, 3 and 2. The omission step with threshold 0 lets every remaining
    // usable digit in, which adds the 1.
    EXPECT_EQ(list(s, 5), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_TRUE(invariantsHold(s));
}

TEST_F(PickTemplateRun, OmissionStepsOnTheNewestDraw) {
    run({{1, AllLowOmission, 0}});
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(list(s, p), (std::vector<int>{9})) << p;
    // Omission 10 for 8 (ten draws back), 19 for 7, ...: at least 19 gives 0..7.
    run({{1, AllHighOmission, 19}});
    // Omission picks come in digit order, not by size of omission, and go behind the 9 chosen by
    // the first run.
    EXPECT_EQ(list(s, 1), (std::vector<int>{9, 0, 1, 2, 3, 4, 5, 6, 7}));
    // An empty history picks nothing.
    DrawHistory none;
    inputs.history = &none;
    DigitSelection t;
    // Thresholds 0 for high and 100 for low would take all digits if an empty history counted as
    // omission 0. The separate selection t starts empty, so the zero counts come from this run
    // alone.
    runPickTemplate({{1, AllHighOmission, 0}, {2, AllLowOmission, 100}, {3, AllHighFreq, 3}}, inputs, g, t);
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(t.ChosenDigitCounts[p], 0) << p;
}

TEST_F(PickTemplateRun, SavedSetStepsToggle) {
    SavedSet set;
    set.idx = 3;
    // The index is the position, counted from 1.
    set.digits[1] = {3, 5};
    set.digits[2] = {1};
    sets[3] = set;
    choose(s, 1, {3, 8});
    run({{1, SavedSelection, 3}});
    // The 3 was chosen already, so the step removes it; 8 moves up to the first place and 5 is
    // added behind it.
    EXPECT_EQ(list(s, 1), (std::vector<int>{8, 5}));
    EXPECT_EQ(list(s, 2), (std::vector<int>{1}));
    // Serial 0, a deleted set and an unknown kind change nothing.
    run({{1, SavedSelection, 0}, {2, SavedSelection, 99}, {3, 19, 5}, {4, -2, 5}});
    // Neither 0 nor 99 is in sets, and 19 and -2 are no kinds, so these steps are passed over
    // without toggling anything back.
    EXPECT_EQ(list(s, 1), (std::vector<int>{8, 5}));
    EXPECT_EQ(list(s, 2), (std::vector<int>{1}));
    EXPECT_TRUE(invariantsHold(s));
}

}  // namespace
