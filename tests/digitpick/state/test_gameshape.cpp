/*
 * Checks how a game's shape is read from the settings, stored there and put into words. Raw texts
 * first go through the separate readers that bound each value. Whole shapes then make the round
 * trip through a user's own settings, where missing or out-of-range entries must still give a
 * usable shape.
 */
#include "common/platform/settings.h"
#include "digitpick/state/gameshape.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

using namespace digitpick::state;

namespace {

TEST(GameShape, StoredValuesAreBroughtIntoRange) {
    struct Case {
        const char* stored;
        int positions, special, first, lowest;
        bool flag;
    };
    // Every text goes through all five readers, which bound it differently: "8" gives 7 positions,
    // a special maximum of 8, a first maximum of 6, a lowest digit of 1 and a true flag. The first
    // maximum comes out as either 6 or 9. "5.5" counts as 6, and "40000", too large for a signed
    // 16-bit integer, ends at the same defaults as "abc".
    for (const Case& c : {Case{"", 5, 9, 9, 0, false}, Case{"abc", 5, 9, 9, 0, false}, Case{"3", 3, 3, 6, 1, true},
                          Case{"7", 7, 7, 6, 1, true}, Case{"2", 3, 2, 6, 1, true}, Case{"8", 7, 8, 6, 1, true},
                          Case{"9", 7, 9, 9, 1, true}, Case{"-4", 3, 0, 6, 1, true}, Case{"0", 3, 0, 6, 0, false},
                          Case{"40000", 5, 9, 9, 0, false}, Case{"5.5", 6, 6, 6, 1, true}}) {
        EXPECT_EQ(clampPositionCount(c.stored), c.positions) << c.stored;
        EXPECT_EQ(clampSpecialPositionMax(c.stored), c.special) << c.stored;
        EXPECT_EQ(clampFirstPositionMax(c.stored), c.first) << c.stored;
        EXPECT_EQ(clampLowestDigit(c.stored), c.lowest) << c.stored;
        EXPECT_EQ(readSpecialFlag(c.stored), c.flag) << c.stored;
    }
    // The flag is also accepted as a word, whatever its case and the blanks around it.
    EXPECT_TRUE(readSpecialFlag(QStringLiteral("True")));
    EXPECT_TRUE(readSpecialFlag(QStringLiteral(" true ")));
    EXPECT_FALSE(readSpecialFlag(QStringLiteral("False")));
}

class GameShapeStore : public testing_support::AppFixture {};

TEST_F(GameShapeStore, AnEmptyStoreGivesTheDefaultsAndWhatIsSavedComesBack) {
    EXPECT_EQ(readGameShape(QStringLiteral("Ann")), GameShape{});
    // In order: the number of positions, the special-number flag, the special number's largest
    // digit, the lowest digit, and the first position's largest digit.
    const GameShape seven{7, true, 4, 1, 6};
    saveGameShape(QStringLiteral("Ann"), seven);
    // The settings are read raw because a renamed key would go unnoticed if only save and read
    // were compared with each other.
    EXPECT_EQ(plat::GetSetting("DRAnn", "Base", "Rulebit"), "7");
    EXPECT_EQ(plat::GetSetting("DRAnn", "EspeSL", "Exist"), "True");
    EXPECT_EQ(plat::GetSetting("DRAnn", "Special", "Rule"), "4");
    EXPECT_EQ(plat::GetSetting("DRAnn", "Base", "Rule"), "1");
    EXPECT_EQ(plat::GetSetting("DRAnn", "Base", "intFst"), "6");
    EXPECT_EQ(readGameShape(QStringLiteral("Ann")), seven);
    EXPECT_EQ(readGameShape(QStringLiteral("Bob")), GameShape{});
    // Without a special number no largest digit stays stored to weigh the last digit.
    saveGameShape(QStringLiteral("Ann"), GameShape{7, false, 4, 1, 6});
    // The fourth argument comes back when the entry is absent, so this shows that the earlier 4
    // was removed. The next read therefore gives 9, the default.
    EXPECT_EQ(plat::GetSetting("DRAnn", "Special", "Rule", "<none>"), "<none>");
    EXPECT_EQ(readGameShape(QStringLiteral("Ann")), (GameShape{7, false, 9, 1, 6}));

    // Values written by hand or by an older version are kept in range.
    plat::SaveSetting("DRBob", "Base", "Rulebit", "12");
    plat::SaveSetting("DRBob", "Special", "Rule", "15");
    plat::SaveSetting("DRBob", "Base", "intFst", "8");
    // 12 positions are cut to 7 and a first maximum of 8 drops to 6. No flag was stored for Bob,
    // so it reads as false.
    EXPECT_EQ(readGameShape(QStringLiteral("Bob")), (GameShape{7, false, 9, 0, 6}));
}

TEST(GameShape, Description) {
    // The middle range runs from position 2 to the last, or to the one before it when the last is
    // the special number. With three positions and a special number it shrinks to position 2
    // alone, written without a range.
    EXPECT_EQ(describeGameShape(GameShape{}), QStringLiteral("5位数字，第1位0~9，第2~5位0~9"));
    EXPECT_EQ(describeGameShape(GameShape{7, true, 4, 0, 9}),
              QStringLiteral("7位数字，第1位0~9，第2~6位0~9，第7位是特别号0~4"));
    EXPECT_EQ(describeGameShape(GameShape{3, false, 9, 1, 6}), QStringLiteral("3位数字，第1位1~6，第2~3位1~9"));
    EXPECT_EQ(describeGameShape(GameShape{3, true, 4, 0, 9}),
              QStringLiteral("3位数字，第1位0~9，第2位0~9，第3位是特别号0~4"));
}

}  // namespace
