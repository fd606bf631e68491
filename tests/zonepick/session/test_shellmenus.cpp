/*
 * Drives the menu, toolbar, about box and usage notes commands, and checks what the user is told,
 * which address is opened and which settings and windows change. The desktop opener, the process
 * ender and, where needed, the window openers are replaced by recorders, so a command runs to its
 * end without a browser or a real exit. Answers to prompts are queued before a command runs,
 * because the command asks while it is running. The recorders are process-wide hooks that point
 * into the current test object, so the fixture sets them before each test and removes them
 * afterwards. The last two tests build the real frame.
 */
#include "common/platform/apppaths.h"
#include "common/platform/desktop.h"
#include "common/platform/settings.h"
#include "common/platform/textio.h"
#include "common/shell/userlist.h"
#include "tests/support/fake_opener.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"
#include "tests/zonepick/analysis/window_names.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/analysiswindows.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/frmAbout.h"
#include "zonepick/session/frmTips.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/session/tipcursor.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/shell/toolbar.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <functional>

using namespace common::base;
using namespace common::shell;
using namespace zonepick::session;
using namespace zonepick::shell;

namespace {

// An answer that is no usable count leaves the previous value: here a cancelled box, an empty
// text, letters, zero, a negative number and 40000. Other numbers are rounded to a whole one, with
// halves going to the even neighbour, so 2.5 gives 2 and not 3. Blanks around a number are
// ignored.
TEST(PrintSetting, PerLineAnswers) {
    struct Case {
        std::optional<QString> answer;
        int previous, result;
    };
    for (const Case& c :
         {Case{"6", 4, 6}, Case{"abc", 4, 4}, Case{std::nullopt, 5, 5}, Case{"", 5, 5}, Case{"2.5", 4, 2},
          Case{"3.5", 4, 4}, Case{"0", 4, 4}, Case{"-3", 4, 4}, Case{"40000", 4, 4}, Case{" 7 ", 4, 7}})
        EXPECT_EQ(parsePerLine(c.answer, c.previous), c.result) << (c.answer ? c.answer->toStdString() : "<cancel>");
}

// The counter reads position, dash, number of notes, and positions count from 1. Stepping back
// from 1 goes to the number of notes; stepping on from the last goes to 1. With no notes the same
// rule gives the pairs below: on from 1 stays at 1, since 2 is past 0, and back from 1 lands on 0,
// where there is no note to read.
TEST(UsageNotes, CursorWrapsAndCounts) {
    TipCursor five;
    five.setNotes({"a", "b", "c", "d", "e"});
    five.next();       // as the file is read
    five.setIndex(1);  // as the window loads
    EXPECT_EQ(five.counter(), "1-5");
    five.previous();
    EXPECT_EQ(five.counter(), "5-5");
    EXPECT_EQ(five.current(), "e");
    five.next();
    EXPECT_EQ(five.counter(), "1-5");

    TipCursor none;
    none.setIndex(1);
    EXPECT_EQ(none.counter(), "1-0");
    none.next();
    EXPECT_EQ(none.counter(), "1-0");
    none.previous();
    EXPECT_EQ(none.counter(), "0-0");
    EXPECT_FALSE(none.hasCurrent());
}

// Replaces the two ways out of the program, opening an address and ending the process, with
// records a test can read. Mail and pages can be made to fail separately.
class ShellTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zonepick::state::resetState();
        plat::setDesktopOpener([this](const QUrl& u) {
            // The address is noted before the answer is chosen, so a refused opening is in urls
            // too. The returned value tells the command whether the opening worked: mailto follows
            // mailWorks, other schemes follow pagesWork.
            urls << u.toString();
            return u.scheme() == QLatin1String("mailto") ? mailWorks : pagesWork;
        });
        setProcessEnder([this] { ++ended; });
    }
    void TearDown() override {
        // The hooks capture this and would outlive the test object; a later call would then reach
        // a destroyed fixture.
        plat::setDesktopOpener(nullptr);
        setProcessEnder({});
        // Openers set by a test may refer to its local variables, as those of the analysis test
        // do, so they are cleared here by enum value from 0 up to and including frmPrize. A window
        // added after frmPrize in the enum would keep its opener unless this bound moves with it.
        for (int w = 0; w <= static_cast<int>(ChildWindow::frmPrize); ++w)
            zonepick::session::setWindowOpener(static_cast<ChildWindow>(w), {});
        AppFixture::TearDown();
    }
    QStringList urls;
    bool mailWorks = true;
    bool pagesWork = true;
    int ended = 0;
};

// The steps build on each other: what one step saves is the default offered by the next. The first
// step is cancelled, yet the offered 4 is written, so the setting is there after the first click
// whatever the answer was.
TEST_F(ShellTest, PrintSettingReadsAsksAndSavesBack) {
    zonepick::state::state().user.CurrentUser = "Ann";
    auto dayin = [] { return plat::GetSetting("ZRAnn", "setup", "dayin", "<none>"); };
    struct Step {
        std::optional<QString> answer;
        const char* def;
        const char* saved;
    };
    // Halves go to the even neighbour here too: 2.5 saves 2, and from that 2 the answer 3.5 saves
    // 4. Zero is refused, so the last step keeps the 4.
    for (const Step& s : {Step{std::nullopt, "4", "4"}, Step{"6", "4", "6"}, Step{"abc", "6", "6"},
                          Step{"2.5", "6", "2"}, Step{"3.5", "2", "4"}, Step{"0", "4", "4"}}) {
        prompts.expectInput(s.answer, QStringLiteral("请输入打印的时候每一行的注数"));
        mnuPtset_Click();
        EXPECT_EQ(testing_support::lastShown(prompts).def, QString::fromLatin1(s.def));
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("打印设置"));
        EXPECT_EQ(dayin(), QString::fromLatin1(s.saved));
        EXPECT_EQ(zonepick::state::state().output.PrintPerLine, QString::fromLatin1(s.saved).toInt());
    }
}

TEST_F(ShellTest, AnalysisOpenersStopTheDrawAndRebuildTheirWindow) {
    QStringList opened;
    // The recorders note the window asked for and the mode, so a plain show where a rebuild is
    // expected leaves another suffix and fails the comparison.
    for (ChildWindow w : {ChildWindow::frmpic, ChildWindow::frmpicQian, ChildWindow::frmpicHou})
        zonepick::session::setWindowOpener(
            w, [&opened, w](OpenMode m) { opened << windowName(w) + (m == OpenMode::Rebuild ? "/rebuild" : "/show"); });
    QTimer t1, t2;
    QPushButton sta, spd, rst;
    QAction msta(nullptr), msup(nullptr), mrst(nullptr);
    const DrawControls c{&t1, &t2, &sta, &spd, &rst, &msta, &msup, &mrst};
    for (const auto& [zone, name] :
         std::vector<std::pair<int, QString>>{{zonepick::state::BackZone, "frmpicHou/rebuild"},
                                              {zonepick::state::FrontZone, "frmpicQian/rebuild"},
                                              {zonepick::state::WholeZone, "frmpic/rebuild"}}) {
        // The timers are started and rst and mrst disabled again in each round, so that the checks
        // on them see the work of this call and not what the round before left.
        t1.start(10);
        t2.start(10);
        rst.setEnabled(false);
        mrst.setEnabled(false);
        openAnalysis(zone, c);
        EXPECT_EQ(zonepick::state::state().analysis.AnalysisZone, zone);
        EXPECT_EQ(opened.back(), name);
        EXPECT_FALSE(t1.isActive());
        EXPECT_FALSE(t2.isActive());
        EXPECT_FALSE(sta.isEnabled());
        EXPECT_FALSE(spd.isEnabled());
        EXPECT_TRUE(rst.isEnabled());
        EXPECT_FALSE(msta.isEnabled());
        EXPECT_FALSE(msup.isEnabled());
        EXPECT_TRUE(mrst.isEnabled());
    }
    t1.start(10);
    // Leaving stops the running timer and ends the process once. The fixture's ender just counts
    // the call, so the test goes on.
    meuExt_Click(c);
    EXPECT_FALSE(t1.isActive());
    EXPECT_EQ(ended, 1);
}

TEST_F(ShellTest, HelpMenuPagesAndMail) {
    mnuMsg_Click();
    mnuPage_Click();
    mailWorks = false;
    // A mail program that cannot start is told, with the address to write to;
    // no page opens instead.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无法启动邮件程序"));
    mnuCont_Click();
    EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QStringLiteral("maker@localhost")));
    // The download command asks before it opens anything. Cancel adds no address and OK adds the
    // download page, hence the four addresses below: two pages, the mail address, which is
    // recorded although it was refused, and one download.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("觅数坊乐透彩票软件演示版"));
    mnuDmodn_Click();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("请确认计算机连上INTERNET"));
    mnuDmodn_Click();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("读入历史"));
    ASSERT_EQ(urls.size(), 4);
    EXPECT_EQ(urls[0], "http://127.0.0.1/index-5.html");
    EXPECT_EQ(urls[1], "http://127.0.0.1/");
    EXPECT_TRUE(urls[2].startsWith("mailto:"));
    EXPECT_EQ(urls[3], "http://127.0.0.1/download.html");

    // The site is a setting.
    plat::SaveSetting("KXZRSQ", "Option", "Site", "https://example.test/");
    // Changing the setting is enough: the site is looked up at the click and not kept from the
    // earlier commands.
    mnuPage_Click();
    EXPECT_EQ(urls.back(), "https://example.test/");
}

// The desktop's opener starts and then fails (no browser, no mail program
// for the address): once it has ended, the player is told with the address,
// as when nothing starts at all; the toolbar's mail falls back to the
// message page, and when that fails too both failures are told.
TEST_F(ShellTest, AnOpenerThatStartsAndThenFailsIsTold) {
    testing_support::FakeDesktopOpener desktop(3);
    const struct {
        std::function<void()> run;
        bool asksFirst;
        int runs;  // of the opener, all failing
        QStringList told;
    } commands[] = {
        {mnuMsg_Click,
         false,
         1,
         {QStringLiteral("无法打开网页浏览器。"), QStringLiteral("http://localhost/index-5.html")}},
        {mnuDmodn_Click,
         true,
         1,
         {QStringLiteral("无法打开网页浏览器。"), QStringLiteral("http://localhost/download.html")}},
        {mnuCont_Click, false, 1, {QStringLiteral("无法启动邮件程序。"), QStringLiteral("maker@localhost")}},
        {[] { Toolbar2_ButtonClick("btnLxzz"); },
         false,
         2,
         {QStringLiteral("邮件程序和留言页都没有打开。"), QStringLiteral("无法启动邮件程序。"),
          QStringLiteral("maker@localhost"), QStringLiteral("无法打开网页浏览器。"),
          QStringLiteral("http://localhost/index-5.html")}},
    };
    // The site set (to a host of this machine): a failure is the browser's.
    plat::SaveSetting("KXZRSQ", "Option", "Site", "localhost");
    // The opener's runs are counted over the whole test, so the expected number is summed up: 1,
    // 2, 3 and then 5, because the toolbar's mail button runs it twice.
    int runs = 0;
    for (const auto& c : commands) {
        SCOPED_TRACE(c.told.last().toStdString());
        if (c.asksFirst) prompts.expectMessage(plat::mb::OK, QStringLiteral("请确认计算机连上INTERNET"));
        // The number of messages that may be there when the command returns: those shown so far
        // plus the download question, which is asked at once. For the second command that is 1 + 1
        // = 2, and the failure message makes it 3.
        const std::size_t before = prompts.shown().size() + (c.asksFirst ? 1 : 0);
        prompts.expectMessage(plat::mb::OK, c.told.first());
        c.run();
        // The command returns without waiting for the opener, so a failure is not known yet and no
        // message about it may have been shown.
        EXPECT_EQ(prompts.shown().size(), before) << "told before the opener ended";
        runs += c.runs;
        ASSERT_TRUE(desktop.waitForRuns(runs));
        ASSERT_TRUE(prompts.allConsumed());
        EXPECT_EQ(prompts.shown().size(), before + 1);
        for (const QString& part : c.told)
            EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(part))
                << testing_support::lastShown(prompts).text.toStdString();
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("通告"));
    }
    // The mail address is there twice: once from the menu and once from the toolbar button, which
    // goes on to the message page when the mail fails.
    EXPECT_EQ(desktop.opened(),
              (QStringList{"http://localhost/index-5.html", "http://localhost/download.html", "mailto:maker@localhost",
                           "mailto:maker@localhost", "http://localhost/index-5.html"}));

    // A site never set: what the failure tells, once the opener has ended, is that.
    plat::DeleteSetting("KXZRSQ", "Option", "Site");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("网页打不开：服务网站的地址还没有设置。"));
    mnuMsg_Click();
    ASSERT_TRUE(desktop.waitForRuns(runs + 1));
    ASSERT_TRUE(prompts.allConsumed());
    EXPECT_EQ(desktop.opened().last(), QStringLiteral("http://127.0.0.1/index-5.html"));
}

// A page that does not open says why: a site never set, or set to no web
// address, is named with the file and the key that set it; a site set
// leaves the browser to blame, with the address to open by hand. Every
// opener of a page of the site says it alike, and the toolbar's mail names
// its own failure beside the page's.
TEST_F(ShellTest, APageThatDoesNotOpenSaysWhy) {
    pagesWork = false;
    mailWorks = false;
    const QString file = QDir(settingsDir.path()).filePath(QStringLiteral("KXZRSQ.ini"));
    const QString notSet = QStringLiteral(
                               "服务网站的地址还没有设置。请在设置文件“%1”的[Option]一节写上"
                               "“Site=服务网站的地址”，然后再试一次。")
                               .arg(file);
    const QString notWeb = QStringLiteral(
                               "服务网站的地址“ftp://files.example.com”不是网页地址。请在设置文件“%1”"
                               "的[Option]一节把Site改成网站的地址（主机名，或者以http://、https://开头的"
                               "地址），然后再试一次。")
                               .arg(file);
    const auto browser = [](const char* address) {
        return QStringLiteral(
                   "无法打开网页浏览器。请检查系统是否设置了默认的网页浏览器，或者在浏览器中直接打开这个地址：\n") +
               QString::fromLatin1(address);
    };
    // Ends with the heading for the page's own reason. The mail cases append notSet, notWeb or the
    // browser text, so both failures are told in one message.
    const QString mail = QStringLiteral(
        "邮件程序和留言页都没有打开。\n无法启动邮件程序。请检查系统是否设置了默认的"
        "邮件程序，或者直接给 maker@localhost 发邮件。\n留言页：");
    const struct {
        const char* site;  // nullptr: never set
        std::function<void()> run;
        bool asksFirst;
        QString told;
    } cases[] = {
        {nullptr, mnuMsg_Click, false, QStringLiteral("网页打不开：") + notSet},
        {nullptr, mnuPage_Click, false, QStringLiteral("网页打不开：") + notSet},
        {nullptr, mnuDmodn_Click, true, QStringLiteral("网页打不开：") + notSet},
        {nullptr, [] { Toolbar2_ButtonClick("btnBcxl"); }, false, QStringLiteral("网页打不开：") + notSet},
        {nullptr, [] { Toolbar2_ButtonMenuClick("mnuLiuyan"); }, false, QStringLiteral("网页打不开：") + notSet},
        {nullptr, [] { frmAbout().Label7_Click(); }, false, QStringLiteral("网页打不开：") + notSet},
        {nullptr, [] { Toolbar2_ButtonClick("btnLxzz"); }, false, mail + notSet},
        {nullptr, [] { Toolbar2_ButtonMenuClick("mnuQuxin"); }, false, mail + notSet},
        {"  ", mnuMsg_Click, false, QStringLiteral("网页打不开：") + notSet},
        {"ftp://files.example.com", mnuMsg_Click, false, QStringLiteral("网页打不开：") + notWeb},
        {"ftp://files.example.com", [] { Toolbar2_ButtonMenuClick("mnuQuxin"); }, false, mail + notWeb},
        {"service.example.org", mnuMsg_Click, false, browser("http://service.example.org/index-5.html")},
        {"service.example.org", [] { Toolbar2_ButtonClick("btnBcxl"); }, false,
         browser("http://service.example.org/index-3.html")},
        {"service.example.org", [] { Toolbar2_ButtonClick("btnLxzz"); }, false,
         mail + browser("http://service.example.org/index-5.html")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site ? c.site : "(never set)");
        SCOPED_TRACE(c.told.toStdString());
        if (c.site)
            plat::SaveSetting("KXZRSQ", "Option", "Site", QString::fromLatin1(c.site));
        else
            plat::DeleteSetting("KXZRSQ", "Option", "Site");
        if (c.asksFirst) prompts.expectMessage(plat::mb::OK, QStringLiteral("请确认计算机连上INTERNET"));
        prompts.expectMessage(plat::mb::OK, c.told);
        c.run();
        ASSERT_TRUE(prompts.allConsumed());
        // A queued expectation is met by a part of the message, so the whole text is compared here
        // to catch anything added around it.
        EXPECT_EQ(testing_support::lastShown(prompts).text, c.told);
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("通告"));
    }
}

// No command leaves the user without a word: a page the desktop cannot open
// is told with its address, help and main-window commands that cannot run
// say they are not available.
TEST_F(ShellTest, CommandsThatCannotRunSaySo) {
    pagesWork = false;
    plat::SaveSetting("KXZRSQ", "Option", "Site", "127.0.0.1");  // set: the browser fails
    const struct {
        std::function<void()> run;
        const char* address;
    } pages[] = {{mnuPage_Click, "http://127.0.0.1/"},
                 {mnuMsg_Click, "http://127.0.0.1/index-5.html"},
                 {[] { Toolbar2_ButtonClick("btnBcxl"); }, "http://127.0.0.1/index-3.html"},
                 {[] { Toolbar2_ButtonMenuClick("mnuLiuyan"); }, "http://127.0.0.1/index-5.html"}};
    for (const auto& page : pages) {
        prompts.expectMessage(plat::mb::OK, QStringLiteral("无法打开网页浏览器"));
        page.run();
        EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QString::fromLatin1(page.address)))
            << testing_support::lastShown(prompts).text.toStdString();
    }
    // The toolbar's mail falls back to the message page; when neither opens, that is told.
    mailWorks = false;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无法打开网页浏览器"));
    Toolbar2_ButtonClick("btnLxzz");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("请确认计算机连上INTERNET"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无法打开网页浏览器"));
    mnuDmodn_Click();

    // No help file ships: the help command shows the usage notes.
    frmTips::instance().hide();
    // The notes window is a shared instance, so it is hidden beforehand; a window left visible
    // would pass the check without the command.
    meuHelp_Click();
    EXPECT_TRUE(frmTips::instance().isVisible());
    EXPECT_EQ(frmTips::instance().windowTitle(), QStringLiteral("使用说明"));
    frmTips::instance().hide();
    // No main window for the update and search-year commands.
    const QString notAvailable = QString::fromUtf8(kNotAvailableText);
    prompts.expectMessage(plat::mb::OK, notAvailable);
    Toolbar2_ButtonClick("btnZxgx");
    prompts.expectMessage(plat::mb::OK, notAvailable);
    runForm1CommandOrTell("mnuSetDay_Click");
    EXPECT_TRUE(prompts.allConsumed());
}

TEST_F(ShellTest, AboutShowsTheVersionAndHasNoSystemInformation) {
    EXPECT_EQ(versionLine({7, 0, 0}), QStringLiteral("版本 7.0.0"));
    frmAbout about;
    EXPECT_EQ(about.lblVersion->text(), versionLine(programVersion()));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("此时系统信息不可用"));
    about.cmdSysInfo->click();
    about.Label7_Click();
    EXPECT_EQ(urls, QStringList{"http://127.0.0.1/"});
}

TEST_F(ShellTest, UsageNotesWindowReadsTheNotesFile) {
    struct Case {
        const char* name;
        std::optional<QByteArray> file;  // nullopt: no file
        QStringList afterLoadNextPrev;   // counters after load, Next, Previous
        // Tells a missing file from an empty one: both count no notes, but just the missing file
        // puts the explanation where a note would be.
        bool explanation;
        const char* firstNote;
    };
    const std::vector<Case> cases = {
        {"five", QByteArray("一\r\n二\r\n三\r\n四\r\n五\r\n"), {"1-5", "2-5", "1-5"}, false, "一"},
        {"missing", std::nullopt, {"1-0", "1-0", "0-0"}, true, nullptr},
        {"empty line", QByteArray("a\r\n\r\nc"), {"1-3", "2-3", "1-3"}, false, "a"},
        {"empty file", QByteArray(), {"1-0", "1-0", "0-0"}, false, nullptr},
    };
    // Only the program folder counts here: the build tree ships the real notes.
    plat::setShippedFolder({});
    for (const Case& c : cases) {
        // Each round starts without the file, or the missing case would read the five notes of the
        // round before.
        QFile::remove(appPath("Newuser.TXT"));
        if (c.file) {
            // The file object closes at the end of this block, which puts its bytes on disk before
            // the window reads them.
            QFile f(appPath("Newuser.TXT"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.file);
        }
        frmTips tips;
        tips.show();
        EXPECT_EQ(tips.Label3->text(), c.afterLoadNextPrev[0]) << c.name;
        if (c.firstNote) {
            EXPECT_EQ(tips.lblTipText->text(), QString::fromUtf8(c.firstNote)) << c.name;
        }
        EXPECT_EQ(tips.lblTipText->text() == frmTips::missingFileText(), c.explanation) << c.name;
        tips.cmdNextTip->click();
        EXPECT_EQ(tips.Label3->text(), c.afterLoadNextPrev[1]) << c.name;
        // An empty line between two notes is a note of its own: it is counted, giving three here,
        // and shown as blank text.
        if (QString(c.name) == "empty line") {
            EXPECT_EQ(tips.lblTipText->text(), QString()) << c.name;
        }
        // Two steps back from note 2 pass note 1 and wrap to the last, so the five notes end at
        // 5-5. Without notes the first step gives 0 and the second stays there.
        tips.cmdLastTip->click();
        tips.cmdLastTip->click();
        EXPECT_EQ(tips.Label3->text(), c.afterLoadNextPrev[0] == "1-0"
                                           ? "0-0"
                                           : QStringLiteral("%1-%2").arg(tips.tips.count()).arg(tips.tips.count()))
            << c.name;
        // OK hides and keeps the note; the close box starts again at 1.
        const QString shownCounter = tips.Label3->text();
        tips.cmdOK->click();
        EXPECT_FALSE(tips.isVisible());
        tips.show();
        EXPECT_EQ(tips.Label3->text(), shownCounter) << c.name;
        tips.close();
        tips.show();
        EXPECT_EQ(tips.Label3->text(), c.afterLoadNextPrev[0]) << c.name;
    }
}

// Every window a command of the frame, the toolbar or the main window's
// menus opens is there once the frame stands, so none of them answers that
// this version lacks it.
TEST_F(ShellTest, EveryWindowACommandOpensIsThere) {
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), "Ann", userProgram().createSet));
    enterUser("Ann");
    MDIForm1 frame;
    // The loop goes through the enum by number up to its count, so a window added there without an
    // opener fails here by name.
    for (int w = 0; w < kChildWindowCount; ++w)
        EXPECT_TRUE(hasWindowOpener(ChildWindow(w))) << windowName(ChildWindow(w)).toStdString();
    for (int w = 0; w < zonepick::analysis::kAnalysisWindowCount; ++w)
        EXPECT_TRUE(zonepick::analysis::hasAnalysisWindowOpener(zonepick::analysis::AnalysisWindow(w)))
            << zonepick_test::analysisWindowName(zonepick::analysis::AnalysisWindow(w)).toStdString();
    // The help key, wherever the focus is in the frame, shows the usage notes.
    frame.show();
    ASSERT_TRUE(frame.Form_Load());
    frame.activateWindow();
    // The key press below goes to the focused widget, so the frame has to be active first; without
    // the wait the focus might not be set yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frmTips::instance().hide();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &frame, Qt::Key_F1);
    EXPECT_TRUE(frmTips::instance().isVisible());
    frmTips::instance().hide();
}

TEST_F(ShellTest, FrameShowsTheMainWindowTheToolbarAndItsOwnMenuRule) {
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), "Ann", userProgram().createSet));
    enterUser("Ann");
    MDIForm1 frame;
    frame.show();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("鸿运星盘双区大乐透超级彩票软件"));
    ASSERT_TRUE(frame.Form_Load());
    ASSERT_NE(frame.form1(), nullptr);
    EXPECT_EQ(MDIForm1::current(), &frame);
    EXPECT_EQ(mainWindow(), frame.form1());
    ASSERT_NE(frame.mdiArea->activeSubWindow(), nullptr);
    EXPECT_EQ(frame.mdiArea->activeSubWindow()->widget(), frame.form1());
    // The frame shows its menu bar just when the active child has none, so the expected value is
    // worked out from the main window instead of being fixed.
    const bool form1HasMenu = frame.form1()->findChild<QMenuBar*>() != nullptr;
    EXPECT_EQ(frame.menuBar()->isVisible(), !form1HasMenu);

    // The toolbar's buttons, left to right.
    QStringList keys, captions;
    for (QAction* a : frame.Toolbar2->actions())
        if (auto* b = qobject_cast<QToolButton*>(frame.Toolbar2->widgetForAction(a))) {
            keys << b->objectName();
            captions << b->text();
        }
    EXPECT_EQ(keys, (QStringList{"btnXhgl", "btnZhss", "btnXzjz", "btnLscs", "btnCsfx", "btnZxgx", "btnChaxun",
                                 "btnLxzz", "btnBcxl", "btnTcrj"}));
    EXPECT_EQ(captions.front(), QStringLiteral("选号管理"));
    EXPECT_EQ(frame.buttons.at("btnXzjz")->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(frame.buttons.at("btnXzjz")->menu()->actions().size(), 6);
    EXPECT_EQ(frame.buttonMenus.count("zhcx60"), 0u);  // names no window

    // A child with a menu bar of its own hides the frame's; one without shows it.
    auto* withMenu = new QWidget;
    (new QMenuBar(withMenu))->addMenu("x");
    // The area takes over the window and its widget, so the plain new calls need no delete. The
    // child is activated explicitly because the menu rule follows the active one.
    const auto show = [&frame](QWidget* w) {
        QMdiSubWindow* sub = frame.mdiArea->addSubWindow(w);
        sub->show();
        frame.mdiArea->setActiveSubWindow(sub);
    };
    show(withMenu);
    EXPECT_FALSE(frame.menuBar()->isVisible());
    show(new QLabel("plain"));
    EXPECT_TRUE(frame.menuBar()->isVisible());
    // The frame's menu entry reaches the main window's command when it has one.
    if (frame.form1()->metaObject()->indexOfMethod("mnuSetDay_Click()") >= 0)
        prompts.expectInput(std::nullopt, QStringLiteral("年数"));
    // The year question is queued, and cancelled, just when the main window has the method;
    // otherwise the action must pass without that prompt.
    frame.mnuSetDay->trigger();

    // btnXhgl brings the main window back to the front.
    frame.buttons.at("btnXhgl")->click();
    EXPECT_EQ(frame.mdiArea->activeSubWindow()->widget(), frame.form1());

    frame.close();
    EXPECT_EQ(ended, 1);
}

}  // namespace
