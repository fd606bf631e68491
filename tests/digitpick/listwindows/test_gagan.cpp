// The digit list windows offscreen, as a user meets them: digits picked on
// the main window, the list opened from the toolbar, paged, a bet removed and
// restored, inverted, added to the group template, the template opened and
// cleared, the last list reopened; and what the window does when a list is
// large, a build fails or the working database cannot be opened.
#include "common/base/printsheet.h"
#include "common/betlist/listmodel.h"
#include "common/betlist/store.h"
#include "common/lists/grouptemplate.h"
#include "common/platform/db.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/listwindows/Dialog.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/listwindows/listwindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/printzuhe.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/stored_list.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>

using namespace digitpick;
using namespace digitpick::state;
using namespace common::lists;
using namespace digitpick::lists;
using namespace digitpick::listwindows;
using digitpick::shell::MDIForm1;

namespace {

class ListWindows : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        session::setProcessEnder([this] { ++ended; });
    }
    void TearDown() override {
        frame.reset();
        session::setProcessEnder({});
        forgetDigitListWindowStates();
        DigitUserFixture::TearDown();
    }
    void openFrame(int positions, const std::vector<testing_support::RealDigitDraw>& draws = {}) {
        makeUser();
        saveGameShape(QStringLiteral("u"), GameShape{positions, false, 9, 0, 9});
        if (!draws.empty()) testing_support::storeDigitDraws(history, draws);
        frame = std::make_unique<MDIForm1>();
        frame->show();
        ASSERT_TRUE(frame->Form_Load());
    }
    Frmmain::Frmmain* main() { return frame->frmmain(); }
    // Clicks the digit boxes of position p in the order given.
    void pick(int p, std::initializer_list<int> digits) {
        for (int d : digits) main()->digitBoxes(p)[size_t(d)]->click();
    }
    void pickAll(int p) { main()->bulkButtons(p)[12]->click(); }
    GAgan* openList() {
        frame->buttons["btnZhss"]->click();
        return listWindow(ListSource::Generated);
    }
    // The list of 1 2 | 3 | 4, two bets, in a game of three positions.
    GAgan* openListOfTwo() {
        pick(1, {1, 2});
        pick(2, {3});
        pick(3, {4});
        return openList();
    }
    static QTableView* grid(GAgan* w) { return w->MSFlexGrid1; }
    static int rows(GAgan* w) { return w->gridModel()->rowCount(); }
    static long long idxAt(GAgan* w, int row) { return w->gridModel()->keyAt(row); }
    static QString cell(GAgan* w, int row, int col) { return w->gridModel()->value(row, col).toString(); }
    static QStringList headers(GAgan* w) {
        QStringList h;
        for (int c = 0; c < w->gridModel()->columnCount(); ++c)
            h << w->gridModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return h;
    }
    static void doubleClickRow(GAgan* w, int row) {
        QTableView* g = grid(w);
        const QRect r = g->visualRect(g->model()->index(row, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void page(GAgan* w, const QString& text) {
        w->Text1->setText(text);
        w->Command111->click();
    }
    static void closeWindow(GAgan* w) {
        QPointer<GAgan> p(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_TRUE(sub);
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.isNull());
    }
    // The list as its windows share it, read.
    std::shared_ptr<StoredList> stored(ListSource s, int positions) {
        auto l = openDigitList(working, s, positions);
        l->open();
        return l;
    }

    // The list's own connection can grow the file by no page: a full disk.
    std::shared_ptr<StoredList> fillWorkingDatabase() {
        auto l = openDigitList(working, ListSource::Generated, 3);
        plat::Database* db = l->database();
        EXPECT_TRUE(db);
        db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS filler (x BLOB)"));
        const qlonglong pages = db->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        db->scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        // A full disk leaves no room inside the pages either: a small list
        // would fit in what is left of them.
        for (const QString& sql : {QStringLiteral("INSERT INTO filler VALUES (zeroblob(32 + 0 * ?1))"),
                                   QStringLiteral("INSERT INTO zuheChunk VALUES ('filler', ?1, 0, zeroblob(32), 0)")})
            for (int i = 0; i < 100000; ++i) {
                try {
                    db->execute(sql, {i});
                } catch (const plat::DbError&) {
                    break;
                }
            }
        return l;
    }

    std::unique_ptr<MDIForm1> frame;
    int ended = 0;
};

TEST_F(ListWindows, PickOpenPageExcludeInvertTemplateAndReopen) {
    openFrame(5);
    pick(1, {3, 1});
    for (int p = 2; p <= 5; ++p) pickAll(p);
    GAgan* w = openList();
    ASSERT_TRUE(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(frame->mdiArea->activeSubWindow(), sub);
    // 2 x 10^4 bets, position 1 slowest in the order chosen; page 1 shows 1..10000.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("复选组合情况排列总表合计：20000注"));
    EXPECT_EQ(headers(w), (QStringList{"号码索引", "1位", "2位", "3位", "4位", "5位"}));
    ASSERT_EQ(rows(w), 10000);
    EXPECT_EQ(idxAt(w, 9999), 10000);
    EXPECT_EQ(cell(w, 0, 1), QStringLiteral("3"));
    EXPECT_EQ(cell(w, 9999, 1), QStringLiteral("3"));
    EXPECT_TRUE(w->KeepMode);
    // The boxes filled from the history (empty here: they keep their first texts).
    EXPECT_EQ(w->txtSh[1]->text(), QStringLiteral("99"));
    EXPECT_EQ(w->Combo1[29]->count(), 26);
    EXPECT_EQ(w->Combo1[29]->itemData(25).toInt(), 250);

    // Pages by bet number; the caption keeps counting every bet.
    page(w, QStringLiteral("2"));
    ASSERT_EQ(rows(w), 10000);
    EXPECT_EQ(idxAt(w, 0), 10001);
    EXPECT_EQ(cell(w, 0, 1), QStringLiteral("1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("复选组合情况排列总表合计：20000注"));
    // Pasted letters and a page beyond every bet number do nothing.
    for (const char* text : {"2x", "", "999999"}) {
        page(w, QString::fromLatin1(text));
        EXPECT_EQ(idxAt(w, 0), 10001) << text;
    }
    page(w, QStringLiteral("3"));
    EXPECT_EQ(rows(w), 0);
    page(w, QStringLiteral("0"));
    EXPECT_EQ(rows(w), 0);
    page(w, QStringLiteral("2"));

    // A double click removes a bet, a second one brings it back; the row stays.
    doubleClickRow(w, 0);
    EXPECT_TRUE(w->gridModel()->isGreyed(10001));
    EXPECT_EQ(rows(w), 10000);
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("复选组合情况排列总表（每页至多显示10000注，双击任意注可删除）   合计：19999注"));
    EXPECT_EQ(w->storedList()->remaining(), 19999);
    doubleClickRow(w, 0);
    EXPECT_FALSE(w->gridModel()->isGreyed(10001));
    EXPECT_EQ(w->storedList()->remaining(), 20000);
    // Removed again, and undo brings it back: the grid then shows every remaining bet.
    doubleClickRow(w, 0);
    w->cmdRetn->click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("合计：20000注："));
    EXPECT_EQ(rows(w), 20000);

    // Invert all, with the left button: nothing remains; again: all of it.
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("合计：0注："));
    EXPECT_EQ(rows(w), 0);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(rows(w), 20000);
    // The right button records a template step instead and changes no flag.
    QTest::mouseClick(w->Command3, Qt::RightButton);
    EXPECT_EQ(w->st->PendingStepKind, StepInvertLast);
    w->mnuAdm->hide();
    w->mnuAdf->trigger();
    EXPECT_EQ(w->storedList()->remaining(), 20000);
    EXPECT_EQ(w->HScroll1->maximum(), 1);
    {
        auto db = plat::Database::open(working);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT intCmdnb FROM moban WHERE idx = 1")).toInt(), StepInvertLast);
    }

    // Bet 1 removed by hand, then the remaining bets go into the group template.
    ASSERT_EQ(idxAt(w, 0), 1);
    doubleClickRow(w, 0);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("加入组号模板"));
    w->cmdAdmb->click();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("添加组号模板"));
    EXPECT_EQ(stored(ListSource::GroupTemplate, 5)->size(), 19999);
    // Cancel adds nothing (the template is rebuilt only on OK).
    prompts.expectMessage(plat::mb::Cancel);
    w->cmdAdmb->click();

    // The template window: every bet of the template remains, numbered from 1.
    main()->mnuCallZhmb->trigger();
    GAgan* t = listWindow(ListSource::GroupTemplate);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cmdAdmb->text(), QStringLiteral("清空组号模板(&A)"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("复选组合情况排列总表   合计：19999注"));
    // One header form in every list window.
    EXPECT_EQ(headers(t), (QStringList{"号码索引", "1位", "2位", "3位", "4位", "5位"}));
    EXPECT_EQ(rows(t), 10000);
    EXPECT_EQ(cell(t, 0, 5), QStringLiteral("1"));  // 3 0 0 0 1, the template's first bet
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    t->cmdAdmb->click();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("合计：0注："));
    EXPECT_EQ(rows(t), 0);
    EXPECT_EQ(testing_support::readStoredList(working, QStringLiteral("zuheMoban"))->size(), 0);

    // The last list again, after the generated window closed: its flags as left.
    closeWindow(w);
    main()->mnuCallfd->trigger();
    GAgan* r = listWindow(ListSource::Recalled);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("复选组合情况排列总表   合计：19999注"));
    EXPECT_EQ(headers(r), (QStringList{"号码索引", "1位", "2位", "3位", "4位", "5位"}));
    ASSERT_EQ(rows(r), 9999);
    EXPECT_EQ(idxAt(r, 0), 2);
    // Undo works on what was left: the bet removed by hand comes back.
    r->cmdRetn->click();
    EXPECT_EQ(r->storedList()->remaining(), 20000);
    EXPECT_EQ(ended, 0);
}

TEST_F(ListWindows, AnOpenListIsBroughtForwardAndClosingResetsItsControls) {
    openFrame(3);
    pick(1, {1});
    pick(2, {2});
    pick(3, {3, 4});
    GAgan* w = openList();
    ASSERT_TRUE(w);
    w->Option1[1]->click();
    EXPECT_FALSE(w->KeepMode);
    w->Option36->click();
    EXPECT_EQ(w->FrameBounds->currentWidget(), w->Frame10);
    w->OptCz[0]->click();
    EXPECT_EQ(w->Frame2->currentIndex(), 1);
    w->Text1->setText(QStringLiteral("7"));
    // Another pick with the window open only brings it forward.
    pick(3, {5});
    EXPECT_EQ(openList(), w);
    EXPECT_EQ(w->storedList()->size(), 2);
    closeWindow(w);
    w = openList();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->storedList()->size(), 3);
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_TRUE(w->KeepMode);
    EXPECT_EQ(w->FrameBounds->currentWidget(), w->Frame9);
    EXPECT_EQ(w->Frame2->currentIndex(), 0);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(w->HScroll1->minimum(), 1);
    EXPECT_EQ(w->HScroll1->maximum(), 1);
}

TEST_F(ListWindows, TheCaptionOfAReopenedListCountsEveryRemainingBet) {
    openFrame(5);
    auto list = stored(ListSource::Generated, 5);
    ASSERT_TRUE(buildFromDigits(*list, {{1, 2},
                                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}})
                    .ok());
    std::vector<testing_support::BetMark> marks;
    for (long long i = 12001; i <= 20000; ++i) marks.emplace_back(i, true);
    testing_support::markBets(*list, marks);
    main()->mnuCallfd->trigger();
    GAgan* r = listWindow(ListSource::Recalled);
    ASSERT_TRUE(r);
    EXPECT_EQ(rows(r), 10000);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("复选组合情况排列总表   合计：12000注"));
    // A change made through another holder of the list shows at once.
    testing_support::markBets(*list, {{1, true}});
    EXPECT_EQ(r->windowTitle(), QStringLiteral("合计：11999注："));
    EXPECT_EQ(idxAt(r, 0), 2);
}

// A list whose first bet numbers were all filtered out reopens on the first
// page that holds a bet, its number in the page box.
TEST_F(ListWindows, AReopenedListOpensOnItsFirstPageHoldingABet) {
    openFrame(5);
    auto list = stored(ListSource::Generated, 5);
    ASSERT_TRUE(buildFromDigits(*list, {{1, 2},
                                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}})
                    .ok());
    std::vector<testing_support::BetMark> marks;
    for (long long i = 1; i <= 10003; ++i) marks.emplace_back(i, true);
    testing_support::markBets(*list, marks);
    main()->mnuCallfd->trigger();
    GAgan* r = listWindow(ListSource::Recalled);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Text1->text(), QStringLiteral("2"));
    ASSERT_EQ(rows(r), 9997);
    EXPECT_EQ(idxAt(r, 0), 10004);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("复选组合情况排列总表   合计：9997注"));
    // Page 1 is there, empty.
    page(r, QStringLiteral("1"));
    EXPECT_EQ(rows(r), 0);
}

TEST_F(ListWindows, ANotYetStoredListIsToldNotShownSilently) {
    openFrame(3);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("还没有生成过组号排列"));
    main()->mnuCallfd->trigger();
    EXPECT_EQ(testing_support::lastShown(prompts).title,
              QStringLiteral("调用上次组号排列"));  // no error: nothing was stored
    GAgan* r = listWindow(ListSource::Recalled);
    ASSERT_TRUE(r);
    EXPECT_EQ(rows(r), 0);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("复选组合情况排列总表   合计：0注"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("还没有读入过组号文本"));
    main()->mnuCatxt->trigger();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("调用已读文本过滤"));
    // The template comes with the user's database: empty, no message.
    main()->mnuCallZhmb->trigger();
    ASSERT_TRUE(listWindow(ListSource::GroupTemplate));
    EXPECT_EQ(rows(listWindow(ListSource::GroupTemplate)), 0);
}

TEST_F(ListWindows, BetsReadFromATextOpenInTheirWindowAndJoinTheTemplate) {
    openFrame(3);
    const QString file = appPath(QStringLiteral("bets.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1 2 3\r\n4 5 6\r\n1 2 3\r\n");
    }
    prompts.expectOpenFile(file)
        .expectInput(QStringLiteral("1"))
        .expectMessage(plat::mb::OK, QStringLiteral("读入3注"));
    main()->mnuRdtxt->trigger();
    GAgan* w = listWindow(ListSource::ReadFromText);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("复选组合情况排列总表   合计：3注"));
    EXPECT_EQ(headers(w), (QStringList{"号码索引", "1位", "2位", "3位"}));
    EXPECT_EQ(rows(w), 3);
    prompts.expectMessage(plat::mb::OK);
    w->cmdAdmb->click();
    auto templ = stored(ListSource::GroupTemplate, 3);
    ASSERT_EQ(templ->size(), 2);
    // Read again while the window is open: it closes and comes back on the new bets.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("7 8 9\r\n");
    }
    prompts.expectOpenFile(file)
        .expectInput(QStringLiteral("1"))
        .expectMessage(plat::mb::OK, QStringLiteral("读入1注"));
    main()->mnuRdtxt->trigger();
    w = listWindow(ListSource::ReadFromText);
    ASSERT_TRUE(w);
    EXPECT_EQ(rows(w), 1);
    EXPECT_EQ(cell(w, 0, 1), QStringLiteral("7"));
}

TEST_F(ListWindows, AListOverAMillionBetsAsksFirst) {
    openFrame(7);
    for (int p = 1; p <= 7; ++p) pick(p, {1});
    GAgan* w = openList();
    ASSERT_TRUE(w);
    closeWindow(w);
    for (int p = 1; p <= 6; ++p) pickAll(p);
    pick(7, {2});  // 10^6 x 2 bets
    prompts.expectMessage(plat::mb::No, QStringLiteral("2000000"));
    w = openList();
    ASSERT_TRUE(w);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("组合注数"));
    // Declined: the list as it was.
    EXPECT_EQ(w->storedList()->size(), 1);
    EXPECT_EQ(rows(w), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("复选组合情况排列总表合计：1注"));
}

TEST_F(ListWindows, AFailedBuildIsToldAndLeavesTheOldList) {
    openFrame(3);
    GAgan* w = openListOfTwo();
    ASSERT_TRUE(w);
    w->MSFlexGrid1_DblClick(1);
    closeWindow(w);
    {
        auto db = plat::Database::open(working);
        testing_support::failListWrites(*db);
    }
    pick(3, {5, 6});
    prompts.expectMessage(plat::mb::OK, QStringLiteral("组号没有生成"));
    w = openList();
    ASSERT_TRUE(w);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("数据库错误"));
    EXPECT_FALSE(testing_support::lastShown(prompts).text.contains(QStringLiteral("INSERT")));
    EXPECT_EQ(w->storedList()->size(), 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("复选组合情况排列总表合计：1注"));
    EXPECT_EQ(rows(w), 1);
    EXPECT_EQ(ended, 0);
}

TEST_F(ListWindows, ABuildOnAFullDiskShowsTheOldListOrNone) {
    openFrame(3);
    auto fullDisk = [this] { return fillWorkingDatabase(); };
    for (int p = 1; p <= 3; ++p) pickAll(p);
    {
        // No list stored yet: after the failure no window, empty or not.
        const auto held = fullDisk();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("组号没有生成，列表保持原来的样子"));
        GAgan* none = openList();
        EXPECT_EQ(none, nullptr);
        if (none) closeWindow(none);
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("数据库错误"));
        held->database()->scalar(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    }
    for (int p = 1; p <= 3; ++p) main()->bulkButtons(p)[11]->click();
    GAgan* w = openListOfTwo();
    ASSERT_TRUE(w);
    closeWindow(w);
    for (int p = 1; p <= 3; ++p) pickAll(p);
    {
        // A list stored: the window shows it, as it was.
        const auto held = fullDisk();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("组号没有生成，列表保持原来的样子"));
        w = openList();
        ASSERT_TRUE(w);
        EXPECT_EQ(rows(w), 2);
        EXPECT_EQ(cell(w, 1, 1), QStringLiteral("2"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("复选组合情况排列总表合计：2注"));
        held->database()->scalar(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    }
    EXPECT_EQ(ended, 0);
}

// A new user's first add when the working database takes no more (a full
// disk, here a database that refuses every new stored list): the shipped
// template's empty table of an earlier version has nothing to convert, so the
// player hears only that the template stays as it was, and the file keeps
// what it held.
TEST_F(ListWindows, ANewUsersFirstTemplateAddThatCannotBeStoredIsToldOnce) {
    openFrame(3);
    GAgan* w = openListOfTwo();
    ASSERT_TRUE(w);
    const auto held = openDigitList(working, ListSource::Generated, 3);
    ASSERT_TRUE(held->database()->tableExists(QStringLiteral("zuheMoban")));
    held->database()->execute(
        QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON zuheMeta BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    prompts.clearShown();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("是否把目前组合缩水后的号码加入组号模板"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有加入组号模板，模板保持原样。"));
    w->cmdAdmb->click();
    EXPECT_TRUE(prompts.allConsumed());
    ASSERT_EQ(prompts.shown().size(), 2u) << prompts.messages().join(u'|').toStdString();
    EXPECT_EQ(prompts.shown()[1].title, QStringLiteral("数据库错误"));
    held->database()->execute(QStringLiteral("DROP TRIGGER full"));
    EXPECT_FALSE(testing_support::readStoredList(working, QStringLiteral("zuheMoban")));
}

TEST_F(ListWindows, TheMainWindowStaysMaximisedAsListsComeAndGo) {
    openFrame(3);
    QMdiSubWindow* mainSub = qobject_cast<QMdiSubWindow*>(main()->parentWidget());
    ASSERT_TRUE(mainSub);
    ASSERT_TRUE(mainSub->isMaximized());
    const QRect board = main()->digitBoxes(1)[0]->geometry();
    int restored = 0;
    QObject::connect(mainSub, &QMdiSubWindow::windowStateChanged, [&](Qt::WindowStates, Qt::WindowStates now) {
        if (!(now & Qt::WindowMaximized)) ++restored;
    });
    pick(1, {1});
    pick(2, {2});
    pick(3, {3, 4});
    GAgan* w = openList();
    ASSERT_TRUE(w);
    auto* listSub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    EXPECT_TRUE(listSub->isMaximized());
    frame->buttons["btnXhgl"]->click();  // back to the main window
    EXPECT_EQ(frame->mdiArea->activeSubWindow(), mainSub);
    EXPECT_TRUE(listSub->isMaximized());
    main()->mnuCallfd->trigger();
    frame->mdiArea->setActiveSubWindow(mainSub);
    closeWindow(w);
    EXPECT_TRUE(mainSub->isMaximized());
    EXPECT_EQ(restored, 0);
    EXPECT_EQ(main()->digitBoxes(1)[0]->geometry(), board);
}

TEST_F(ListWindows, ATemplateTakesListsOfItsOwnShapeOnly) {
    openFrame(5);
    pick(1, {1, 2});
    for (int p = 2; p <= 5; ++p) pick(p, {3});
    GAgan* w = openList();
    ASSERT_TRUE(w);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("是否把目前组合缩水后的号码加入组号模板"));
    w->cmdAdmb->click();
    closeWindow(w);
    ASSERT_EQ(stored(ListSource::GroupTemplate, 5)->size(), 2);

    // The history is empty: the shape may change, here to three positions.
    saveGameShape(QStringLiteral("u"), GameShape{3, false, 9, 0, 9});
    main()->Form_Load();
    for (int p = 1; p <= 3; ++p) main()->bulkButtons(p)[11]->click();
    w = openListOfTwo();
    ASSERT_TRUE(w);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("是否把目前组合缩水后的号码加入组号模板"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("组号模板中是5位的组号，这个列表是3位的组号"));
    w->cmdAdmb->click();
    auto templ = stored(ListSource::GroupTemplate, 3);
    ASSERT_TRUE(templ->get());
    EXPECT_EQ(templ->size(), 2);
    EXPECT_EQ(templ->get()->shape().places, 5);

    // Cleared, the template takes the three-position bets, each once.
    main()->mnuCallZhmb->trigger();
    GAgan* t = listWindow(ListSource::GroupTemplate);
    ASSERT_TRUE(t);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    t->cmdAdmb->click();
    closeWindow(t);
    for (int i = 0; i < 2; ++i) {
        prompts.expectMessage(plat::mb::OK, QStringLiteral("是否把目前组合缩水后的号码加入组号模板"));
        w->cmdAdmb->click();
    }
    EXPECT_EQ(templ->size(), 2);
    EXPECT_EQ(templ->get()->shape().places, 3);
    main()->mnuCallZhmb->trigger();
    t = listWindow(ListSource::GroupTemplate);
    ASSERT_TRUE(t);
    EXPECT_EQ(headers(t), (QStringList{"号码索引", "1位", "2位", "3位"}));
    ASSERT_EQ(rows(t), 2);
    EXPECT_EQ(cell(t, 0, 1) + cell(t, 0, 2) + cell(t, 0, 3), QStringLiteral("134"));
    EXPECT_EQ(cell(t, 1, 1) + cell(t, 1, 2) + cell(t, 1, 3), QStringLiteral("234"));
}

TEST_F(ListWindows, AClickOffTheBetsKeepsTheUndoCopy) {
    openFrame(3);
    pick(1, {1, 2, 3});
    pick(2, {3});
    pick(3, {4});
    GAgan* w = openList();
    ASSERT_TRUE(w);
    w->MSFlexGrid1_DblClick(0);    // bet 1 removed: the undo copy is the list before
    page(w, QStringLiteral("5"));  // an empty page: no bet under the pointer
    w->MSFlexGrid1_DblClick(0);
    w->MSFlexGrid1_DblClick(-1);
    QTest::mouseDClick(grid(w)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    w->cmdRetn->click();
    EXPECT_EQ(w->storedList()->remaining(), 3);
}

TEST_F(ListWindows, ThePageBoxTakesDigitsAndBackspaceOnly) {
    openFrame(3);
    pick(1, {1});
    pick(2, {2});
    pick(3, {3});
    GAgan* w = openList();
    ASSERT_TRUE(w);
    w->Text1->clear();
    QTest::keyClicks(w->Text1, QStringLiteral("a1- 2.x"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("12"));
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QTest::keyClick(w->Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1"));
    int key = 'q';
    w->Text1_KeyPress(key);
    EXPECT_EQ(key, 0);
    key = '7';
    w->Text1_KeyPress(key);
    EXPECT_EQ(key, '7');
}

TEST_F(ListWindows, PrintingListsWhatTheGridLists) {
    openFrame(3);
    GAgan* w = openListOfTwo();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->listedView().kind, betlist::BetList::View::Page);
    w->MSFlexGrid1_DblClick(0);
    EXPECT_EQ(w->listedView().kind, betlist::BetList::View::Remaining);
    page(w, QStringLiteral("2"));
    // An empty page: nothing to print, and the user is told.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有可以打印"));
    w->CmdPrint->click();
    page(w, QStringLiteral("1"));
    w->CmdPrint->click();
    ASSERT_FALSE(desktopOpened.isEmpty());
}

// A print takes the bets of the window pressed, though another list window
// showed its own since.
TEST_F(ListWindows, APrintTakesTheBetsOfTheWindowPressed) {
    openFrame(3);
    GAgan* w = openListOfTwo();
    ASSERT_TRUE(w);
    main()->mnuCallZhmb->trigger();
    GAgan* t = listWindow(ListSource::GroupTemplate);
    ASSERT_TRUE(t);
    ASSERT_EQ(rows(t), 0);
    // No word processor: the sheet goes to Print.txt.
    plat::setDesktopOpener([this](const QUrl& url) {
        desktopOpened << url;
        return !url.toLocalFile().endsWith(QLatin1String(".odt"));
    });
    w->CmdPrint->click();
    QFile f(common::printTextPath(folder));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("<1>1 3 4   <2>2 3 4   "));
    // The empty template's own press finds nothing to print.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有可以打印"));
    t->CmdPrint->click();
}

TEST_F(ListWindows, AClosedWindowLeavesNoBetsToPrint) {
    openFrame(3);
    GAgan* w = openListOfTwo();
    ASSERT_TRUE(w);
    ASSERT_TRUE(state::state().db.ListRecordset);
    closeWindow(w);
    EXPECT_FALSE(state::state().db.ListRecordset);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有打开的组号列表"));
    EXPECT_EQ(state::PrintZuhe(3), state::PrintOutcome::NoList);
}

TEST_F(ListWindows, AWorkingDatabaseThatCannotBeOpenedIsToldAndTheProgramGoesOn) {
    openFrame(3);
    pick(1, {1});
    pick(2, {2});
    pick(3, {3});
    state::state().db.CombinationDb.reset();
    {
        QFile f(working);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无法打开工作数据库"));
    EXPECT_EQ(openList(), nullptr);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("数据库错误"));
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(ListWindows, AMissingWorkingDatabaseComesFromTheTemplate) {
    openFrame(3);
    pick(1, {1});
    pick(2, {2});
    pick(3, {3});
    state::state().db.CombinationDb.reset();
    ASSERT_TRUE(QFile::remove(working));
    GAgan* w = openList();
    ASSERT_TRUE(w);
    EXPECT_TRUE(QFile::exists(working));
    EXPECT_EQ(w->storedList()->size(), 1);
}

TEST_F(ListWindows, TheTemplateBrowserRangeFollowsTheSteps) {
    openFrame(3);
    {
        auto db = plat::Database::open(working);
        for (int i = 1; i <= 5; ++i)
            db->execute(QStringLiteral("INSERT INTO moban (idx, intCmdnb) VALUES (?1, 0)"), {i});
    }
    main()->mnuCallZhmb->trigger();
    GAgan* t = listWindow(ListSource::GroupTemplate);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->HScroll1->maximum(), 5);
}

TEST_F(ListWindows, TheBoundsAndValueListsComeFromTheWholeHistory) {
    // Position 3: 4 three times, 7 twice, 1 once; position 1 from 0 to 5.
    openFrame(5, {{2024001, {0, 0, 4, 0, 9}},
                  {2024002, {1, 1, 7, 1, 8}},
                  {2024003, {2, 2, 4, 2, 7}},
                  {2024004, {3, 3, 1, 3, 6}},
                  {2024005, {4, 4, 7, 4, 5}},
                  {2024006, {5, 5, 4, 5, 4}}});
    for (int p = 1; p <= 5; ++p) pick(p, {1});
    GAgan* w = openList();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtW[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtW[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(w->txtW[4]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtW[5]->text(), QStringLiteral("7"));
    EXPECT_EQ(w->txtW[16]->text(), QStringLiteral(" 4 7 1 "));
    EXPECT_EQ(w->txtW[23]->text(), QStringLiteral("3"));  // the N box of position 3
    // Every row's boxes are the ones the row table names, no two rows share one.
    std::set<QWidget*> controls;
    for (int k = 0; k < GAgan::ParamRows; ++k) {
        const GAgan::ParamRow& r = w->paramRow(k);
        for (QWidget* c : std::initializer_list<QWidget*>{r.option, r.lower, r.upper, r.count, r.values}) {
            EXPECT_NE(c, nullptr) << k;
            EXPECT_TRUE(controls.insert(c).second) << k;
        }
        EXPECT_EQ(r.check, w->Check1[size_t(k)]) << k;
    }
    EXPECT_EQ(w->paramRow(20).chooser, w->Combo1[21]);
    EXPECT_EQ(w->paramRow(8).values, w->txtW[16]);
    EXPECT_EQ(w->paramRow(12).option, w->OptW[6]);
    EXPECT_EQ(w->paramRow(13).values, w->txt5c[10]);
    EXPECT_EQ(w->paramRow(20).count, w->txt3c[11]);
    EXPECT_EQ(w->paramRow(22).option, w->OptAcz);
    EXPECT_EQ(w->paramRow(26).upper, w->txtCjo[1]);
}

TEST_F(ListWindows, ClearingAMissingTemplateLeavesAnEmptyOne) {
    openFrame(3);
    {
        auto db = plat::Database::open(working);
        db->execute(QStringLiteral("DROP TABLE zuheMoban"));
    }
    main()->mnuCallZhmb->trigger();
    GAgan* t = listWindow(ListSource::GroupTemplate);
    ASSERT_TRUE(t);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    t->cmdAdmb->click();
    const auto back = testing_support::readStoredList(working, QStringLiteral("zuheMoban"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 0);
    // Cancel leaves a filled template alone.
    auto templ = stored(ListSource::GroupTemplate, 3);
    ASSERT_TRUE(templ->build(betlist::given({betlist::pack(std::vector<int>{1, 2, 3})})).ok());
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("清空"));
    t->cmdAdmb->click();
    EXPECT_EQ(testing_support::readStoredList(working, QStringLiteral("zuheMoban"))->size(), 1);
}

TEST(ProgressDialog, ShowsTheBarAndCancels) {
    Dialog d(191, nullptr, 0);
    const auto hook = d.hook();
    EXPECT_TRUE(hook(0, 382));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("组合排列进度栏"));
    EXPECT_TRUE(hook(191, 382));
    EXPECT_EQ(d.barLength(), 47);
    EXPECT_TRUE(hook(382, 382));
    EXPECT_EQ(d.barLength(), 95);
    d.cmdCancel->click();
    EXPECT_FALSE(hook(382, 382));
    // Not shown before its time.
    Dialog later(10, nullptr, 60000);
    EXPECT_TRUE(later.hook()(1, 20));
    EXPECT_FALSE(later.isVisible());
}

}  // namespace
