// The selection board's rules as plain code: toggle, invert, clear, select
// all and the digits the game shape lets each position take.
#include "digitpick/picking/selection.h"
#include "tests/digitpick/picking/selection_support.h"

#include <gtest/gtest.h>

using namespace digitpick::state;
using namespace digitpick::picking;
using selection_support::choose;
using selection_support::invariantsHold;
using selection_support::list;

namespace {

// Builds a shape from the arguments a case cares about. The defaults describe a five-position game
// without a special number that takes 0 to 9 everywhere. Arguments follow the field order of
// GameShape, which is filled by position, so reordering either one would silently swap the
// integers.
GameShape shape(int positions = 5, bool special = false, int specialMax = 9, int lowest = 0, int firstMax = 9) {
    return GameShape{positions, special, specialMax, lowest, firstMax};
}

TEST(DigitSelection, ToggleAppendsAndClosesTheGap) {
    DigitSelection s;
    choose(s, 2, {3, 5, 1});
    EXPECT_EQ(list(s, 2), (std::vector<int>{3, 5, 1}));
    // Each digit takes three characters, a space on both sides, so the text length is three times
    // the count.
    EXPECT_EQ(s.ChosenText[2], QStringLiteral(" 3  5  1 "));
    // The result is the state after the call: false for a digit just switched off, true for one
    // just switched on. Input out of bounds gives false as well.
    EXPECT_FALSE(toggle(s, 2, 3));
    EXPECT_EQ(list(s, 2), (std::vector<int>{5, 1}));
    // Places count from 1 and 0 means not chosen. Removing the 3 moves 5 from place 2 to 1 and 1
    // from place 3 to 2.
    EXPECT_EQ(s.ChosenOrder(2, 5), 1);
    EXPECT_EQ(s.ChosenOrder(2, 1), 2);
    EXPECT_EQ(s.ChosenOrder(2, 3), 0);
    EXPECT_EQ(s.ChosenDigitCounts[2], 2);
    EXPECT_EQ(s.ChosenText[2], QStringLiteral(" 5  1 "));
    EXPECT_EQ(s.ChosenText[2].size(), 6);
    EXPECT_TRUE(invariantsHold(s));
    // On and off again restores the list and the other digits' places exactly.
    EXPECT_TRUE(toggle(s, 2, 8));
    toggle(s, 2, 8);
    EXPECT_EQ(list(s, 2), (std::vector<int>{5, 1}));
    EXPECT_EQ(s.ChosenOrder(2, 1), 2);
    // Nothing outside positions 1..7 and digits 0..9.
    for (auto [p, d] : {std::pair{0, 1}, {8, 1}, {1, -1}, {1, 10}}) EXPECT_FALSE(toggle(s, p, d)) << p << "," << d;
    EXPECT_TRUE(invariantsHold(s));
}

TEST(DigitSelection, InvertTwiceGivesTheDigitsBackAscending) {
    DigitSelection s;
    choose(s, 1, {5, 2});
    // The digits an invert adds come in ascending order, so the click order 5, 2 is lost and the
    // second invert returns 2, 5.
    invert(s, 1, {0, 9});
    EXPECT_EQ(list(s, 1), (std::vector<int>{0, 1, 3, 4, 6, 7, 8, 9}));
    invert(s, 1, {0, 9});
    EXPECT_EQ(list(s, 1), (std::vector<int>{2, 5}));
    EXPECT_TRUE(invariantsHold(s));
    // A digit outside the range keeps its place in front.
    choose(s, 3, {0, 4});
    // The 0 lies outside 1 to 9 and is left alone; 4 is switched off and the other eight digits of
    // the range follow the 0.
    invert(s, 3, {1, 9});
    EXPECT_EQ(list(s, 3), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(invariantsHold(s));
}

TEST(DigitSelection, SelectAllAndClear) {
    DigitSelection s;
    choose(s, 4, {7, 3});
    // Select all rebuilds the list in ascending order, so the earlier clicks 7, 3 do not stay in
    // front.
    selectAll(s, 4, {0, 9});
    EXPECT_EQ(list(s, 4), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(s.ChosenText[4].size(), 30);
    EXPECT_TRUE(invariantsHold(s));
    // A digit chosen outside the range does not survive select all, so the
    // count never disagrees with the flags.
    selectAll(s, 4, {1, 5});
    EXPECT_EQ(list(s, 4), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(s.ChosenFlags(4, 0));
    EXPECT_TRUE(invariantsHold(s));
    clear(s, 4);
    EXPECT_EQ(s.ChosenDigitCounts[4], 0);
    EXPECT_EQ(s.ChosenText[4], QString());
    for (int d = 0; d <= 9; ++d) EXPECT_FALSE(s.ChosenFlags(4, d));
    // After a clear the places start again at 1, which shows that no old order number is left
    // behind.
    toggle(s, 4, 6);
    EXPECT_EQ(list(s, 4), (std::vector<int>{6}));
    EXPECT_EQ(s.ChosenOrder(4, 6), 1);
    EXPECT_TRUE(invariantsHold(s));
}

TEST(DigitSelection, TheGameShapeBoundsEveryPosition) {
    // One row of the table: a shape, a position in it and the digit range expected there. An empty
    // range stands for a position outside the game.
    struct Case {
        const char* what;
        GameShape shape;
        int position;
        DigitRange range;
    };
    const Case cases[] = {
        {"default", shape(), 3, {0, 9}},
        {"first position to 6", shape(5, false, 9, 0, 6), 1, {0, 6}},
        {"other positions keep 0..9", shape(5, false, 9, 0, 6), 2, {0, 9}},
        {"digit 0 not used", shape(5, false, 9, 1), 3, {1, 9}},
        {"both on position 1", shape(5, false, 9, 1, 6), 1, {1, 6}},
        {"special position 7", shape(7, true, 5), 7, {0, 5}},
        {"special position 7 without 0", shape(7, true, 5, 1), 7, {1, 5}},
        {"special last of five", shape(5, true, 4), 5, {0, 4}},
        {"special max only with a special number", shape(7, false, 5), 7, {0, 9}},
        {"position 6 of a seven-position special game", shape(7, true, 5), 6, {0, 9}},
        {"a position the game lacks", shape(5), 6, {}},
        {"position 0", shape(5), 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gameRange(c.shape, c.position), c.range) << c.what;
        // usable() and gameRange() answer the same question in two ways, so they are compared
        // digit by digit and cannot drift apart.
        for (int d = 0; d <= 9; ++d)
            EXPECT_EQ(usable(c.shape, c.position, d), c.range.contains(d)) << c.what << " " << d;
    }
}

TEST(DigitSelection, BulkCommandsKeepToTheShape) {
    DigitSelection s;
    EXPECT_TRUE(runBulk(s, shape(5, false, 9, 0, 6), 1, SelectAll));
    EXPECT_EQ(list(s, 1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // All of 0 to 6 is chosen, so inverting leaves nothing. The command still returns true: the
    // result tells whether it was carried out, not whether digits remain.
    EXPECT_TRUE(runBulk(s, shape(5, false, 9, 0, 6), 1, Invert));
    EXPECT_EQ(list(s, 1), std::vector<int>{});

    const GameShape special = shape(7, true, 5);
    runBulk(s, special, 7, SelectAll);
    EXPECT_EQ(list(s, 7), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Invert stays in the same range as select all.
    toggle(s, 7, 2);
    // The chosen digits are 0, 1, 3, 4, 5, so inverting within 0 to 5 gives 2 alone. Inverting
    // over 0 to 9 would also bring in 6 to 9.
    runBulk(s, special, 7, Invert);
    EXPECT_EQ(list(s, 7), (std::vector<int>{2}));

    runBulk(s, shape(5, false, 9, 1), 3, SelectAll);
    EXPECT_EQ(list(s, 3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    runBulk(s, shape(5, false, 9, 1), 3, Clear);
    EXPECT_EQ(list(s, 3), std::vector<int>{});

    // A position the game lacks and an unknown code change nothing.
    EXPECT_FALSE(runBulk(s, shape(5), 6, SelectAll));
    EXPECT_EQ(s.ChosenDigitCounts[6], 0);
    choose(s, 2, {4});
    EXPECT_FALSE(runBulk(s, shape(5), 2, 13));
    EXPECT_EQ(list(s, 2), (std::vector<int>{4}));
    EXPECT_TRUE(invariantsHold(s));
}

TEST(DigitSelection, AddTakesOnlyWhatTheGameTakes) {
    DigitSelection s;
    // Position 1 takes 1 to 6 and positions 2 to 5 take 1 to 9. The refusals below each break a
    // different bound: first-position maximum, lowest digit, number of positions.
    const GameShape g = shape(5, false, 9, 1, 6);
    EXPECT_FALSE(add(s, g, 1, 8));  // boxes 7..9 of position 1 are not in this game
    EXPECT_FALSE(add(s, g, 2, 0));
    EXPECT_FALSE(add(s, g, 6, 3));
    EXPECT_TRUE(add(s, g, 1, 6));
    EXPECT_FALSE(add(s, g, 1, 6));  // already chosen: stays
    EXPECT_EQ(list(s, 1), (std::vector<int>{6}));
}

TEST(DigitSelection, AChangedShapeDropsWhatItNoLongerTakes) {
    DigitSelection s;
    choose(s, 1, {8, 0, 3});
    choose(s, 6, {1});
    choose(s, 7, {9, 2});
    // The new shape has six positions and a special last one up to 4. Position 1 takes 1 to 6, so
    // 8 and 0 go; position 6 takes 1 to 4 and keeps its 1; position 7 is emptied.
    EXPECT_TRUE(keepToShape(s, shape(6, true, 4, 1, 6)));
    EXPECT_EQ(list(s, 1), (std::vector<int>{3}));
    EXPECT_EQ(list(s, 6), (std::vector<int>{1}));
    EXPECT_EQ(list(s, 7), std::vector<int>{});
    EXPECT_TRUE(invariantsHold(s));
    // The result tells whether something was dropped, so a second call with the same shape returns
    // false.
    EXPECT_FALSE(keepToShape(s, shape(6, true, 4, 1, 6)));
}

TEST(DigitSelection, TextsOfAnEmptySelection) {
    DigitSelection s;
    for (int p = 1; p <= 7; ++p) {
        // Rebuilding the text from no digits must give an empty string, without stray padding.
        rebuildText(s, p);
        EXPECT_EQ(s.ChosenText[p], QString());
        EXPECT_EQ(chosenText(s, p), QString());
    }
}

}  // namespace
