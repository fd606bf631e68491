/*
 * Checks what the toolbar's buttons and drop-down entries do, at three levels. The pure rules for
 * table names, codes and thresholds are called directly. Then commands run with the window
 * openers, the desktop opener and the process ender replaced by recorders, so a test compares
 * lists of names instead of real windows. Last, the same commands run against a real MDIForm1,
 * where windows are opened, placed, rebuilt and closed. The picks and the results of a command are
 * read from the global state, so each recorder test starts from a reset one.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/desktop.h"
#include "common/shell/mdiframe.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/shell/toolbar.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>
#include "common/base/frmPrint.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/listwindows/generatedlist.h"

using namespace common::base;
using namespace common::shell;
using namespace zonepick::listwindows;
using namespace zonepick::session;
using namespace zonepick::shell;

namespace {

// The table name joins the count of numbers and the matrix code, and bankers change both the name
// and the file. With 2 bankers and 7 chosen, code 44 gives "2D", then the total 9, then 44:
// "2D944". Without bankers there is no prefix and the total takes two digits, so 9 and 54 give
// "0954", not "954".
TEST(ToolbarRules, RotationTableNames) {
    struct Case {
        int bankers, chosen, code;
        const char* table;
        const char* db;
    };
    for (const Case c : {Case{0, 9, 54, "0954", "Xuanzhuancj"}, Case{0, 9, 33, "0933", "Xuanzhuancj"},
                         Case{0, 12, 22, "1222", "Xuanzhuancj"}, Case{2, 7, 44, "2D944", "XuanzhuanDT"},
                         Case{1, 10, 54, "1D1154", "XuanzhuanDT"}}) {
        EXPECT_EQ(rotationTableName(c.bankers, c.chosen, c.code), QString::fromLatin1(c.table));
        EXPECT_EQ(rotationDbName(c.bankers), QString::fromLatin1(c.db));
    }
    // The first list stays whole in front of the second and the two are not merged by value: 17
    // comes before 1.
    EXPECT_EQ(rotationPool({3, 17}, {1, 5, 9}), (std::vector<int>{3, 17, 1, 5, 9}));
    // An entry's code is made of the two digits in its key, so "z5b3" gives 53. The button itself
    // has no digits and stands for 54. A key that names no matrix gives 0, even one with digits
    // such as "zhcx60".
    for (const auto& [key, code] : std::vector<std::pair<const char*, int>>{{"z2b2", 22},
                                                                            {"z3b3", 33},
                                                                            {"z4b3", 43},
                                                                            {"z4b4", 44},
                                                                            {"z5b3", 53},
                                                                            {"z5b4", 54},
                                                                            {"btnXzjz", 54},
                                                                            {"zhcx60", 0},
                                                                            {"", 0}})
        EXPECT_EQ(rotationCode(QString::fromLatin1(key)), code) << key;
}

// Bankers count towards the threshold together with the chosen numbers, and reaching it exactly is
// enough: 4 chosen and 3 bankers pass 7, while 6 chosen and 1 banker make only 7 and fail 8.
TEST(ToolbarRules, ListThresholds) {
    struct Case {
        int threshold, chosen, bankers;
        bool ok;
    };
    for (const Case c :
         {Case{6, 5, 0, false}, Case{6, 6, 0, true}, Case{6, 5, 1, true}, Case{7, 6, 0, false}, Case{7, 7, 0, true},
          Case{7, 4, 3, true}, Case{8, 7, 0, false}, Case{8, 8, 0, true}, Case{8, 6, 1, false}})
        EXPECT_EQ(listThresholdOk(c.chosen, c.bankers, c.threshold), c.ok)
            << c.threshold << ":" << c.chosen << "+" << c.bankers;
    EXPECT_EQ(thresholdMessage(ZhssThreshold), QStringLiteral("您所选的码应该在5个以上方能组合。"));
    EXPECT_EQ(thresholdMessage(DanshiThreshold), QStringLiteral("您所选的码应该在7个以上方能组合。"));
    EXPECT_EQ(thresholdMessage(FushiThreshold), QStringLiteral("您所选的码应该在8个以上方能组合。"));
}

// Records which windows the toolbar opens, and how.
class ToolbarTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zonepick::state::resetState();
        // These windows get an opener that only notes the request. A window left out of this list
        // has none from here, so a test that opens it must set one or expect the message for a
        // missing window.
        for (ChildWindow w : {ChildWindow::Form1, ChildWindow::GAgan, ChildWindow::Gdanagan, ChildWindow::GAganf,
                              ChildWindow::Gdanaganf, ChildWindow::GAganRote, ChildWindow::GAganDj,
                              ChildWindow::GAganfDj, ChildWindow::FrmJcsarr, ChildWindow::frmpic})
            zonepick::session::setWindowOpener(w, [this, w](OpenMode m) {
                // The mode is part of the record because it matters as much as the window:
                // "/rebuild" asks for a new window, while "/show" is content with one already
                // open.
                opened.push_back(windowName(w) + (m == OpenMode::Rebuild ? "/rebuild" : "/show"));
            });
        // The address is noted before the answer is given, so a refused mail link still appears in
        // urls, followed by whatever the toolbar tries next.
        plat::setDesktopOpener([this](const QUrl& u) {
            urls << u.toString();
            return acceptMail || u.scheme() != QLatin1String("mailto");
        });
        setProcessEnder([this] { ++ended; });
    }
    void TearDown() override {
        // The recorders capture this test object, so they must be gone before it is destroyed. The
        // loop clears by enum value from 0 to frmPrize, which also covers openers set by a single
        // test; a value placed after frmPrize would not be reached.
        for (int w = 0; w <= static_cast<int>(ChildWindow::frmPrize); ++w)
            zonepick::session::setWindowOpener(static_cast<ChildWindow>(w), {});
        plat::setDesktopOpener(nullptr);
        setProcessEnder({});
        AppFixture::TearDown();
    }
    // Adds to the picks already made, so a test can call it again to grow a selection by one
    // number. Bankers belong to the front zone and are marked without being chosen first. A failed
    // ASSERT here leaves only this helper, and the calling test goes on with fewer picks.
    void pick(std::initializer_list<int> front, std::initializer_list<int> bankers = {},
              std::initializer_list<int> back = {}) {
        auto& p = zonepick::state::state().picks;
        for (int n : front) ASSERT_TRUE(p.front.choose(n).ok);
        for (int n : bankers) ASSERT_TRUE(p.front.markBanker(n).ok);
        for (int n : back) ASSERT_TRUE(p.back.choose(n).ok);
    }
    // Creates a matrix file with one table and one row, so that a record count of 1 shows the
    // right table was opened. The table name has to be quoted because names such as "0954" start
    // with a digit, which SQL does not accept bare.
    void makeRotationDb(const QString& file, const QString& table) {
        auto db = plat::Database::create(appPath(file));
        db->execute(QStringLiteral("CREATE TABLE %1 (fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, "
                                   "fig4 INTEGER, fig5 INTEGER)")
                        .arg(plat::quoteId(table)));
        db->execute(QStringLiteral("INSERT INTO %1 VALUES (1,2,3,4,5)").arg(plat::quoteId(table)));
    }

    QStringList opened;
    QStringList urls;
    bool acceptMail = true;
    int ended = 0;
};

// Walks one selection upwards through the three limits: 5 numbers are refused and 6 accepted by
// the button, 6 refused and 7 accepted by "danshi", 7 refused and 8 accepted by "fushi".
TEST_F(ToolbarTest, CombinationListsCheckTheirThresholdsAndSortThePicks) {
    pick({9, 3, 7, 1, 5}, {}, {8, 2});
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您所选的码应该在5个以上方能组合。"));
    Toolbar2_ButtonClick("btnZhss");
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("错误！"));
    EXPECT_TRUE(opened.isEmpty());
    const auto& s = zonepick::state::state();
    // The counts are stored and the picks sorted even though the command was refused.
    // ChosenNumbers is read from index 1, so 9, 3, 7, 1, 5 end up as 1 at index 1 and 9 at index
    // 5.
    EXPECT_EQ(s.sim.PredictionSize, 5);
    EXPECT_EQ(s.sim.PredictionSizeHou, 2);
    EXPECT_EQ(s.picks.front.ChosenNumbers[1], 1);
    EXPECT_EQ(s.picks.front.ChosenNumbers[5], 9);
    EXPECT_EQ(s.picks.back.ChosenNumbers[1], 2);

    pick({11});
    Toolbar2_ButtonClick("btnZhss");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您所选的码应该在7个以上方能组合。"));
    Toolbar2_ButtonMenuClick("danshi");
    pick({12});
    Toolbar2_ButtonMenuClick("danshi");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您所选的码应该在8个以上方能组合。"));
    Toolbar2_ButtonMenuClick("fushi");
    pick({13});
    Toolbar2_ButtonMenuClick("fushi");
    // Three refusals leave no trace here. The button and "danshi" share the window GAgan and only
    // show it, while "fushi" asks for a rebuild of its own window.
    EXPECT_EQ(opened, (QStringList{"GAgan/show", "GAgan/show", "GAganf/rebuild"}));

    // With a banker the banker/drag windows open.
    opened.clear();
    // The eight front picks from above are still there, so both commands pass their limits and
    // only the choice of window changes.
    pick({}, {20});
    Toolbar2_ButtonClick("btnZhss");
    Toolbar2_ButtonMenuClick("fushi");
    EXPECT_EQ(opened, (QStringList{"Gdanagan/show", "Gdanaganf/rebuild"}));
}

TEST_F(ToolbarTest, RotationMatrixOpensTheNamedTableOrRefuses) {
    pick({9, 8, 7, 6, 5, 4, 3, 2, 1}, {}, {5, 1});
    // Nine chosen numbers without a banker and the button's code 54 lead to the table "0954".
    makeRotationDb("Xuanzhuancj", "0954");
    // Set by hand to match the two back picks, 5 and 1.
    zonepick::state::state().sim.PredictionSizeHou = 2;
    Toolbar2_ButtonClick("btnXzjz");
    auto& s = zonepick::state::state();
    EXPECT_EQ(opened, QStringList{"GAganRote/rebuild"});
    ASSERT_TRUE(s.db.RotationRecordset);
    EXPECT_EQ(s.db.RotationRecordset->recordCount(), 1);
    EXPECT_TRUE(s.rotation.RotationMode);
    EXPECT_FALSE(s.rotation.RotationWithBankers);
    EXPECT_EQ(s.picks.front.ChosenNumbers[1], 1);  // the face sorts the front picks...
    EXPECT_EQ(s.picks.back.ChosenNumbers[1], 5);   // ...and leaves the back picks alone

    // A matrix the file lacks: the message, nothing opens, the previous matrix stays.
    plat::Recordset* previous = s.db.RotationRecordset.get();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有该矩阵公式，请试用其他公式"));
    // With the same nine numbers this entry asks for "0933", which the file made above does not
    // contain.
    Toolbar2_ButtonMenuClick("z3b3");
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("错误！"));
    EXPECT_EQ(opened.size(), 1);
    // Only the addresses are compared: the refused command must leave the very recordset that the
    // first one opened, not an equal one.
    EXPECT_EQ(s.db.RotationRecordset.get(), previous);
    EXPECT_EQ(s.picks.back.ChosenNumbers[1], 1);  // an entry sorts both zones
}

TEST_F(ToolbarTest, RotationWithBankersPutsThemFirstInThePool) {
    // Seven chosen numbers and two bankers make nine, so with code 44 the table has to be "2D944",
    // in the file for bankers.
    pick({30, 10, 12, 14, 16, 18, 20}, {25, 2});
    makeRotationDb("XuanzhuanDT", "2D944");
    Toolbar2_ButtonMenuClick("z4b4");
    const auto& r = zonepick::state::state().rotation;
    EXPECT_EQ(opened, QStringList{"GAganRote/rebuild"});
    EXPECT_TRUE(r.RotationWithBankers);
    // The bankers keep the order in which they were marked, 25 before 2, and the chosen numbers
    // follow in ascending order, which moves 30 from first to last. RotationPool is filled from
    // index 1, hence the shift in the loop.
    const int expected[] = {25, 2, 10, 12, 14, 16, 18, 20, 30};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r.RotationPool[i + 1], expected[i]) << i;
}

TEST_F(ToolbarTest, PrizeCheckDefaultsToTheListTableAndOtherButtons) {
    Toolbar2_ButtonClick("btnChaxun");
    EXPECT_EQ(zonepick::state::state().handoff.PrizeCheckTable, QStringLiteral("zuhe"));
    // A table name that is already set must survive the next command: "zuhe" is a default and does
    // not replace "zuheRote".
    zonepick::state::state().handoff.PrizeCheckTable = QStringLiteral("zuheRote");
    Toolbar2_ButtonMenuClick("zhcx61");
    EXPECT_EQ(zonepick::state::state().handoff.PrizeCheckTable, QStringLiteral("zuheRote"));
    Toolbar2_ButtonMenuClick("zhcx70");
    Toolbar2_ButtonClick("btnXhgl");
    Toolbar2_ButtonClick("btnLscs");
    Toolbar2_ButtonClick("btnCsfx");
    Toolbar2_ButtonClick("no-such-key");
    Toolbar2_ButtonMenuClick("zhcx60");
    // Eight commands were sent but only six windows are expected, since the unknown key and
    // "zhcx60" open nothing and show no message.
    EXPECT_EQ(opened, (QStringList{"GAganDj/rebuild", "GAganDj/rebuild", "GAganfDj/rebuild", "Form1/show",
                                   "FrmJcsarr/show", "frmpic/rebuild"}));
    EXPECT_EQ(zonepick::state::state().analysis.AnalysisZone, zonepick::state::WholeZone);

    Toolbar2_ButtonClick("btnLxzz");
    // The first mail link was accepted and leaves one address. From here mail is refused, so
    // "mnuQuxin" leaves two, the mail link and then the web page, which brings the total for the
    // four commands to five.
    acceptMail = false;
    Toolbar2_ButtonMenuClick("mnuQuxin");
    Toolbar2_ButtonMenuClick("mnuLiuyan");
    Toolbar2_ButtonClick("btnBcxl");
    ASSERT_EQ(urls.size(), 5);
    EXPECT_TRUE(urls[0].startsWith("mailto:"));
    EXPECT_TRUE(urls[1].startsWith("mailto:"));
    EXPECT_EQ(urls[2], QStringLiteral("http://127.0.0.1/index-5.html"));  // the fallback
    EXPECT_EQ(urls[3], QStringLiteral("http://127.0.0.1/index-5.html"));
    EXPECT_EQ(urls[4], QStringLiteral("http://127.0.0.1/index-3.html"));

    // None of the commands above may have ended the process, so the count after the exit button
    // belongs to that button alone.
    EXPECT_EQ(ended, 0);
    Toolbar2_ButtonClick("btnTcrj");
    EXPECT_EQ(ended, 1);
}

// A command whose window this version lacks answers so, instead of doing
// nothing without a word.
TEST_F(ToolbarTest, WindowsWithoutAnOpenerSayTheyAreNotAvailable) {
    zonepick::session::setWindowOpener(ChildWindow::GAgan, {});
    zonepick::session::setWindowOpener(ChildWindow::frmYk, {});
    // Six numbers satisfy the button's limit, so the message that follows can only be about the
    // window.
    pick({1, 2, 3, 4, 5, 6});
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kNotAvailableText));
    Toolbar2_ButtonClick("btnZhss");
    EXPECT_TRUE(opened.isEmpty());
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kNotAvailableText));
    // Besides showing the message, openWindow reports the failure to its caller.
    EXPECT_FALSE(zonepick::session::openWindow(ChildWindow::GAgan, OpenMode::Show));
    prompts.expectMessage(plat::mb::OK, QString::fromUtf8(kNotAvailableText));
    meuRepot_Click();
    // Each of the three ways in, toolbar, direct call and menu handler, must have used up its own
    // expected message.
    EXPECT_TRUE(prompts.allConsumed());
}

// The frame registers the generated list: the toolbar opens it in the frame,
// and a second click only brings the open list forward.
class ToolbarFrameTest : public testing_support::MainWindowFixture {};

TEST_F(ToolbarFrameTest, ListButtonOpensTheGeneratedListInTheFrame) {
    auto frame = std::make_unique<MDIForm1>();
    frame->show();
    ASSERT_TRUE(frame->Form_Load());
    auto& p = zonepick::state::state().picks;
    for (int n : {30, 7, 21, 3, 12, 9}) ASSERT_TRUE(p.front.choose(n).ok);
    for (int n : {2, 1}) ASSERT_TRUE(p.back.choose(n).ok);
    // Reads the frame's children afresh at every call, so the count and the pointer reflect the
    // windows open at that moment.
    const auto lists = [&] {
        std::vector<zonepick::listwindows::GAgan*> out;
        for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
            if (auto* g = qobject_cast<zonepick::listwindows::GAgan*>(sub->widget())) out.push_back(g);
        return out;
    };
    Toolbar2_ButtonClick("btnZhss");
    ASSERT_EQ(lists().size(), 1u);
    zonepick::listwindows::GAgan* list = lists().front();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), zonepick::listwindows::GAgan::listCaption(6));

    // An open list is only brought forward: it keeps the list it was built on.
    ASSERT_TRUE(p.front.choose(33).ok);
    // With 33 there are seven front numbers, enough for "danshi", which asks for the same window
    // as the button. The caption for 6 shows that the open list was not built again.
    Toolbar2_ButtonMenuClick("danshi");
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_EQ(lists().front(), list);
    EXPECT_EQ(list->windowTitle(), zonepick::listwindows::GAgan::listCaption(6));
}

// In a small frame a child opens where it fits: inside the frame's area,
// made as large as the area where its own size is larger, so its filter
// panel and page box are in sight; the windows shown maximised stay so.
TEST_F(ToolbarFrameTest, ChildWindowsOpenInsideASmallFrame) {
    auto frame = std::make_unique<MDIForm1>();
    frame->resize(760, 540);
    frame->show();
    ASSERT_TRUE(frame->Form_Load());
    auto& p = zonepick::state::state().picks;
    for (int n : {30, 7, 21, 3, 12, 9}) ASSERT_TRUE(p.front.choose(n).ok);
    for (int n : {2, 1}) ASSERT_TRUE(p.back.choose(n).ok);
    Toolbar2_ButtonClick("btnZhss");                     // the generated list, 1100 x 700 of its own
    openWindow(ChildWindow::aganFRote, OpenMode::Show);  // the wheel bets view
    openWindow(ChildWindow::frmpic, OpenMode::Rebuild);  // an analysis window, maximised
    // The sub-window made by addSubWindow takes ownership of this widget, so it is not deleted
    // here.
    auto* big = new QWidget;                             // any other child of the frame
    big->resize(1600, 1200);
    frame->mdiArea->addSubWindow(big)->show();
    // Lets the pending show and resize events run before the positions are read.
    QTest::qWait(50);
    // Sub-window geometry is relative to the viewport of the MDI area, so the allowed area starts
    // at 0,0 and has the viewport's size.
    const QRect area(QPoint(0, 0), frame->mdiArea->viewport()->size());
    QStringList normal, maximized;
    for (QMdiSubWindow* sub : frame->mdiArea->subWindowList()) {
        const QString name = QString::fromLatin1(sub->widget()->metaObject()->className());
        if (sub->isMaximized()) {
            maximized << name;
            continue;
        }
        normal << name;
        // A child that fills the area exactly still counts as contained, which is the expected
        // result for one whose own size is larger.
        EXPECT_TRUE(area.contains(sub->geometry()))
            << name.toStdString() << " at " << sub->geometry().x() << "," << sub->geometry().y() << " "
            << sub->geometry().width() << "x" << sub->geometry().height() << " in " << area.width() << "x"
            << area.height();
    }
    // The names are compared in the order the windows were created, so opening them in another
    // order above would change these lists.
    EXPECT_EQ(normal, (QStringList{"zonepick::listwindows::GAgan", "zonepick::prize::aganFRote", "QWidget"}));
    EXPECT_EQ(maximized, (QStringList{"zonepick::Form1::Form1", "zonepick::analysis::frmpic"}));
}

TEST_F(ToolbarFrameTest, AListRunningKeepsItsWindowUntilItEnds) {
    auto frame = std::make_unique<MDIForm1>();
    frame->show();
    ASSERT_TRUE(frame->Form_Load());
    auto& p = zonepick::state::state().picks;
    for (int n : {30, 7, 21, 3, 12, 9}) ASSERT_TRUE(p.front.choose(n).ok);
    for (int n : {2, 1}) ASSERT_TRUE(p.back.choose(n).ok);
    Toolbar2_ButtonClick("btnZhss");
    const auto lists = [&] {
        std::vector<zonepick::listwindows::GAgan*> out;
        for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
            if (auto* g = qobject_cast<zonepick::listwindows::GAgan*>(sub->widget())) out.push_back(g);
        return out;
    };
    ASSERT_EQ(lists().size(), 1u);
    // A QPointer turns null when its object is destroyed, which is how the test tells a rebuilt
    // list from one that was kept.
    QPointer<zonepick::listwindows::GAgan> first = lists().front();
    {
        // As when the simulated draw's timer asks for a new list while a
        // filter of the open one pumps events.
        zonepick::lists::RunProgress run(QStringLiteral("t"), QStringLiteral("t"), nullptr);
        // The run object is alive until the end of this block, so the rebuild has to wait.
        // Processing events here gives a rebuild that was queued without regard to the run the
        // chance to show itself by destroying the list.
        openWindow(ChildWindow::GAgan, OpenMode::Rebuild);
        QCoreApplication::processEvents();
        EXPECT_TRUE(first);
    }
    // A loaded machine may take a while to get to the queued rebuild.
    for (int waited = 0; first && waited < 10000; waited += 20) QTest::qWait(20);
    EXPECT_FALSE(first);  // rebuilt once the run ended
    // The old list is gone and exactly one is open, so the delayed request made a new one and did
    // not merely close the first.
    EXPECT_EQ(lists().size(), 1u);
}

TEST_F(ToolbarFrameTest, ExitButtonStopsTheDrawBeforeTheEnd) {
    int ended = 0;
    bool timersStopped = false;
    auto frame = std::make_unique<MDIForm1>();
    ASSERT_TRUE(frame->Form_Load());
    zonepick::Form1::Form1* form = frame->form1();
    // The timers are read inside the callback, at the moment the end is asked for. Reading them
    // after the click would not show whether they stopped before it or later.
    setProcessEnder([&] {
        ++ended;
        timersStopped = !form->Timer1->isActive() && !form->Timer2->isActive();
    });
    // Both timers have to be running first, or the check in the callback would pass without the
    // button having stopped anything.
    form->Timer1->start();
    form->Timer2->start();
    Toolbar2_ButtonClick("btnTcrj");
    // The callback refers to locals of this test, so it is removed before they go out of scope.
    setProcessEnder({});
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(timersStopped);
}

// After the print preview came and went, the toolbar brings the list window
// back; maximised or not, Ctrl+F4 closes it, and never the main window.
TEST_F(ToolbarFrameTest, CtrlF4ClosesTheListWindowAfterThePreview) {
    auto frame = std::make_unique<MDIForm1>();
    frame->show();
    ASSERT_TRUE(frame->Form_Load());
    // Shortcuts are matched against the active window, so the frame must be active for Ctrl+F4 to
    // have an effect.
    QApplication::setActiveWindow(frame.get());
    auto& p = zonepick::state::state().picks;
    for (int n : {30, 7, 21, 3, 12, 9}) ASSERT_TRUE(p.front.choose(n).ok);
    for (int n : {2, 1}) ASSERT_TRUE(p.back.choose(n).ok);
    // Each round ends with the list closed, so the maximised round starts with a newly opened one.
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        Toolbar2_ButtonClick("btnZhss");
        QPointer<zonepick::listwindows::GAgan> list = generatedList();
        ASSERT_TRUE(list);
        // A widget placed in an MDI area has its sub-window as parent. The sub-window is tracked
        // as well as the list, because it is what the key closes.
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(list->parentWidget());
        ASSERT_TRUE(sub);
        if (maximised) sub->showMaximized();
        plat::setDesktopOpener([](const QUrl&) { return false; });  // no office program: our preview
        list->CmdPrint->click();
        common::frmPrint* preview = nullptr;
        for (QMdiSubWindow* w : frame->mdiArea->subWindowList())
            if (auto* f = qobject_cast<common::frmPrint*>(w->widget())) preview = f;
        ASSERT_NE(preview, nullptr);
        // Leaves the preview; the events processed next let its closing finish before the toolbar
        // is used again.
        preview->Command2->click();  // 返回
        QCoreApplication::processEvents();
        Toolbar2_ButtonClick("btnZhss");
        // The second click must bring back the same list and make its sub-window the active one,
        // since the key acts on the active child.
        ASSERT_EQ(generatedList(), list.data());
        ASSERT_EQ(frame->mdiArea->activeSubWindow(), sub.data());
        QTest::keyClick(list->MSFlexGrid1, Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // A null pointer means the sub-window was destroyed, not just hidden.
        EXPECT_FALSE(sub);
        EXPECT_EQ(generatedList(), nullptr);
    }
    // With the main window active the key leaves it open.
    QMdiSubWindow* main = nullptr;
    for (QMdiSubWindow* w : frame->mdiArea->subWindowList())
        if (w->widget() == frame->form1()) main = w;
    ASSERT_NE(main, nullptr);
    frame->mdiArea->setActiveSubWindow(main);
    // The same key now goes to the main window, which must stay both visible and among the frame's
    // children.
    QTest::keyClick(frame->form1(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->form1()->isVisible());
    EXPECT_TRUE(frame->mdiArea->subWindowList().contains(main));
}

}  // namespace
