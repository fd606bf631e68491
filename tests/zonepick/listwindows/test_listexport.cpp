// The multi-parameter export: headers in table order, one row per remaining
// bet with a running number, parameter values, and the file on disk.
#include "zonepick/listwindows/listexport.h"

#include "common/platform/workbook.h"
#include "tests/zonepick/filters/test_filters_support.h"
#include "zonepick/lists/listtable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "tests/support/zip_entry.h"

#include <gtest/gtest.h>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::listwindows::listexport;

namespace {

using testing_support::unzipEntry;

// The value the export writes for one bet in the column of box `check`
// (its back numbers 01 02); nullopt when the box has no column.
std::optional<int> exportedValue(int check, const std::array<int, 5>& f, const Context& c) {
    const auto list =
        betlist::BetList::fromBets(QStringLiteral("zuhe"), zonepick::lists::shape(),
                                   {betlist::pack(std::array<int, 7>{f[0], f[1], f[2], f[3], f[4], 1, 2})});
    std::array<bool, ParamMemberCount> checked{};
    if (check >= 0 && check < ParamMemberCount) checked[size_t(check)] = true;
    plat::Workbook book;
    if (!fill(list.get(), checked, c, book).ok) return std::nullopt;
    const QVariant v = book.cell(book.sheetIndex(QStringLiteral("Sheet1")), 2, 7);
    if (!v.isValid() || v.isNull() || v.toString().isEmpty()) return std::nullopt;
    return v.toInt();
}

class ListExport : public ::testing::Test {
protected:
    void SetUp() override {
        l.fill({{1, 2, 3, 4, 5, 1, 2}, {3, 8, 15, 22, 33, 4, 9}, {2, 11, 12, 20, 31, 1, 3}, {5, 6, 17, 28, 30, 2, 5}});
        l.exclude(1, QStringLiteral("earlier"));
        filters_test::giveEveryBet(*l.list, 77);
    }
    const betlist::BetList* list() const { return l.list->get().get(); }
    static std::array<bool, ParamMemberCount> boxes(std::initializer_list<int> on) {
        std::array<bool, ParamMemberCount> b{};
        for (int i : on) b[size_t(i)] = true;
        return b;
    }
    filters_test::ListDb l;
    Context ctx;
};

TEST(ExportParams, ValuesOfEachFamily) {
    Context c;
    c.Bitnum = 35;
    c.lastDraw = {3, 9, 15, 20, 30};
    c.omission.assign(37, 0);
    c.omission[3] = 4;
    c.omission[8] = 10;
    c.omission[15] = 1;
    const std::array<int, 5> f{3, 8, 15, 16, 33};
    struct Case {
        int check;
        int value;
    } cases[] = {{0, 75},
                 {1, 5},
                 {2, 1},
                 {3, 2},
                 {4, 1},
                 {5, 3},
                 {6, 2},
                 {7, 2},
                 {8, 1},
                 {14, 17},
                 {15, 30},
                 {16, 2},
                 {17, 6 /* 10 distinct differences - 4 */},
                 {18, 10},
                 {19, 42},
                 {20, 33},
                 {22, 51},
                 {23, 24},
                 {24, 25},
                 {25, 15},
                 {26, 1}};
    for (const auto& k : cases) EXPECT_EQ(exportedValue(k.check, f, c), k.value) << "box " << k.check;

    // Only ticked positions count; too few positions for a gap or a span
    // give 0, never the value some other parameter left.
    c.ticked = {false, true, false, false, false, false};
    EXPECT_EQ(exportedValue(0, f, c), 3);
    EXPECT_EQ(exportedValue(14, f, c), 0);
    EXPECT_EQ(exportedValue(15, f, c), 0);
    c.ticked = {};
    EXPECT_EQ(exportedValue(15, f, c), 0);
    EXPECT_EQ(exportedValue(14, f, c), 0);
    EXPECT_EQ(exportedValue(11, f, c), std::nullopt);  // a position has no column
    // Custom interval: low < n <= high over ticked; every position in the list mode.
    c.ticked = {false, true, true, true, true, true};
    c.customLow = 8;
    c.customHigh = 16;
    EXPECT_EQ(exportedValue(21, f, c), 2);
    c.mostProbable = true;
    c.customList = QStringLiteral(" 3 33 7 ");
    EXPECT_EQ(exportedValue(21, f, c), 2);
    c.customList = QStringLiteral("03 33");  // a leading zero lists nothing
    EXPECT_EQ(exportedValue(21, f, c), 1);
}

// The worked example of the export: 03 07 11 20 28 with 35 front numbers.
TEST(ExportParams, FrontValuesOfTheWorkedExample) {
    Context c;
    c.Bitnum = 35;
    c.customLow = 0;
    c.customHigh = 9;
    const std::array<int, 5> f{3, 7, 11, 20, 28};
    struct Case {
        int check;
        int all, of235, of15;
    } cases[] = {{0, 69, 46, 31},  {1, 9, 6, 1},    {24, 19, 16, 11}, {22, 21, 18, 3},
                 {23, 48, 28, 28}, {19, 21, 18, 3}, {20, 48, 28, 28}, {14, 9, 17, 25},
                 {15, 25, 21, 25}, {17, 3, 1, 0},   {21, 2, 1, 1}};
    for (const Case& k : cases) {
        c.ticked = {false, true, true, true, true, true};
        EXPECT_EQ(exportedValue(k.check, f, c), k.all) << "box " << k.check;
        c.ticked = {false, false, true, true, false, true};
        EXPECT_EQ(exportedValue(k.check, f, c), k.of235) << "box " << k.check << " with 2 3 5";
        c.ticked = {false, true, false, false, false, true};
        EXPECT_EQ(exportedValue(k.check, f, c), k.of15) << "box " << k.check << " with 1 5";
    }
    // A number without an omission counter takes no part.
    c.ticked = {false, true, true, true, true, true};
    c.omission.assign(21, 4);
    EXPECT_EQ(exportedValue(25, f, c), 4 * 4);
    EXPECT_EQ(exportedValue(18, f, c), 0);
}

TEST_F(ListExport, HeadersFollowTableOrderNotBoxOrder) {
    plat::Workbook book;
    auto r = fill(list(), boxes({19, 15, 9, 10, 11, 12, 13}), ctx, book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const int s = book.sheetIndex(QStringLiteral("Sheet1"));
    ASSERT_EQ(s, 1);
    QStringList headers;
    for (int c = 1; c <= 9; ++c) headers << book.cell(s, 1, c).toString();
    EXPECT_EQ(headers, (QStringList{"序号", "第1位", "第2位", "第3位", "第4位", "第5位", "首尾差值", "小数之和", ""}));
    // Remaining bets 2, 3, 4 numbered 1..3.
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(book.cell(s, 2, 1).toInt(), 1);
    EXPECT_EQ(book.cell(s, 4, 1).toInt(), 3);
    EXPECT_EQ(book.cell(s, 2, 2).toInt(), 3);
    EXPECT_EQ(book.cell(s, 2, 6).toInt(), 33);
    EXPECT_EQ(book.cell(s, 2, 7).toInt(), 30);          // 33 - 3
    EXPECT_EQ(book.cell(s, 2, 8).toInt(), 3 + 8 + 15);  // not above 35/2
    EXPECT_FALSE(book.cell(s, 5, 1).isValid());
    // The list's canshu is left as it was.
    EXPECT_EQ(l.canshu(), (std::vector<int>{77, 77, 77, 77}));
}

TEST_F(ListExport, EachColumnHoldsItsOwnValue) {
    // One position only: the largest gap is 0 in its own column, not the
    // value of the column before it nor the list's canshu.
    ctx.ticked = {false, true, false, false, false, false};
    plat::Workbook book;
    auto r = fill(list(), boxes({14, 0}), ctx, book);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(book.cell(1, 2, 7).toInt(), 3);
    EXPECT_EQ(book.cell(1, 2, 8).toInt(), 0);
    plat::Workbook alone;
    ASSERT_TRUE(fill(list(), boxes({14}), ctx, alone).ok);
    EXPECT_EQ(alone.cell(1, 2, 7), QVariant(0));
    EXPECT_EQ(l.canshu(), (std::vector<int>{77, 77, 77, 77}));
}

TEST_F(ListExport, WritesZuheXlsxWithHeaderOnlyWhenNothingRemains) {
    testing_support::markBets(*l.list, {{2, true, QString()}, {3, true, QString()}, {4, true, QString()}});
    auto r = exportList(list(), QStringLiteral("zuhe"), boxes({}), ctx, l.dir.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, 0);
    EXPECT_TRUE(QFileInfo(r.path).fileName().startsWith(QStringLiteral("Zuhe-"))) << r.path.toStdString();
    const QByteArray sheet = unzipEntry(r.path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("<row r=\"1\""));
    EXPECT_FALSE(sheet.contains("<row r=\"2\""));
    EXPECT_FALSE(sheet.contains("r=\"G1\""));
    EXPECT_TRUE(sheet.contains(QStringLiteral("序号").toUtf8()));
    EXPECT_TRUE(sheet.contains(QStringLiteral("第5位").toUtf8()));
}

TEST_F(ListExport, FileCellsAndReplacementOfThePreviousExport) {
    auto r = exportList(list(), QStringLiteral("zuhe"), boxes({0}), ctx, l.dir.path());
    ASSERT_TRUE(r.ok);
    const QByteArray sheet = unzipEntry(r.path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("<row r=\"4\""));
    EXPECT_TRUE(sheet.contains("<c r=\"G2\"><v>81</v></c>"));  // 3+8+15+22+33
    EXPECT_TRUE(sheet.contains("<c r=\"A4\"><v>3</v></c>"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("各位数和").toUtf8()));
    EXPECT_TRUE(QFileInfo(exportPath(l.dir.path(), QStringLiteral("zuheRote")))
                    .fileName()
                    .startsWith(QStringLiteral("zuheRote-")));
    // A list the export does not know is refused and the old file stays.
    const QByteArray before = unzipEntry(r.path, QStringLiteral("xl/worksheets/sheet1.xml"));
    auto bad = exportList(list(), QStringLiteral("moban"), boxes({}), ctx, l.dir.path());
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(unzipEntry(r.path, QStringLiteral("xl/worksheets/sheet1.xml")), before);
}

// Every column of every row holds paramValue of its box, whatever else is
// ticked: with every box, and with the pairs whose second column once read
// the first one's figures (遗漏期数和 with 小数之和, 遗漏极差 with 自定义区间).
TEST(ExportParams, EveryRowAgreesWithParamValue) {
    filters_test::ListDb l;
    std::vector<Bet> bets;
    const std::vector<int> front{1, 4, 9, 12, 17, 23, 26, 31, 35};
    for (const Bet& b : lists::generateBets(front, int(front.size()), {3, 7}, 2)) bets.push_back(b);
    l.fill(bets);
    Context ctx;
    ctx.lastDraw = {4, 12, 20, 26, 33};
    ctx.omission.resize(37);
    for (int n = 0; n <= 36; ++n) ctx.omission[size_t(n)] = (n * 7) % 23 + 1;
    ctx.customLow = 8;
    ctx.customHigh = 24;
    ctx.ticked = {false, true, true, false, true, true};

    std::array<bool, ParamMemberCount> all{};
    all.fill(true);
    std::array<bool, ParamMemberCount> lowSum{}, spreadInterval{};
    lowSum[25] = lowSum[19] = true;
    spreadInterval[18] = spreadInterval[21] = true;
    for (const auto& [name, boxes] : {std::pair{"every box", all}, std::pair{"遗漏期数和 + 小数之和", lowSum},
                                      std::pair{"遗漏极差 + 自定义区间", spreadInterval}}) {
        SCOPED_TRACE(name);
        plat::Workbook book;
        const Result r = fill(l.list->get().get(), boxes, ctx, book);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.rows, 126);
        std::vector<int> checks;
        for (const ParamColumn& c : paramColumns())
            if (boxes[size_t(c.check)]) checks.push_back(c.check);
        bool anyNonZero = false;
        for (int row = 2; row <= r.rows + 1; ++row) {
            std::array<int, 5> f{};
            for (int k = 0; k < 5; ++k) f[size_t(k)] = book.cell(1, row, k + 2).toInt();
            for (size_t c = 0; c < checks.size(); ++c) {
                const QVariant cell = book.cell(1, row, 7 + int(c));
                ASSERT_EQ(cell.toInt(), exportedValue(checks[c], f, ctx).value_or(-1))
                    << "row " << row << " box " << checks[c];
                anyNonZero = anyNonZero || cell.toInt() != 0;
            }
        }
        EXPECT_TRUE(anyNonZero);
    }
}

}  // namespace
