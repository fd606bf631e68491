// The shared co-occurrence window over digits 0-9 (as the digit program sets
// it up): the lower triangle with its diagonal, the pop-up switching lists,
// the question for the chosen digit with its answers, and a cancelled
// question keeping the list shown. The number-range answers (2.5, 3.5, 0)
// are asked of the question itself.
#include "common/analysis/cooccurrencewindow.h"
#include "common/base/gridcorner.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using common::CooccurrenceSource;
using common::CooccurrenceWindow;
using common::DrawValues;

namespace {

// Stands in for a program's own window: the function handed over is the window's only link to the
// history, and an empty optional from it means there is nothing to count.
class DigitWindow : public CooccurrenceWindow {
public:
    explicit DigitWindow(std::function<std::optional<CooccurrenceSource>()> s) : CooccurrenceWindow(std::move(s)) {}
};

// Turns literal draws into the source a digit program would offer. The first row sets the number
// of positions for the whole table, so no later row may be longer; an empty list still gets five
// positions.
CooccurrenceSource digitSource(const std::vector<std::vector<int>>& rows) {
    CooccurrenceSource s;
    s.draws = DrawValues(static_cast<int>(rows.size()), rows.empty() ? 5 : static_cast<int>(rows[0].size()));
    // DrawValues counts draws and positions from 1, the vectors from 0, hence the + 1 on both.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t p = 0; p < rows[r].size(); ++p) s.draws.set(int(r) + 1, int(p) + 1, rows[r][p]);
    s.shown = {0, 9};
    s.asked = {0, 9};
    // 0 is one of the digits asked for, so it has to count as an answer here and not as a way out
    // of the question.
    s.zeroCancels = false;
    // A digit can occur twice in one draw, so equal pairs such as (7, 7) need cells of their own.
    s.diagonal = true;
    s.columnTwips = 900;
    return s;
}

class CooccurrenceWindowTest : public testing_support::AppFixture {};

TEST_F(CooccurrenceWindowTest, DigitTablesShowTheLowerTriangleWithItsDiagonal) {
    // The window's source captures both variables by reference: `reads` counts how often the
    // history is fetched, and a draw appended to `rows` later reaches the window at its next list.
    int reads = 0;
    std::vector<std::vector<int>> rows = {{7, 7, 7, 7, 7}, {3, 1, 3, 5, 2}};
    DigitWindow w([&] {
        ++reads;
        return std::optional(digitSource(rows));
    });
    EXPECT_EQ(w.windowTitle(), QStringLiteral("列表排序(鼠标右键可以切换2/3个码的历史相关)"));
    w.XG2();
    EXPECT_EQ(w.shownList(), CooccurrenceWindow::List::Pairs);
    EXPECT_TRUE(w.MSFlexGrid1->isVisibleTo(&w));
    // One reference serves the whole test because the window refills the same model when it
    // switches lists.
    const plat::CellGridModel& m = *w.model;
    // Ten digits and one heading make 11 each way, so digit d sits at index d + 1.
    ASSERT_EQ(m.gridRows(), 11);
    ASSERT_EQ(m.gridCols(), 11);
    EXPECT_EQ(m.text(0, 0), QStringLiteral("相关参数"));
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(m.text(0, d + 1), QString::number(d));
        EXPECT_EQ(m.text(d + 1, 0), QString::number(d));
    }
    // Row r, column c: digits r - 1 and c - 1; on and below the diagonal.
    EXPECT_EQ(m.text(8, 8), QStringLiteral("10")) << "five 7s: ten pairs on (7, 7)";
    EXPECT_EQ(m.text(4, 4), QStringLiteral("1")) << "the two 3s";
    EXPECT_EQ(m.text(6, 4), QStringLiteral("2")) << "5 with each 3";
    EXPECT_EQ(m.text(1, 1), QStringLiteral("0"));
    EXPECT_TRUE(m.text(4, 6).isEmpty()) << "above the diagonal";
    EXPECT_EQ(m.cell(8, 8).background, QColor(192, 255, 192));
    EXPECT_EQ(m.cell(8, 8).foreground, QColor(0, 0, 255));
    EXPECT_EQ(m.cell(0, 3).foreground, QColor(0, 0, 192));
    // At 1440 twips and 96 pixels an inch, 900 twips are 60 pixels.
    EXPECT_GE(w.MSFlexGrid1->horizontalHeader()->defaultSectionSize(), 60) << "900 twips";

    // The triple list of 3: the draw 3 1 3 5 2 counts its pairs of positions 2..5 once.
    prompts.expectInput(QStringLiteral("3"), QString::fromUtf8(common::kChosenValuePrompt));
    w.XG3();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("相关数输入"));
    EXPECT_TRUE(testing_support::lastShown(prompts).def.isEmpty());
    EXPECT_EQ(w.shownList(), CooccurrenceWindow::List::Triples);
    EXPECT_EQ(w.chosenValue(), 3);
    // Adding up the whole triangle shows that nothing is counted besides the six cells checked
    // below. The first 3 is set aside, the other four values 1, 3, 5, 2 form 4 * 3 / 2 = 6 pairs,
    // and the draw of 7s holds no 3 and adds none.
    std::int64_t sum = 0;
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= r; ++c) sum += m.text(r, c).toLongLong();
    EXPECT_EQ(sum, 6);
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{3, 1}, {5, 1}, {2, 1}, {5, 3}, {3, 2}, {5, 2}})
        EXPECT_EQ(m.text(a + 1, b + 1), QStringLiteral("1")) << a << "," << b;
    // The history is read again for each list.
    rows.push_back({0, 0, 0, 0, 0});
    w.XG2();
    EXPECT_EQ(m.text(1, 1), QStringLiteral("10"));
    // One read for each of XG2, XG3 and XG2 again; neither building the window nor asking the
    // question fetches the history.
    EXPECT_EQ(reads, 3);
}

TEST_F(CooccurrenceWindowTest, TheQuestionAsksAgainUntilADigitAndAnEmptyAnswerKeepsTheList) {
    DigitWindow w([] { return std::optional(digitSource({{1, 2, 3, 4, 5}})); });
    w.XG2();
    // Three refused answers come before a good one. The second message is answered with Cancel,
    // and the question still returns: only cancelling the question itself ends it.
    prompts.expectInput(QStringLiteral("abc"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入数字"))
        .expectInput(QStringLiteral("12"))
        .expectMessage(plat::mb::Cancel, QStringLiteral("请输入0~9之间的数字"))
        .expectInput(QStringLiteral("-1"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入0~9之间的数字"))
        .expectInput(QStringLiteral("0"));
    w.XG3();
    EXPECT_EQ(w.shownList(), CooccurrenceWindow::List::Triples);
    EXPECT_EQ(w.chosenValue(), 0) << "0 is a digit";
    for (const plat::PromptRecord& r : prompts.shown())
        if (r.kind == plat::PromptKind::Message) {
            EXPECT_EQ(r.title, QStringLiteral("输入错误"));
            EXPECT_EQ(plat::mb::buttonSet(r.buttons), plat::mb::OKCancel);
        }
    // Back to pairs, then a cancelled question: the pairs stay, visible.
    w.XG2();
    // Row 5, column 4 is the pair (4, 3), which the draw 1 2 3 4 5 holds once. The triple list of
    // 0 shown before had no draw to count, so a leftover of it would differ here.
    const QString before = w.model->text(5, 4);
    prompts.expectInput(std::nullopt);
    w.XG3();
    EXPECT_EQ(w.shownList(), CooccurrenceWindow::List::Pairs);
    EXPECT_EQ(w.model->text(5, 4), before);
    EXPECT_TRUE(w.MSFlexGrid1->isVisibleTo(&w));
}

TEST_F(CooccurrenceWindowTest, TheRightButtonPopsUpTheTwoLists) {
    DigitWindow w([] { return std::optional(digitSource({{1, 2, 3, 4, 5}})); });
    w.resize(600, 400);
    w.show();
    w.XG2();
    QStringList popped;
    // Takes the place of showing the menu, so no popup waits for a user. It triggers the second
    // action, the triple list, which asks its question at once; the answer must therefore be
    // queued before the right click.
    w.popupMenu = [&](QMenu* m) {
        popped << m->objectName();
        m->actions().value(1)->trigger();
    };
    // The actions are numbered from 0, while mnuXiangguan is indexed by the 2 or 3 values an item
    // relates.
    ASSERT_EQ(w.mnuXiang->actions().size(), 2);
    EXPECT_EQ(w.mnuXiangguan[2]->text(), QStringLiteral("2项相关"));
    EXPECT_EQ(w.mnuXiangguan[3]->text(), QStringLiteral("3项相关"));
    prompts.expectInput(QStringLiteral("4"));
    // The click needs a real cell position, which is why the window is sized, shown and filled
    // first.
    const QPoint at = w.MSFlexGrid1->visualRect(w.model->indexAt(3, 2)).center();
    QTest::mouseClick(w.MSFlexGrid1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(popped.isEmpty()) << "the left button pops nothing up";
    QTest::mouseClick(w.MSFlexGrid1->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(popped, QStringList{QStringLiteral("mnuXiang")});
    EXPECT_EQ(w.chosenValue(), 4);
    EXPECT_TRUE(w.MSFlexGrid1->toolTip().startsWith(QStringLiteral("3项相关：4"))) << "the list shown is told";
    // The corner cell's caption sits over the corner, as wide as the fixed column.
    EXPECT_EQ(common::gridCornerText(w.MSFlexGrid1), QStringLiteral("相关参数"));
    const auto* corner = w.MSFlexGrid1->findChild<QLabel*>(QStringLiteral("gridCorner"));
    ASSERT_NE(corner, nullptr);
    // Lets pending layout events run, so that the label and the headers have settled before their
    // sizes are compared.
    QApplication::processEvents();
    EXPECT_EQ(corner->width(), w.MSFlexGrid1->verticalHeader()->width());
    EXPECT_EQ(corner->height(), w.MSFlexGrid1->horizontalHeader()->height());
    EXPECT_TRUE(corner->isVisible());
    // The item of the pair list brings the pairs back.
    w.mnuXiangguan_Click(2);
    EXPECT_EQ(w.shownList(), CooccurrenceWindow::List::Pairs);
    // Without triples on offer the item is off, and a source with nothing to ask asks nothing.
    w.setTriplesOffered(false);
    EXPECT_FALSE(w.mnuXiangguan[3]->isEnabled());
}

TEST_F(CooccurrenceWindowTest, NothingToCountLeavesTheGridHiddenAndAsksNothing) {
    DigitWindow w([] { return std::optional<CooccurrenceSource>(); });
    w.XG2();
    EXPECT_FALSE(w.MSFlexGrid1->isVisibleTo(&w));
    // No answer is queued, as a source without data must end the call before the question.
    w.XG3();
    EXPECT_FALSE(w.MSFlexGrid1->isVisibleTo(&w));
    EXPECT_EQ(w.shownList(), CooccurrenceWindow::List::None);
    // No range to ask in: no question, the list stays.
    DigitWindow v([] {
        CooccurrenceSource s = digitSource({{1, 2, 3, 4, 5}});
        // Only the range for the question is emptied; the shown range stays 0 to 9, so the pair
        // list still fills.
        s.asked = {};
        return std::optional(s);
    });
    v.XG2();
    v.XG3();
    EXPECT_EQ(v.shownList(), CooccurrenceWindow::List::Pairs);
    EXPECT_TRUE(v.MSFlexGrid1->isVisibleTo(&v));
}

TEST_F(CooccurrenceWindowTest, ChosenNumbersRoundHalfToEvenAndZeroCancelsWhereAsked) {
    // Here zero cancels, the third argument of the calls below, in contrast to the digit window.
    const common::ValueRange front{1, 35};
    const struct {
        const char* answer;
        std::optional<int> value;
    } cases[] = {
        {"2.5", 2},        {"3.5", 4}, {"35", 35}, {"1", 1}, {" 7 ", 7}, {"0", std::nullopt}, {"0.4", std::nullopt},
        {"", std::nullopt}};
    // Rounding comes before the test for zero: 0.4 becomes 0 and cancels. Halves go to the even
    // neighbour, so 2.5 gives 2 but 3.5 gives 4.
    for (const auto& c : cases) {
        prompts.expectInput(QString::fromUtf8(c.answer));
        EXPECT_EQ(common::askChosenValue(prompts, front, true), c.value) << c.answer;
    }
    // The near miss is -0.6: it rounds to -1, not to 0, so it is refused as out of range instead
    // of cancelling. The final empty optional is the cancelled question that ends the loop.
    prompts.expectInput(QStringLiteral("36"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~35之间的数字"))
        .expectInput(QStringLiteral("1e9"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~35之间的数字"))
        .expectInput(QStringLiteral("-0.6"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~35之间的数字"))
        .expectInput(std::nullopt);
    EXPECT_EQ(common::askChosenValue(prompts, front, true), std::nullopt);
}

}  // namespace
