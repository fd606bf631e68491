#include "common/base/childwindows.h"
#include "common/base/frmPrint.h"
#include "common/platform/db.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/session/childwindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/shell/Frmpre.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/printzuhe.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/fake_opener.h"
#include "tests/support/shown_prompts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace common::base;
using namespace digitpick::state;
using namespace common::base;
using namespace common::shell;
using namespace digitpick::session;
using namespace digitpick::shell;

namespace {

class FrameTest : public testing_support::DigitUserFixture {
protected:
    void SetUp() override {
        DigitUserFixture::SetUp();
        setProcessEnder([this] { ++ended; });
        recordOpenings();
    }
    // Every later window records how it is opened (in place of the list
    // windows the frame registers).
    void recordOpenings() {
        for (int w = static_cast<int>(ChildWindow::GAgan); w <= static_cast<int>(ChildWindow::frmSltnum); ++w) {
            const auto window = static_cast<ChildWindow>(w);
            digitpick::session::setWindowOpener(window, [this, window](OpenMode m) {
                opened << windowName(window) + (m == OpenMode::Rebuild ? "/rebuild" : "/show") +
                              (state().db.ListRecordset ? "" : "/closed");
            });
        }
    }
    void TearDown() override {
        frame.reset();
        for (int w = 0; w <= static_cast<int>(ChildWindow::frmSltnum); ++w)
            digitpick::session::setWindowOpener(static_cast<ChildWindow>(w), {});
        setProcessEnder({});
        state().db.ListRecordset.reset();
        DigitUserFixture::TearDown();
    }
    void openFrame() {
        frame = std::make_unique<MDIForm1>();
        frame->show();
        ASSERT_TRUE(frame->Form_Load());
        recordOpenings();
    }
    void openSomeList() { showBets({{1, 2, 3, 4, 5}}); }
    // A list window shows every remaining bet of a list of `bets`.
    void showBets(const std::vector<std::vector<int>>& bets) {
        std::vector<betlist::Packed> packed;
        for (const auto& b : bets) packed.push_back(betlist::pack(b));
        state().db.ListRecordset = std::make_shared<const ShownBets>(
            ShownBets{betlist::BetList::fromBets(QStringLiteral("zuhe"), betlist::Shape::digits(5), packed, false),
                      betlist::BetList::View::ofRemaining()});
    }
    void choose(std::initializer_list<int> counts) {
        int p = 1;
        for (int c : counts) state().selection.ChosenDigitCounts[p++] = c;
    }

    std::unique_ptr<MDIForm1> frame;
    QStringList opened;
    int ended = 0;
};

TEST_F(FrameTest, TheMainWindowOpensMaximisedWithItsOwnMenuBar) {
    openFrame();
    ASSERT_TRUE(frame->frmmain());
    QMdiSubWindow* sub = frame->mdiArea->activeSubWindow();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->widget(), frame->frmmain());
    EXPECT_TRUE(sub->isMaximized());
    // The main window's own menus stand in for the frame's.
    EXPECT_FALSE(frame->menuBar()->isVisible());
    EXPECT_EQ(mainWindow(), frame->frmmain());
    QStringList keys;
    for (const auto& [key, button] : frame->buttons) keys << key;
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"btnBcxl", "btnChaxun", "btnCsfx", "btnLscs", "btnLxzz", "btnTcrj", "btnXhgl",
                                 "btnZhss", "btnZxgx"}));
    EXPECT_EQ(frame->buttons["btnZhss"]->text(), QStringLiteral("组号缩水"));
    // The help menu is named as in zonepick, on the frame and on the main window.
    EXPECT_EQ(frame->mnuHelpMenu->title(), QStringLiteral("帮助(&H)"));
    EXPECT_EQ(frame->frmmain()->mnuHelpMenu->title(), QStringLiteral("帮助(&H)"));
}

TEST_F(FrameTest, TheListCommandNeedsADigitAtEveryPosition) {
    openFrame();
    choose({2, 1, 3, 1, 0});
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您必须在每一位选择1个以上的码方能组合。"));
    frame->buttons["btnZhss"]->click();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("错误！"));
    EXPECT_TRUE(opened.isEmpty());
    choose({2, 1, 3, 1, 1});
    frame->buttons["btnZhss"]->click();
    frame->buttons["btnZhss"]->click();
    // An open list is only brought forward, never rebuilt from a changed choice.
    EXPECT_EQ(opened, (QStringList{"GAgan/show/closed", "GAgan/show/closed"}));
}

TEST_F(FrameTest, FirstEmptyPositionTable) {
    Slots<int> counts(8);
    EXPECT_EQ(firstEmptyPosition(counts, 3), 1);
    for (int p = 1; p <= 7; ++p) counts[p] = 1;
    EXPECT_EQ(firstEmptyPosition(counts, 7), 0);
    counts[6] = 0;
    EXPECT_EQ(firstEmptyPosition(counts, 5), 0);  // position 6 is not the game's
    EXPECT_EQ(firstEmptyPosition(counts, 6), 6);
}

TEST_F(FrameTest, ToolbarAndFrameMenusOpenTheirWindows) {
    openFrame();
    openSomeList();
    frame->buttons["btnLscs"]->click();
    frame->buttons["btnCsfx"]->click();
    frame->buttons["btnChaxun"]->click();
    frame->mnuzhInq->trigger();
    frame->meuYk->trigger();
    frame->mnuCallfd->trigger();    // the frame keeps the list's rows here
    frame->mnuCallZhmb->trigger();  // and closes them here
    EXPECT_EQ(opened, (QStringList{"FrmJcsarr/rebuild", "Frmpic/rebuild", "GAganDj/rebuild", "GAganDj/rebuild",
                                   "frmYk/show", "GAganMb/show", "GAganZhMb/show/closed"}));
    opened.clear();
    // The main window's twins do the opposite.
    openSomeList();
    frame->frmmain()->mnuCallZhmb->trigger();
    frame->frmmain()->mnuCallfd->trigger();
    EXPECT_EQ(opened, (QStringList{"GAganZhMb/show", "GAganMb/show/closed"}));
}

// Every window a command of the frame, its toolbar or the main window opens
// is there once the frame stands, and the frame's own copies of the main
// window's commands run them: no command is left without its window.
TEST_F(FrameTest, EveryWindowIsThereOnceTheFrameStands) {
    for (int w = 0; w <= static_cast<int>(ChildWindow::frmSltnum); ++w)
        digitpick::session::setWindowOpener(static_cast<ChildWindow>(w), {});
    frame = std::make_unique<MDIForm1>();
    frame->show();
    ASSERT_TRUE(frame->Form_Load());
    for (int w = 0; w <= static_cast<int>(ChildWindow::frmSltnum); ++w)
        EXPECT_TRUE(common::hasWindowOpener(windowName(static_cast<ChildWindow>(w))))
            << windowName(static_cast<ChildWindow>(w)).toStdString();
    prompts.expectInput(QStringLiteral("5"), QStringLiteral("请输入需要统计的历史号码的年数"));
    frame->mnuSetDay->trigger();
    EXPECT_EQ(frame->frmmain()->SearchYears, 5);
}

TEST_F(FrameTest, PrizeRulesFollowTheSpecialNumber) {
    openFrame();
    frame->meuReg->trigger();
    saveGameShape(QStringLiteral("u"), GameShape{7, true, 4, 0, 9});
    frame->frmmain()->Form_Load();
    frame->frmmain()->meuReg->trigger();
    EXPECT_EQ(opened, (QStringList{"frmPrize1/show/closed", "frmPrize/show/closed"}));
}

// The help menu's addresses and the toolbar's mail, when the desktop's
// opener starts and then fails: the player is told the address once the
// opener has ended; the mail falls back to the message page, and both
// failures are told. A site never set is named as the cause, with its file.
TEST_F(FrameTest, HelpMenuAddressesTheDesktopFailsToOpenAreTold) {
    openFrame();
    testing_support::FakeDesktopOpener desktop(3);
    plat::SaveSetting("KXDRPW", "Option", "Site", "localhost");
    const QString file = QDir(settingsDir.path()).filePath(QStringLiteral("KXDRPW.ini"));
    const struct {
        std::function<void()> run;
        bool siteSet;
        int runs;
        QStringList told;
    } items[] = {
        {[this] { frame->mnuMsg->trigger(); }, true, 1, {"无法打开网页浏览器。", "http://localhost/index-5.html"}},
        {[this] { frame->mnuPage->trigger(); }, true, 1, {"无法打开网页浏览器。", "http://localhost/"}},
        {[this] { frame->mnuCont->trigger(); }, true, 1, {"无法启动邮件程序。", "maker@localhost"}},
        {[this] { frame->buttons["btnLxzz"]->click(); },
         true,
         2,
         {"邮件程序和留言页都没有打开。", "无法启动邮件程序。", "maker@localhost", "无法打开网页浏览器。",
          "http://localhost/index-5.html"}},
        {[this] { frame->mnuMsg->trigger(); },
         false,
         1,
         {"网页打不开：服务网站的地址还没有设置。", file, "[Option]", "Site="}},
        {[this] { frame->buttons["btnLxzz"]->click(); },
         false,
         2,
         {"邮件程序和留言页都没有打开。", "maker@localhost", "服务网站的地址还没有设置。", file}},
    };
    int runs = 0;
    for (const auto& item : items) {
        SCOPED_TRACE(item.told.join(' ').toStdString());
        if (!item.siteSet) plat::DeleteSetting("KXDRPW", "Option", "Site");
        const std::size_t before = prompts.shown().size();
        prompts.expectMessage(plat::mb::OK, item.told.first());
        item.run();
        EXPECT_EQ(prompts.shown().size(), before);
        runs += item.runs;
        ASSERT_TRUE(desktop.waitForRuns(runs));
        ASSERT_TRUE(prompts.allConsumed());
        EXPECT_EQ(prompts.shown().size(), before + 1);
        for (const QString& part : item.told)
            EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(part))
                << testing_support::lastShown(prompts).text.toStdString();
    }
    EXPECT_EQ(desktop.opened(),
              (QStringList{"http://localhost/index-5.html", "http://localhost/", "mailto:maker@localhost",
                           "mailto:maker@localhost", "http://localhost/index-5.html", "http://127.0.0.1/index-5.html",
                           "mailto:maker@localhost", "http://127.0.0.1/index-5.html"}));
}

TEST_F(FrameTest, PagesMailHelpAndTheEnd) {
    openFrame();
    frame->mnuMsg->trigger();
    frame->buttons["btnBcxl"]->click();
    frame->buttonMenus["mnuLiuyan"]->trigger();
    frame->mnuPage->trigger();
    QStringList urls;
    for (const QUrl& u : desktopOpened) urls << u.toString();
    EXPECT_EQ(urls, (QStringList{"http://127.0.0.1/index-5.html", "http://127.0.0.1/index-3.html",
                                 "http://127.0.0.1/index-5.html", "http://127.0.0.1/"}));

    // No mail program: the button falls back to the message page; the menu says what to do.
    desktopOpened.clear();
    plat::setDesktopOpener([this](const QUrl& u) {
        desktopOpened << u;
        return u.scheme() != QLatin1String("mailto");
    });
    frame->buttons["btnLxzz"]->click();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("maker@localhost"));
    frame->buttonMenus["mnuQuxin"]->trigger();
    ASSERT_EQ(desktopOpened.size(), 3);
    EXPECT_EQ(desktopOpened[1].toString(), QStringLiteral("http://127.0.0.1/index-5.html"));

    // F1 in the frame opens the help page beside the program.
    desktopOpened.clear();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame->frmmain()->MSFlexGrid1, Qt::Key_F1);
    ASSERT_EQ(desktopOpened.size(), 1);
    EXPECT_TRUE(desktopOpened[0].toLocalFile().endsWith(QStringLiteral("数字帮助.html")));

    // The update button runs the main window's update: here it stops at a site that is no web address.
    plat::SaveSetting("KXDRPW", "Option", "ResultsSite", "ftp://x");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("开奖网站的地址设置不正确"));
    frame->buttons["btnZxgx"]->click();
    EXPECT_EQ(ended, 0);
    frame->buttons["btnTcrj"]->click();
    EXPECT_EQ(ended, 1);
}

TEST_F(FrameTest, TheSessionEndClosesEveryDatabaseAndFinishesARename) {
    plat::SaveSetting("KXDRPW", "Option", "Usernum", "1");
    plat::SaveSetting("KXDRPW", "Username1", "Name", "u");
    openFrame();
    testing_support::storeDigitDraws(history, {{2026001, {1, 2, 3, 4, 5}}});
    digitpick::shell::Frmpre::intIdx = 1;
    prompts.expectInput(QStringLiteral("Vera"));
    prompts.expectPassword(QString());
    prompts.expectPassword(QString());
    frame->frmmain()->mnuName->trigger();
    // The frame goes with the session: it is no longer this test's to delete.
    frame.release();
    closeSession();
    EXPECT_FALSE(MDIForm1::current());
    EXPECT_FALSE(state().db.HistoryDb);
    EXPECT_FALSE(QFileInfo::exists(appPath("Vera/Vera.mdb-wal")));
    EXPECT_FALSE(QFileInfo::exists(history));
    EXPECT_EQ(plat::Database::open(appPath("Vera/Vera.mdb"))->rowCount(QStringLiteral("fig")), 1);
}

TEST_F(FrameTest, APrintedListComesUpInThePreviewWhenNothingElseOpensIt) {
    openFrame();
    showBets({{0, 4, 4, 9, 1}, {1, 1, 1, 1, 1}, {9, 8, 7, 6, 5}});
    state().output.PrintPerLine = 2;
    plat::setDesktopOpener([](const QUrl&) { return false; });
    EXPECT_EQ(PrintZuhe(state().output.PrintPerLine), PrintOutcome::Preview);
    common::frmPrint* preview = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
        if (auto* p = qobject_cast<common::frmPrint*>(sub->widget())) preview = p;
    ASSERT_TRUE(preview);
    const QStringList lines = preview->RichTextBox1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("购买期数:") + QString::number(QDate::currentDate().year() * 1000 + 1));
    EXPECT_EQ(lines[1], QStringLiteral("<1>0 4 4 9 1   <2>1 1 1 1 1   "));
    EXPECT_EQ(lines[2], QStringLiteral("<3>9 8 7 6 5   "));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("打印时间:")));
}

}  // namespace

namespace {

// In a small frame a child opens where it fits: inside the frame's area,
// made as large as the area where its own size is larger.
TEST_F(FrameTest, ChildWindowsOpenInsideASmallFrame) {
    frame = std::make_unique<MDIForm1>();
    frame->resize(640, 460);
    frame->show();
    ASSERT_TRUE(frame->Form_Load());
    showBets({{0, 4, 4, 9, 1}});
    plat::setDesktopOpener([](const QUrl&) { return false; });
    ASSERT_EQ(PrintZuhe(2), PrintOutcome::Preview);  // the preview, a child of the frame
    auto* big = new QWidget;
    big->resize(1600, 1200);
    frame->mdiArea->addSubWindow(big)->show();
    QTest::qWait(50);
    const QRect area(QPoint(0, 0), frame->mdiArea->viewport()->size());
    QStringList normal;
    for (QMdiSubWindow* sub : frame->mdiArea->subWindowList()) {
        if (sub->isMaximized()) continue;
        normal << QString::fromLatin1(sub->widget()->metaObject()->className());
        EXPECT_TRUE(area.contains(sub->geometry()))
            << normal.last().toStdString() << " at " << sub->geometry().x() << "," << sub->geometry().y() << " "
            << sub->geometry().width() << "x" << sub->geometry().height() << " in " << area.width() << "x"
            << area.height();
    }
    EXPECT_EQ(normal, (QStringList{"common::base::frmPrint", "QWidget"}));
    plat::setDesktopOpener(nullptr);
}

}  // namespace
