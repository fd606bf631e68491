// The digit analysis board and its tables as plain code: the grid's column
// map and board index, the bar cut-offs, the appearance counts and the cells,
// the column menus, the parameter list's columns, the pulse strips, and the
// co-occurrence and follow tables over small histories worked by hand.
#include "common/history/historyprompts.h"
#include "digitpick/analysis/analysisdata.h"
#include "digitpick/analysis/boardfigures.h"
#include "digitpick/state/state.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using namespace digitpick::state;
using namespace digitpick::analysis;

namespace {

// A history of the given draws ("123" a draw of three digits), issues 1001...
void setDraws(DrawHistory& h, std::initializer_list<const char*> draws) {
    // Rows and positions count from 1, and slot 0 of a row takes the issue. Nothing is cleared
    // first, so a second call with fewer or shorter draws leaves old digits behind; the draw count
    // and the number of positions given to the code under test must keep them out.
    int r = 0;
    for (const char* d : draws) {
        ++r;
        h.HistoryDraws(r, 0) = 1000 + r;
        const std::string s(d);
        int sum = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const int digit = s[i] - '0';
            const int p = static_cast<int>(i) + 1;
            h.HistoryDraws(r, p) = digit;
            // The flags are worked out here because no import runs: small is 0 to 4, so 5 is the
            // first big digit.
            h.FigParams.Bitsml(r, p) = digit <= 4;
            h.FigParams.Bitj(r, p) = digit % 2 == 1;
            sum += digit;
        }
        // True for an even sum: "123" gives 6 and true, "124" gives 7 and false.
        h.FigParams.Sumjonum[r] = sum % 2 == 0;
    }
    h.DrawCount = r;
}

TEST(BoardMap, ColumnsSeparatorsAndBoardIndex) {
    DrawHistory h;
    // The width is one issue column, ten digit columns a position and a separator between
    // positions, 11 times the positions in all: for three, 1 + 30 + 2 = 33.
    for (auto [positions, cols] : {std::pair{3, 33}, std::pair{5, 55}, std::pair{7, 77}}) {
        const BoardFigures b = buildBoard(h, positions);
        EXPECT_EQ(b.cols(), cols);
        EXPECT_EQ(b.rows(), 4) << "no draws: the header and the three summary rows";
        // Starts at 1 because column 0 is also a multiple of 11 but holds the issues, not a
        // separator.
        for (int c = 1; c < cols; ++c) {
            const bool separator = c % 11 == 0;
            EXPECT_EQ(b.cell(0, c).background == kSeparatorBlue, separator) << positions << " col " << c;
            EXPECT_EQ(b.cell(3, c).background == kSeparatorBlue, separator);
        }
    }
    // A digit's column is 11 * (p - 1) + d + 1, so position 5 and digit 9 give 44 + 10 = 54. The
    // header text is the position followed by the digit.
    EXPECT_EQ(buildBoard(h, 5).cell(0, 54).text, "59") << "the last digit column of five positions";
    EXPECT_EQ(buildBoard(h, 5).cell(0, digitColumn(3, 7)).text, "37");
    EXPECT_EQ(buildBoard(h, 5).cell(3, 0).text, QStringLiteral("选中'√'"));

    // Board indexes run from 1 to 70 without gaps, while columns skip a separator after every ten
    // digits. Index 70 has six separators before it, hence column 76.
    EXPECT_EQ(boardColumn(1), 1);
    EXPECT_EQ(boardColumn(70), 76);
    EXPECT_EQ(boardDigit(1), (PositionDigit{1, 0}));
    EXPECT_EQ(boardDigit(70), (PositionDigit{7, 9}));
    EXPECT_EQ(boardDigit(30), (PositionDigit{3, 9}));
    for (int k : {0, -1, 71, 1000}) EXPECT_FALSE(boardDigit(k).valid()) << k;
    for (int p = 1; p <= 7; ++p)
        for (int d = 0; d <= 9; ++d) {
            // Index, column and position with digit must convert into one another without loss.
            // Position 3 and digit 7 are index 28 and column 30, and both lead back to (3, 7).
            const int k = boardIndex(p, d);
            EXPECT_EQ(boardDigit(k), (PositionDigit{p, d}));
            EXPECT_EQ(boardColumn(k), digitColumn(p, d));
            EXPECT_EQ(columnToBoardIndex(digitColumn(p, d)), k);
            EXPECT_EQ(columnDigit(digitColumn(p, d)), (PositionDigit{p, d}));
        }
    // Column 0 and the separators pick nothing.
    for (int c : {0, 11, 22, 66, 77}) EXPECT_EQ(columnToBoardIndex(c), 0) << c;
}

TEST(BoardMap, BarCutOffs) {
    // The bar grows evenly from 8 to 12 and is held at 0 below and at 1 above: 9 gives (9 - 8) / 4
    // = 0.25.
    const common::BarScale s = boardBarScale();
    EXPECT_DOUBLE_EQ(s.fraction(0), 0);
    EXPECT_DOUBLE_EQ(s.fraction(8), 0);
    EXPECT_DOUBLE_EQ(s.fraction(9), 0.25);
    EXPECT_DOUBLE_EQ(s.fraction(10), 0.5);
    EXPECT_DOUBLE_EQ(s.fraction(12), 1);
    EXPECT_DOUBLE_EQ(s.fraction(40), 1);
}

TEST(BoardFiguresTest, DrawCellsAppearancesAndSelection) {
    State s;
    setDraws(s.history, {"123", "321", "111", "905"});
    BoardFigures b = buildBoard(s.history, 3);
    // A header, four draws and three summary rows.
    ASSERT_EQ(b.rows(), 8);
    EXPECT_EQ(b.cell(1, 0).text, "1001");
    EXPECT_EQ(b.cell(4, 0).text, "1004");
    // Row 4 (9 0 5): one green cell per position.
    EXPECT_EQ(b.cell(4, digitColumn(1, 9)).text, "9");
    EXPECT_EQ(b.cell(4, digitColumn(1, 9)).background, kHitGreen);
    EXPECT_EQ(b.cell(4, digitColumn(2, 0)).text, "0");
    EXPECT_EQ(b.cell(4, digitColumn(3, 5)).text, "5");
    EXPECT_EQ(b.cell(4, digitColumn(1, 1)).text, "");
    // An invalid QColor means the cell has no colour of its own, which tells a miss from a hit.
    EXPECT_FALSE(b.cell(4, digitColumn(1, 1)).background.isValid());
    // Appearances over every draw, then over the last two (Idx above 2).
    EXPECT_EQ(b.cell(b.appearanceRow(), digitColumn(1, 1)).text, "2");
    // Counts are kept by position: 2 stands in the middle of "123" and "321", so its count there
    // is 2, whatever it does elsewhere.
    EXPECT_EQ(b.cell(b.appearanceRow(), digitColumn(2, 2)).text, "2");
    EXPECT_EQ(b.cell(b.appearanceRow(), digitColumn(3, 1)).text, "2");
    EXPECT_EQ(b.cell(b.appearanceRow(), digitColumn(3, 9)).text, "0");
    // The second argument is the number of oldest draws left out. After 2, only "111" and "905"
    // count, so digit 1 at the first position falls from 2 to 1.
    b.appearance = appearanceCounts(b, 2);
    EXPECT_EQ(b.cell(b.appearanceRow(), digitColumn(1, 1)).text, "1");
    EXPECT_EQ(b.cell(b.appearanceRow(), digitColumn(2, 2)).text, "0");
    EXPECT_EQ(b.cell(b.appearanceRow(), digitColumn(1, 9)).text, "1");
    long long total = 0;
    // Slot 0 belongs to no digit, so the sum starts at 1. Every counted draw adds exactly one hit
    // a position.
    for (int k = 1; k <= kBoardIndexes; ++k) total += b.appearance[static_cast<std::size_t>(k)];
    EXPECT_EQ(total, 2 * 3) << "two draws of three positions";
    // Omission unknown shows nothing; the selection row reads the pick.
    EXPECT_EQ(b.cell(b.omissionRow(), 1).text, "");
    // Omission is stored by board index, not by grid column; index 15 here appears in column 16.
    b.omission[static_cast<std::size_t>(boardIndex(2, 4))] = 17;
    EXPECT_EQ(b.cell(b.omissionRow(), digitColumn(2, 4)).text, "17");
    s.selection.ChosenFlags(3, 7) = true;
    // The board keeps a pointer to the selection and does not own it, so `s` has to outlive `b`.
    b.selection = &s.selection;
    EXPECT_EQ(b.cell(b.selectionRow(), digitColumn(3, 7)).text, QStringLiteral("√"));
    EXPECT_EQ(b.cell(b.selectionRow(), digitColumn(3, 6)).text, "");
}

TEST(RecountStartTest, BoardExamples) {
    // The last N of 500 draws; asking for all or more counts every draw, 0 is refused by the question.
    EXPECT_EQ(common::recountStart(30, 500), 470);
    // The result is how many of the oldest draws to skip: 500 - 498 leaves 2, and counting begins
    // with draw 3. It stops at 0 when more draws are asked for than there are.
    EXPECT_EQ(common::recountStart(498, 500), 2);
    EXPECT_EQ(common::recountStart(499, 500), 1) << "the last 499 draws, not all 500";
    EXPECT_EQ(common::recountStart(500, 500), 0);
    EXPECT_EQ(common::recountStart(4000, 500), 0);
}

TEST(ColumnMenus, TableNamesAndCaseFreeColumns) {
    // Looks a menu item up by either of its two names and gives the address of the entry, or
    // nullptr if none matches. The address is good only as long as the list behind columnItems()
    // stays alive.
    auto item = [](const QString& name) -> const ColumnItem* {
        for (const ColumnItem& i : columnItems())
            if (i.trendItem == name || i.distributionItem == name) return &i;
        return nullptr;
    };
    // `item` may be a trend or a distribution item; `caption` is the one belonging to that side of
    // the entry.
    struct Case {
        const char* item;
        const char* column;
        const char* caption;
    };
    for (const Case& c :
         {Case{"mnuZswei1", "fig1", "第一位走势(&O)"}, Case{"mnuTjwei7", "fig7", "第七位统计(&S)"},
          Case{"mnuTjchuwu0", "Div50", "除5余0统计(&Z)"}, Case{"mnuZschusan2", "Div32", "除3余2走势(&T)"},
          Case{"mnuJZT", "intZfnum", "振幅极值统计(&J)"}, Case{"mnuZsshunjie", "Hiarrnum", "连顺高阶走势(&H)"},
          Case{"mnuSjcT", "CnumSj", "升降同上期统计(&G)"}}) {
        const ColumnItem* i = item(QString::fromLatin1(c.item));
        ASSERT_NE(i, nullptr) << c.item;
        EXPECT_EQ(i->column, QString::fromLatin1(c.column));
        // One entry serves both menus, so the name that matched decides which of its two captions
        // is compared.
        const bool trend = i->trendItem == QString::fromLatin1(c.item);
        EXPECT_EQ(trend ? i->trendCaption : i->distributionCaption, QString::fromUtf8(c.caption));
    }
    // 38 entries in all. Adding or dropping a menu column has to change this sum too.
    EXPECT_EQ(columnItems().size(), 7u + 23u + 3u + 5u);
    // The lookup ignores case but gives back the spelling of the list.
    EXPECT_EQ(analysisColumn("intzfnum"), "intZfnum");
    EXPECT_EQ(analysisColumn("HIARRNUM"), "Hiarrnum");
    EXPECT_EQ(analysisColumn("fig1; DROP TABLE fig"), "");
    EXPECT_EQ(analysisColumn("Lcz1"), "") << "only the menus' columns";
    // False asks for the distribution caption, true for the trend caption.
    EXPECT_EQ(columnCaption("sumnum", false), QStringLiteral("各位和数统计"));
}

TEST(ParameterListColumns, TwoPPlus32WithThsnumTwice) {
    // The count is 2p + 32 because both the digits and the deviations take one column a position:
    // 38, 42 and 46 for 3, 5 and 7.
    for (auto [p, n] : {std::pair{3, 38}, std::pair{5, 42}, std::pair{7, 46}}) {
        const auto s = digitParameterList(p);
        ASSERT_EQ(static_cast<int>(s.columns.size()), n) << p;
        EXPECT_EQ(s.columns[0].name, "fig0");
        EXPECT_EQ(s.columns[static_cast<std::size_t>(p)].name, QStringLiteral("fig%1").arg(p));
        // Thsnum stands at p + 17 and again at p + 27, so a column cannot be found by its name
        // alone. The deviations follow from p + 32 to the last index, 2p + 31.
        EXPECT_EQ(s.columns[static_cast<std::size_t>(p + 17)].name, "Thsnum");
        EXPECT_EQ(s.columns[static_cast<std::size_t>(p + 27)].name, "Thsnum");
        EXPECT_EQ(s.columns[static_cast<std::size_t>(p + 27)].caption, QStringLiteral("同号个数"));
        EXPECT_EQ(s.columns[static_cast<std::size_t>(p + 32)].caption, QStringLiteral("1位标准差"));
        EXPECT_EQ(s.columns.back().name, QStringLiteral("Lcz%1").arg(p));
    }
    // Five positions: the deviations in columns 37..41.
    EXPECT_EQ(digitParameterList(5).columns[37].name, "Lcz1");
    // Either Thsnum column sorts by Thsnum, ties by the issue.
    const auto s = digitParameterList(5);
    // With five positions the two columns are 5 + 17 and 5 + 27. ORDER BY with a number counts
    // columns from 1, hence c + 1, which also tells the two equal names apart.
    for (int c : {22, 32})
        EXPECT_TRUE(common::listStatement(s, c).contains(QStringLiteral("ORDER BY %1").arg(c + 1))) << c;
}

TEST(PulseStrips, SegmentsAndLevels) {
    const QColor blue(0, 0, 255);
    // One draw: one flat line, no vertical.
    plat::ChartPicture one = pulseSegments({true});
    // A true level is drawn at 1.1. The line of the first draw covers x from 0 to 1 and is stored
    // from right to left, so the order of its ends matters here.
    ASSERT_EQ(one.marks.size(), 1u);
    EXPECT_EQ(one.marks[0].a, QPointF(1, 1.1));
    EXPECT_EQ(one.marks[0].b, QPointF(0, 1.1));
    EXPECT_TRUE(pulseSegments({}).marks.empty());
    // Equal flags: n flat lines and no vertical; alternating: verticals at 1..n-1.
    EXPECT_EQ(pulseSegments({false, false, false}).marks.size(), 3u);
    // Five draws that change each time give five flat lines and four verticals, one at each border
    // between neighbours.
    const plat::ChartPicture alt = pulseSegments({false, true, false, true, false});
    std::vector<double> verticals;
    for (const auto& m : alt.marks) {
        EXPECT_EQ(m.colour, blue);
        // Only a vertical has the same x at both ends. It must run from 0.1 to 1.1, joining the
        // two levels without a gap.
        if (m.a.x() == m.b.x()) {
            verticals.push_back(m.a.x());
            EXPECT_EQ(m.a.y(), 0.1);
            EXPECT_EQ(m.b.y(), 1.1);
        }
    }
    EXPECT_EQ(verticals, (std::vector<double>{1, 2, 3, 4}));

    State s;
    setDraws(s.history, {"124", "123", "509"});
    // 1+2+4 odd: lower ("奇"); 1+2+3 even: upper; 5+0+9 even.
    EXPECT_EQ(pulseLevels(s.history, PulseKind::SumParity, 1), (std::vector<bool>{true, false, false}));
    // First digits 1, 1 and 5: true stands for small, so the third draw is false. For odd and
    // even, true stands for odd, as with the last digits 4, 3 and 9 below.
    EXPECT_EQ(pulseLevels(s.history, PulseKind::BigSmall, 1), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(pulseLevels(s.history, PulseKind::OddEven, 3), (std::vector<bool>{false, true, true}));
    // Big and small is judged digit by digit and needs a strip a position; the parity of the sum
    // belongs to the whole draw and needs one strip.
    EXPECT_EQ(pulseStrips(PulseKind::BigSmall, 3), 3);
    EXPECT_EQ(pulseStrips(PulseKind::SumParity, 7), 1);
}

TEST(PulseStrips, LatestHundredDraws) {
    State s;
    for (int r = 1; r <= 101; ++r) {
        // The oldest draw alone is big. If the strip took the first hundred draws instead of the
        // latest, its first level would be false.
        s.history.HistoryDraws(r, 1) = r == 1 ? 9 : 0;
        s.history.FigParams.Bitsml(r, 1) = r != 1;
    }
    s.history.DrawCount = 101;
    const auto levels = pulseLevels(s.history, PulseKind::BigSmall, 1);
    ASSERT_EQ(levels.size(), 100u);
    EXPECT_EQ(levels, std::vector<bool>(100, true)) << "the oldest draw dropped out";
}

TEST(Cooccurrence, DigitPairsAndTriples) {
    State s;
    // Five equal digits still make ten pairs of positions, all on the diagonal at (7, 7).
    setDraws(s.history, {"77777"});
    const auto src = cooccurrenceSource(s.history, 5);
    EXPECT_EQ(common::pairGrid(src).counts.at(7, 7), 10);
    EXPECT_EQ(common::pairGrid(src).counts.total(), 10);

    // The first 3 is set aside and 1 3 5 2 remain, giving six pairs. The second 3 stays a partner,
    // which is why (3,1), (5,3) and (3,2) are counted.
    setDraws(s.history, {"31352"});
    const auto t = common::tripleGrid(cooccurrenceSource(s.history, 5), 3).counts;
    for (auto [a, b] : {std::pair{3, 1}, {5, 1}, {2, 1}, {5, 3}, {3, 2}, {5, 2}}) EXPECT_EQ(t.at(a, b), 1) << a << b;
    EXPECT_EQ(t.total(), 6);

    // Three positions: three pairs a draw, whatever the history holds beyond.
    setDraws(s.history, {"11234", "56789"});
    // Only "112" and "567" are read. In the first, both 1s pair with the 2, so (2,1) is 2 and the
    // two 1s give (1,1) once.
    const auto p3 = common::pairGrid(cooccurrenceSource(s.history, 3));
    EXPECT_EQ(p3.counts.total(), 6);
    EXPECT_EQ(p3.counts.at(1, 1), 1);
    EXPECT_EQ(p3.counts.at(2, 1), 2);
    // Grid cells are one beyond the digits because of the headers: cell (2, 2) is the pair 1 and
    // 1.
    EXPECT_EQ(p3.cell(2, 2).text, "1") << "the diagonal is shown";
    EXPECT_EQ(p3.cell(1, 2).text, "") << "above the diagonal stays empty";
}

TEST(FollowTableTest, FollowJumpAndShortHistories) {
    State s;
    setDraws(s.history, {"123", "456"});
    FollowGrid g = buildFollowGrid(s.history, 3, 0);
    // Every digit of the earlier draw is paired with every digit of the later one, 3 * 3 = 9
    // pairs, each once here.
    for (int a = 1; a <= 3; ++a)
        for (int b = 4; b <= 6; ++b) EXPECT_EQ(g.cell(a + 1, b + 1).text, "1") << a << "->" << b;
    EXPECT_EQ(g.table.counts.total(), 9);
    EXPECT_EQ(g.cell(12, 0).text, QStringLiteral("上1期跟随"));
    EXPECT_EQ(g.cell(13, 0).text, "4") << "the key draw of follow is the last";
    EXPECT_EQ(g.cell(20, 0).text, QStringLiteral("上1期总跟随"));
    EXPECT_EQ(g.cell(0, 0).text, QStringLiteral("前期\\下期"));

    // Jump over three draws: only the first and third are compared.
    setDraws(s.history, {"111", "222", "333"});
    g = buildFollowGrid(s.history, 3, 1);
    // "111" against "333" makes nine pairs, all 1 followed by 3; "222" has no partner two draws
    // away.
    EXPECT_EQ(g.table.counts.at(1, 3), 9);
    EXPECT_EQ(g.table.counts.total(), 9);
    EXPECT_EQ(g.cell(12, 0).text, QStringLiteral("上2期跟随"));
    EXPECT_EQ(g.cell(13, 0).text, "2") << "jump starts from the draw before the last";
    // Row 20 adds up the rows of the key digits only. The key digit 2 was followed by nothing, so
    // the column of 3 stays 0 although 1 was followed by 3 nine times.
    EXPECT_EQ(g.cell(20, 4).text, "0");

    // Shorter than the step: zeros and no key digit rows.
    setDraws(s.history, {"123"});
    for (int step : {0, 1}) {
        g = buildFollowGrid(s.history, 3, step);
        EXPECT_EQ(g.table.counts.total(), 0);
        for (int c = 1; c <= 10; ++c) EXPECT_EQ(g.cell(20, c).text, "0");
    }
    // The digits of "123" are still stored in row 1; the count alone has to keep them from being
    // shown.
    s.history.DrawCount = 0;
    g = buildFollowGrid(s.history, 3, 1);
    for (int r = 13; r <= 19; ++r) EXPECT_EQ(g.cell(r, 0).text, "") << "no key draw: no digit to show";

    // Five positions: rows 13..17 filled, 18 and 19 empty, 20 their sum.
    setDraws(s.history, {"12345", "67890", "13579"});
    // The key draw is 1 3 5 7 9, one row a position from 13 on; rows 18 and 19 are there for sixth
    // and seventh positions.
    g = buildFollowGrid(s.history, 5, 0);
    for (int r = 13; r <= 17; ++r) EXPECT_NE(g.cell(r, 0).text, "") << r;
    for (int r = 18; r <= 19; ++r) EXPECT_EQ(g.cell(r, 0).text, "") << r;
    // The column of digit 6 shows the sum at work: 1, 3 and 5 were each followed by 6 once, 7 and
    // 9 not at all, so its total is 3.
    for (int c = 1; c <= 10; ++c) {
        long long sum = 0;
        for (int r = 13; r <= 17; ++r) sum += g.cell(r, c).text.toLongLong();
        EXPECT_EQ(g.cell(20, c).text.toLongLong(), sum) << c;
    }
}

}  // namespace
