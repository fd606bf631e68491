// The per-draw tables of the table windows, built from small histories: the
// examples each table was designed with, the zones, where the whole draw's
// counts land, and the counts of draws far past the two-thousandth.
#include "zonepick/analysis/drawtables.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace zonepick::analysis;
using namespace zonepick::state;
using namespace zonepick::analysis;
using common::CellColour;
using common::TableSheet;

namespace {

TableDraw draw(std::int32_t issue, std::array<int, 7> numbers) { return {issue, numbers}; }

TableInput input(std::vector<TableDraw> draws, int zone, int Bitnum = 35, int BitnumHou = 12) {
    TableInput in;
    in.draws = std::move(draws);
    in.zone = zone;
    in.Bitnum = Bitnum;
    in.BitnumHou = BitnumHou;
    return in;
}

// The columns of a row that are marked green, with their texts.
std::vector<std::pair<int, QString>> marks(const TableSheet& s, int row) {
    std::vector<std::pair<int, QString>> out;
    for (int c = 0; c < s.cols(); ++c)
        if (s.colour(row, c) == CellColour::Green) out.emplace_back(c, s.text(row, c));
    return out;
}
std::vector<int> markedColumns(const TableSheet& s, int row) {
    std::vector<int> out;
    for (const auto& [c, t] : marks(s, row)) out.push_back(c);
    return out;
}

QStringList rowTexts(const TableSheet& s, int row) {
    QStringList out;
    for (int c = 0; c < s.cols(); ++c) out << s.text(row, c);
    return out;
}

// Ten draws of front numbers made to give, for a last draw 1 2 3 4 5: 1 and
// 2 never seen, 3 once, 4 twice, 5 in five draws.
std::vector<TableDraw> appearanceHistory() {
    std::vector<TableDraw> d;
    const int fill[][5] = {{11, 12, 13, 14, 5},  {21, 22, 23, 24, 5},  {11, 12, 13, 4, 5},   {21, 22, 4, 24, 5},
                           {3, 12, 13, 14, 5},   {31, 32, 33, 34, 35}, {21, 22, 23, 24, 25}, {11, 12, 13, 14, 15},
                           {16, 17, 18, 19, 20}, {26, 27, 28, 29, 30}};
    for (int i = 0; i < 10; ++i) {
        std::array<int, 5> f{};
        std::copy(std::begin(fill[i]), std::end(fill[i]), f.begin());
        std::sort(f.begin(), f.end());
        d.push_back(draw(2024001 + i, {f[0], f[1], f[2], f[3], f[4], 1, 2}));
    }
    d.push_back(draw(2024011, {1, 2, 3, 4, 5, 1, 2}));
    return d;
}

TEST(AppearanceTable, TheDesignedExamples) {
    const TableSheet s = appearanceTable(input(appearanceHistory(), FrontZone));
    ASSERT_EQ(s.rows(), 11 + 3);
    ASSERT_EQ(s.cols(), 36);
    // Draw 1: every number in bucket 0.
    EXPECT_EQ(marks(s, 2), (std::vector<std::pair<int, QString>>{{6, "5"}, {8, "0"}, {15, "0"}, {22, "0"}, {29, "0"}}));
    // 0, 0, 1, 2 and 5 appearances in the ten draws before.
    EXPECT_EQ(marks(s, 12),
              (std::vector<std::pair<int, QString>>{{3, "2"}, {9, "1"}, {16, "1"}, {22, "0"}, {30, "1"}}));
    EXPECT_EQ(s.text(12, 0), QStringLiteral("2024011"));
    // Headers and separators.
    EXPECT_EQ(rowTexts(s, 0).mid(0, 8), (QStringList{"出现次", "", "0", "", "次", "", "", ""}));
    EXPECT_EQ(s.text(0, 30), QStringLiteral("4"));
    EXPECT_EQ(s.text(0, 32), QStringLiteral("以"));
    EXPECT_EQ(s.text(0, 33), QStringLiteral("上"));
    EXPECT_EQ(rowTexts(s, 1).mid(0, 8), (QStringList{"期号", "0", "1", "2", "3", "4", "5", ""}));
    for (int sep : {7, 14, 21, 28, 35})
        for (int r : {0, 1, 5, 13}) EXPECT_EQ(s.colour(r, sep), CellColour::Blue) << sep << "," << r;
    // Totals: every number of every draw counted once.
    EXPECT_EQ(s.text(13, 0), QStringLiteral("前期总计"));
    long long total = 0;
    for (int k = 0; k < 5; ++k) {
        QString digits;
        for (int c = 7 * k + 1; c <= 7 * k + 6; ++c) digits += s.text(13, c);
        total += digits.toLongLong();
    }
    EXPECT_EQ(total, 55);
}

TEST(AppearanceTable, WindowOfTenAndZones) {
    // 7 drawn in each of the ten draws before counts in bucket 4; 6, last
    // drawn eleven draws before, in bucket 0.
    std::vector<TableDraw> d;
    d.push_back(draw(0, {6, 21, 22, 23, 24, 1, 2}));
    for (int i = 0; i < 10; ++i) d.push_back(draw(1 + i, {7, 10 + i, 20, 30, 31, 1, 2}));
    d.push_back(draw(11, {6, 7, 8, 9, 32, 1, 3}));
    TableSheet s = appearanceTable(input(d, FrontZone));
    EXPECT_EQ(marks(s, 13),
              (std::vector<std::pair<int, QString>>{{5, "4"}, {8, "0"}, {15, "0"}, {22, "0"}, {30, "1"}}));

    // Back zone: two numbers a row; zone 0: every count 0.
    s = appearanceTable(input(appearanceHistory(), BackZone));
    for (int r = 2; r < s.rows() - 1; ++r) {
        int sum = 0;
        for (const auto& [c, t] : marks(s, r)) sum += t.toInt();
        EXPECT_EQ(sum, 2) << r;
    }
    s = appearanceTable(input(appearanceHistory(), 0));
    for (int r = 2; r < s.rows() - 1; ++r) EXPECT_EQ(markedColumns(s, r), (std::vector<int>{1, 8, 15, 22, 29})) << r;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(s.text(s.rows() - 1, 7 * k + 6), QStringLiteral("0"));
}

TEST(AppearanceTable, WholeDrawBackNumbersKeepCountersOfTheirOwnAndEveryCountHasACell) {
    // Front 1 2 3 4 5 and back 1 2 in every draw: in the whole draw the back
    // 1 and 2 are not front 1 and 2 drawn twice.
    std::vector<TableDraw> d(3, draw(0, {1, 2, 3, 4, 5, 1, 2}));
    for (int i = 0; i < 3; ++i) d[std::size_t(i)].issue = 2024001 + i;
    const TableSheet s = appearanceTable(input(d, WholeZone));
    // Groups of eight cells (counts 0..7) closed by a separator.
    ASSERT_EQ(s.cols(), 46);
    EXPECT_EQ(rowTexts(s, 1).mid(1, 9), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", ""}));
    EXPECT_EQ(s.colour(0, 9), CellColour::Blue);
    // Draw 1: all seven in bucket 0, in a cell of its own.
    EXPECT_EQ(marks(s, 2),
              (std::vector<std::pair<int, QString>>{{8, "7"}, {10, "0"}, {19, "0"}, {28, "0"}, {37, "0"}}));
    // Draw 3: each number seen twice, not four times.
    EXPECT_EQ(marks(s, 4),
              (std::vector<std::pair<int, QString>>{{1, "0"}, {10, "0"}, {26, "7"}, {28, "0"}, {37, "0"}}));
}

TEST(EdgeAndRepeatTables, TheDesignedExamples) {
    struct Case {
        const char* what;
        std::array<int, 5> prev, cur;
        int edges, repeats;
    } cases[] = {
        {"four neighbours, 7 unpaired", {1, 6, 20, 30, 33}, {5, 7, 21, 31, 34}, 4, 0},
        {"a repeat is no edge", {5, 10, 15, 20, 25}, {5, 11, 16, 21, 26}, 4, 1},
        {"three repeats", {3, 8, 15, 22, 30}, {8, 9, 22, 30, 35}, 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edgeCount(c.prev, c.cur), c.edges) << c.what;
        EXPECT_EQ(repeatCount(c.prev, c.cur), c.repeats) << c.what;
        const std::vector<TableDraw> d = {draw(2024001, {c.prev[0], c.prev[1], c.prev[2], c.prev[3], c.prev[4], 1, 2}),
                                          draw(2024002, {c.cur[0], c.cur[1], c.cur[2], c.cur[3], c.cur[4], 1, 2})};
        const TableSheet e = edgeTable(input(d, FrontZone));
        const TableSheet r = repeatTable(input(d, FrontZone));
        EXPECT_EQ(markedColumns(e, 3), (std::vector<int>{1 + c.edges})) << c.what;
        EXPECT_EQ(markedColumns(r, 3), (std::vector<int>{1 + c.repeats})) << c.what;
        // Draw 1 has no value: "期数" alone.
        EXPECT_EQ(rowTexts(e, 2), (QStringList{"期数", "", "", "", "", "", "", "", ""})) << c.what;
    }
    const TableSheet e = edgeTable(input({draw(1, {1, 2, 3, 4, 5, 1, 2})}, FrontZone));
    EXPECT_EQ(rowTexts(e, 0), (QStringList{"", "上", "期", "边", "号", "个", "数", "", ""}));
    EXPECT_EQ(rowTexts(e, 1), (QStringList{"个数", "0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(repeatTable(input({}, FrontZone)).text(0, 1), QStringLiteral("重"));
}

TEST(EdgeAndRepeatTables, TheWholeDrawCountsEachZoneOnItsOwn) {
    // Unsorted as stored, and front 6 beside back 5 or 7: those are no edge.
    const std::vector<TableDraw> d = {draw(1, {20, 6, 1, 33, 30, 5, 3}), draw(2, {5, 7, 21, 31, 34, 6, 11}),
                                      draw(3, {5, 7, 21, 31, 34, 6, 11})};
    const TableSheet e = edgeTable(input(d, WholeZone));
    EXPECT_EQ(markedColumns(e, 3), (std::vector<int>{1 + 4 + 1})) << "four front edges and back 5 to 6";
    const TableSheet r = repeatTable(input(d, WholeZone));
    EXPECT_EQ(markedColumns(r, 3), (std::vector<int>{1})) << "back 5 is not front 5";
    EXPECT_EQ(markedColumns(r, 4), (std::vector<int>{1 + 7})) << "all seven repeated: the last column";
    // Zone 0: count 0 from draw 2 on; the back zone counts two numbers.
    EXPECT_EQ(markedColumns(edgeTable(input(d, 0)), 3), (std::vector<int>{1}));
    EXPECT_EQ(markedColumns(edgeTable(input(d, BackZone)), 3), (std::vector<int>{2}));
}

TEST(ConsecutiveTables, StepOneAndStepTwo) {
    struct Case {
        std::array<int, 7> numbers;
        int step, count;
    } cases[] = {
        {{4, 5, 6, 18, 19, 1, 2}, 1, 3},
        {{4, 6, 8, 18, 19, 1, 2}, 2, 2},
        {{3, 4, 5, 20, 30, 1, 2}, 2, 0},  // 3 and 5 are not neighbours
        {{1, 2, 3, 4, 5, 6, 7}, 1, 4},
    };
    for (const Case& c : cases) {
        // The zone plays no part: always the front numbers.
        for (int zone : {int(FrontZone), int(BackZone), 0}) {
            const TableSheet s = consecutiveTable(input({draw(2024001, c.numbers)}, zone), c.step);
            ASSERT_EQ(s.cols(), 8);
            EXPECT_EQ(s.text(2, 0), QStringLiteral("2024001")) << "draw 1 has a value";
            EXPECT_EQ(markedColumns(s, 2), (std::vector<int>{1 + c.count})) << c.numbers[0] << " step " << c.step;
        }
    }
    const TableSheet s = consecutiveTable(input({}, FrontZone), 1);
    EXPECT_EQ(rowTexts(s, 0), (QStringList{"", "", "连", "号", "个", "数", "", ""}));
    EXPECT_EQ(s.rows(), 2);
}

TEST(ParityTable, BoundsOfBigAndSmall) {
    struct Case {
        int zone, Bitnum, BitnumHou, smallest_big;
    } cases[] = {
        {FrontZone, 35, 12, 18}, {FrontZone, 36, 12, 19}, {FrontZone, 28, 12, 15},
        {BackZone, 35, 12, 7},   {BackZone, 35, 13, 7},   {WholeZone, 35, 12, 18},
    };
    for (const Case& c : cases) {
        const double half = parityHalf(c.zone, c.Bitnum, c.BitnumHou);
        EXPECT_TRUE(ofParityKind(c.smallest_big, 2, half)) << c.Bitnum << "/" << c.BitnumHou;
        EXPECT_FALSE(ofParityKind(c.smallest_big - 1, 2, half));
        EXPECT_TRUE(ofParityKind(c.smallest_big - 1, 3, half));
        EXPECT_FALSE(ofParityKind(c.smallest_big, 3, half));
    }
    // 1 2 3 4 5: odd 3, even 2.
    const std::vector<TableDraw> d = {draw(1, {1, 2, 3, 4, 5, 7, 12})};
    EXPECT_EQ(markedColumns(parityTable(input(d, FrontZone), 0), 2), (std::vector<int>{4}));
    EXPECT_EQ(markedColumns(parityTable(input(d, FrontZone), 1), 2), (std::vector<int>{3}));
    // Back 7 and 12 are big in the back zone, small beside the front zone's half in the whole draw.
    EXPECT_EQ(markedColumns(parityTable(input(d, BackZone), 2), 2), (std::vector<int>{3}));
    EXPECT_EQ(markedColumns(parityTable(input(d, WholeZone), 2), 2), (std::vector<int>{1}));
    const TableSheet s = parityTable(input(d, WholeZone), 3);
    EXPECT_EQ(s.cols(), 9) << "the whole draw's count 7 has a column";
    EXPECT_EQ(markedColumns(s, 2), (std::vector<int>{8}));
    EXPECT_EQ(s.text(1, 8), QStringLiteral("7"));
    EXPECT_EQ(rowTexts(s, 0), (QStringList{"", "", "小", "数", "个", "数", "", "", ""}));
    EXPECT_EQ(parityTable(input(d, FrontZone), 3).cols(), 8);
    EXPECT_EQ(parityTable(input({}, FrontZone), 0).rows(), 2);
}

TEST(IntervalTable, FiveEqualPartsCoverTheWholeZone) {
    struct Case {
        int size;
        std::array<int, 5> low, high;
    } cases[] = {
        {35, {1, 8, 15, 22, 29}, {7, 14, 21, 28, 35}},
        {36, {1, 9, 16, 23, 30}, {8, 15, 22, 29, 36}},
        {28, {1, 7, 13, 18, 24}, {6, 12, 17, 23, 28}},
        {12, {1, 4, 6, 9, 11}, {3, 5, 8, 10, 12}},
    };
    for (const Case& c : cases) {
        const FiveIntervals iv = fiveIntervals(c.size);
        EXPECT_EQ(iv.low, c.low) << c.size;
        EXPECT_EQ(iv.high, c.high) << c.size;
        EXPECT_EQ(iv.of(0), -1);
        EXPECT_EQ(iv.of(c.size + 1), -1);
    }
    // 3 12 26 30 35: every number counts somewhere.
    const std::vector<TableDraw> d = {draw(2024001, {3, 12, 26, 30, 35, 3, 11}), draw(2024002, {1, 2, 3, 4, 5, 1, 12})};
    const TableSheet s = intervalTable(input(d, FrontZone));
    ASSERT_EQ(s.cols(), 31);
    ASSERT_EQ(s.rows(), 6);
    EXPECT_EQ(marks(s, 2), (std::vector<std::pair<int, QString>>{{2, "1"}, {8, "1"}, {13, "0"}, {20, "1"}, {27, "2"}}));
    // Five in one part: the separator column is its cell, labelled "5".
    EXPECT_EQ(marks(s, 3), (std::vector<std::pair<int, QString>>{{6, "5"}, {7, "0"}, {13, "0"}, {19, "0"}, {25, "0"}}));
    EXPECT_EQ(s.text(1, 6), QStringLiteral("5"));
    EXPECT_EQ(s.colour(4, 6), CellColour::Blue);
    EXPECT_EQ(rowTexts(s, 0).mid(0, 12), (QStringList{"区间", "", "1", "~", "7", "", "", "", "8", "~", "14", ""}));
    // Fewer than ten draws: the last ten are all the draws; per part the digits end in 6k + 5.
    EXPECT_EQ(s.text(4, 0), QStringLiteral("近十区间次"));
    EXPECT_EQ(s.text(5, 0), QStringLiteral("区间总计"));
    EXPECT_EQ(rowTexts(s, 4).mid(1), rowTexts(s, 5).mid(1));
    EXPECT_EQ(s.text(5, 5), QStringLiteral("6"));
    EXPECT_EQ(s.text(5, 29), QStringLiteral("2"));

    // Back zone: the back zone's own parts.
    const TableSheet b = intervalTable(input(d, BackZone));
    EXPECT_EQ(b.text(0, 4), QStringLiteral("3"));
    EXPECT_EQ(markedColumns(b, 2), (std::vector<int>{2, 7, 13, 19, 26}));
    // Whole draw: back numbers in the front zone's parts, up to seven in one.
    const TableSheet w = intervalTable(input({draw(1, {1, 2, 3, 4, 5, 6, 7})}, WholeZone));
    ASSERT_EQ(w.cols(), 41);
    EXPECT_EQ(marks(w, 2)[0], (std::pair<int, QString>{8, "7"}));
    EXPECT_EQ(w.text(1, 8), QStringLiteral("7"));
}

TEST(TailTable, TailsAndDistinctTails) {
    const std::vector<TableDraw> d = {draw(2024001, {1, 5, 11, 21, 31, 2, 12}),
                                      draw(2024002, {2, 6, 13, 24, 35, 3, 9})};
    const TableSheet s = tailTable(input(d, FrontZone));
    ASSERT_EQ(s.cols(), 69);
    ASSERT_EQ(s.rows(), 6);
    std::vector<std::pair<int, QString>> expected;
    for (int t = 0; t < 10; ++t)
        expected.emplace_back(6 * t + 2 + (t == 1 ? 4 : t == 5 ? 1 : 0), t == 1 ? "4" : t == 5 ? "1" : "0");
    expected.emplace_back(63, "2");
    EXPECT_EQ(marks(s, 2), expected);
    EXPECT_EQ(s.text(1, 63), QStringLiteral("2"));
    EXPECT_EQ(markedColumns(s, 3).back(), 66) << "five tails";
    EXPECT_EQ(marks(s, 3).size(), 11u);
    EXPECT_TRUE(s.text(0, 0).isEmpty());
    EXPECT_EQ(rowTexts(s, 0).mid(62), (QStringList{"", "尾", "数", "个", "数", "", ""}));
    for (int sep = 1; sep <= 61; sep += 6) EXPECT_EQ(s.colour(5, sep), CellColour::Blue) << sep;
    EXPECT_EQ(rowTexts(s, 4).mid(1), rowTexts(s, 5).mid(1));
    EXPECT_EQ(s.text(5, 12), QStringLiteral("4")) << "tail 1: four numbers";

    // Back zone: 2 and 12 share a tail.
    EXPECT_EQ(markedColumns(tailTable(input(d, BackZone)), 2).back(), 62);
    // Whole draw: six ones (1 11 21 31 and back 1 and 11) get a cell of their own.
    const TableSheet w = tailTable(input({draw(1, {1, 11, 21, 31, 35, 1, 11})}, WholeZone));
    const int stride = 8;
    EXPECT_EQ(w.cols(), stride * 10 + 2 + 7);
    const auto m = marks(w, 2);
    EXPECT_EQ(m[1], (std::pair<int, QString>{stride * 1 + 2 + 6, "6"}));
    EXPECT_EQ(m.back(), (std::pair<int, QString>{stride * 10 + 2 + 1, "2"}));
    EXPECT_EQ(w.colour(2, stride * 2 + 1), CellColour::Blue) << "the next group's separator stays blue";
}

TEST(OmissionTable, TheDesignedExamples) {
    // Before the last draw: 1 2 drawn in the draw before, 3 three draws before,
    // 4 and 5 five draws before.
    const std::vector<TableDraw> d = {draw(1, {4, 5, 20, 21, 22, 1, 2}),  draw(2, {23, 24, 25, 26, 27, 1, 3}),
                                      draw(3, {3, 28, 29, 30, 31, 1, 4}), draw(4, {10, 11, 12, 13, 14, 1, 5}),
                                      draw(5, {1, 2, 15, 16, 17, 2, 6}),  draw(6, {1, 2, 3, 4, 5, 2, 7})};
    const TableSheet s = omissionTable(input(d, FrontZone));
    ASSERT_EQ(s.cols(), 36);
    ASSERT_EQ(s.rows(), 10);
    EXPECT_EQ(marks(s, 2), (std::vector<std::pair<int, QString>>{{6, "5"}, {8, "0"}, {15, "0"}, {22, "0"}, {29, "0"}}));
    EXPECT_EQ(marks(s, 7), (std::vector<std::pair<int, QString>>{{3, "2"}, {8, "0"}, {16, "1"}, {22, "0"}, {31, "2"}}));
    EXPECT_EQ(s.text(8, 0), QStringLiteral("近十遗漏计"));
    EXPECT_EQ(s.text(9, 0), QStringLiteral("遗漏总计"));
    EXPECT_EQ(rowTexts(s, 8).mid(1), rowTexts(s, 9).mid(1));
    EXPECT_EQ(s.text(0, 0), QStringLiteral("遗漏"));
    EXPECT_EQ(s.text(0, 11), QStringLiteral("次"));

    // Back zone: draw 1 has both in group 0; back 1 drawn four times running, then gone.
    const TableSheet b = omissionTable(input(d, BackZone));
    EXPECT_EQ(markedColumns(b, 2), (std::vector<int>{3, 8, 15, 22, 29}));
    // Whole draw: back 1 and front 1 are two numbers. Draw 5 holds front 1
    // (never drawn before: omission 4) and back 2 (drawn in draw 1: omission 3).
    const TableSheet w = omissionTable(input(d, WholeZone));
    ASSERT_EQ(w.cols(), 46);
    const auto m = marks(w, 6);
    int sum = 0;
    for (const auto& [c, t] : m) sum += t.toInt();
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(w.text(6, 9 * 3 + 1 + 1), QStringLiteral("1")) << "back 2, absent for three draws";
    // An empty history: both summary rows read 0 in the last cell of each group.
    const TableSheet e = omissionTable(input({}, FrontZone));
    ASSERT_EQ(e.rows(), 4);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(e.text(2, 7 * k + 6), QStringLiteral("0"));
        EXPECT_EQ(e.text(3, 7 * k + 6), QStringLiteral("0"));
    }
}

TEST(DrawTables, LastTenRowsCoverExactlyTheLastTenDraws) {
    std::vector<TableDraw> d;
    for (int i = 0; i < 25; ++i) d.push_back(draw(i + 1, {1 + i % 7, 10, 20, 30, 34, 1, 2}));
    const TableSheet q = intervalTable(input(d, FrontZone));
    // The interval of 1..7 holds one number a draw: ten, against 25 in all.
    EXPECT_EQ(q.text(q.rows() - 2, 4) + q.text(q.rows() - 2, 5), QStringLiteral("10"));
    EXPECT_EQ(q.text(q.rows() - 1, 4) + q.text(q.rows() - 1, 5), QStringLiteral("25"));
    const TableSheet t = tailTable(input(d, FrontZone));
    EXPECT_EQ(t.text(t.rows() - 2, 5) + t.text(t.rows() - 2, 6), QStringLiteral("30")) << "tail 0: 10 20 30";
}

TEST(DrawTables, EveryDrawGetsItsCountsPastTwoThousandDraws) {
    std::vector<TableDraw> d;
    for (int i = 0; i < 5000; ++i) d.push_back(draw(2000000 + i, {1, 2, 3, 4 + (i % 2), 6, 1, 2}));
    for (const TableSheet& s :
         {appearanceTable(input(d, FrontZone)), edgeTable(input(d, FrontZone)), repeatTable(input(d, FrontZone)),
          consecutiveTable(input(d, FrontZone), 1), parityTable(input(d, FrontZone), 0),
          intervalTable(input(d, FrontZone)), tailTable(input(d, FrontZone)), omissionTable(input(d, FrontZone))}) {
        EXPECT_EQ(s.text(2 + 4999, 0), QStringLiteral("2004999"));
        EXPECT_FALSE(markedColumns(s, 2 + 4999).empty());
        EXPECT_FALSE(markedColumns(s, 2 + 3000).empty());
    }
    // Stored numbers outside the zone are left out, never counted or used as an index.
    const TableSheet s = appearanceTable(input({draw(1, {0, 2, 3, 40, -5, 99, 2})}, WholeZone));
    EXPECT_EQ(marks(s, 2)[0], (std::pair<int, QString>{1 + 3, "3"}));
}

}  // namespace
