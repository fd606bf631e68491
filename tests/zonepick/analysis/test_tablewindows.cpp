// The table windows and parameter lists opened as a user opens them: from
// the menus of the three history windows over stored real draws and from the
// frame's toolbar; each table built for the zone of the window that opened
// it, copied into Print.xlsx by a right click, and the lists re-sorted by a
// double click.
#include "common/analysis/parameterlist.h"
#include "common/base/printexport.h"
#include "tests/common/xlsx_reader.h"
#include "tests/support/real_history.h"
#include "tests/support/shown_prompts.h"
#include "tests/zonepick/analysis/analysis_fixture.h"
#include "tests/zonepick/analysis/window_names.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/drawtablewindow.h"
#include "zonepick/analysis/frmpic.h"
#include "zonepick/analysis/frmpicHou.h"
#include "zonepick/analysis/frmpicQian.h"
#include "zonepick/analysis/registerhistorywindows.h"
#include "zonepick/analysis/registertablewindows.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/shell/toolbar.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace zonepick;
using namespace zonepick::state;
using namespace zonepick::analysis;
using common::CellColour;
using testing_support::RealDraw;
using zonepick_test::analysisWindowName;

namespace {

// Runs each test over a main window with 60 stored draws and with the history and table windows
// registered. The helpers go through the same buttons and menu actions as a user, and then look
// the result up by window kind, so a test covers the menu wiring as well as the table.
class TableWindowsTest : public testing_support::AnalysisWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Sixty is above the limit of forty at which a table still opens at its top, so the tests
        // here can expect scrolledToEnd right after opening. The row numbers 61 and 62 below also
        // follow from it.
        openOverRealDraws(60);
        registerHistoryWindows(nullptr);
        registerTableWindows(nullptr);
    }
    void TearDown() override {
        // Deletes whatever a test left open; a kind that is not open gives a null pointer, for
        // which delete does nothing. This comes before the openers are unregistered and before the
        // main window is torn down.
        for (AnalysisWindow w : tableWindowKinds()) delete tableWindow(w);
        for (AnalysisWindow w : parameterListKinds()) delete parameterList(w);
        testing_support::closeHistoryWindows();
        unregisterTableWindows();
        unregisterHistoryWindows();
        session::setMainWindow(nullptr);
        MainWindowFixture::TearDown();
    }

    HistoryWindowBase* openHistory(HistoryKind k) {
        QPushButton* b = k == HistoryKind::Combined ? form->Command48
                         : k == HistoryKind::Back   ? form->Command10
                                                    : form->Command9;
        b->click();
        return historyWindow(k);
    }
    // The assertions end this helper alone, not the calling test, so callers still check the
    // window they get back.
    static void choose(HistoryWindowBase* w, const QString& item) {
        QAction* a = w->items[item];
        ASSERT_NE(a, nullptr) << item.toStdString();
        ASSERT_TRUE(a->isEnabled()) << item.toStdString();
        a->trigger();
    }
    // The front-and-back window stands for the whole draw, which is the fallback case.
    static int zoneOf(HistoryKind k) {
        return k == HistoryKind::Front ? FrontZone : k == HistoryKind::Back ? BackZone : WholeZone;
    }
    QString printPath() const { return common::printExportPath(folder); }

    // Numbers of draw i (0-based) in zone positions [first, last).
    std::vector<int> numbers(std::size_t i, std::size_t first, std::size_t last) const {
        return {draws[i].numbers.begin() + first, draws[i].numbers.begin() + last};
    }
    // The green cells of a row are its marks. Returning the column together with the text lets a
    // test check both where a mark stands and what it says, and an empty result means the row has
    // no mark.
    static std::vector<std::pair<int, QString>> marks(const common::TableSheet& s, int row) {
        std::vector<std::pair<int, QString>> out;
        for (int c = 0; c < s.cols(); ++c)
            if (s.colour(row, c) == CellColour::Green) out.emplace_back(c, s.text(row, c));
        return out;
    }
};

TEST_F(TableWindowsTest, EveryTableOfTheThreeHistoryWindowsShowsItsZone) {
    int opened = 0;
    // The order ends with the front window, so every change of kind also changes the zone, and a
    // table of the same kind left open by the previous window must not be handed back for the new
    // one.
    for (HistoryKind k : {HistoryKind::Combined, HistoryKind::Back, HistoryKind::Front}) {
        HistoryWindowBase* h = openHistory(k);
        ASSERT_NE(h, nullptr);
        for (const MenuItem& item : menuTable(k).items) {
            // The menu table also lists items that open no window or belong to another menu; these
            // are passed over, and the count at the end makes sure that not too many are.
            if (!item.window || item.menu != QStringLiteral("mnuTable")) continue;
            SCOPED_TRACE(item.name.toStdString());
            choose(h, item.name);
            DrawTableWindow* t = tableWindow(*item.window);
            ASSERT_NE(t, nullptr);
            ++opened;
            EXPECT_TRUE(t->isVisible());
            EXPECT_EQ(t->zone(), zoneOf(k));
            EXPECT_EQ(t->objectName(), analysisWindowName(*item.window));
            const common::TableSheet& s = t->sheet();
            // Two heading rows stand above the draws, so draw i is in row i + 2: 60 draws need at
            // least 62 rows, and the last one, i = 59, is in row 61.
            EXPECT_GE(s.rows(), 62);
            // Every draw has its row and its issue; 60 draws open at the end.
            EXPECT_EQ(s.text(61, 0), QString::number(draws.back().issue));
            EXPECT_FALSE(marks(s, 61).empty());
            EXPECT_TRUE(t->scrolledToEnd());
            // The same window serves four parity and size tables, and the item's value is the
            // index of the one to show. The first heading cell after the two leading columns tells
            // which kind was built.
            if (item.selector == Selector::ParityKind) {
                static const char* const kinds[] = {"奇", "偶", "大", "小"};
                EXPECT_EQ(s.text(0, 2), QString::fromUtf8(kinds[item.value]));
            }
        }
    }
    EXPECT_EQ(opened, 10 + 10 + 10) << "ten table items in each window";
    // The back zone's repeat table, against the draws themselves.
    HistoryWindowBase* h = openHistory(HistoryKind::Back);
    choose(h, QStringLiteral("mnuChongBz"));
    const common::TableSheet& s = tableWindow(AnalysisWindow::frmPicChonghao)->sheet();
    // Starts at the second draw, as the first has none before it to repeat.
    for (std::size_t i = 1; i < draws.size(); ++i) {
        // Counts the back numbers shared with the draw before and expects a single green mark, in
        // column 1 + repeats, with the count as its text. If 3 and 9 are followed by 9 and 11,
        // there is one repeat, so column 2 is marked "1".
        int repeats = 0;
        for (int b : numbers(i, 5, 7))
            for (int p : numbers(i - 1, 5, 7)) repeats += b == p;
        EXPECT_EQ(marks(s, int(i) + 2), (std::vector<std::pair<int, QString>>{{1 + repeats, QString::number(repeats)}}))
            << i;
    }
}

TEST_F(TableWindowsTest, AnOpenTableComesForwardForItsZoneAndIsBuiltAnewForAnother) {
    HistoryWindowBase* q = openHistory(HistoryKind::Front);
    choose(q, QStringLiteral("mnu5qu"));
    // Watched through a QPointer, because the table for another zone replaces this one; the
    // pointer going null is the proof that it was destroyed.
    QPointer<DrawTableWindow> front = tableWindow(AnalysisWindow::frmPicQj5);
    ASSERT_TRUE(front);
    choose(q, QStringLiteral("mnu5qu"));
    EXPECT_EQ(tableWindow(AnalysisWindow::frmPicQj5), front.data()) << "the same table, brought forward";

    HistoryWindowBase* h = openHistory(HistoryKind::Back);
    choose(h, QStringLiteral("mnu5qu"));
    EXPECT_TRUE(front.isNull());
    DrawTableWindow* back = tableWindow(AnalysisWindow::frmPicQj5);
    ASSERT_NE(back, nullptr);
    // The zone is recorded in the window itself, so a later change of the shared zone does not
    // alter what an open table says it shows.
    EXPECT_EQ(back->zone(), BackZone);
    // The back zone's own five parts: 1~3 .. 11~12.
    EXPECT_EQ(back->sheet().text(0, 2) + back->sheet().text(0, 3) + back->sheet().text(0, 4), QStringLiteral("1~3"));
    EXPECT_EQ(back->sheet().text(0, 26) + back->sheet().text(0, 27) + back->sheet().text(0, 28),
              QStringLiteral("11~12"));

    // The parity table reads its kind each time it is asked for.
    choose(h, QStringLiteral("mnuJodx0"));
    QPointer<DrawTableWindow> odd = tableWindow(AnalysisWindow::frmPicJODS);
    // The zone is unchanged, but the kind goes from 0 to 2. A differing kind alone must be enough
    // to rebuild the table, otherwise the old heading would come forward under the new item.
    choose(h, QStringLiteral("mnuJodx2"));
    EXPECT_TRUE(odd.isNull());
    EXPECT_EQ(tableWindow(AnalysisWindow::frmPicJODS)->sheet().text(0, 2), QStringLiteral("大"));
    EXPECT_EQ(state::state().analysis.ParityKind, 2);
}

TEST_F(TableWindowsTest, ARightClickCopiesTheTableWithItsColours) {
    HistoryWindowBase* c = openHistory(HistoryKind::Combined);
    for (const char* item : {"mnuYlbg", "mnuWeiBz", "mnu10Bg"}) {
        SCOPED_TRACE(item);
        choose(c, QLatin1String(item));
        // Looks the window kind up in the menu table itself, so the test stays in step with the
        // item names it loops over.
        const AnalysisWindow w = *menuTable(HistoryKind::Combined).find(QLatin1String(item))->window;
        DrawTableWindow* t = tableWindow(w);
        ASSERT_NE(t, nullptr);
        QMenu* popped = nullptr;
        // Catches the menu instead of showing it, so that its single item can be checked first and
        // then triggered by hand below.
        t->popupMenu = [&](QMenu* m) { popped = m; };
        // Each round expects exactly one opened document, so what the round before left has to be
        // cleared.
        desktopOpened.clear();
        QTest::mouseClick(t->MSFlexGrid1->viewport(), Qt::RightButton, {}, QPoint(40, 20));
        ASSERT_EQ(popped, t->mnuMlp);
        ASSERT_EQ(popped->actions().size(), 1);
        EXPECT_EQ(popped->actions().first()->text(), QStringLiteral("打印预览(&P)"));
        popped->actions().first()->trigger();
        ASSERT_EQ(desktopOpened.size(), 1);
        EXPECT_EQ(desktopOpened[0], QUrl::fromLocalFile(printPath()));

        const common::TableSheet& s = t->sheet();
        testing_support::XlsxSheet x;
        ASSERT_TRUE(x.load(printPath()));
        EXPECT_EQ(x.rows(), s.rows());
        EXPECT_EQ(x.cols(), s.cols());
        for (int r = 0; r < s.rows(); ++r)
            for (int col = 0; col < s.cols(); ++col) {
                // The sheet counts cells from 0 and the workbook reader from 1, hence the + 1 on
                // both. ASSERT is used so that one shifted row does not produce a failure for
                // every cell.
                ASSERT_EQ(x.value(r + 1, col + 1), s.text(r, col)) << r << "," << col;
                // An invalid colour means a cell without a fill, and the reader is then expected
                // to return an empty string. Otherwise the fill is compared as eight upper-case
                // hex digits, alpha first and without the '#': opaque red would read FFFF0000.
                const QColor fill = common::sheetColour(s.colour(r, col));
                ASSERT_EQ(x.fill(r + 1, col + 1),
                          fill.isValid() ? fill.name(QColor::HexArgb).toUpper().remove(u'#') : QString())
                    << r << "," << col;
            }
    }
}

TEST_F(TableWindowsTest, ACopyThatCannotBeSavedSaysWhyAndKeepsTheWindow) {
    HistoryWindowBase* q = openHistory(HistoryKind::Front);
    choose(q, QStringLiteral("mnuBianBz"));
    DrawTableWindow* t = tableWindow(AnalysisWindow::frmPicBianhao);
    ASSERT_NE(t, nullptr);
    // The user folder is gone: the copy has nowhere to go.
    const QString away = folder + QStringLiteral(".away");
    // Renaming the folder takes the target directory away without losing its contents, so the save
    // fails and everything can be put back afterwards.
    ASSERT_TRUE(QDir().rename(folder, away));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("原来的文件保持不变"));
    // Called directly rather than through the pop-up, since the test needs the returned result
    // with its ok flag and path.
    const common::PrintExport r = t->ExportGridToExcel();
    // Put back before any expectation is checked, so the folder is in place again for the rest of
    // the test and for the teardown even if one of them fails.
    ASSERT_TRUE(QDir().rename(away, folder));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(desktopOpened.isEmpty());
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("列表显示错误"));
    EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QDir::toNativeSeparators(r.path)));
    EXPECT_TRUE(t->isVisible());
}

TEST_F(TableWindowsTest, ParameterListsOfEachHistoryWindowSortByADoubleClick) {
    // Here columns is the full column count, including the issue in column 0, and numbers is how
    // many columns after it hold drawn numbers: 5 for the front, 2 for the back, 7 for the whole
    // draw.
    struct Case {
        HistoryKind kind;
        const char* item;
        AnalysisWindow window;
        int columns;
        int numbers;
    } cases[] = {
        {HistoryKind::Front, "mnuCcha", AnalysisWindow::FrmJcsarr, 38, 5},
        {HistoryKind::Combined, "mnuCcha", AnalysisWindow::FrmJcsarr, 38, 5},
        {HistoryKind::Back, "mnuCcha", AnalysisWindow::FrmJcsarrHou, 20, 2},
        {HistoryKind::Combined, "mnuCchaQuan", AnalysisWindow::FrmJcsarrQuan, 32, 7},
    };
    // Kept across the cases: the front and the front-and-back windows both open FrmJcsarr, so the
    // second case must get the list that the first one created.
    QPointer<common::ParameterListWindow> frontList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        choose(openHistory(c.kind), QLatin1String(c.item));
        common::ParameterListWindow* l = parameterList(c.window);
        ASSERT_NE(l, nullptr);
        if (c.window == AnalysisWindow::FrmJcsarr) {
            if (frontList) {
                EXPECT_EQ(l, frontList.data()) << "an open list comes forward as it is";
            }
            frontList = l;
        }
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(l->windowTitle(),
                  QStringLiteral("列表排序(双击任意参数列可对该参数进行历史排序,鼠标右键调用Excel打印预览)"));
        ASSERT_EQ(l->model->columnCount(), c.columns);
        ASSERT_EQ(l->model->rowCount(), int(draws.size()));
        EXPECT_TRUE(l->scrolledToEnd());
        // The numbers of each draw as stored, oldest first.
        for (int p = 1; p <= c.numbers; ++p) {
            EXPECT_EQ(l->model->caption(p), QStringLiteral("第%1位").arg(p));
            // The back list starts at the sixth stored number, so column 1 reads position 5 and
            // column 2 position 6. The other lists start at position 0, column p reading p - 1.
            const std::size_t at = c.window == AnalysisWindow::FrmJcsarrHou ? std::size_t(p + 4) : std::size_t(p - 1);
            // Model rows are counted without the captions, so row 0 is already the oldest draw and
            // the last row the newest.
            EXPECT_EQ(l->model->text(0, p), QString::number(draws[0].numbers[at])) << p;
        }
        EXPECT_EQ(l->model->text(int(draws.size()) - 1, 0), QString::number(draws.back().issue));
    }
    common::ParameterListWindow* l = parameterList(AnalysisWindow::FrmJcsarr);
    EXPECT_EQ(l->model->caption(28), QStringLiteral("遗漏次数之和"));
    EXPECT_EQ(l->model->caption(37), QStringLiteral("5位标准差"));
    EXPECT_EQ(parameterList(AnalysisWindow::FrmJcsarrHou)->model->caption(19), QStringLiteral("后2位标准差"));
    EXPECT_EQ(parameterList(AnalysisWindow::FrmJcsarrQuan)->model->caption(31), QStringLiteral("数和个位"));

    // A double click on the sum column: ascending sums, ties in issue order.
    const QModelIndex cell = l->model->index(10, 9);
    // The list stands at its end after opening, so row 10 has to be scrolled into view before its
    // rectangle gives a point that can be clicked.
    l->MSFlexGrid1->scrollTo(cell);
    QTest::mouseDClick(l->MSFlexGrid1->viewport(), Qt::LeftButton, {}, l->MSFlexGrid1->visualRect(cell).center());
    ASSERT_EQ(l->sortColumn(), 9);
    // Comparing neighbours is enough to prove the whole order. The issue numbers must rise
    // strictly among equal sums, which also shows that no draw appears twice in a run of ties.
    for (int r = 1; r < l->model->rowCount(); ++r) {
        const int a = l->model->text(r - 1, 9).toInt(), b = l->model->text(r, 9).toInt();
        ASSERT_LE(a, b) << r;
        if (a == b) {
            ASSERT_LT(l->model->text(r - 1, 0).toInt(), l->model->text(r, 0).toInt()) << r;
        }
    }
    // Worked out from the draws, not from the list, so it also checks that column 9 holds the sum
    // of the five front numbers. After the ascending sort it must stand in the last row.
    int largest = 0;
    for (const RealDraw& d : draws)
        largest = std::max(largest, d.numbers[0] + d.numbers[1] + d.numbers[2] + d.numbers[3] + d.numbers[4]);
    EXPECT_EQ(l->model->text(l->model->rowCount() - 1, 9), QString::number(largest));
    EXPECT_TRUE(l->scrolledToEnd());
    // The shared list recordset belongs to the bet lists: the parameter lists never take it.
    EXPECT_FALSE(state::state().db.ListRecordset);

    // And copied by a right click: the captions and one row per draw.
    QMenu* popped = nullptr;
    l->popupMenu = [&](QMenu* m) { popped = m; };
    QTest::mouseClick(l->MSFlexGrid1->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    ASSERT_EQ(popped, l->mnuMlp);
    popped->actions().first()->trigger();
    testing_support::XlsxSheet x;
    ASSERT_TRUE(x.load(printPath()));
    // The workbook has one more row than the draws, for the captions. Its columns count from 1, so
    // list column 9 is column 10 there, and the last row shows that the copy keeps the sorted
    // order.
    EXPECT_EQ(x.rows(), int(draws.size()) + 1);
    EXPECT_EQ(x.cols(), 38);
    EXPECT_EQ(x.value(1, 10), QStringLiteral("各位数字和"));
    EXPECT_EQ(x.value(x.rows(), 10), QString::number(largest));
}

// The frame's toolbar opens the front list in the frame; a second click
// brings the same list forward.
TEST_F(TableWindowsTest, TheToolbarOpensTheFrontListInTheFrame) {
    // Undoes the fixture's own set-up, openers first and then the form, so that the frame starts
    // without a main window or windows registered outside it.
    unregisterTableWindows();
    unregisterHistoryWindows();
    session::setMainWindow(nullptr);
    form.reset();
    auto frame = std::make_unique<shell::MDIForm1>();
    frame->show();
    ASSERT_TRUE(frame->Form_Load());
    // Collects the parameter lists from the frame's subwindows anew at each call, since a click
    // may add one. The cast drops subwindows with any other content.
    const auto lists = [&] {
        std::vector<common::ParameterListWindow*> out;
        for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
            if (auto* l = qobject_cast<common::ParameterListWindow*>(sub->widget())) out.push_back(l);
        return out;
    };
    shell::Toolbar2_ButtonClick(QStringLiteral("btnLscs"));
    ASSERT_EQ(lists().size(), 1u);
    common::ParameterListWindow* l = lists().front();
    EXPECT_EQ(l->objectName(), QStringLiteral("FrmJcsarr"));
    EXPECT_EQ(l->model->rowCount(), int(draws.size()));
    EXPECT_EQ(frame->mdiArea->activeSubWindow()->widget(), l);
    shell::Toolbar2_ButtonClick(QStringLiteral("btnLscs"));
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_EQ(lists().front(), l);
    // Destroys the frame with its subwindows while the test is still running, so the fixture's
    // teardown comes to its unregistering after the frame has gone.
    frame.reset();
}

// Forty draws open at the top of the table; from forty-one on it opens at its end.
class ShortHistoryTest : public testing_support::MainWindowFixture {
protected:
    // Stores the first count draws, opens one table from the front history window and reports
    // where it is scrolled. It closes and unregisters everything itself, because the base fixture
    // here is the plain main window one and knows of no table windows.
    bool opensAtTheEnd(int count) {
        const auto& all = testing_support::realTwoZoneHistory();
        // Has to come before open(), so that the main window starts on the shortened history.
        storeHistory({all.begin(), all.begin() + count});
        open();
        session::setMainWindow(form.get());
        registerHistoryWindows(nullptr);
        registerTableWindows(nullptr);
        form->Command9->click();
        historyWindow(HistoryKind::Front)->items[QStringLiteral("mnuLianBz")]->trigger();
        DrawTableWindow* t = tableWindow(AnalysisWindow::frmPicLianhao);
        // The small size makes the table too tall for its window. If all rows fitted, top and end
        // would be the same position and the test could not tell them apart.
        t->resize(500, 300);
        // Lets the event loop run, so the resize and any scrolling that is still pending are done
        // before the position is read.
        QTest::qWait(30);
        const bool atEnd = t->scrolledToEnd();
        const bool atTop = t->MSFlexGrid1->verticalScrollBar()->value() == 0;
        // Exactly one of the two must hold; a table left somewhere in the middle, or one without
        // any room to scroll, fails here.
        EXPECT_NE(atEnd, atTop) << count;
        EXPECT_EQ(t->sheet().rows(), count + 2);
        delete t;
        delete historyWindow(HistoryKind::Front);
        unregisterTableWindows();
        unregisterHistoryWindows();
        session::setMainWindow(nullptr);
        return atEnd;
    }
};

// The two tests pin both sides of the limit: 40 is the largest history that opens at the top.
TEST_F(ShortHistoryTest, FortyDrawsOpenAtTheTop) { EXPECT_FALSE(opensAtTheEnd(40)); }
TEST_F(ShortHistoryTest, FortyOneDrawsOpenAtTheEnd) { EXPECT_TRUE(opensAtTheEnd(41)); }

}  // namespace
