// The six-number list windows in the frame, as a user meets them: opened
// from the main window's menus and the toolbar, paged, filtered, undone,
// printed, shared by two windows, and found by the six-number prize check.

#include "zonepick/listwindows/Gdanaganf.h"
#include "zonepick/listwindows/registersixwindows.h"

#include "common/base/printsheet.h"
#include "common/platform/db.h"
#include "common/platform/desktop.h"
#include "common/platform/textio.h"
#include "common/shell/frmFind.h"
#include "tests/support/box_keys.h"
#include "tests/zonepick/frame_fixture.h"
#include "tests/zonepick/lists/six_support.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/filters/filtersettings.h"
#include "zonepick/prize/GAganfDj.h"
#include "zonepick/prize/hitgridmodel.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/shell/toolbar.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <set>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::state;
using zonepick::lists::six::SixBet;
using zonepick::lists::six::SixParam;

namespace {

// Gives the tests their three views of the program: pick() writes the picks in the shared state
// that a list is later built from, windows() looks the open list windows up in the frame, and
// rowBet() and remaining() read bets back. rowBet() reads the grid, so it sees just the rows
// shown; remaining() reads the stored list behind it, across page limits. Comparing the two shows
// whether grid and list agree.
class SixWindows : public testing_support::FrameFixture {
protected:
    // Starts from an empty front zone, so picks made earlier in a test do not add up. A banker has
    // to be chosen before it is marked, which is why the callers pass front and bankers as
    // separate sets. A failed ASSERT leaves this helper alone, not the test that called it.
    static void pick(const std::vector<int>& front, const std::vector<int>& bankers = {}) {
        auto& p = state::state().picks;
        p.front.clear();
        for (int n : front) ASSERT_TRUE(p.front.choose(n).ok);
        for (int n : bankers) {
            ASSERT_TRUE(p.front.choose(n).ok);
            ASSERT_TRUE(p.front.markBanker(n).ok);
        }
    }
    // Looked up afresh on each call, so a window destroyed since the last call is not handed out
    // again. A closed window still counts until its deferred delete has run.
    std::vector<Gdanaganf*> windows() const {
        std::vector<Gdanaganf*> out;
        for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
            if (auto* w = qobject_cast<Gdanaganf*>(sub->widget())) out.push_back(w);
        return out;
    }
    // Column 0 is the serial number, so grid columns 1 to 6 go to array places 0 to 5. The row
    // counts from the top of what is shown, not from the start of the list.
    static SixBet rowBet(Gdanaganf* w, int row) {
        SixBet b{};
        for (int c = 1; c <= 6; ++c) b[size_t(c - 1)] = w->gridModel()->cell(row, c).toInt();
        return b;
    }
    static std::vector<SixBet> remaining(Gdanaganf* w) {
        std::vector<SixBet> out;
        w->storedList()->get()->forEachRemaining([&](long long, betlist::Packed p) {
            out.push_back(lists::six::unpack(p));
            return true;
        });
        return out;
    }
    // A press of any mouse button on a filter's option button.
    static void press(QRadioButton* b, Qt::MouseButton button = Qt::LeftButton) {
        // Press and release are sent as mouse events because QAbstractButton makes a click from
        // the left button alone; the right button reaches a filter only through the window's own
        // handling of the mouse.
        QTest::mousePress(b, button, {}, QPoint(5, 5));
        QTest::mouseRelease(b, button, {}, QPoint(5, 5));
    }
};

// Both ends are included: range(1, 18) gives 18 numbers. With from above to the result is empty.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int n = from; n <= to; ++n) v.push_back(n);
    return v;
}

}  // namespace

TEST_F(SixWindows, BuildsPagesFiltersUndoesAndPrints) {
    // The history filter further down needs at least ten stored draws to compare with.
    importRealHistory();
    pick(range(1, 18));  // 18564 bets
    main()->mnu8Lst->trigger();
    ASSERT_EQ(windows().size(), 1u);
    Gdanaganf* w = windows().front();
    EXPECT_EQ(w->source(), SixSource::Generated);
    listwindows::six::SixListModel* m = w->gridModel();
    // A page holds at most 10000 bets, so the 18564 bets split into 10000 and 8564.
    ASSERT_EQ(m->rowCount(), 10000);
    // The serial number and the six numbers; some filters add an eighth column with the value they
    // tested.
    EXPECT_EQ(m->columnCount(), 7);
    EXPECT_EQ(m->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("第六位"));
    EXPECT_EQ(rowBet(w, 0), (SixBet{1, 2, 3, 4, 5, 6}));
    // A bet costs 12: 18564 * 12 = 222768. A freshly opened list writes the unit as 圆, while
    // filters, undo and reset write 元, so the two spellings in these tests are both meant.
    EXPECT_EQ(w->Label6->text(), QStringLiteral("222768圆"));
    // The caption counts the remaining sets, as every list window's does.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("复选组合情况排列总表（每页至多显示10000注）   合计：18564注"));

    // Pages: 2 holds the rest, 3 and 0 nothing; the cost stays.
    w->Text1->setText(QStringLiteral("2"));
    QTest::mouseClick(w->Command111, Qt::LeftButton);
    EXPECT_EQ(m->rowCount(), 8564);
    // Serial numbers run on across pages, so the first row of page 2 is 10000 + 1.
    EXPECT_EQ(m->cell(0, 0).toLongLong(), 10001);
    for (const char* p : {"3", "0"}) {
        w->Text1->setText(QString::fromLatin1(p));
        QTest::mouseClick(w->Command111, Qt::LeftButton);
        EXPECT_EQ(m->rowCount(), 0) << p;
    }
    EXPECT_EQ(w->Label6->text(), QStringLiteral("222768圆"));
    // An empty page box leaves the grid as it is.
    w->Text1->clear();
    QTest::mouseClick(w->Command111, Qt::LeftButton);
    // The 0 is left over from page 0, the last one shown in the loop above.
    EXPECT_EQ(m->rowCount(), 0);

    // A sum filter by the right button: the remaining bets with the sum as column 7.
    w->paramBoxes(SixParam::Sum)[0]->setText(QStringLiteral("40"));
    w->paramBoxes(SixParam::Sum)[1]->setText(QStringLiteral("6 0"));  // reads 60
    press(w->paramOption(SixParam::Sum), Qt::RightButton);
    long long want = 0;
    // The expected count comes from a plain walk over the full set of bets with no bankers, apart
    // from the window's own filter. Both bounds belong to the range.
    for (const SixBet& b : zonepick_test::bankerDragRows(range(1, 18), 18, {})) {
        const int s = b[0] + b[1] + b[2] + b[3] + b[4] + b[5];
        want += s >= 40 && s <= 60;
    }
    // An ASSERT, since want is used below to work out row indexes.
    ASSERT_EQ(w->storedList()->remaining(), want);
    // After a filter the grid lists the remaining bets in one view without the page limit; asking
    // for a page, as done further down, brings the limit of 10000 back.
    EXPECT_EQ(m->rowCount(), want);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("复选组合情况排列总表（每页至多显示10000注）   合计：%1注").arg(want));
    EXPECT_EQ(m->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("各位数和"));
    // The first, middle and last row stand for the rest of the column.
    for (int r : {0, int(want / 2), int(want - 1)}) {
        const SixBet b = rowBet(w, r);
        EXPECT_EQ(m->cell(r, 7).toInt(), b[0] + b[1] + b[2] + b[3] + b[4] + b[5]);
    }
    EXPECT_EQ(w->Label6->text(), QString::number(want * 12) + QStringLiteral("元"));
    // Pages count the remaining bets: page 1 starts at the first of them.
    w->Text1->setText(QStringLiteral("1"));
    QTest::mouseClick(w->Command111, Qt::LeftButton);
    // The template argument is spelled out because want is a long long and 10000 an int, which
    // std::min could not deduce together.
    EXPECT_EQ(m->rowCount(), std::min<long long>(want, 10000));
    EXPECT_EQ(rowBet(w, 0), remaining(w).front());

    // The conflict number 1: no remaining bet holds it.
    prompts.expectInput(QStringLiteral("1"), QStringLiteral("请输入号码的个数"))
        .expectInput(QStringLiteral("1"), QStringLiteral("请输入第1个相克数"));
    // The answers have to be queued before the press, because the input boxes open while it is
    // being handled: first how many numbers, then the number itself.
    press(w->Option25[0]);
    // Kept as the base for three later checks: the history count, the undo and the rows of the
    // prize check.
    const auto afterNumbers = remaining(w);
    // The numbers in a bet ascend, so a 1 could stand nowhere but in first place.
    for (const SixBet& b : afterNumbers) ASSERT_NE(b[0], 1);
    EXPECT_EQ(w->EnteredNumbers[0], 1);
    // The pattern writes each number with two digits between asterisks, so 1 becomes *01*.
    EXPECT_EQ(w->NumberPattern, QStringLiteral("*01*"));

    // History same 3 over the ten latest draws, against a bet-by-draw count.
    const State& s = state::state();
    std::vector<std::array<int, 5>> draws;
    for (int i = 0; i < 10; ++i) {
        std::array<int, 5> d{};
        // Draws and their columns count from 1, the array from 0. With i = 0 this reads draw
        // DrawCount, the latest one, and each step goes one draw further back.
        for (int c = 1; c <= 5; ++c) d[size_t(c - 1)] = s.history.HistoryDraws(s.history.DrawCount - i, c);
        draws.push_back(d);
    }
    prompts.expectInput(QStringLiteral("10"), QStringLiteral("花费的时间可能较长"));
    press(w->Option26);
    long long left = 0;
    // Adds one for each bet that no draw hits, which are the bets the filter should leave.
    for (const SixBet& b : afterNumbers) left += !zonepick_test::historyHit(3, draws, b);
    EXPECT_EQ(w->storedList()->remaining(), left);
    // The history filter adds no column, and the sum column of the earlier filter is gone.
    EXPECT_EQ(m->columnCount(), 7);
    // Undo brings back what it removed.
    QTest::mouseClick(w->cmdRetn, Qt::LeftButton);
    // Compares the bets themselves, not just their count. One undo takes back one step: the sum
    // and conflict filters stay in force.
    EXPECT_EQ(remaining(w), afterNumbers);
    EXPECT_EQ(w->Label6->text(), QString::number(afterNumbers.size() * 12) + QStringLiteral("元"));

    // Printing prints the listed rows, six numbers each.
    state::state().output.PrintPerLine = 3;
    // Refusing to open any file keeps outside programs from starting during the test; the sheet is
    // read back from the text file instead.
    plat::setDesktopOpener([](const QUrl&) { return false; });
    // Puts a known page in the grid, so that the row count and first row used below are the ones
    // printed.
    w->Text1->setText(QStringLiteral("1"));
    QTest::mouseClick(w->Command111, Qt::LeftButton);
    w->CmdPrint_Click();
    const QString sheet = plat::readText(common::printTextPath(state::state().user.userFolder()));
    const SixBet first = rowBet(w, 0);
    QString entry;
    for (int n : first) entry += QString::number(n).rightJustified(2, u'0') + u' ';
    // Serial numbers are padded to the width of the last one.
    const int width = int(QString::number(m->rowCount()).size());
    EXPECT_TRUE(sheet.contains(QStringLiteral("<") + QStringLiteral("1").rightJustified(width, u'0') +
                               QStringLiteral(">") + entry.trimmed()))
        << sheet.left(300).toStdString();
    // The last serial number is on the sheet and the one after it is not, so the sheet ends with
    // the grid's last row.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<%1>").arg(m->rowCount())));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<%1>").arg(m->rowCount() + 1)));
    // Clears away what printing opened and leaves the main window and the list. subWindowList()
    // returns a copy, so closing windows inside the loop does not disturb it.
    for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
        if (!qobject_cast<Gdanaganf*>(sub->widget()) && sub->widget() != main()) sub->close();

    // The six-number prize check finds this list.
    main()->mnufsInq->trigger();
    prize::GAganfDj* check = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
        if (auto* c = qobject_cast<prize::GAganfDj*>(sub->widget())) check = c;
    ASSERT_TRUE(check);
    // The check takes the filtered list as its input: the bets left after the undo, not the 18564
    // first built.
    EXPECT_EQ(check->gridModel()->rowCount(), (int)afterNumbers.size());

    // Return closes the window.
    QPointer<Gdanaganf> guard(w);
    QTest::mouseClick(w->cmdQut, Qt::LeftButton);
    QApplication::processEvents();
    // processEvents() does not carry out deferred deletes posted at this level, so they are sent
    // explicitly; without this the window would still exist at the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(SixWindows, IntegratedAndGroupFiltersFromTheWindow) {
    pick(range(1, 10));  // 210 bets
    main()->mnu8Lst->trigger();
    Gdanaganf* w = windows().front();
    // Keep + OR over the sum 21..25 and the sixth number 10.
    w->Check1[size_t(SixParam::Sum)]->setChecked(true);
    w->paramBoxes(SixParam::Sum)[0]->setText(QStringLiteral("21"));
    w->paramBoxes(SixParam::Sum)[1]->setText(QStringLiteral("25"));
    w->Check1[size_t(SixParam::Position6)]->setChecked(true);
    w->paramBoxes(SixParam::Position6)[0]->setText(QStringLiteral("10"));
    w->paramBoxes(SixParam::Position6)[1]->setText(QStringLiteral("10"));
    // Index 1 joins the checked conditions with OR: one of them met is enough for a bet to be
    // kept.
    w->Option37[1]->setChecked(true);
    press(w->Option29, Qt::RightButton);
    long long want = 0;
    for (const SixBet& b : zonepick_test::bankerDragRows(range(1, 10), 10, {})) {
        const int s = b[0] + b[1] + b[2] + b[3] + b[4] + b[5];
        want += (s >= 21 && s <= 25) || b[5] == 10;
    }
    // C(9,5) = 126 bets hold 10 and five of 1..9. Bets such as 1 2 3 4 5 6, with sum 21, come in
    // by the sum alone, so an AND or a filter on the sixth number only would fail here.
    EXPECT_GT(want, 126);  // C(9,5) end in 10, more by the sum alone
    EXPECT_EQ(w->storedList()->remaining(), want);
    EXPECT_EQ(w->gridModel()->columnCount(), 7);
    EXPECT_TRUE(w->KeepMode);

    // Keep groups 2, 4 and 6 by two: bets holding two of them.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->storedList()->remaining(), 210);
    prompts.expectInput(QStringLiteral("3"), QStringLiteral("1~9"))
        .expectInput(QStringLiteral("2"), QStringLiteral("1~3之间"))
        .expectInput(QStringLiteral("6"))
        .expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("4"));
    // The answers above mean three numbers, at least two of them in a bet, then the numbers 6, 2
    // and 4.
    press(w->Option30);
    for (const SixBet& b : remaining(w)) {
        int held = 0;
        for (int n : {2, 4, 6}) held += std::count(b.begin(), b.end(), n);
        EXPECT_GE(held, 2);
    }
    // Typed as 6, 2, 4 but held in ascending order, so 2 comes first and 6 third.
    EXPECT_EQ(w->EnteredNumbers[0], 2);
    EXPECT_EQ(w->EnteredNumbers[2], 6);
    // A repeated number is refused, Cancel there changes nothing.
    const long long before = w->storedList()->remaining();
    prompts.expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("1"))
        .expectInput(QStringLiteral("5"))
        .expectInput(QStringLiteral("5"))
        .expectMessage(plat::mb::Cancel, QStringLiteral("已经输入过了"));
    // The script asks for two numbers, one a group, and gives 5 twice; the second 5 brings up the
    // message that is answered with Cancel.
    press(w->Option31);
    EXPECT_EQ(w->storedList()->remaining(), before);
}

TEST_F(SixWindows, TwoWindowsKeepTheirOwnRows) {
    pick(range(1, 8));  // 28 bets
    main()->mnu8Lst->trigger();
    // The recalled form opens on the list just stored, so both windows show the same 28 bets, at
    // 28 * 12 = 336.
    main()->mnuCallfd6->trigger();
    ASSERT_EQ(windows().size(), 2u);
    Gdanaganf* gen = nullptr;
    Gdanaganf* recalled = nullptr;
    // Sorts the two windows by their source rather than by their order in the frame.
    for (Gdanaganf* w : windows()) (w->source() == SixSource::Recalled ? recalled : gen) = w;
    ASSERT_TRUE(gen && recalled);
    EXPECT_EQ(recalled->gridModel()->rowCount(), 28);
    EXPECT_EQ(recalled->Label6->text(), QStringLiteral("336圆"));
    // A filter in one shows in the other.
    gen->paramBoxes(SixParam::Position1)[0]->setText(QStringLiteral("1"));
    gen->paramBoxes(SixParam::Position1)[1]->setText(QStringLiteral("1"));
    press(gen->paramOption(SixParam::Position1));
    // With 1 fixed in first place the other five come from 2..8: C(7,5) = 21.
    EXPECT_EQ(gen->gridModel()->rowCount(), 21);
    EXPECT_EQ(recalled->gridModel()->rowCount(), 21);
    // Closing one leaves the other's rows.
    QTest::mouseClick(gen->cmdQut, Qt::LeftButton);
    // The closed window is deleted later by Qt; sending the delete now makes the count of windows,
    // and the rows left in the other one, those after its destruction.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(recalled->gridModel()->rowCount(), 21);
    EXPECT_EQ(rowBet(recalled, 0), (SixBet{1, 2, 3, 4, 5, 6}));
}

TEST_F(SixWindows, BankerDragFromTheMenuAndTheToolbar) {
    // Each bet holds both bankers and four of the other five numbers: C(5,4) = 5 bets, costing 60.
    pick({1, 5, 7, 11, 12}, {9, 3});
    main()->mnuDt8lst->trigger();
    ASSERT_EQ(windows().size(), 1u);
    Gdanaganf* w = windows().front();
    EXPECT_EQ(w->source(), SixSource::BankerDrag);
    ASSERT_EQ(w->gridModel()->rowCount(), 5);
    // The third choice of four from 1 5 7 11 12 is 1 5 11 12; the bankers 3 and 9 are sorted in
    // among them.
    EXPECT_EQ(rowBet(w, 2), (SixBet{1, 3, 5, 9, 11, 12}));
    EXPECT_EQ(w->Label6->text(), QStringLiteral("60圆"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("胆拖组合情况排列总表（每页至多显示10000注）   合计：5注"));
    // The menu only brings an open form forward: the list stays.
    pick({1, 5, 7, 11, 12, 14}, {9, 3});
    main()->mnuDt8lst->trigger();
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(windows().front(), w);
    EXPECT_EQ(w->gridModel()->rowCount(), 5);
    // The toolbar rebuilds; with fewer than eight numbers it refuses.
    pick({1, 5, 7, 11, 12}, {9, 3});
    prompts.expectMessage(plat::mb::OK, QStringLiteral("8个以上"));
    shell::Toolbar2_ButtonMenuClick(QStringLiteral("fushi"));
    pick({1, 5, 7, 11, 12, 14}, {9, 3});
    shell::Toolbar2_ButtonMenuClick(QStringLiteral("fushi"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(windows().size(), 1u);
    // The window is looked up again, as w may have been replaced by the rebuild.
    EXPECT_EQ(windows().front()->gridModel()->rowCount(), 15);  // C(6,4)
}

TEST_F(SixWindows, KeysOfThePageAndBoundBoxes) {
    pick(range(1, 7));
    main()->mnu8Lst->trigger();
    Gdanaganf* w = windows().front();
    QLineEdit* low = w->paramBoxes(SixParam::Sum)[0];
    low->clear();
    QTest::keyClicks(low, QStringLiteral("1a. 2"));
    // A sum box takes digits, the dot and the space; the letter is dropped.
    EXPECT_EQ(low->text(), QStringLiteral("1. 2"));
    QLineEdit* ac = w->paramBoxes(SixParam::AcValue)[0];
    ac->clear();
    QTest::keyClicks(ac, QStringLiteral("x1"));
    // The AC box has no such guard, so the letter stays.
    EXPECT_EQ(ac->text(), QStringLiteral("x1"));
    w->Text1->clear();
    QTest::keyClicks(w->Text1, QStringLiteral("2.x3"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("23"));
    // Select all, copy and paste work in the guarded boxes.
    testing_support::checkEditShortcuts(low, QStringLiteral("1. 2"), QStringLiteral("1,2"));
    testing_support::checkEditShortcuts(w->paramBoxes(SixParam::Sum)[1], QStringLiteral("12"), QStringLiteral("x"));
    // The page box takes digits and backspace alone.
    w->Text1->setText(QStringLiteral("23"));
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    QTest::keyClick(w->Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->Text1, Qt::Key_V, Qt::ControlModifier);
    // The clipboard held digits, so the unchanged text shows that the shortcut itself is refused,
    // not the characters pasted.
    EXPECT_EQ(w->Text1->text(), QStringLiteral("23"));
}

TEST_F(SixWindows, SavedFilterSettingsRoundTrip) {
    pick(range(1, 7));
    main()->mnu8Lst->trigger();
    Gdanaganf* w = windows().front();
    auto boxes = [w](SixParam m) { return w->paramBoxes(m); };
    // The leading zero shows whether a bound is stored as the typed text or turned into a number.
    boxes(SixParam::Sum)[0]->setText(QStringLiteral("07"));
    boxes(SixParam::Sum)[1]->setText(QStringLiteral("120"));
    boxes(SixParam::AcValue)[0]->setText(QStringLiteral("2"));
    boxes(SixParam::Position5)[1]->setText(QStringLiteral("33"));
    boxes(SixParam::Position6)[0]->setText(QStringLiteral("3"));
    // The double quote and the Chinese characters test that a name survives being stored and
    // looked up again.
    const QString name = QStringLiteral("六码\"设置");
    prompts.expectInput(name, QStringLiteral("请输入本次的过滤设置名字"));
    w->Command7_Click();
    {
        // The bounds stand under their parameters' columns, as typed.
        auto db = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
        auto col = [&](const char* c) {
            // A column name cannot be bound as a parameter, so it goes into the text; the double
            // quotes are needed for names that start with a digit, such as 5z_2. The setting's
            // name is bound.
            return db->scalar(QStringLiteral("SELECT \"%1\" FROM Canshu WHERE Name = ?1").arg(QLatin1String(c)), {name})
                .toString();
        };
        EXPECT_EQ(col("sh_1"), QStringLiteral("07"));
        EXPECT_EQ(col("sh_2"), QStringLiteral("120"));
        EXPECT_EQ(col("fzd_1"), QStringLiteral("2"));
        EXPECT_EQ(col("5z_2"), QStringLiteral("33"));
        // This box and the next were not touched, so their opening values were saved with the
        // rest.
        EXPECT_EQ(col("1to10_2"), QStringLiteral("9"));
        EXPECT_EQ(col("csq_2"), QStringLiteral("99"));
    }
    // Overwrites every box with 1, so that any other value seen after a load must have come from
    // the stored row.
    for (int k = 0; k < lists::six::SixParamCount; ++k)
        for (QLineEdit* b : boxes(SixParam(k))) b->setText(QStringLiteral("1"));
    // A row of the value-list mode holds no bounds: it leaves the boxes.
    {
        auto db = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
        db->execute(QStringLiteral("INSERT INTO Canshu (Name, opt36) VALUES (?1, 1)"), {QStringLiteral("lists")});
    }
    // The find dialog blocks inside Command6_Click, so the choice is scheduled beforehand and runs
    // once the dialog's own event loop is turning. The name is captured by value because the timer
    // fires after this call has returned.
    auto pickName = [](const QString& wanted) {
        QTimer::singleShot(0, [wanted] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<common::frmFind*>(t); f && f->isVisible())
                    for (int r = 0; r < f->MSFlexGrid1->model()->rowCount(); ++r)
                        if (f->nameAt(r) == wanted) {
                            f->chooseRow(r);
                            return;
                        }
        });
    };
    pickName(QStringLiteral("lists"));
    w->Command6_Click();
    EXPECT_EQ(boxes(SixParam::Sum)[0]->text(), QStringLiteral("1"));
    pickName(name);
    w->Command6_Click();
    EXPECT_EQ(boxes(SixParam::Sum)[0]->text(), QStringLiteral("07"));
    EXPECT_EQ(boxes(SixParam::Sum)[1]->text(), QStringLiteral("120"));
    EXPECT_EQ(boxes(SixParam::AcValue)[0]->text(), QStringLiteral("2"));
    // Stored as 99 without having been typed, then set to 1: the load restores untouched boxes
    // too.
    EXPECT_EQ(boxes(SixParam::AcValue)[1]->text(), QStringLiteral("99"));
    EXPECT_EQ(boxes(SixParam::Position5)[1]->text(), QStringLiteral("33"));
    // The sixth position is not stored: its boxes keep what was typed.
    EXPECT_EQ(boxes(SixParam::Position6)[0]->text(), QStringLiteral("1"));
    // Loading filters nothing.
    EXPECT_EQ(w->storedList()->remaining(), 7);
}

TEST_F(SixWindows, EmptyListsShowTheHeaderAlone) {
    // No stored list yet: the recalled form lists nothing and names no cost.
    main()->mnuCallfd6->trigger();
    ASSERT_EQ(windows().size(), 1u);
    Gdanaganf* recalled = windows().front();
    EXPECT_EQ(recalled->gridModel()->rowCount(), 0);
    EXPECT_EQ(recalled->windowTitle(), QStringLiteral("复选组合情况排列总表（每页至多显示10000注）   合计：0注"));
    // No list gives an empty label, unlike a list built with no bets, which shows a cost of 0
    // further down.
    EXPECT_EQ(recalled->Label6->text(), QString());
    EXPECT_EQ(recalled->gridModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("号码索引"));
    // Five numbers from the menu: no bet, a cost of 0.
    pick(range(1, 5));
    main()->mnu8Lst->trigger();
    Gdanaganf* gen = nullptr;
    for (Gdanaganf* w : windows())
        if (w->source() == SixSource::Generated) gen = w;
    ASSERT_TRUE(gen);
    EXPECT_EQ(gen->gridModel()->rowCount(), 0);
    EXPECT_EQ(gen->Label6->text(), QStringLiteral("0圆"));
    // Every bet excluded: the recalled form shows none, at 0.
    pick(range(1, 7));
    // The menu only brings an open form forward, so the empty one has to be closed and deleted
    // before the new picks can give a list. gen points to a destroyed window until the loop below
    // sets it again.
    QTest::mouseClick(gen->cmdQut, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main()->mnu8Lst->trigger();
    for (Gdanaganf* w : windows())
        if (w->source() == SixSource::Generated) gen = w;
    ASSERT_EQ(gen->gridModel()->rowCount(), 7);
    EXPECT_EQ(recalled->gridModel()->rowCount(), 7);   // the other form follows the new list
    QTest::mouseClick(gen->Command2, Qt::LeftButton);  // invert all: every bet out
    EXPECT_EQ(gen->gridModel()->rowCount(), 0);
    EXPECT_EQ(gen->Label6->text(), QStringLiteral("0元"));
    QTest::mouseClick(gen->Command3, Qt::LeftButton);  // invert last: they come back
    EXPECT_EQ(gen->gridModel()->rowCount(), 7);
    QTest::mouseClick(gen->Command2, Qt::LeftButton);
    QTest::mouseClick(gen->cmdRetn, Qt::LeftButton);  // undo the inversion
    EXPECT_EQ(gen->gridModel()->rowCount(), 7);
    QTest::mouseClick(gen->Command2, Qt::LeftButton);
    QTest::mouseClick(gen->Command1, Qt::LeftButton);  // reset
    // The reset brings back the 7 bets: 7 * 12 = 84.
    EXPECT_EQ(gen->Label6->text(), QStringLiteral("84元"));
}

// A row the five-plus-two window saved puts its bounds of the eighteen
// shared parameters into the six-number boxes.
TEST_F(SixWindows, LoadsARowOfTheFivePlusTwoWindow) {
    pick(range(1, 7));
    main()->mnu8Lst->trigger();
    Gdanaganf* w = windows().front();
    filters::FilterSettings saved;
    // Marks the row as one that holds bounds; a row with opt36 set would leave the boxes alone.
    saved.opt36 = false;
    // Each parameter gets bounds of its own, k and 100 + k, so a value landing in the wrong box or
    // swapped between low and high shows up at once.
    for (int k = 0; k < lists::ParamMemberCount; ++k) {
        saved.low[size_t(k)] = QStringLiteral("%1").arg(k);
        saved.high[size_t(k)] = QStringLiteral("%1").arg(100 + k);
    }
    {
        auto db = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
        filters::saveFilterSettings(*db, QStringLiteral("五加二"), saved);
    }
    // Scheduled before the load because the dialog blocks until a row is chosen.
    QTimer::singleShot(0, [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<common::frmFind*>(t); f && f->isVisible()) f->chooseRow(0);
    });
    w->Command6_Click();
    for (int k = 0; k < lists::six::SixParamCount; ++k) {
        // The same index is used for both windows' parameters, so the test also holds their shared
        // order together; a parameter inserted in one enumeration alone would shift the boxes.
        const auto m = SixParam(k);
        if (m == SixParam::Position6) {
            // The sixth position has no counterpart in the saved row, so its boxes keep the
            // opening bounds 0 and 99.
            EXPECT_EQ(w->paramBoxes(m)[0]->text(), QStringLiteral("0"));
            EXPECT_EQ(w->paramBoxes(m)[1]->text(), QStringLiteral("99"));
            continue;
        }
        EXPECT_EQ(w->paramBoxes(m)[0]->text(), QString::number(k)) << k;
        EXPECT_EQ(w->paramBoxes(m)[1]->text(), QString::number(100 + k)) << k;
    }
}
