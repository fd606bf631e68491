// The profit report: records listed oldest first by the moment in their
// names, browsed, printed (the selection alone when text is selected) and
// deleted ticked or all, with the question answered No changing nothing.
#include "common/prize/frmYk.h"

#include "common/platform/prompter_scripted.h"
#include "common/platform/textio.h"
#include "common/prize/prizerecords.h"
#include "tests/support/pdf_text.h"
#include "tests/support/shown_prompts.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>

using namespace common::prize;

namespace {

class ProfitReport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir().mkpath(records()));
        prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    }
    void TearDown() override { EXPECT_TRUE(prompts.allConsumed()); }
    QString user() const { return QDir(home.path()).filePath(QStringLiteral("李四")); }
    QString records() const { return QDir(user()).filePath(QStringLiteral("duijiang")); }
    // A record as the prize check writes one: date and time lines first.
    QString write(const QString& name, const QString& date, const QString& time, const QString& tail = {}) {
        const QString path = QDir(records()).filePath(name);
        EXPECT_TRUE(plat::writeText(
            path, QStringLiteral("兑奖日期:%1\r\n兑奖时间:%2\r\n开奖期数:2016093\r\n%3").arg(date, time, tail)));
        return path;
    }
    // A, B, C made in that order; their names do not sort that way.
    void threeRecords() {
        a = write(QStringLiteral("16-8-10日14.5.33秒兑奖.txt"), "2016-8-10", "14:05:33", "A\r\n");
        b = write(QStringLiteral("16-8-10日14.5.33秒-2兑奖.txt"), "2016-8-10", "14:05:33", "B\r\n");
        c = write(QStringLiteral("16-10-1日9.0.0秒兑奖.txt"), "2016-10-1", "9:00:00", "C\r\n");
    }
    static QString shown(const frmYk& w) { return w.RichTextBox1->toPlainText(); }
    static void tick(frmYk& w, int item) { w.List1->item(item)->setCheckState(Qt::Checked); }

    QTemporaryDir home;
    plat::ScriptedPrompter prompts;
    plat::ScopedPrompter scoped{prompts};
    QString a, b, c;
};

}  // namespace

TEST_F(ProfitReport, ListsOldestFirstAndBrowses) {
    threeRecords();
    // A file of other content whose name holds no moment goes by its file time (now: last).
    const QString odd = write(QStringLiteral("旧记录兑奖.txt"), "2001-1-1", "0:00:00", "D\r\n");
    write(QStringLiteral("notes.txt"), "x", "y");  // not a record
    frmYk w(user());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("盈亏报告"));
    EXPECT_EQ(w.records().paths(), (QStringList{a, b, c, odd}));
    ASSERT_EQ(w.List1->count(), 4);
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("兑奖日期:2016-8-10     兑奖时间:14:05:33"));
    EXPECT_EQ(w.List1->item(2)->text(), QStringLiteral("兑奖日期:2016-10-1     兑奖时间:9:00:00"));
    EXPECT_TRUE(shown(w).endsWith(QStringLiteral("D\n")));

    QFile::remove(odd);
    w.ListPrizeRecords();
    ASSERT_EQ(w.records().count(), 3);
    EXPECT_TRUE(shown(w).endsWith(QStringLiteral("C\n")));
    w.Command1_Click();
    EXPECT_TRUE(shown(w).endsWith(QStringLiteral("B\n")));
    w.Command1_Click();
    EXPECT_TRUE(shown(w).endsWith(QStringLiteral("A\n")));
    w.Command1_Click();  // at the first: nothing
    EXPECT_TRUE(shown(w).endsWith(QStringLiteral("A\n")));
    EXPECT_EQ(w.records().shown(), 0);

    // Ticking B shows B; next then shows C; next at C does nothing.
    tick(w, 1);
    EXPECT_TRUE(shown(w).endsWith(QStringLiteral("B\n")));
    w.Command2_Click();
    EXPECT_TRUE(shown(w).endsWith(QStringLiteral("C\n")));
    w.Command2_Click();
    EXPECT_EQ(w.records().shown(), 2);

    // A record that vanished says so in the view.
    QFile::remove(a);
    w.List1_ItemCheck(0);
    EXPECT_TRUE(shown(w).contains(QStringLiteral("无法读取")));
}

TEST_F(ProfitReport, DeletesTickedOrAllAndNoChangesNothing) {
    threeRecords();
    frmYk w(user());
    tick(w, 1);
    tick(w, 2);
    prompts.expectMessage(plat::mb::No, QStringLiteral("前面打勾的"));
    w.DeleteCheckedPrizeRecords();
    EXPECT_TRUE(QFileInfo::exists(b) && QFileInfo::exists(c));
    EXPECT_EQ(w.records().count(), 3);

    prompts.expectMessage(plat::mb::Yes, QStringLiteral("前面打勾的"));
    w.DeleteCheckedPrizeRecords();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("删除清空"));
    EXPECT_FALSE(QFileInfo::exists(b) || QFileInfo::exists(c));
    ASSERT_EQ(w.records().count(), 1);
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.records().shown(), 0);
    EXPECT_TRUE(shown(w).endsWith(QStringLiteral("A\n")));

    write(QStringLiteral("16-8-11日1.2.3秒兑奖.txt"), "2016-8-11", "1:02:03");
    w.ListPrizeRecords();
    prompts.expectMessage(plat::mb::No, QStringLiteral("所有的历史盈亏纪录"));
    w.DeleteAllPrizeRecords();
    EXPECT_EQ(w.records().count(), 2);
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("所有的历史盈亏纪录"));
    w.DeleteAllPrizeRecords();
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_TRUE(shown(w).isEmpty());
    EXPECT_EQ(w.records().shown(), -1);
    EXPECT_TRUE(QDir(records()).entryList({QStringLiteral("*兑奖.txt")}, QDir::Files).isEmpty());
    w.Command1_Click();
    w.Command2_Click();
    EXPECT_TRUE(shown(w).isEmpty());
}

TEST_F(ProfitReport, MissingFolderGivesAnEmptyList) {
    ASSERT_TRUE(QDir(records()).removeRecursively());
    frmYk w(user());
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_TRUE(shown(w).isEmpty());
    w.Command2_Click();
    EXPECT_EQ(w.records().shown(), -1);
}

// A record written just before the report opens is listed; one whose
// background save failed (its folder gone meanwhile) is told when the
// report lists, once.
TEST_F(ProfitReport, ListsARecordJustWrittenAndTellsASaveThatFailed) {
    RecordBody body;
    body.tail = "A\r\n";
    const QStringList header{QStringLiteral("兑奖日期:2016-8-10"), QStringLiteral("兑奖时间:14:05:33")};
    const QDateTime when(QDate(2016, 8, 10), QTime(14, 5, 33));
    const RecordWrite written = writePrizeRecordFile(records(), when, header, body);
    ASSERT_TRUE(written.ok());
    {
        frmYk w(user());
        EXPECT_EQ(w.records().paths(), QStringList{written.path});
        EXPECT_TRUE(shown(w).endsWith(QStringLiteral("A\n")));
    }

    holdRecordSaves(true);
    const RecordWrite lost = writePrizeRecordFile(records(), when, header, body);
    ASSERT_TRUE(lost.ok());
    ASSERT_TRUE(QDir(records()).removeRecursively());
    holdRecordSaves(false);
    prompts.expectMessage(plat::mb::OK, QFileInfo(lost.path).fileName());
    frmYk w(user());
    EXPECT_EQ(w.records().count(), 0);
    EXPECT_TRUE(prompts.allConsumed());
    w.ListPrizeRecords();
}

TEST_F(ProfitReport, PrintsTheRecordOrItsSelection) {
    threeRecords();
    frmYk w(user());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString whole = QDir(home.path()).filePath("whole.pdf");
    printer.setOutputFileName(whole);
    prompts.expectPrinter(true);
    ASSERT_TRUE(w.printWith(printer));
    EXPECT_EQ(testing_support::pdfTextLines(whole),
              (QStringList{"兑奖日期:2016-10-1", "兑奖时间:9:00:00", "开奖期数:2016093", "C"}));

    QTextCursor cursor = w.RichTextBox1->textCursor();
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    w.RichTextBox1->setTextCursor(cursor);
    const QString part = QDir(home.path()).filePath("part.pdf");
    QPrinter selection(QPrinter::HighResolution);
    selection.setOutputFormat(QPrinter::PdfFormat);
    selection.setOutputFileName(part);
    prompts.expectPrinter(true);
    ASSERT_TRUE(w.printWith(selection));
    EXPECT_EQ(selection.printRange(), QPrinter::Selection);
    EXPECT_EQ(testing_support::pdfTextLines(part), (QStringList{"兑奖日期:2016-10-1"}));

    prompts.expectPrinter(false);
    QPrinter cancelled(QPrinter::HighResolution);
    EXPECT_FALSE(w.printWith(cancelled));
}

// Records the earlier program wrote are GB18030: listed and shown readable.
TEST_F(ProfitReport, ReadsOlderRecordsInTheirEncoding) {
    const QString fixture = QStringLiteral(TEST_DATA_DIR "/prize/16-8-10日14.5.33秒兑奖.txt");
    ASSERT_TRUE(QFile::copy(fixture, QDir(records()).filePath(QFileInfo(fixture).fileName())));
    frmYk w(user());
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("兑奖日期:2016-8-10     兑奖时间:14:05:33"));
    EXPECT_TRUE(shown(w).contains(QStringLiteral("收入15圆\n盈亏9圆\n个人购买情况如下:")));
}

// The bets of a record of a big list as the prize check writes them, after
// its figures: two bets a line.
QString betLines(int lines) {
    QString out;
    for (int i = 1; i <= lines; ++i)
        out += QStringLiteral("    %1 02 03 04 05 06 07         08 09 10 11 12 13 14     \r\n")
                   .arg(i % 100, 2, 10, QChar(u'0'));
    return out;
}
const QString kFigures =
    QStringLiteral("购买240000注\r\n支出480000圆\r\n收入15圆\r\n盈亏-479985圆\r\n个人购买情况如下:\r\n");

// A record of a big list runs to hundreds of megabytes: the view shows its
// figures above one page of its bets, read from the file as far as shown;
// paging on shows every bet once and stops exactly at the end, paging back
// shows the same pages again.
TEST_F(ProfitReport, ALongRecordShowsItsFiguresAboveOnePageAtATime) {
    const QString path =
        write(QStringLiteral("16-8-10日14.5.33秒兑奖.txt"), "2016-8-10", "14:05:33", kFigures + betLines(120000));
    ASSERT_GT(QFileInfo(path).size(), 64 * kRecordPageBytes);
    QString whole = plat::readText(path);
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype betsAt = whole.indexOf(QStringLiteral("个人购买情况如下:\n")) + 10;
    const QString figures = whole.left(betsAt);
    const QString bets = whole.mid(betsAt);

    frmYk w(user());
    const RecordText& r = w.shownRecord();
    EXPECT_EQ(r.head(), figures);
    EXPECT_TRUE(r.head().endsWith(QStringLiteral("盈亏-479985圆\n个人购买情况如下:\n")));
    const QString first = r.page();
    EXPECT_TRUE(bets.startsWith(first));
    EXPECT_TRUE(first.endsWith(u'\n'));  // whole lines only
    EXPECT_GT(first.size(), kRecordPageBytes / 2);
    EXPECT_LE(first.toUtf8().size() + first.count(u'\n'), kRecordPageBytes);
    EXPECT_EQ(shown(w), figures + first);
    EXPECT_EQ(r.pageNumber(), 0);
    EXPECT_TRUE(w.Command8->isVisibleTo(&w) && !w.Command8->isEnabled());
    ASSERT_TRUE(w.Command7->isVisibleTo(&w) && w.Command7->isEnabled());
    EXPECT_TRUE(w.Label2->text().startsWith(QStringLiteral("第1部分，显示到全文的")));

    w.Command7->click();
    EXPECT_EQ(r.pageNumber(), 1);
    EXPECT_TRUE(shown(w).startsWith(figures));
    QString paged = first + r.page();
    EXPECT_TRUE(w.Command8->isEnabled());
    w.Command8->click();
    EXPECT_EQ(r.page(), first);
    EXPECT_FALSE(w.ShowEarlierOfRecord());  // before the first page: nothing
    EXPECT_TRUE(w.ShowMoreOfRecord());
    int pages = 2;
    while (w.ShowMoreOfRecord()) {
        paged += r.page();
        ++pages;
    }
    EXPECT_EQ(paged, bets);  // every bet once, in order, to the last byte
    EXPECT_EQ(pages, r.pageNumber() + 1);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.shownTo(), QFileInfo(path).size());
    EXPECT_FALSE(w.Command7->isEnabled());
    EXPECT_EQ(w.Label2->text(), QStringLiteral("第%1部分，显示到全文的100%").arg(pages));
    const QString last = r.page();
    EXPECT_TRUE(w.ShowEarlierOfRecord());
    EXPECT_TRUE(bets.endsWith(r.page() + last));

    // A record shows from its first page again when chosen again.
    w.List1_ItemCheck(0);
    EXPECT_EQ(r.pageNumber(), 0);
    EXPECT_EQ(shown(w), figures + first);
}

// The child of the test below: the report opened in a process that may
// take only a little more memory than it has, on the user folder named by
// the environment.
TEST(ProfitReportChild, OpensTheRecordOfTheFolderGiven) {
    const QString userFolder = qEnvironmentVariable("PROFIT_REPORT_CHILD_USER");
    if (userFolder.isEmpty()) GTEST_SKIP() << "run by the bounded-memory test only";
    long long pages = 0;
    {
        std::ifstream statm("/proc/self/statm");
        statm >> pages;
    }
    const rlim_t limit = rlim_t(pages) * 4096 + (rlim_t(512) << 20);
    const rlimit bound{limit, limit};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &bound), 0);
    frmYk w(userFolder);
    std::printf("head %d page %d\n", int(w.shownRecord().head().size()), int(w.shownRecord().page().size()));
    std::fflush(stdout);
}

// A record far larger than the memory the program may take opens: only
// what is shown is read.
TEST_F(ProfitReport, AHugeRecordOpensInBoundedMemory) {
    const QString path =
        write(QStringLiteral("16-8-10日14.5.33秒兑奖.txt"), "2016-8-10", "14:05:33", kFigures + betLines(2000));
    QFile f(path);
    ASSERT_TRUE(f.resize(qint64(6) << 30));  // sparse: no room taken on the disk
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PROFIT_REPORT_CHILD_USER"), user());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProfitReportChild.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(
        out.contains(QStringLiteral("head %1 page ")
                         .arg(QStringLiteral("兑奖日期:2016-8-10\n兑奖时间:14:05:33\n开奖期数:2016093\n").size() +
                              QString(kFigures).remove(u'\r').size())))
        << out.toStdString();
}

// What has no figures (an older or foreign file) and what is short are
// shown as they are, without paging.
TEST_F(ProfitReport, ARecordWithoutFiguresOrShortIsShownWhole) {
    struct Case {
        const char* name;
        QString tail;
        bool paged;
    };
    const std::vector<Case> cases{
        {"short", kFigures + betLines(3), false},
        {"no figures", betLines(4000), true},
        {"figures only", kFigures, false},
        {"one line longer than a page", QString(3 * kRecordPageBytes, u'8') + QStringLiteral("\r\n末行\r\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(records()).removeRecursively() && QDir().mkpath(records()));
        const QString path = write(QStringLiteral("16-8-10日14.5.33秒兑奖.txt"), "2016-8-10", "14:05:33", c.tail);
        QString whole = plat::readText(path);
        whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        frmYk w(user());
        EXPECT_EQ(w.Command7->isVisibleTo(&w), c.paged);
        QString all = shown(w);
        while (w.ShowMoreOfRecord()) all += w.shownRecord().page();
        EXPECT_EQ(all, whole);
    }
}

// Printing a long record prints it whole, read a page at a time under the
// wait cursor; the view keeps its page. A cancel leaves no file printed to.
TEST_F(ProfitReport, PrintingALongRecordPrintsItWholeAndACancelLeavesNothing) {
    write(QStringLiteral("16-8-10日14.5.33秒兑奖.txt"), "2016-8-10", "14:05:33", kFigures + betLines(3000));
    frmYk w(user());
    ASSERT_TRUE(w.Command7->isEnabled());
    const QString pageShown = shown(w);
    const QString pdf = QDir(home.path()).filePath("long.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    prompts.expectPrinter(true);
    int cursor = -1;
    QTimer::singleShot(
        0, &w, [&] { cursor = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -2; });
    ASSERT_TRUE(w.printWith(printer));
    EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    EXPECT_EQ(shown(w), pageShown);
    const QStringList printed = testing_support::pdfTextLines(pdf);
    ASSERT_EQ(printed.size(), 3 + 5 + 3000);
    EXPECT_EQ(printed.mid(0, 5), (QStringList{"兑奖日期:2016-8-10", "兑奖时间:14:05:33", "开奖期数:2016093",
                                              "购买240000注", "支出480000圆"}));
    EXPECT_EQ(printed.last().simplified(), QStringLiteral("00 02 03 04 05 06 07 08 09 10 11 12 13 14"));

    const QString cancelled = QDir(home.path()).filePath("cancelled.pdf");
    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    other.setOutputFileName(cancelled);
    int asked = 0;
    EXPECT_EQ(printRecord(other, w.RichTextBox1->font(), w.shownRecord(),
                          [&](long long done, long long total) {
                              EXPECT_LT(done, total);
                              return ++asked < 2;
                          }),
              RecordPrint::Cancelled);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFileInfo::exists(cancelled));
}

// A record whose last character was cut keeps the rest readable.
TEST_F(ProfitReport, ARecordWithACutCharacterIsShownAsWritten) {
    const QString path =
        write(QStringLiteral("16-8-10日14.5.33秒兑奖.txt"), "2016-8-10", "14:05:33", QStringLiteral("收入15圆"));
    QFile f(path);
    ASSERT_TRUE(f.resize(f.size() - 1));
    frmYk w(user());
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("兑奖日期:2016-8-10     兑奖时间:14:05:33"));
    EXPECT_TRUE(shown(w).startsWith(QStringLiteral("兑奖日期:2016-8-10\n兑奖时间:14:05:33\n开奖期数:2016093\n收入15")));
}
