// The selection board and the picks on the main window, offscreen: clicks on
// the digit boxes and buttons, the pick menus with their prompts and range
// dialog, saved selections, a pick template and bets read from a text file.
#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "common/shell/frmXhfw.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/picking/frmSltnum.h"
#include "digitpick/picking/frmnmFind.h"
#include "digitpick/picking/picktemplate.h"
#include "digitpick/session/childwindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/digitpick/picking/selection_support.h"
#include "tests/support/shown_prompts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace digitpick;
using namespace digitpick::state;
using selection_support::invariantsHold;
using selection_support::list;

namespace {

// Fixture for the main window's pick tests. It swaps the process end and the GAganRead window for
// hooks, then leaves each test to call open() with the shape and draws it needs. Tests script
// their answers in `prompts` before the action that asks; the real range dialog and picker are
// answered through whenModal().
class FrmmainPicks : public testing_support::DigitUserFixture {
protected:
    // The base goes first because the hooks and `events` build on a prepared user environment. The
    // opener records its mode as well as its name, so a test can tell a list that was rebuilt from
    // one merely brought up.
    void SetUp() override {
        DigitUserFixture::SetUp();
        session::setProcessEnder([] {});
        session::setWindowOpener(session::ChildWindow::GAganRead, [this](session::OpenMode m) {
            events << (m == session::OpenMode::Rebuild ? QStringLiteral("GAganRead/rebuild")
                                                       : QStringLiteral("GAganRead/show"));
        });
        common::setWindowCloser(session::windowName(session::ChildWindow::GAganRead),
                                [this] { events << QStringLiteral("GAganRead/close"); });
    }
    // The form is destroyed while the hooks still stand, and the base comes last, so the window
    // never outlives what it was opened on. The hooks hold `this` and must be emptied before the
    // fixture goes.
    void TearDown() override {
        form.reset();
        session::setWindowOpener(session::ChildWindow::GAganRead, {});
        common::setWindowCloser(session::windowName(session::ChildWindow::GAganRead), {});
        session::setProcessEnder({});
        DigitUserFixture::TearDown();
    }
    // Order matters: the shape and the draws are stored before the form exists, since initialise()
    // builds the board from what is saved. With the defaults the game has 5 positions and no
    // history. The ASSERT leaves just this helper, not the test that called it.
    void open(const GameShape& shape = {}, const std::vector<testing_support::RealDigitDraw>& draws = {}) {
        makeUser();
        saveGameShape(QStringLiteral("u"), shape);
        if (!draws.empty()) testing_support::storeDigitDraws(history, draws);
        form = std::make_unique<Frmmain::Frmmain>();
        ASSERT_TRUE(form->initialise());
        form->show();
    }
    // Position 3: 4 three times, 7 twice, 1 once; the newest draw 5 5 4 5 4.
    static std::vector<testing_support::RealDigitDraw> sixDraws() {
        // Issues ascend, and the digits run from position 1 to 5. Position 1 draws 0 to 5 once
        // each and position 5 draws 9 down to 4, which gives the omission and last-draws tests
        // distinct counts to work from.
        return {{2024001, {0, 0, 4, 0, 9}}, {2024002, {1, 1, 7, 1, 8}}, {2024003, {2, 2, 4, 2, 7}},
                {2024004, {3, 3, 1, 3, 6}}, {2024005, {4, 4, 7, 4, 5}}, {2024006, {5, 5, 4, 5, 4}}};
    }
    QPushButton* box(int p, int d) { return form->digitBoxes(p)[static_cast<std::size_t>(d)]; }
    // Codes follow on from the digits: 10 inverts the position, 11 clears it and 12 selects all it
    // may take.
    QPushButton* bulk(int p, int code) { return form->bulkButtons(p)[static_cast<std::size_t>(code)]; }
    QString label(int p) { return form->Label200[static_cast<std::size_t>(p)]->text(); }
    const DigitSelection& sel() { return state::state().selection; }
    // The board shows exactly what the selection holds.
    void expectBoardShowsSelection() {
        for (int p = 1; p <= 7; ++p) {
            EXPECT_EQ(label(p), sel().ChosenText[p]) << p;
            for (int d = 0; d <= 9; ++d) EXPECT_EQ(box(p, d)->isChecked(), sel().ChosenFlags(p, d)) << p << "," << d;
        }
        EXPECT_TRUE(invariantsHold(sel()));
    }
    // Must be called before the action that opens the dialog: that action blocks in the dialog's
    // own event loop, and the zero timer fires inside it. `f` is captured by copy because this
    // function has returned by then.
    template <typename F>
    void whenModal(F f) {
        QTimer::singleShot(0, [f] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            f(w);
        });
    }
    // Option 0 takes the whole history and needs no text, option 1 takes the issues from `a` to
    // `b`, and option 2 takes the last `a` draws. The option is set before its fields, and
    // Command1 accepts the dialog, which lets the blocked caller go on.
    static void answerRange(QWidget* w, int option, const QString& a = {}, const QString& b = {}) {
        auto* d = qobject_cast<common::frmXhfw*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("检索设置"));
        d->Option1[static_cast<std::size_t>(option)]->setChecked(true);
        if (option == 1) {
            d->Text1[0]->setText(a);
            d->Text1[1]->setText(b);
        } else if (option == 2) {
            d->Text1[2]->setText(a);
        }
        d->Command1->click();
    }
    // Looks among the form's children, so it gives null until the menu has opened the window, and
    // the pointer is dead once the form is reset.
    picking::frmSltnum* templateWindow() { return form->findChild<picking::frmSltnum*>(); }

    std::unique_ptr<Frmmain::Frmmain> form;
    // Calls of the window hooks in the order they came; tests compare the whole list, so an extra
    // open or close fails as well.
    QStringList events;
};

TEST_F(FrmmainPicks, DigitsAreChosenByClicksInClickOrder) {
    open();
    // The order 3, 5, 1 is deliberately unsorted: the label must keep click order. Each digit is
    // written with a space on both sides, hence the double spaces between them.
    for (int d : {3, 5, 1}) QTest::mouseClick(box(1, d), Qt::LeftButton);
    EXPECT_EQ(label(1), QStringLiteral(" 3  5  1 "));
    // A second click on a chosen digit takes it out and closes the gap, leaving the order of the
    // others alone.
    QTest::mouseClick(box(1, 3), Qt::LeftButton);
    EXPECT_EQ(label(1), QStringLiteral(" 5  1 "));
    EXPECT_FALSE(box(1, 3)->isChecked());
    // The right button toggles as well.
    QTest::mouseClick(box(2, 4), Qt::RightButton);
    EXPECT_TRUE(box(2, 4)->isChecked());
    QTest::mouseClick(box(2, 4), Qt::RightButton);
    EXPECT_FALSE(box(2, 4)->isChecked());
    // Select all, invert, clear.
    bulk(2, 12)->click();
    EXPECT_EQ(list(sel(), 2).size(), 10u);
    // With all ten chosen, switching 5 off leaves nine; the inversion then swaps those nine for
    // the single 5.
    box(2, 5)->click();
    bulk(2, 10)->click();
    EXPECT_EQ(list(sel(), 2), (std::vector<int>{5}));
    bulk(2, 11)->click();
    EXPECT_EQ(sel().ChosenDigitCounts[2], 0);
    expectBoardShowsSelection();
}

TEST_F(FrmmainPicks, TheBoardKeepsToTheGameShape) {
    // The values are the position count, whether the last position is a special number, that
    // number's highest digit, the lowest digit of the game, and the highest digit of position 1.
    // So position 1 takes 1 to 6, position 7 takes 1 to 5, and position 6 still goes up to 9.
    open(GameShape{7, true, 5, 1, 6});
    for (int p = 1; p <= 7; ++p) EXPECT_TRUE(form->positionShown(p)) << p;
    EXPECT_FALSE(box(1, 7)->isEnabled());
    EXPECT_FALSE(box(3, 0)->isEnabled());
    EXPECT_FALSE(box(7, 6)->isEnabled());
    EXPECT_TRUE(box(7, 5)->isEnabled());
    // Select all passes over the disabled boxes, so the special position gets five digits and not
    // ten.
    bulk(7, 12)->click();
    EXPECT_EQ(list(sel(), 7), (std::vector<int>{1, 2, 3, 4, 5}));
    bulk(1, 12)->click();
    EXPECT_EQ(list(sel(), 1), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // A caller cannot add what the game does not take; it can take away.
    form->Clisksel(1, 8);
    // Clisksel toggles without going through a box, so a disabled button is no guard here; the
    // refusal has to come from the shape. Digit 0 lies under this game's lowest digit of 1.
    form->Clisksel(6, 0);
    EXPECT_FALSE(sel().ChosenFlags(1, 8));
    EXPECT_FALSE(sel().ChosenFlags(6, 0));
    // 3 came in with the select all above, so this toggle removes it.
    form->Clisksel(1, 3);
    EXPECT_FALSE(sel().ChosenFlags(1, 3));
    form->Clisksel(6, 9);
    EXPECT_TRUE(box(6, 9)->isChecked());
    expectBoardShowsSelection();
}

TEST_F(FrmmainPicks, ASmallerShapeDropsThePositionsItLacks) {
    open(GameShape{7, false, 9, 0, 9});
    form->Clisksel(6, 2);
    form->Clisksel(7, 3);
    // 0 is allowed while the lowest digit is 0; the next shape raises that to 1, so this pick has
    // to go although position 2 itself stays.
    form->Clisksel(2, 0);
    saveGameShape(QStringLiteral("u"), GameShape{5, false, 9, 1, 9});
    // Loading again reads the saved shape and drops from the selection what no longer fits, both
    // whole positions and single digits.
    form->Form_Load();
    EXPECT_EQ(sel().ChosenDigitCounts[6], 0);
    EXPECT_EQ(sel().ChosenDigitCounts[7], 0);
    EXPECT_FALSE(sel().ChosenFlags(2, 0));
    EXPECT_FALSE(form->positionShown(6));
    EXPECT_FALSE(form->Gao[6]->isEnabled());
    EXPECT_TRUE(form->Gao[5]->isEnabled());
    expectBoardShowsSelection();
    // The handler is called directly because the disabled menu action would not trigger. No prompt
    // is scripted for it.
    form->Gao6_Click();  // asks nothing, picks nothing
    EXPECT_EQ(sel().ChosenDigitCounts[6], 0);
}

TEST_F(FrmmainPicks, FrequencyPicksAskTheCountThenTheRange) {
    open(GameShape{}, sixDraws());
    // The count is asked first and the range second, so the scripted input is used up before the
    // dialog that whenModal answers appears.
    prompts.expectInput(QStringLiteral("2"), QStringLiteral("高频（出现概率比较大）"));
    whenModal([](QWidget* w) { answerRange(w, 0); });
    form->Gao[3]->trigger();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("高频选号"));
    EXPECT_EQ(testing_support::lastShown(prompts).def, QStringLiteral("2"));
    // Over all six draws position 3 has 4 three times and 7 twice; the more frequent digit is
    // added first.
    EXPECT_EQ(list(sel(), 3), (std::vector<int>{4, 7}));
    // Again: the third and the fourth (ties to the lower digit).
    prompts.expectInput(QStringLiteral("2"));
    whenModal([](QWidget* w) { answerRange(w, 0); });
    form->Gao3_Click();
    // Digits already chosen are passed over and not toggled off, so the pick moves on to 1, drawn
    // once, and then to 0, the lowest of those never drawn.
    EXPECT_EQ(list(sel(), 3), (std::vector<int>{4, 7, 1, 0}));

    // Low, issues 2024004..2024006, every position of the game.
    prompts.expectInput(QStringLiteral("1"), QStringLiteral("低频"));
    whenModal([](QWidget* w) { answerRange(w, 1, QStringLiteral("2024004"), QStringLiteral("2024006")); });
    // Index 0 is the entry for the whole game, while Gao[3] above served position 3 alone.
    form->Di[0]->trigger();
    EXPECT_EQ(list(sel(), 1), (std::vector<int>{0}));
    // In issues 2024004 to 2024006 position 3 drew 1, 7 and 4. The lowest digit with no draw is 0,
    // but it is already chosen, so 2 is taken.
    EXPECT_EQ(list(sel(), 3), (std::vector<int>{4, 7, 1, 0, 2}));
    EXPECT_EQ(list(sel(), 5), (std::vector<int>{0}));
    // High over the last two draws at position 5: 5 and 4 drawn once each.
    prompts.expectInput(QStringLiteral("2"));
    whenModal([](QWidget* w) { answerRange(w, 2, QStringLiteral("2")); });
    form->Gao5_Click();
    // The tie between 5 and 4 goes to the lower digit, so 4 is added before 5, both behind the 0
    // picked earlier.
    EXPECT_EQ(list(sel(), 5), (std::vector<int>{0, 4, 5}));
    for (int p = 6; p <= 7; ++p) EXPECT_EQ(sel().ChosenDigitCounts[p], 0);
    expectBoardShowsSelection();
}

TEST_F(FrmmainPicks, ACancelledPickAsksNoRangeAndPicksNothing) {
    open(GameShape{}, sixDraws());
    // Four answers that end the pick without a word: Cancel, an empty text, zero and a negative
    // count. Each serves one pass of the loop below; text that is no number is treated differently
    // and gets a message.
    prompts.expectInput(std::nullopt)
        .expectInput(QString())
        .expectInput(QStringLiteral("0"))
        .expectInput(QStringLiteral("-2"));
    for (int k = 0; k < 4; ++k) form->Gaoge_Click();
    prompts.expectInput(QStringLiteral("abc")).expectMessage(plat::mb::OK, QStringLiteral("请输入数字"));
    form->Di2_Click();
    // This has to be checked before the next step, which does bring the range dialog up.
    EXPECT_EQ(form->frmXhfw(), nullptr);  // the range dialog never came up
    // Closing the range dialog with its window button cancels too.
    prompts.expectInput(QStringLiteral("3"));
    // No message is scripted here: closing the dialog is a cancel, unlike the empty ranges below,
    // which are reported.
    whenModal([](QWidget* w) { w->close(); });
    form->Gao1_Click();
    // A range that holds no draw picks nothing, and says so.
    prompts.expectInput(QStringLiteral("3")).expectMessage(plat::mb::OK, QStringLiteral("检索范围内没有历史号码"));
    whenModal([](QWidget* w) { answerRange(w, 1, QStringLiteral("2024006"), QStringLiteral("2024001")); });
    // The first issue lies after the last, so no draw falls between them; the bounds are not
    // swapped.
    form->Gao1_Click();
    prompts.expectInput(QStringLiteral("3")).expectMessage(plat::mb::OK, QStringLiteral("检索范围内没有历史号码"));
    whenModal([](QWidget* w) { answerRange(w, 2, QStringLiteral("0")); });
    form->Dige_Click();
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(sel().ChosenDigitCounts[p], 0) << p;
    // The omission picks the same: nothing, and never every digit for a bound of 0.
    prompts.expectInput(std::nullopt).expectInput(QString());
    // An empty answer must not be read as the number 0: every digit has an omission of at least 0,
    // so the high pick would then take them all.
    form->mnuYHigh_Click();
    form->mnuYLow_Click();
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(sel().ChosenDigitCounts[p], 0) << p;
}

TEST_F(FrmmainPicks, WithoutHistoryThePicksSaySoAndPickNothing) {
    open();
    // One action of each kind: a single position, the whole game, and both omission picks. The
    // message comes in place of the count prompt, for which no input is scripted.
    for (QAction* a : {form->Gao[1], form->Di[0], form->mnuYHigh, form->mnuYLow}) {
        prompts.expectMessage(plat::mb::OK, QStringLiteral("还没有历史号码"));
        a->trigger();
    }
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(sel().ChosenDigitCounts[p], 0) << p;
}

TEST_F(FrmmainPicks, OmissionPicksAtAndOverOrUnderTheBound) {
    open(GameShape{5, false, 9, 0, 6}, sixDraws());
    // Position 3 after six draws: 4 omission 0, 7 one, 1 two, the others six.
    form->Clisksel(3, 9);
    prompts.expectInput(QStringLiteral("6"), QStringLiteral("大于或等于"));
    form->mnuYHigh->trigger();
    EXPECT_EQ(testing_support::lastShown(prompts).def, QStringLiteral("6"));
    // Digits with an omission of 6 or more are added in digit order. 9 was chosen by hand and also
    // qualifies, yet it keeps its first place instead of being toggled off.
    EXPECT_EQ(list(sel(), 3), (std::vector<int>{9, 0, 2, 3, 5, 6, 8}));
    // Position 1 (0..6 in this game) never gets 7, 8 or 9.
    EXPECT_EQ(list(sel(), 1), (std::vector<int>{6}));
    prompts.expectInput(QStringLiteral("1"));
    form->mnuYLow->trigger();
    // At most 1 means 4 with omission 0 and 7 with omission 1; 1 has omission 2 and stays out. The
    // earlier picks remain, since this adds to the selection.
    EXPECT_EQ(list(sel(), 3), (std::vector<int>{9, 0, 2, 3, 5, 6, 8, 4, 7}));
    expectBoardShowsSelection();
}

TEST_F(FrmmainPicks, ASelectionIsSavedAndRecalledByReplaceThenAdd) {
    open();
    // An unsorted order, so that a recall which sorted the digits would be noticed.
    for (int d : {7, 2, 5}) box(1, d)->click();
    box(3, 0)->click();
    prompts.expectInput(QStringLiteral("我的选号"), QStringLiteral("请输入本次选号结果的名字："));
    form->mnuSave->trigger();
    EXPECT_TRUE(testing_support::lastShown(prompts).def.startsWith(QStringLiteral("选号保存于")));
    prompts.expectInput(std::nullopt);  // Cancel stores nothing
    form->mnuSave_Click();
    // Counted after both saves: the named one made a row, the cancelled one did not.
    EXPECT_EQ(form->dbSave->rowCount(QStringLiteral("SAVE")), 1);

    // Replace: every position cleared, the saved order back.
    bulk(1, 11)->click();
    for (int d : {9, 2}) box(1, d)->click();
    // Position 4 is not in the saved set, so it shows whether a replace also empties the positions
    // the set leaves blank.
    box(4, 4)->click();
    whenModal([](QWidget* w) {
        auto* picker = qobject_cast<picking::frmnmFind*>(w);
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->MSFlexGrid1->model()->rowCount(), 1);
        EXPECT_EQ(picker->MSFlexGrid1->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("1位选1码"));
        EXPECT_TRUE(picker->MSFlexGrid1->isColumnHidden(6));  // positions the game lacks
        // Choosing the row also ends the dialog, so the checks on the grid have to come before it.
        picker->chooseRow(0);
    });
    form->mnuCall->trigger();
    EXPECT_EQ(list(sel(), 1), (std::vector<int>{7, 2, 5}));
    EXPECT_EQ(list(sel(), 3), (std::vector<int>{0}));
    EXPECT_EQ(sel().ChosenDigitCounts[4], 0);
    expectBoardShowsSelection();

    // Add: 2, 9 with the saved 7, 2, 5 gives 9, 7, 5.
    bulk(1, 11)->click();
    // Position 3 is cleared first because adding works by toggling: a 0 still chosen there would
    // be switched off by the saved 0.
    bulk(3, 11)->click();
    for (int d : {2, 9}) box(1, d)->click();
    whenModal([](QWidget* w) { qobject_cast<picking::frmnmFind*>(w)->chooseRow(0); });
    form->mnuCallAdd->trigger();
    // The saved digits are toggled one by one onto 2, 9: 7 is appended, 2 is already there and
    // drops out, and 5 is appended.
    EXPECT_EQ(list(sel(), 1), (std::vector<int>{9, 7, 5}));
    EXPECT_EQ(list(sel(), 3), (std::vector<int>{0}));
    // A picker closed without a choice changes nothing.
    whenModal([](QWidget* w) { w->close(); });
    form->mnuCall_Click();
    EXPECT_EQ(list(sel(), 1), (std::vector<int>{9, 7, 5}));
    expectBoardShowsSelection();
}

TEST_F(FrmmainPicks, ARecallUnderASpecialLastPositionNamesWhatItLeavesOut) {
    open(GameShape{5, false, 9, 0, 9});
    box(1, 2)->click();
    // Three digits above the coming limit of 5 and one below it, so the recall has something to
    // leave out and something to keep.
    for (int d : {7, 8, 9, 4}) box(5, d)->click();
    prompts.expectInput(QStringLiteral("五位"));
    form->mnuSave->trigger();
    // The history is empty: the last position becomes a special number 0-5.
    saveGameShape(QStringLiteral("u"), GameShape{5, true, 5, 0, 9});
    form->Form_Load();
    // The reload has already dropped 7, 8 and 9 from the board; the saved row still holds all
    // four, which is what the recall runs into.
    EXPECT_EQ(list(sel(), 5), (std::vector<int>{4}));
    whenModal([](QWidget* w) { qobject_cast<picking::frmnmFind*>(w)->chooseRow(0); });
    // The digits that cannot be set are named by position in a single message, and the rest of the
    // saved set is still recalled.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("第5位 7 8 9"));
    form->mnuCall->trigger();
    EXPECT_EQ(list(sel(), 1), (std::vector<int>{2}));
    EXPECT_EQ(list(sel(), 5), (std::vector<int>{4}));
    for (int d : {7, 8, 9}) EXPECT_FALSE(box(5, d)->isEnabled()) << d;
    expectBoardShowsSelection();
}

TEST_F(FrmmainPicks, ThePickTemplateListShowsEveryEntryWithoutScrolling) {
    GameShape seven;
    // Seven positions give the longest list: five general entries and a high and a low one for
    // each position, 5 + 2 * 7 = 19.
    seven.PositionCount = 7;
    open(seven);
    form->mnusltmoban->trigger();
    picking::frmSltnum* t = templateWindow();
    ASSERT_NE(t, nullptr);
    // Shown before measuring, because the viewport and the item rectangles have their real sizes
    // only once the window is laid out.
    t->show();
    QListWidget* l = t->List1;
    ASSERT_EQ(l->count(), 19);
    // Every entry fits the list's width, and all of them its height.
    const QFontMetrics fm(l->font());
    for (int k = 0; k < l->count(); ++k)
        EXPECT_LE(fm.horizontalAdvance(l->item(k)->text()), l->viewport()->width()) << k;
    // The items run from top to bottom, so the last one's lower edge stands for the whole list.
    EXPECT_LE(l->visualItemRect(l->item(l->count() - 1)).bottom(), l->viewport()->height());
    t->close();
}

TEST_F(FrmmainPicks, ATwoStepTemplateRunsOnTheBoard) {
    open(GameShape{}, sixDraws());
    box(2, 1)->click();
    prompts.expectInput(QStringLiteral("集合"));
    form->mnuSave_Click();
    bulk(2, 11)->click();

    form->mnusltmoban->trigger();
    picking::frmSltnum* w = templateWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->List1->count(), 15);
    // Rows 0 to 4 are the general kinds; after them position p has its high entry at 5 + 2 * (p -
    // 1), which is 9 for position 3.
    w->List1->setCurrentRow(9);  // position 3, high frequency
    prompts.expectInput(QStringLiteral("2"), QStringLiteral("请在下面填写3位需要选择的历史号码中高频"));
    // Command1 appends a step to the template and asks for its details at once; the board is not
    // touched until the template is run.
    w->Command1->click();
    w->List1->setCurrentRow(4);  // the saved set
    whenModal([](QWidget* m) { qobject_cast<picking::frmnmFind*>(m)->chooseRow(0); });
    w->Command1->click();
    ASSERT_EQ(w->MSFlexGrid1->rowCount(), 2);
    EXPECT_EQ(w->MSFlexGrid1->item(0, 0)->text(), QStringLiteral("3位多个高频号码"));
    EXPECT_EQ(w->MSFlexGrid1->item(1, 0)->text(), QStringLiteral("添加历史选号号码"));
    EXPECT_EQ(w->MSFlexGrid1->item(1, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(picking::frmSltnum::intSelect, 1);

    // Runs the steps from top to bottom. No whenModal is armed: the count and the saved set were
    // fixed when the steps were added, and the frequency step uses the whole history without
    // asking a range.
    w->Command3->click();
    EXPECT_EQ(list(sel(), 3), (std::vector<int>{4, 7}));
    EXPECT_EQ(list(sel(), 2), (std::vector<int>{1}));
    expectBoardShowsSelection();
    // A second run: the next two digits, and the saved digit toggled off.
    w->Command3->click();
    EXPECT_EQ(list(sel(), 3), (std::vector<int>{4, 7, 1, 0}));
    // The saved-set step toggles as the add menu does, so running it twice cancels itself out,
    // while the frequency step keeps moving on to digits not yet chosen.
    EXPECT_EQ(sel().ChosenDigitCounts[2], 0);
    expectBoardShowsSelection();

    // Delete with no row chosen deletes nothing; with one, that one.
    w->Command2->click();
    EXPECT_EQ(w->MSFlexGrid1->rowCount(), 2);
    w->MSFlexGrid1->setCurrentCell(0, 0);
    w->Command2->click();
    ASSERT_EQ(w->MSFlexGrid1->rowCount(), 1);
    // The remaining row is the former second step, which shows that the chosen row went and not
    // simply the last.
    EXPECT_EQ(w->MSFlexGrid1->item(0, 0)->text(), QStringLiteral("添加历史选号号码"));
    // Cancel adds no step.
    w->List1->setCurrentRow(2);
    prompts.expectInput(std::nullopt);
    w->Command1->click();
    EXPECT_EQ(w->MSFlexGrid1->rowCount(), 1);
    // Opened again, the same window comes forward.
    form->mnusltmoban_Click();
    // The window is kept and reused, so the menu must not leave a second one among the form's
    // children.
    EXPECT_EQ(form->findChildren<picking::frmSltnum*>().size(), 1);
}

namespace {
// The kinds the pick-template window lists for a game of `positions`.
QStringList templateEntries(int positions) {
    QStringList out{QStringLiteral("选择各位高频号码"), QStringLiteral("选择各位低频号码"),
                    QStringLiteral("选择遗漏高次号码"), QStringLiteral("选择遗漏低次号码"),
                    QStringLiteral("添加历史选号号码")};
    for (int p = 1; p <= positions; ++p)
        out << QStringLiteral("选择%1位高频号码").arg(p) << QStringLiteral("选择%1位低频号码").arg(p);
    return out;
}
QStringList entries(const QListWidget* l) {
    QStringList out;
    for (int k = 0; k < l->count(); ++k) out << l->item(k)->text();
    return out;
}

// The parameter is the game's position count; the rest comes from the pick fixture.
class FrmmainPickTemplatePositions : public FrmmainPicks, public ::testing::WithParamInterface<int> {};
}  // namespace

// The pick-template window offers the steps of the game's positions only. A
// template made for a game of 7 positions, one step a position, runs in a
// game of fewer: the steps of the positions the game has pick, and the others
// are told by number and pick nothing.
TEST_P(FrmmainPickTemplatePositions, OfferAndRunOnlyTheGamesPositions) {
    const int n = GetParam();
    GameShape shape;
    shape.PositionCount = n;
    // Digit p is the most drawn one at position p.
    open(shape, {{2024001, {1, 2, 3, 4, 5, 6, 7}}, {2024002, {1, 2, 3, 4, 5, 6, 7}}, {2024003, {0, 0, 0, 0, 0, 0, 0}}});
    {
        // The steps are written straight into the table before the window opens, since a window
        // for a smaller game would not offer them. High and low kinds alternate, so the command
        // number rises by 2 per position. Each step asks for one digit, and the block lets go of
        // the database before the window loads it.
        auto db = plat::Database::open(working);
        for (int p = 1; p <= 7; ++p)
            db->execute(QStringLiteral("INSERT INTO Xhmb (idx, cmd, nmb) VALUES (?, ?, 1)"),
                        {p, picking::PositionHighFreq + 2 * (p - 1)});
    }
    form->mnusltmoban->trigger();
    picking::frmSltnum* w = templateWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(entries(w->List1), templateEntries(n));
    // All seven steps are listed whatever the game's size; a step that cannot run is kept so that
    // it can be seen and deleted.
    ASSERT_EQ(w->MSFlexGrid1->rowCount(), 7);

    QStringList told;
    // Step and position numbers agree because step p was stored for position p. A game of 5 names
    // steps 6 and 7; a game of 7 leaves this empty and expects no message.
    for (int p = n + 1; p <= 7; ++p) told << QStringLiteral("第%1步“%1位多个高频号码”").arg(p);
    if (n < 7) prompts.expectMessage(plat::mb::OK, QStringLiteral("本彩票没有的位"));
    w->Command3->click();
    // Digit p was drawn twice at position p and 0 once, so a high pick of one digit gives p. The
    // positions beyond the game stay empty.
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(list(sel(), p), p <= n ? std::vector<int>{p} : std::vector<int>{}) << p;
    expectBoardShowsSelection();
    ASSERT_TRUE(prompts.allConsumed());
    if (n < 7) {
        // One message covers all the steps passed over, not one message each.
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().last(),
                  QStringLiteral("选号模板的%1选的是本彩票没有的位（本彩票共%2位），没有选号。\n"
                                 "这样的步骤是为位数更多的彩票设的；不再需要时，可在右边的步骤表中点选它，"
                                 "再按“从模板删除”。")
                      .arg(told.join(QStringLiteral("、")))
                      .arg(n));
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("选号模板"));
    }
    w->close();
}

// 3 and 5 leave steps over, 7 leaves none. The position count becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Positions, FrmmainPickTemplatePositions, ::testing::Values(3, 5, 7),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param); });

// A shape changed in the main window while the template window is open (the
// history still empty): the window's list follows it.
TEST_F(FrmmainPicks, ThePickTemplateListFollowsAChangedShape) {
    open();
    form->mnusltmoban->trigger();
    picking::frmSltnum* w = templateWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(entries(w->List1), templateEntries(5));
    // Stands in for the shape dialog: it takes the current shape and changes just the position
    // count, so the other fields cannot cause the difference.
    session::setGameShapeAsker([](const GameShape& current) {
        GameShape s = current;
        s.PositionCount = 3;
        return std::optional<GameShape>(s);
    });
    form->mnuShape->trigger();
    ASSERT_EQ(state::state().shape.PositionCount, 3);
    // The window was neither closed nor reopened, so the list shrank from 15 entries to 11 in
    // place.
    EXPECT_EQ(entries(w->List1), templateEntries(3));
    w->close();
}

TEST_F(FrmmainPicks, TheTemplateWindowNeverReplacesADamagedWorkingDatabase) {
    open();
    // The form and the open databases go first, so that nothing still holds the file or writes to
    // it once it has been overwritten.
    form.reset();
    state::state().db.closeAll();
    // 15 characters 300 times over, 4500 bytes: a file with content that is no database, as
    // opposed to an empty or absent one.
    const QByteArray damaged = QByteArray("not a database ").repeated(300);
    {
        QFile f(working);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
    }
    // Built without the main window, which has just been destroyed, so Form_Load is called by hand
    // and its result can be checked.
    picking::frmSltnum w({});
    prompts.expectMessage(plat::mb::OK, QStringLiteral("选号模板无法打开"));
    EXPECT_FALSE(w.Form_Load());
    QFile f(working);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte: a failed load must neither recreate the file nor add tables to it.
    EXPECT_EQ(f.readAll(), damaged);
}

TEST_F(FrmmainPicks, BetsAreReadFromATextFileIntoZuheRead) {
    open();
    const QString file = appPath(QStringLiteral("bets.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each line starts with a running number. The second has three digits where the game needs
        // five, the third uses commas, and the fourth is blank.
        f.write("001 1 2 3 4 5\r\n002 5 4 3\r\n003 9,8,7,6,5\r\n\r\n004 0 0 0 0 0\r\n");
    }
    // A start column of 0 is refused and asked for again. From column 4 on, the running number is
    // skipped and cannot be taken for a digit of the bet.
    prompts.expectOpenFile(file)
        .expectInput(QStringLiteral("0"), QStringLiteral("从第几个字符开始读取"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入数字"))
        .expectInput(QStringLiteral("4"))
        .expectMessage(plat::mb::OK, QStringLiteral("已经从文本读入3注"));
    form->mnuRdtxt->trigger();
    // The short line is reported as one left out; the blank line is not counted.
    EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("有1行")))
        << testing_support::lastMessage(prompts).toStdString();
    // The open list window went before its bets were replaced, and came back on the new ones.
    EXPECT_EQ(events, (QStringList{"GAganRead/close", "GAganRead/rebuild"}));
    auto db = plat::Database::open(working);
    auto loaded = betlist::Store::load(*db, QStringLiteral("zuheRead"));
    ASSERT_EQ(loaded.status, betlist::Store::LoadResult::Loaded);
    ASSERT_EQ(loaded.list->size(), 3);
    // Bets are numbered from 1 in the stored list. Bet 2 comes from the line marked 003, because
    // the short line before it takes no number.
    EXPECT_EQ(betlist::unpack(loaded.list->bet(2), 5), (std::vector<int>{9, 8, 7, 6, 5}));
    EXPECT_EQ(betlist::unpack(loaded.list->bet(3), 5), (std::vector<int>{0, 0, 0, 0, 0}));

    // A cancelled file dialog or start column changes nothing.
    events.clear();
    prompts.expectOpenFile(QString()).expectOpenFile(file).expectInput(std::nullopt);
    // Two calls for two ways out: the first ends at the file dialog, the second gets its file and
    // ends at the start column.
    form->ReadCombinationText();
    form->ReadCombinationText();
    EXPECT_TRUE(events.isEmpty());
    // A file without a bet keeps the old list.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("no bets\r\n");
    }
    prompts.expectOpenFile(file)
        .expectInput(QStringLiteral("1"))
        .expectMessage(plat::mb::OK, QStringLiteral("保持不变"));
    form->ReadCombinationText();
    // With nothing to replace the window is not closed first, and it is shown rather than rebuilt.
    // The three bets read earlier are still stored.
    EXPECT_EQ(events, QStringList{"GAganRead/show"});
    EXPECT_EQ(betlist::Store::load(*db, QStringLiteral("zuheRead")).list->size(), 3);
}

TEST_F(FrmmainPicks, ListMenusOpenTheirWindows) {
    open();
    // Each menu is paired with the window it should open; the order here is also the order
    // expected in `events`.
    std::vector<std::pair<QAction*, QString>> menus{{form->mnuzhInq, "GAganDj"},
                                                    {form->mnuMbInq, "GAganDjMb"},
                                                    {form->mnuCallfd, "GAganMb"},
                                                    {form->mnuCallZhmb, "GAganZhMb"},
                                                    {form->mnuCatxt, "GAganRead"}};
    for (const auto& [menu, window] : menus) {
        // A plain copy for the hook to capture, since it outlives this pass of the loop and a
        // structured binding cannot be captured portably.
        const auto w = window;
        // GAganRead already has the fixture's hook, which adds the mode to the name; hence its
        // entry ends in "/show" while the others are bare names.
        if (window != QLatin1String("GAganRead"))
            common::setWindowOpener(w, [this, w](common::OpenMode) { events << w; });
        menu->trigger();
    }
    EXPECT_EQ(events, (QStringList{"GAganDj", "GAganDjMb", "GAganMb", "GAganZhMb", "GAganRead/show"}));
    // These hooks hold `this`, and TearDown clears GAganRead alone, so the test takes its own
    // away.
    for (const auto& [menu, window] : menus)
        if (window != QLatin1String("GAganRead")) common::setWindowOpener(window, {});
}

}  // namespace
