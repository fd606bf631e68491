// The table frame both programs share: marking a count, spelling a total one
// digit a cell, colours of cells and columns, the coloured copy into
// Print.xlsx read back from the file, a copy that cannot be saved, and the
// frame window's right-click menu.
#include "common/analysis/tablesheet.h"
#include "common/analysis/tablewindow.h"
#include "common/base/printexport.h"
#include "common/platform/cellgrid.h"
#include "common/platform/workbook.h"
#include "tests/common/xlsx_reader.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using common::CellColour;
using common::TableSheet;

namespace {

// A count goes into the cell that many columns right of its group's first: first 1 and count 4
// give column 5. The return value tells whether a cell was written.
TEST(TableSheet, MarkCountCellWritesTheCountGreenOrSkipsIt) {
    TableSheet s(5, 9);
    EXPECT_TRUE(s.markCountCell(2, 1, 4));
    EXPECT_EQ(s.text(2, 5), QStringLiteral("4"));
    EXPECT_EQ(s.colour(2, 5), CellColour::Green);
    EXPECT_EQ(s.colour(2, 4), CellColour::None);

    // Count 8 from column 1 would need column 9, and the sheet ends at 8. Count -1 would land in
    // column 0, which exists, so a check of the column alone would not catch it. Count 3 over a
    // last count of 2 would run past the group into column 4.
    struct Case {
        const char* what;
        int row, first, count, lastCount;
    } skipped[] = {
        {"past the last column", 3, 1, 8, -1},
        {"below the last row", 5, 1, 0, -1},
        {"a negative count", 3, 1, -1, -1},
        {"above the group's last count", 3, 1, 3, 2},
    };
    for (const Case& c : skipped) {
        EXPECT_FALSE(s.markCountCell(c.row, c.first, c.count, c.lastCount)) << c.what;
        for (int col = 0; col < s.cols(); ++col) EXPECT_TRUE(s.text(3, col).isEmpty()) << c.what;
    }
    // The group's own last count still has its cell.
    EXPECT_TRUE(s.markCountCell(3, 1, 2, 2));
    EXPECT_EQ(s.text(3, 3), QStringLiteral("2"));
}

TEST(TableSheet, WriteDigitCellsSpellsAValueRightAligned) {
    TableSheet s(4, 8);
    // The second number is the column of the last digit, so 1234 fills columns 3 to 6 and its
    // neighbours stay empty.
    s.writeDigitCells(2, 6, 1234);
    QStringList row;
    for (int c = 0; c < 8; ++c) row << s.text(2, c);
    EXPECT_EQ(row, (QStringList{"", "", "", "1", "2", "3", "4", ""}));
    // Zero still writes one digit; a loop that simply stops when the value reaches 0 would leave
    // the cell empty.
    s.writeDigitCells(3, 6, 0);
    row.clear();
    for (int c = 0; c < 8; ++c) row << s.text(3, c);
    EXPECT_EQ(row, (QStringList{"", "", "", "", "", "", "0", ""}));
    // Digits falling left of column 0 are dropped, the others stay.
    s.writeDigitCells(1, 1, 987);
    EXPECT_EQ(s.text(1, 0), QStringLiteral("8"));
    EXPECT_EQ(s.text(1, 1), QStringLiteral("7"));
    EXPECT_EQ(s.colour(2, 3), CellColour::None) << "digit cells keep their colour";
}

TEST(TableSheet, PaintedColumnsAreBlueInEveryRowUnderCellsOfTheirOwn) {
    TableSheet s(6, 8);
    s.paintColumn(6, CellColour::Blue);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(s.colour(r, 6), CellColour::Blue) << r;
    s.markCountCell(3, 1, 5);  // a count that lands on the painted column
    // 1 + 5 is column 6: the cell's own green wins over the column's blue, and only in that row.
    EXPECT_EQ(s.colour(3, 6), CellColour::Green);
    EXPECT_EQ(s.colour(4, 6), CellColour::Blue);
    // Row 9 does not exist, so the painted column must not answer for it.
    EXPECT_EQ(s.colour(9, 6), CellColour::None) << "outside the grid";
}

class PrintExportTest : public testing_support::AppFixture {
protected:
    QString folder() const { return appDir.path(); }
    QString printPath() const { return common::printExportPath(folder()); }
};

// Follows a sheet through fillWorkbook and savePrintExport and reads the saved file again. Sheet
// indices count from 0 and file cells from 1, so the count written at row 2, column 4 is looked up
// at (3, 5).
TEST_F(PrintExportTest, TheCopyHoldsEveryCellWithItsColourOneRowAndColumnOn) {
    TableSheet s(4, 8);
    s.setText(0, 0, QStringLiteral("区间"));
    s.setText(1, 1, QStringLiteral("0"));
    s.paintColumn(7, CellColour::Blue);
    s.setText(2, 0, QStringLiteral("2024001"));
    s.markCountCell(2, 1, 3);
    s.writeDigitCells(3, 6, 1234);
    plat::Workbook book;
    s.fillWorkbook(book);
    const common::PrintExport r = common::savePrintExport(book, folder());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.path, printPath());

    testing_support::XlsxSheet x;
    ASSERT_TRUE(x.load(r.path));
    EXPECT_EQ(x.rows(), 4);
    EXPECT_EQ(x.cols(), 8);
    EXPECT_EQ(x.value(1, 1), QStringLiteral("区间"));
    EXPECT_EQ(x.value(3, 1), QStringLiteral("2024001"));
    EXPECT_FALSE(x.cell(3, 1).text) << "digit texts arrive as numbers";
    EXPECT_EQ(x.value(3, 5), QStringLiteral("3"));
    // Green and blue as the classic palette entries 33 and 11.
    EXPECT_EQ(x.fill(3, 5), QStringLiteral("FF00CCFF"));
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(x.fill(r, 8), QStringLiteral("FF000080")) << r;
    EXPECT_TRUE(x.fill(4, 3).isEmpty());
    EXPECT_TRUE(x.fill(3, 4).isEmpty());
    EXPECT_TRUE(x.fill(1, 1).isEmpty());
    EXPECT_EQ(x.value(4, 4) + x.value(4, 5) + x.value(4, 6) + x.value(4, 7), QStringLiteral("1234"));
}

TEST_F(PrintExportTest, ACopyThatCannotBeSavedKeepsThePreviousOneAndSaysWhy) {
    plat::Workbook good;
    TableSheet first(3, 3);
    first.setText(0, 0, QStringLiteral("kept"));
    first.fillWorkbook(good);
    ASSERT_TRUE(common::savePrintExport(good, folder()).ok);

    // A sheet wider than the file format allows cannot be saved.
    TableSheet wide(3, 20000);
    // An xlsx sheet ends at 16384 columns; the text in column 19999 makes the sheet really use the
    // width past that limit.
    wide.setText(2, 19999, QStringLiteral("x"));
    plat::Workbook bad;
    wide.fillWorkbook(bad);
    const common::PrintExport r = common::savePrintExport(bad, folder());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    testing_support::XlsxSheet x;
    ASSERT_TRUE(x.load(printPath()));
    EXPECT_EQ(x.value(1, 1), QStringLiteral("kept"));
    // Hidden files are listed too, and the pattern has a wildcard on both sides, so a leftover
    // with a prefix or suffix would show up.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*Print*")}, QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(printPath()).fileName()})
        << "no part file is left behind";

    prompts.expectMessage(plat::mb::OK, QStringLiteral("原来的文件保持不变"));
    common::tellPrintExport(r);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("列表显示错误"));
    EXPECT_TRUE(prompts.shown()[0].text.contains(QDir::toNativeSeparators(r.path)));
    EXPECT_TRUE(prompts.shown()[0].text.contains(QStringLiteral("详细信息")));
    EXPECT_FALSE(prompts.shown()[0].text.contains(QStringLiteral("Excel"))) << "names no product";
    EXPECT_TRUE(desktopOpened.isEmpty());
}

// Goes through three outcomes of tellPrintExport: the file is opened, the opener refuses and a box
// gives the path, and there is no folder, so the save itself fails.
TEST_F(PrintExportTest, ASavedCopyOpensOrSaysWhereItIs) {
    plat::Workbook book;
    TableSheet(2, 2).fillWorkbook(book);
    const common::PrintExport r = common::savePrintExport(book, folder());
    ASSERT_TRUE(r.ok);
    common::tellPrintExport(r);
    ASSERT_EQ(desktopOpened.size(), 1);
    EXPECT_EQ(desktopOpened[0], QUrl::fromLocalFile(printPath()));

    plat::setDesktopOpener([](const QUrl&) { return false; });
    prompts.expectMessage(plat::mb::OK, QDir::toNativeSeparators(printPath()));
    common::tellPrintExport(r);
    // The copy is there: the box tells where, under no error's title.
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("复制到电子表格"));

    // Without a user there is no folder to write to.
    const common::PrintExport none = common::savePrintExport(book, {});
    EXPECT_FALSE(none.ok);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("登录用户"));
    common::tellPrintExport(none);
}

class TableWindowTest : public testing_support::AppFixture {};

TEST_F(TableWindowTest, HeaderRowsStayAboveTheRowsAndTheRightButtonCopiesTheGrid) {
    common::TableWindow w;
    w.resize(600, 400);
    w.exportFolder = [this] { return appDir.path(); };
    QMenu* popped = nullptr;
    w.popupMenu = [&](QMenu* m) { popped = m; };
    TableSheet s(100, 9);
    s.setText(0, 1, QStringLiteral("边"));
    s.setText(1, 0, QStringLiteral("个数"));
    s.setText(1, 1, QStringLiteral("0"));
    s.paintColumn(8, CellColour::Blue);
    // Counts 0 to 6 fill columns 1 to 7, which leaves the painted column 8 untouched. Sheet row 2
    // has 2 % 7 = 2, so its green cell is in column 3.
    for (int r = 2; r < 100; ++r) {
        s.setText(r, 0, QString::number(2024000 + r));
        s.markCountCell(r, 1, r % 7);
    }
    w.showSheet(s, true);
    w.show();
    QTest::qWait(20);

    // The two header rows are the grid's header, the draws its rows.
    ASSERT_EQ(w.model->gridRows(), 99);
    EXPECT_EQ(w.model->text(0, 1), QStringLiteral("边\n0"));
    EXPECT_EQ(w.model->text(1, 0), QStringLiteral("2024002"));
    EXPECT_EQ(w.model->cell(1, 3).background, QColor(0, 255, 0));
    // Header section 7 answers for grid column 8, so the sheet's first column is not counted
    // there.
    EXPECT_EQ(w.model->headerData(7, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_TRUE(w.scrolledToEnd());

    // A left click does nothing; a right click on a cell or a header pops the menu up.
    QTest::mouseClick(w.MSFlexGrid1->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(popped, nullptr);
    // The header is a widget with its own viewport, so its clicks do not arrive at the grid's
    // viewport and are tested apart.
    QTest::mouseClick(w.MSFlexGrid1->horizontalHeader()->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_EQ(popped, w.mnuMlp);
    popped = nullptr;
    QTest::mouseClick(w.MSFlexGrid1->viewport(), Qt::RightButton, {}, QPoint(30, 10));
    ASSERT_EQ(popped, w.mnuMlp);
    popped->actions().first()->trigger();
    ASSERT_EQ(desktopOpened.size(), 1);
    testing_support::XlsxSheet x;
    ASSERT_TRUE(x.load(common::printExportPath(appDir.path())));
    // The copy has the two header rows apart again: 100 rows, with sheet row 99 in file row 100.
    EXPECT_EQ(x.rows(), 100);
    EXPECT_EQ(x.value(2, 1), QStringLiteral("个数"));
    EXPECT_EQ(x.value(100, 1), QStringLiteral("2024099"));

    // Few rows open at the top.
    w.showSheet(TableSheet(30, 9), false);
    QTest::qWait(20);
    EXPECT_EQ(w.MSFlexGrid1->verticalScrollBar()->value(), 0);
}

}  // namespace
