// Table names and menu captions of the wheel menus and the toolbar.
#include "zonepick/state/rotationnames.h"

#include <gtest/gtest.h>

using namespace zonepick::state;

// Super names pad the pool to two digits, so 9 with code 22 gives "0922", while six-number names
// do not: 7 with code 76 gives "56" + "7" + "76". Banker names carry the whole pool, bankers
// included, so 2 bankers and 10 others with code 55 give "2D1255".
TEST(RotationNames, TableNamesOfEveryFamily) {
    struct Case {
        QString got;
        const char* want;
    } cases[] = {
        {basicRotationTable(9), "9"},
        {basicRotationTable(22), "22"},
        {superRotationTable(9, 22), "0922"},
        {superRotationTable(9, 43), "0943"},
        {superRotationTable(12, 54), "1254"},
        {superRotationTable(20, 33), "2033"},
        {bankerRotationTable(2, 10, 55), "2D1255"},
        {bankerRotationTable(1, 5, 44), "1D644"},
        {bankerRotationTable(3, 16, 54), "3D1954"},
        {sixRotationTable(12, 44), "561244"},
        {sixRotationTable(7, 76), "56776"},
        {sixRotationTable(18, 65), "561865"},
        // The toolbar uses the menus' names: super without bankers, "D" with.
        {toolbarRotationTable(0, 9, 54), "0954"},
        {toolbarRotationTable(2, 7, 44), "2D944"},
        {toolbarRotationDb(0), "Xuanzhuancj"},
        {toolbarRotationDb(1), "XuanzhuanDT"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, QString::fromUtf8(c.want));
}

// Bets are the rows times the n(n-1)/2 pairs of n back picks: 50 rows with 3 picks give 50 * 3 =
// 150, and 30 rows with 4 picks give 30 * 6 = 180. Banker captions show bankers and other numbers
// apart, where the table names add them up. Six-number captions take no back count: their bets
// equal the rows at 12 yuan each, so 80 rows cost 960.
TEST(RotationNames, CaptionsCountRowsTimesBackPairs) {
    struct Case {
        QString got;
        const char* want;
    } cases[] = {
        {superRotationCaption(12, 22, 50, 3), "12选 中2保2共计150注(&W)"},
        {superRotationCaption(9, 33, 12, 4), "9选 中3保3共计72注(&T)"},
        {superRotationCaption(9, 43, 5, 2), "9选 中4保3共计5注(&R)"},
        {superRotationCaption(10, 44, 51, 2), "10选 中4保4共计51注(&U)"},
        {superRotationCaption(10, 53, 3, 2), "10选 中5保3共计3注(&V)"},
        {superRotationCaption(10, 54, 7, 2), "10选 中5保4共计7注(&F)"},
        {bankerRotationCaption(2, 10, 55, 30, 4), "2胆10拖 中5保5共计180注(&U)"},
        {bankerRotationCaption(1, 8, 54, 10, 2), "1胆8拖 中5保4共计10注(&F)"},
        {bankerRotationCaption(3, 6, 44, 3, 3), "3胆6拖 中4保4共计9注(&V)"},
        {sixRotationCaption(12, 44, 80), "12选复6 中4保4共计80注,合计 960 元 (&U)"},
        {sixRotationCaption(9, 54, 3), "9选复6 中5保4共计3注,合计 36 元 (&O)"},
        {sixRotationCaption(9, 55, 1), "9选复6 中5保5共计1注,合计 12 元 (&V)"},
        {sixRotationCaption(9, 64, 2), "9选复6 中6保4共计2注,合计 24 元 (&R)"},
        {sixRotationCaption(9, 65, 2), "9选复6 中6保5共计2注,合计 24 元 (&I)"},
        {sixRotationCaption(9, 76, 2), "9选复6 中7保6共计2注,合计 24 元 (&S)"},
        // One back pick or none: no pairs, so no bets.
        {superRotationCaption(12, 22, 50, 1), "12选 中2保2共计0注(&W)"},
        {bankerRotationCaption(2, 10, 44, 30, 0), "2胆10拖 中4保4共计0注(&V)"},
        {basicRotationCaption(9), " 9数选4中3(&P)"},
        {basicRotationCaption(12), "12数选4中3(&W)"},
        {basicRotationCaption(22), "22数选4中3(&H)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, QString::fromUtf8(c.want));
}

// An unsupported code or count yields an empty string, not a partial caption. The accepted codes
// differ by family: 55 has a banker caption but no super one. For basic wheels, 8 and 23 lie just
// outside the two ends, 9 and 22.
TEST(RotationNames, UnknownCodesAndCountsGiveNoCaption) {
    EXPECT_TRUE(superRotationCaption(12, 55, 10, 3).isEmpty());
    EXPECT_TRUE(bankerRotationCaption(1, 10, 22, 10, 3).isEmpty());
    EXPECT_TRUE(sixRotationCaption(12, 43, 10).isEmpty());
    EXPECT_TRUE(basicRotationCaption(8).isEmpty());
    EXPECT_TRUE(basicRotationCaption(23).isEmpty());
}

// A pair needs two picks, so counts below 2, negative ones included, give 0. For 24 picks the
// result is 24 * 23 / 2 = 276.
TEST(RotationNames, BackPairs) {
    EXPECT_EQ(backPairCount(-1), 0);
    EXPECT_EQ(backPairCount(0), 0);
    EXPECT_EQ(backPairCount(1), 0);
    EXPECT_EQ(backPairCount(2), 1);
    EXPECT_EQ(backPairCount(3), 3);
    EXPECT_EQ(backPairCount(24), 276);
}
