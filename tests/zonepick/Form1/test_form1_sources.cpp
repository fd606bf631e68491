// Every list source opened as a user opens it: from the main window's menus
// or the frame's toolbar, in the frame, with the list it must hold; closed
// and recalled.
#include "common/betlist/listmodel.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "tests/support/stored_list.h"
#include "tests/zonepick/main_window_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/lists/listsources.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/listwindows/generatedlist.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/shell/toolbar.h"
#include "zonepick/state/rotationnames.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zonepick;
using namespace zonepick::Form1;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::state;

namespace {

// Drives the main window inside its frame. A click on `main` builds or recalls a list, `window`
// fetches the list window that came of it, and `shown` and `file` read bets from the grid and from
// the stored table, so that a test can hold what is displayed against what was saved.
class SourcesFromTheMainWindow : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The list window states are cleared before and after each test, so that a state left by
        // one test cannot change what the next one opens.
        forgetListWindowStates();
        frame = std::make_unique<shell::MDIForm1>();
        frame->show();
        ASSERT_TRUE(frame->Form_Load());
        // `main` is borrowed from the frame and not released here; it may be used until TearDown
        // resets the frame.
        main = frame->form1();
    }
    void TearDown() override {
        // The frame goes before the base fixture is torn down, so that its windows do not outlast
        // the set-up they were opened on.
        frame.reset();
        forgetListWindowStates();
        MainWindowFixture::TearDown();
    }

    // Clicks add to the picks already there, they do not replace them: after four front picks,
    // choose({30}, {}) leaves five.
    void choose(std::initializer_list<int> front, std::initializer_list<int> back) {
        for (int n : front) main->cmdClk(n);
        for (int n : back) main->cmdClkHou(n);
    }
    void bankers(std::initializer_list<int> front) {
        for (int n : front) {
            // mnuDan_Click takes no number. The one to make a banker is handed over in
            // LastClickedNumber, which must be set before each click.
            state::state().picks.front.LastClickedNumber = n;
            main->mnuDan_Click();
        }
    }
    // The window of `s`, open in the frame, or a test failure.
    GAgan* window(ListSource s) {
        GAgan* w = listwindows::listWindow(s);
        EXPECT_NE(w, nullptr) << sources::formName(s).toStdString() << " did not open";
        // EXPECT_NE does not end the function, so without this return a window that did not open
        // would be dereferenced below. The tests put their own ASSERT_TRUE on the result for the
        // same reason.
        if (!w) return nullptr;
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        EXPECT_TRUE(sub && sub->mdiArea() == frame->mdiArea) << "not in the frame";
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(frame->mdiArea->activeSubWindow(), sub) << "not in front";
        return w;
    }
    static void closeWindow(ListSource s) {
        GAgan* w = listwindows::listWindow(s);
        ASSERT_NE(w, nullptr);
        w->parentWidget()->close();
        // The deletion of a closed window is deferred to the event loop. Sending the posted
        // DeferredDelete events carries it out at once, so that the check below finds no window
        // and the next menu click has to build a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(listwindows::listWindow(s), nullptr);
    }
    // Reads what the grid holds now. For a list of several pages that is the current page, not the
    // whole list.
    static std::vector<Bet> shown(GAgan& w) {
        std::vector<Bet> out;
        for (int r = 0; r < w.gridModel()->rowCount(); ++r) {
            Bet b{};
            // Column 0 is not part of the bet. Columns 1 to 7 go to b[0] to b[6], the five front
            // numbers first and then the two back ones.
            for (int c = 1; c <= 7; ++c) b[size_t(c - 1)] = w.gridModel()->value(r, c).toInt();
            out.push_back(b);
        }
        return out;
    }
    // Reads the table without going through a window. A bet taken out in a window still counts
    // here: in the banker test the table has 12 bets while the recall shows 11.
    std::vector<Bet> file(const QString& table) const {
        return testing_support::readStoredList(appPath(QStringLiteral("u/filnum.mdb")), table).bets();
    }

    std::unique_ptr<shell::MDIForm1> frame;
    zonepick::Form1::Form1* main = nullptr;
};

TEST_F(SourcesFromTheMainWindow, BankerDragListAndItsRecall) {
    choose({22, 3, 15, 9}, {11, 2, 5});
    bankers({7, 20});
    main->mnuDtlst_Click();
    GAgan* banker = window(ListSource::BankerDrag);
    ASSERT_TRUE(banker);
    // Two bankers fill two of the five front places, so the four other picks give C(4,3) = 4
    // fronts. Three back picks give C(3,2) = 3 pairs, and 4 * 3 = 12.
    EXPECT_EQ(banker->windowTitle(), GAgan::listCaption(12));
    const std::vector<Bet> bets = shown(*banker);
    ASSERT_EQ(bets.size(), 12u);
    // The bankers 7 and 20 are sorted in among the picks 3, 9 and 15, not put in front of them.
    EXPECT_EQ(bets[0], (Bet{3, 7, 9, 15, 20, 2, 5}));
    EXPECT_EQ(file(QStringLiteral("zuhe")), bets);
    banker->MSFlexGrid1_DblClick(0);

    // The recall shows zuhe as the banker/drag window left it.
    main->mnuCallfd_Click();
    GAgan* recalled = window(ListSource::Recalled);
    ASSERT_TRUE(recalled);
    EXPECT_EQ(recalled->gridModel()->rowCount(), 11);
    // The double click took out bet 1. The others keep their numbers, so the first row has key 2.
    EXPECT_EQ(recalled->gridModel()->keyAt(0), 2);
    EXPECT_EQ(recalled->windowTitle(), GAgan::listCaption(11));

    // The menu again while it is open: brought forward, not rebuilt.
    choose({30}, {});
    main->mnuDtlst_Click();
    EXPECT_EQ(window(ListSource::BankerDrag), banker);
    // A rebuild from the five front picks would have left 30 bets here.
    EXPECT_EQ(file(QStringLiteral("zuhe")).size(), 12u);
    // Closed, it builds from the picks as they are now.
    closeWindow(ListSource::BankerDrag);
    main->mnuDtlst_Click();
    banker = window(ListSource::BankerDrag);
    ASSERT_TRUE(banker);
    EXPECT_EQ(banker->windowTitle(), GAgan::listCaption(30));  // C(5,3) * C(3,2)
    EXPECT_EQ(recalled->gridModel()->rowCount(), 30);          // the recall window follows its list
}

TEST_F(SourcesFromTheMainWindow, TextBetsReadFilteredClosedAndRecalled) {
    const QString path = appPath(QStringLiteral("bets.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1 01 05 12 20 33 02 09\n2 03 04 05 06 07 01 02\n3 05 10 15 20 25 03 04\n");
    f.close();
    // Reading starts at character 3, which passes over the "1 ", "2 " and "3 " ahead of the
    // numbers. The answers are queued before the click because the prompts come up during it.
    prompts.expectOpenFile(path).expectInput(QStringLiteral("3"), QStringLiteral("从第几个字符开始读取"));
    main->mnuRdtxt_Click();
    GAgan* read = window(ListSource::ReadFromText);
    ASSERT_TRUE(read);
    EXPECT_EQ(shown(*read),
              (std::vector<Bet>{{1, 5, 12, 20, 33, 2, 9}, {3, 4, 5, 6, 7, 1, 2}, {5, 10, 15, 20, 25, 3, 4}}));
    EXPECT_EQ(read->windowTitle(), GAgan::listCaption(3));

    // A filter of the window: keep the bets holding 05.
    prompts.expectInput(QStringLiteral("1")).expectInput(QStringLiteral("5"));
    QTest::mouseClick(read->Option25[2], Qt::LeftButton);
    // All three bets hold 05, so the first filter removes none. The second asks for 12, which only
    // the first bet holds.
    EXPECT_EQ(read->gridModel()->rowCount(), 3);
    prompts.expectInput(QStringLiteral("1")).expectInput(QStringLiteral("12"));
    QTest::mouseClick(read->Option25[2], Qt::LeftButton);
    EXPECT_EQ(read->gridModel()->rowCount(), 1);
    closeWindow(ListSource::ReadFromText);

    main->mnuCatxt_Click();
    read = window(ListSource::ReadFromText);
    ASSERT_TRUE(read);
    // The filtering outlives the window: the recall brings back the one bet that was left, not the
    // three that were read.
    EXPECT_EQ(shown(*read), (std::vector<Bet>{{1, 5, 12, 20, 33, 2, 9}}));
    EXPECT_EQ(read->windowTitle(), GAgan::listCaption(1));

    // A new text while the window is open: it shows the new bets, from 1.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opening with WriteOnly emptied the file, so this line is all it holds. It has no leading
    // counter, hence the start at character 1 below, and it ends in CR LF where the earlier text
    // had LF.
    f.write("01 02 03 04 05 06 07\r\n");
    f.close();
    prompts.expectOpenFile(path).expectInput(QStringLiteral("1"));
    main->mnuRdtxt_Click();
    EXPECT_EQ(window(ListSource::ReadFromText), read);
    EXPECT_EQ(shown(*read), (std::vector<Bet>{{1, 2, 3, 4, 5, 6, 7}}));
    EXPECT_EQ(read->gridModel()->keyAt(0), 1);
}

TEST_F(SourcesFromTheMainWindow, RotationMenusBuildTheListAndTheRecallShowsIt) {
    choose({33, 4, 8, 12, 15, 19, 22, 26, 29, 31}, {11, 2, 6});
    // The basic wheel for ten picks.
    main->mnuRt_Click();
    main->meuRt_Click(10);
    GAgan* rote = window(ListSource::RotationMatrix);
    ASSERT_TRUE(rote);
    // Three back picks make C(3,2) = 3 pairs, and each row of the wheel is combined with each
    // pair.
    const long long basic = (long long)sources::readBasicMatrix(10).size() * 3;
    EXPECT_EQ(rote->gridModel()->rowCount(), basic);
    EXPECT_EQ(rote->windowTitle(), GAgan::listCaption(basic));

    // 中2保2 of the super wheels: the item shows the count the list holds.
    main->mnuQnjz_Click();
    ASSERT_TRUE(main->mnuRt22->isEnabled());
    main->mnuRtSuper_Click(22);
    rote = window(ListSource::RotationMatrix);
    ASSERT_TRUE(rote);
    // The count is taken from the window; the menu text and the stored table must then agree with
    // it.
    const long long super = rote->gridModel()->rowCount();
    EXPECT_TRUE(main->mnuRt22->text().contains(QStringLiteral("共计%1注").arg(super)))
        << main->mnuRt22->text().toStdString();
    EXPECT_EQ(file(QStringLiteral("zuheRote")).size(), size_t(super));
    for (const Bet& b : shown(*rote)) EXPECT_TRUE(std::is_sorted(b.begin(), b.begin() + 5));
    rote->MSFlexGrid1_DblClick(0);
    closeWindow(ListSource::RotationMatrix);

    main->mnuCallRote_Click();
    GAgan* recalled = window(ListSource::RotationRecalled);
    ASSERT_TRUE(recalled);
    // One bet was double-clicked away before the window closed, so the recall has one fewer and
    // starts at key 2.
    EXPECT_EQ(recalled->gridModel()->rowCount(), super - 1);
    EXPECT_EQ(recalled->gridModel()->keyAt(0), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass is gone again
}

TEST_F(SourcesFromTheMainWindow, BankerRotationMapsThePositionsIntoTheBankersAndPicks) {
    choose({30, 4, 11, 17, 20, 24, 27, 33}, {2, 9, 5});
    bankers({21, 6});
    main->mnuDtxj_Click();
    ASSERT_TRUE(main->mnuZb[3]->isEnabled());  // 中4保4
    main->mnuZb_Click(3);
    GAgan* rote = window(ListSource::RotationMatrix);
    ASSERT_TRUE(rote);
    const std::vector<Bet> bets = shown(*rote);
    ASSERT_FALSE(bets.empty());
    // Each front combination appears once with each of the 3 back pairs, so the total divides by
    // 3.
    EXPECT_EQ(bets.size() % 3, 0u);
    // The two bankers and the eight picks, ten numbers in all; a front number from outside them
    // means a wheel position was mapped wrongly. The order here does not matter, since std::count
    // searches the whole vector.
    const std::vector<int> pool{6, 21, 4, 11, 17, 20, 24, 27, 30, 33};
    for (const Bet& b : bets) {
        EXPECT_TRUE(std::count(b.begin(), b.begin() + 5, 21) && std::count(b.begin(), b.begin() + 5, 6));
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(std::count(pool.begin(), pool.end(), b[size_t(i)]));
        EXPECT_TRUE(std::is_sorted(b.begin(), b.begin() + 5));
    }
}

// A list whose first bet numbers were all filtered out: recalled from the
// menu, it opens on the first page that holds a bet, and counts its pages as
// the generated window counts them.
TEST_F(SourcesFromTheMainWindow, TheRecalledListOpensOnItsFirstPageHoldingABet) {
    choose({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {1, 2, 3, 4, 5});
    main->mnuLst->trigger();
    GAgan* list = window(ListSource::Generated);
    ASSERT_TRUE(list);
    // C(15,5) = 3003 fronts times C(5,2) = 10 back pairs give 30030 bets, enough for several
    // pages.
    ASSERT_EQ(list->storedList().size(), 3003 * 10);
    std::vector<testing_support::BetMark> marks;
    // Bets 1 to 10001 are marked out: the whole first page of 10000 and the first bet of the
    // second page.
    for (long long i = 1; i <= 10001; ++i) marks.emplace_back(i, true, QStringLiteral("和值"));
    testing_support::markBets(list->storedList(), marks);
    list->Text1->setText(QStringLiteral("2"));
    QTest::mouseClick(list->Command111, Qt::LeftButton);
    const QString pages = list->PageLabel->text();
    // Pages are counted over all 30030 bets, which need 4 pages of 10000. The 20029 bets left
    // would need just 3.
    EXPECT_EQ(pages, QStringLiteral("第2页/共4页"));
    closeWindow(ListSource::Generated);

    main->mnuCallfd->trigger();
    GAgan* recalled = window(ListSource::Recalled);
    ASSERT_TRUE(recalled);
    EXPECT_EQ(recalled->Text1->text(), QStringLiteral("2"));
    EXPECT_EQ(recalled->PageLabel->text(), pages);
    // Page 2 spans bets 10001 to 20000. Bet 10001 is out, so 9999 rows remain and the first key is
    // 10002.
    ASSERT_EQ(recalled->gridModel()->rowCount(), 9999);
    EXPECT_EQ(recalled->gridModel()->keyAt(0), 10002);
    EXPECT_EQ(recalled->windowTitle(), GAgan::listCaption(30030 - 10001) + QStringLiteral("，本页9999注"));
}

// The recalls of lists never made, from the menu: an empty grid whose
// caption counts 0.
TEST_F(SourcesFromTheMainWindow, RecallsOfListsNeverMadeCountNone) {
    for (QAction* item : {main->mnuCallfd, main->mnuCallZhmb, main->mnuCallRote, main->mnuCatxt}) {
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        // The loop knows the menu item but not its ListSource, so the window is found as the
        // active one, which is where a menu click puts it.
        GAgan* w = qobject_cast<GAgan*>(frame->mdiArea->activeSubWindow()->widget());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->gridModel()->rowCount(), 0);
        EXPECT_EQ(w->windowTitle(), GAgan::listCaption(0));
    }
}

TEST_F(SourcesFromTheMainWindow, GroupTemplateFromTheListsAndItsWindow) {
    choose({1, 2, 3, 4, 5, 6}, {1, 2});
    // C(6,5) = 6 fronts with the single back pair 1, 2 give 6 bets, the number the template must
    // hold.
    main->mnuLst_Click();
    GAgan* list = window(ListSource::Generated);
    ASSERT_TRUE(list);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("加入组号模板"));
    list->cmdAdmb_Click();
    main->mnuCallZhmb_Click();
    GAgan* templ = window(ListSource::GroupTemplate);
    ASSERT_TRUE(templ);
    EXPECT_EQ(templ->gridModel()->rowCount(), 6);
    // In the template's own window the button that adds to the template elsewhere empties it
    // instead, and its label says so.
    EXPECT_EQ(templ->cmdAdmb->text(), QStringLiteral("清空组号模板(&A)"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    QTest::mouseClick(templ->cmdAdmb, Qt::LeftButton);
    EXPECT_EQ(templ->gridModel()->rowCount(), 0);
    // The generated list goes on working after the clearing.
    list->MSFlexGrid1_DblClick(0);
    // The list still has its own 6 bets after the template was emptied, and the double click takes
    // out one of them.
    EXPECT_EQ(list->storedList().remaining(), 5);
}

TEST_F(SourcesFromTheMainWindow, ToolbarOpensTheBankerDragListAndTheRotationMatrix) {
    choose({22, 3, 15, 9, 30}, {11, 2, 5});
    bankers({7});
    shell::Toolbar2_ButtonClick(QStringLiteral("btnZhss"));
    GAgan* banker = window(ListSource::BankerDrag);
    ASSERT_TRUE(banker);
    EXPECT_EQ(banker->windowTitle(), GAgan::listCaption(15));  // C(5,4) * C(3,2)

    // The toolbar's wheel, with a stale back count: every back pair is used.
    state::state().sim.PredictionSizeHou = 0;
    shell::Toolbar2_ButtonClick(QStringLiteral("btnXzjz"));
    GAgan* rote = window(ListSource::RotationMatrix);
    ASSERT_TRUE(rote);
    const long long rows = rote->gridModel()->rowCount();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(rows % 3, 0);
    for (const Bet& b : shown(*rote)) EXPECT_TRUE(std::count(b.begin(), b.begin() + 5, 7));
    // A second press builds the list anew in a new window.
    QPointer<GAgan> first(rote);
    shell::Toolbar2_ButtonClick(QStringLiteral("btnXzjz"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer turns null when its window is destroyed, so this shows that the first window is
    // gone. `rote` dangles from here on and must not be used.
    EXPECT_FALSE(first);
    EXPECT_EQ(window(ListSource::RotationMatrix)->gridModel()->rowCount(), rows);
}

}  // namespace
