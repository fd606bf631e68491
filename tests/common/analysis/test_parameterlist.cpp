// The sortable parameter list both programs share, over a small history
// table: the statements, the captions, a re-sort by a double click that is
// ascending with ties in issue order, a load or re-sort that fails and keeps
// the rows, the copy into Print.xlsx, and how single-precision values read.
#include "common/analysis/parameterlist.h"
#include "common/base/printexport.h"
#include "common/platform/db.h"
#include "tests/common/xlsx_reader.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"

#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using common::ListValueKind;
using common::ParameterListSetup;
using common::ParameterListWindow;

namespace {

// The columns cover the Whole, Single and Double kinds, and the tests address them by position.
// Moving one means changing the ORDER BY numbers, the clicks and the sheet cells checked below.
ParameterListSetup setup() {
    ParameterListSetup s;
    s.objectName = QStringLiteral("FrmJcsarr");
    s.caption = QStringLiteral("列表排序");
    s.table = QStringLiteral("fig");
    s.columns = {{"fig0", "开奖期号", ListValueKind::Whole},
                 {"fig1", "第1位", ListValueKind::Whole},
                 {"Znum", "各位数字和", ListValueKind::Whole},
                 {"R", "拟和直线度", ListValueKind::Single},
                 {"Lcz1", "1位标准差", ListValueKind::Double}};
    s.loadOrder = {QStringLiteral("fig0"), QStringLiteral("fig1")};
    return s;
}

TEST(ParameterListStatements, LoadOrderAndReSortByPosition) {
    EXPECT_EQ(common::listStatement(setup(), -1),
              QStringLiteral("SELECT fig0,fig1,Znum,R,Lcz1 FROM \"fig\" ORDER BY fig0,fig1,rowid"));
    // A bare integer in ORDER BY names a result column counted from 1, so list column 2 becomes 3.
    // Position 1, the issue, then settles ties, and rowid settles what is still equal.
    EXPECT_EQ(common::listStatement(setup(), 2),
              QStringLiteral("SELECT fig0,fig1,Znum,R,Lcz1 FROM \"fig\" ORDER BY 3,1,rowid"));
    EXPECT_EQ(common::listStatement(setup(), 0),
              QStringLiteral("SELECT fig0,fig1,Znum,R,Lcz1 FROM \"fig\" ORDER BY 1,1,rowid"));
    // A column that is not in the list orders as loaded.
    EXPECT_EQ(common::listStatement(setup(), 9), common::listStatement(setup(), -1));
}

// A float widened to double carries digits past its own precision, so the Single kind has to cut
// them off to read 0.87654, while a Double shows up to fifteen significant digits. A null reads as
// empty text rather than 0, and text in a Whole column passes through unchanged.
TEST(ParameterListValues, HowValuesRead) {
    struct Case {
        QVariant v;
        ListValueKind kind;
        const char* text;
    } cases[] = {
        {QVariant(qlonglong(2024001)), ListValueKind::Whole, "2024001"},
        {QVariant(double(0.87654f)), ListValueKind::Single, "0.87654"},
        {QVariant(double(-1.2f)), ListValueKind::Single, "-1.2"},
        {QVariant(-0.5), ListValueKind::Double, "-0.5"},
        {QVariant(1.0 / 3), ListValueKind::Double, "0.333333333333333"},
        {QVariant(), ListValueKind::Whole, ""},
        {QVariant(QStringLiteral("x")), ListValueKind::Whole, "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(common::listValueText(c.v, c.kind), QString::fromUtf8(c.text)) << c.text;
}

// Gives each test an in-memory table of 120 issues. The windows fetch the database through a
// callback, so a test can drop or empty the table before or after a window opens.
class ParameterListTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        db = plat::Database::memory();
        db->execute(QStringLiteral(
            "CREATE TABLE fig (Idx INTEGER, fig0 INTEGER, fig1 INTEGER, Znum INTEGER, R REAL, Lcz1 REAL)"));
        // Stored out of issue order; Znum repeats so ties show.
        for (int i = 0; i < 120; ++i) {
            // 37 and 120 share no factor, so the loop reaches each issue from 2024001 to 2024120
            // exactly once: i = 1 gives 2024038, i = 4 wraps to 2024029. Stored order thus differs
            // from issue order, and no two rows share an issue.
            const int issue = 2024001 + (i * 37) % 120;
            // The sum takes only the seven values 60 to 66, which forces ties. R is computed in
            // float and then widened, so the stored REAL carries single-precision digits for the
            // list to trim.
            db->execute(QStringLiteral("INSERT INTO fig VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                        {i + 1, issue, 1 + issue % 30, 60 + issue % 7, double(0.5f + float(i) / 1000), -0.5 + i});
        }
    }
    // The callbacks are set before Form_Load and the window is shown after it; the short wait runs
    // the event loop so that layout and scrolling settle before a test reads positions or clicks.
    std::unique_ptr<ParameterListWindow> open(ParameterListSetup s = setup()) {
        auto w = std::make_unique<ParameterListWindow>(std::move(s), [this] { return db.get(); });
        w->resize(700, 400);
        w->exportFolder = [this] { return appDir.path(); };
        w->popupMenu = [this](QMenu* m) { popped = m; };
        w->Form_Load();
        w->show();
        QTest::qWait(20);
        return w;
    }
    // Reads the stored values, not the shown text, in the current row order. It suits the
    // whole-number columns; a fraction would lose its decimals.
    static std::vector<qlonglong> column(const ParameterListWindow& w, int c) {
        std::vector<qlonglong> out;
        for (int r = 0; r < w.model->rowCount(); ++r) out.push_back(w.model->rows().value(r, c).toLongLong());
        return out;
    }
    static void doubleClick(ParameterListWindow& w, int row, int col) {
        const QModelIndex i = w.model->index(row, col);
        // A list opens at its end, so an early row is out of view and its rectangle lies outside
        // the viewport; without scrolling first the clicks would miss it.
        w.MSFlexGrid1->scrollTo(i);
        const QPoint at = w.MSFlexGrid1->visualRect(i).center();
        QTest::mouseClick(w.MSFlexGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.MSFlexGrid1->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<plat::Database> db;
    QMenu* popped = nullptr;
};

TEST_F(ParameterListTest, LoadsInIssueOrderUnderItsCaptionsScrolledToTheEnd) {
    auto w = open();
    EXPECT_EQ(w->objectName(), QStringLiteral("FrmJcsarr"));
    ASSERT_EQ(w->model->rowCount(), 120);
    ASSERT_EQ(w->model->columnCount(), 5);
    const auto issues = column(*w, 0);
    EXPECT_TRUE(std::is_sorted(issues.begin(), issues.end()));
    EXPECT_EQ(issues.front(), 2024001);
    QStringList captions;
    for (int c = 0; c < 5; ++c) captions << w->model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(captions, (QStringList{"开奖期号", "第1位", "各位数字和", "拟和直线度", "1位标准差"}));
    // The second row stored: issue 2024038, R 0.501 as a single.
    EXPECT_EQ(w->model->text(37, 0), QStringLiteral("2024038"));
    // Issues run without gaps from 2024001, which puts 2024038 in row 37. It was stored with i =
    // 1, hence 0.5 + 0.001 here and -0.5 + 1 in the next column.
    EXPECT_EQ(w->model->text(37, 3), QStringLiteral("0.501")) << "a single reads with its own digits";
    EXPECT_EQ(w->model->text(37, 4), QStringLiteral("0.5"));
    EXPECT_TRUE(w->scrolledToEnd());
    EXPECT_EQ(w->sortColumn(), -1);
}

TEST_F(ParameterListTest, ADoubleClickSortsAscendingWithTiesInIssueOrder) {
    auto w = open();
    doubleClick(*w, 5, 2);
    EXPECT_EQ(w->sortColumn(), 2);
    EXPECT_EQ(w->currentColumn(), 2);
    const auto sums = column(*w, 2);
    const auto issues = column(*w, 0);
    ASSERT_EQ(sums.size(), 120u);
    for (std::size_t r = 1; r < sums.size(); ++r) {
        ASSERT_LE(sums[r - 1], sums[r]) << r;
        if (sums[r - 1] == sums[r]) {
            ASSERT_LT(issues[r - 1], issues[r]) << "ties in issue order, row " << r;
        }
    }
    EXPECT_TRUE(w->scrolledToEnd()) << "the largest values in view";
    EXPECT_EQ(w->model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("各位数字和"));

    // The same column again: the same order, not a descending one.
    doubleClick(*w, 0, 2);
    // The issues are compared, not the sums: equal sums would hide rows that changed places, while
    // the unique issues fix the exact order.
    EXPECT_EQ(column(*w, 0), issues);

    // A double click on a caption sorts by its column; the issue column gives the load order.
    QHeaderView* h = w->MSFlexGrid1->horizontalHeader();
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
    EXPECT_EQ(w->sortColumn(), 0);
    const auto byIssue = column(*w, 0);
    EXPECT_TRUE(std::is_sorted(byIssue.begin(), byIssue.end()));
}

TEST_F(ParameterListTest, AReSortThatFailsKeepsTheRowsAndSaysWhy) {
    auto w = open();
    // Sorting by column 1 first makes the later check telling: a kept sort column is 1, apart from
    // -1 for the load order and 2 for the sort that fails.
    doubleClick(*w, 3, 1);
    const auto before = column(*w, 0);
    db->execute(QStringLiteral("DROP TABLE fig"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("参数列表没有重新排序"));
    doubleClick(*w, 3, 2);
    EXPECT_EQ(column(*w, 0), before);
    EXPECT_EQ(w->sortColumn(), 1);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QStringLiteral("详细信息")));

    // A list whose table cannot be read says so and shows its captions over no rows.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("参数列表没有读出"));
    auto empty = open();
    EXPECT_EQ(empty->model->rowCount(), 0);
    EXPECT_EQ(empty->model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("开奖期号"));
}

TEST_F(ParameterListTest, TheRightButtonCopiesCaptionsAndRowsIntoTheSheet) {
    auto w = open();
    doubleClick(*w, 0, 2);
    QTest::mouseClick(w->MSFlexGrid1->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    ASSERT_EQ(popped, w->mnuMlp);
    popped->actions().first()->trigger();
    ASSERT_EQ(desktopOpened.size(), 1);
    testing_support::XlsxSheet x;
    ASSERT_TRUE(x.load(common::printExportPath(appDir.path())));
    EXPECT_EQ(x.rows(), 121) << "n + 1 rows";
    EXPECT_EQ(x.cols(), 5);
    EXPECT_EQ(x.value(1, 3), QStringLiteral("各位数字和"));
    // As shown: sorted by the sum, values as numbers, no colours.
    for (int r = 0; r < 120; ++r) {
        // Sheet cells count from 1 and row 1 holds the captions, so list row r is sheet row r + 2
        // and list column c is sheet column c + 1.
        EXPECT_EQ(x.value(r + 2, 1), w->model->text(r, 0)) << r;
        EXPECT_EQ(x.value(r + 2, 3), w->model->text(r, 2)) << r;
        EXPECT_FALSE(x.cell(r + 2, 1).text);
        EXPECT_TRUE(x.fill(r + 2, 1).isEmpty());
    }
    EXPECT_EQ(x.value(2, 4), w->model->text(0, 3)) << "a single copies with its own digits";
}

TEST_F(ParameterListTest, AnEmptyTableShowsItsCaptions) {
    // Deleting the rows leaves a readable table, so the query succeeds with no rows, unlike the
    // dropped table above, and no message is announced. The copy still writes its one caption row.
    db->execute(QStringLiteral("DELETE FROM fig"));
    auto w = open();
    EXPECT_EQ(w->model->rowCount(), 0);
    EXPECT_EQ(w->model->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("1位标准差"));
    w->ExportList();
    testing_support::XlsxSheet x;
    ASSERT_TRUE(x.load(common::printExportPath(appDir.path())));
    EXPECT_EQ(x.rows(), 1);
}

}  // namespace
