// The profit report: records listed oldest first by the moment in their
// names, browsed, printed (the selection alone when text is selected) and
// deleted ticked or all, with the question answered No changing nothing.
#include "common/prize/frmYk.h"

#include "common/platform/prompter_scripted.h"
#include "common/platform/textio.h"
#include "common/prize/prizerecords.h"
#include "tests/support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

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
        EXPECT_TRUE(plat::writeText(path, QStringLiteral("兑奖日期:%1\r\n兑奖时间:%2\r\n开奖期数:2016093\r\n%3")
                                              .arg(date, time, tail)));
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
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("删除清空"));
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

// A record of a big list runs to megabytes: its head is shown, the rest
// comes part by part (the button, or scrolling to the end), and printing
// prints the whole record.
TEST_F(ProfitReport, ALongRecordShowsItsHeadAndTheRestOnDemand) {
    QString lines;
    for (int i = 1; i <= 120000; ++i) lines += QStringLiteral("<%1>01 02 03 04 05 + 06 07 未中奖\r\n").arg(i, 6, 10, QChar(u'0'));
    const QString path = write(QStringLiteral("16-8-10日14.5.33秒兑奖.txt"), "2016-8-10", "14:05:33", lines);
    ASSERT_GT(QFileInfo(path).size(), 4 * 1024 * 1024);
    QString whole = plat::readText(path);
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    frmYk w(user());
    const QString head = shown(w);
    EXPECT_TRUE(head.startsWith(QStringLiteral("兑奖日期:2016-8-10\n兑奖时间:14:05:33\n")));
    EXPECT_LE(head.size(), kRecordPiece);
    EXPECT_TRUE(head.endsWith(u'\n'));  // whole lines only
    EXPECT_TRUE(whole.startsWith(head));
    EXPECT_FALSE(w.Command7->isHidden());

    w.Command7->click();
    EXPECT_GT(shown(w).size(), head.size());
    EXPECT_TRUE(whole.startsWith(shown(w)));
    int presses = 0;
    while (w.ShowMoreOfRecord()) ++presses;
    EXPECT_GT(presses, 10);
    EXPECT_EQ(shown(w), whole);
    EXPECT_TRUE(w.Command7->isHidden());

    // A record shows from its head again when chosen again.
    w.List1_ItemCheck(0);
    EXPECT_EQ(shown(w), head);
}

TEST_F(ProfitReport, PrintingALongRecordPrintsItWhole) {
    QString lines;
    for (int i = 1; i <= 3000; ++i) lines += QStringLiteral("<%1>01 02 03 04 05 + 06 07\r\n").arg(i, 6, 10, QChar(u'0'));
    write(QStringLiteral("16-8-10日14.5.33秒兑奖.txt"), "2016-8-10", "14:05:33", lines);
    frmYk w(user());
    ASSERT_FALSE(w.Command7->isHidden());
    const QString pdf = QDir(home.path()).filePath("long.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    prompts.expectPrinter(true);
    ASSERT_TRUE(w.printWith(printer));
    EXPECT_TRUE(w.Command7->isHidden());
    const QStringList printed = testing_support::pdfTextLines(pdf);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.last(), QStringLiteral("<003000>01 02 03 04 05 + 06 07"));
}

// A record whose last character was cut keeps the rest readable.
TEST_F(ProfitReport, ARecordWithACutCharacterIsShownAsWritten) {
    const QString path = write(QStringLiteral("16-8-10日14.5.33秒兑奖.txt"), "2016-8-10", "14:05:33", QStringLiteral("收入15圆"));
    QFile f(path);
    ASSERT_TRUE(f.resize(f.size() - 1));
    frmYk w(user());
    EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("兑奖日期:2016-8-10     兑奖时间:14:05:33"));
    EXPECT_TRUE(shown(w).startsWith(QStringLiteral("兑奖日期:2016-8-10\n兑奖时间:14:05:33\n开奖期数:2016093\n收入15")));
}
