/*
 * Drives the print preview window with real widgets, real PDF files and scripted answers in place
 * of its dialogs. A test writes the sheet where printTextPath points, builds the window on that
 * path, queues the dialog answers it expects and then triggers the action, so an answer has to be
 * queued before the call that asks for it. The last two tests go in through printSheet instead,
 * with a desktop opener that refuses, which leaves the preview as the road taken.
 */
#include "common/base/frmPrint.h"
#include "common/base/printsheet.h"
#include "common/platform/desktop.h"
#include "common/platform/prompter_scripted.h"
#include "common/platform/textio.h"
#include "tests/support/pdf_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

using namespace common::base;

namespace {

// Lines end in CRLF as in the stored file, while the text box and the clipboard give LF, hence the
// replace in the comparisons. The four spaces after each bet belong to the text and are compared
// too.
const QString kSheet = QStringLiteral(
    "购买期数:2026021\r\n<1>03 11 19 27 35 + 04 12    <2>01 02 03 04 05 + 01 02    \r\n"
    "打印时间:2026-03-04 09:05:07\r\n");

class PrintPreview : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("李四")));
        // A dialog that no test queued an answer for becomes a test failure carrying the reason.
        prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    }
    // The opposite check: an answer still queued at the end means a dialog that should have opened
    // did not.
    void TearDown() override { EXPECT_TRUE(prompts.allConsumed()); }
    QString folder() const { return QDir(home.path()).filePath(QStringLiteral("李四")); }
    void writeSheet() { ASSERT_TRUE(plat::writeText(printTextPath(folder()), kSheet)); }
    // Each call replaces the printer and destroys the one before, so a pointer from an earlier
    // call must not be used after the next one.
    QPrinter* pdf(const QString& name) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QDir(home.path()).filePath(name));
        return printer.get();
    }

    QTemporaryDir home;
    plat::ScriptedPrompter prompts;
    // Declared after prompts because it is built from it; members are destroyed in reverse order,
    // so it also goes first.
    plat::ScopedPrompter scoped{prompts};
    std::unique_ptr<QPrinter> printer;
};

}  // namespace

TEST_F(PrintPreview, OpensWithTheSheetAndPrintsToPdf) {
    writeSheet();
    frmPrint w(printTextPath(folder()));
    w.show();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("打印预览（可以用鼠标反键复制并粘贴到Word等文字处理软件中排版）"));
    // Both here and for the PDF lines, plainBetsLine is applied first, so the check is on the
    // sheet's plain text and not on the exact characters the window holds.
    EXPECT_EQ(plainBetsLine(w.RichTextBox1->toPlainText()),
              QString(kSheet).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(w.Command1->text(), QStringLiteral("打印(&P)"));
    EXPECT_EQ(w.mnuCopy->text(), QStringLiteral("复制(&C)"));

    prompts.expectPrinter(true);
    QPrinter* all = pdf(QStringLiteral("all.pdf"));
    EXPECT_TRUE(w.printWith(*all));
    const QFileInfo allInfo(all->outputFileName());
    ASSERT_TRUE(allInfo.exists());
    EXPECT_GT(allInfo.size(), 0);
    QStringList printed = testing_support::pdfTextLines(all->outputFileName());
    for (QString& line : printed) line = plainBetsLine(line);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("购买期数:2026021"),
                                    QStringLiteral("<1>03 11 19 27 35 + 04 12    <2>01 02 03 04 05 + 01 02    "),
                                    QStringLiteral("打印时间:2026-03-04 09:05:07")}));

    // With text selected the dialog is offered the selection and only it prints.
    QTextCursor c = w.RichTextBox1->textCursor();
    c.setPosition(0);
    // Positions 0 to 4 cover 购买期数 and stop before the colon, which is exactly the text expected in
    // part.pdf.
    c.setPosition(4, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the selection takes effect only once it is set back.
    w.RichTextBox1->setTextCursor(c);
    prompts.expectPrinter(true);
    QPrinter* part = pdf(QStringLiteral("part.pdf"));
    EXPECT_TRUE(w.printWith(*part));
    EXPECT_EQ(part->printRange(), QPrinter::Selection);
    EXPECT_EQ(testing_support::pdfText(part->outputFileName()), QStringLiteral("购买期数"));

    // A cancelled dialog prints nothing.
    prompts.expectPrinter(false);
    QPrinter* none = pdf(QStringLiteral("none.pdf"));
    EXPECT_FALSE(w.printWith(*none));
    EXPECT_FALSE(QFileInfo::exists(none->outputFileName()));
}

// A line of more bets than the page is wide wraps between whole bets.
TEST_F(PrintPreview, ALongLineOfBetsWrapsBetweenWholeBets) {
    QString line;
    // Serials are padded to four digits, <0001> to <0012>. A bet with its spaces takes 32
    // characters, so the line has 384.
    for (int i = 1; i <= 12; ++i) line += QStringLiteral("<%1>01 02 03 04 05 + 06 07    ").arg(i, 4, 10, QChar(u'0'));
    ASSERT_TRUE(plat::writeText(printTextPath(folder()),
                                QStringLiteral("购买期数:2026021\r\n") + line + QStringLiteral("\r\n")));
    frmPrint w(printTextPath(folder()));
    prompts.expectPrinter(true);
    QPrinter* all = pdf(QStringLiteral("long.pdf"));
    ASSERT_TRUE(w.printWith(*all));
    QStringList printed = testing_support::pdfTextLines(all->outputFileName());
    // Unwrapped, the sheet would give two lines: the issue and the bets.
    ASSERT_GT(printed.size(), 2);  // the line did wrap
    // Anchored at both ends, so a printed line that starts or stops inside a bet does not match.
    const QRegularExpression whole(QStringLiteral("^(<\\d{4}>01 02 03 04 05 \\+ 06 07\\s*)+$"));
    QString joined;
    // Starts at 1 to pass over the issue line, which holds no bets.
    for (int i = 1; i < printed.size(); ++i) {
        const QString p = plainBetsLine(printed[i]);
        EXPECT_TRUE(whole.match(p).hasMatch()) << p.toStdString();
        joined += p.trimmed() + QLatin1Char(' ');
    }
    // One '<' per serial: twelve show that wrapping neither dropped nor repeated a bet.
    EXPECT_EQ(joined.count(QLatin1Char('<')), 12);
}

TEST_F(PrintPreview, FontAndBackgroundColour) {
    writeSheet();
    frmPrint w(printTextPath(folder()));
    // Kept for comparison, since the colour chosen along with the font must go to the background
    // and leave the text colour as it was.
    const QColor textBefore = w.RichTextBox1->palette().color(QPalette::Text);
    QFont chosen(QStringLiteral("WenQuanYi Micro Hei"), 14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    prompts.expectFont(chosen, QColor(Qt::darkBlue));
    w.Command3_Click();
    EXPECT_EQ(w.RichTextBox1->font().pointSize(), 14);
    EXPECT_TRUE(w.RichTextBox1->font().bold());
    EXPECT_TRUE(w.RichTextBox1->font().underline());
    EXPECT_EQ(w.backgroundColour(), QColor(Qt::darkBlue));
    EXPECT_EQ(w.RichTextBox1->palette().color(QPalette::Text), textBefore);

    // A dialog that ends without a choice: size 14 and dark blue from the first round have to
    // survive it.
    prompts.expectFont(std::nullopt);
    w.Command3_Click();
    EXPECT_EQ(w.RichTextBox1->font().pointSize(), 14);
    EXPECT_EQ(w.backgroundColour(), QColor(Qt::darkBlue));
}

TEST_F(PrintPreview, CopyTakesTheWholeTextAndReturnCloses) {
    writeSheet();
    frmPrint w(printTextPath(folder()));
    w.show();
    QTextCursor c = w.RichTextBox1->textCursor();
    // A partial selection is set on purpose; copying only that would fail the clipboard check
    // below.
    c.setPosition(2);
    c.setPosition(6, QTextCursor::KeepAnchor);
    w.RichTextBox1->setTextCursor(c);
    w.mnuCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString(kSheet).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    w.Command2->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PrintPreview, MissingFileGivesAnEmptyWindowWithoutMessage) {
    // No writeSheet() here: the folder exists but the sheet in it does not.
    frmPrint w(printTextPath(folder()));
    w.show();
    EXPECT_TRUE(w.RichTextBox1->toPlainText().isEmpty());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PrintPreview, OpensAsAChildOfTheFrameAndClosesWithIt) {
    writeSheet();
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.show();
    // Neither a word processor nor a text viewer opens the sheet.
    plat::setDesktopOpener([](const QUrl&) { return false; });
    // The text ends in CRLF, so a plain split would add an empty fourth line; skipping empty parts
    // leaves the issue, the bets and the time.
    const QStringList lines = QString(kSheet).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // printSheet is given only the lines and the folder, so it finds the frame's area without help
    // from the test.
    EXPECT_EQ(printSheet(lines, folder()), PrintRoad::Preview);
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList().first();
    auto* preview = qobject_cast<frmPrint*>(sub->widget());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_TRUE(preview->RichTextBox1->toPlainText().startsWith(QStringLiteral("购买期数:2026021")));

    // Shown again while open: the same window comes forward.
    EXPECT_EQ(printSheet(lines, folder()), PrintRoad::Preview);
    EXPECT_EQ(area->subWindowList().size(), 1);

    preview->Command2->click();
    // The closed window is deleted by a posted event, and no event loop runs here to deliver it;
    // without this call the area would still list the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    // The opener is shared by the whole process, so the refusing one is removed before other tests
    // run.
    plat::setDesktopOpener(nullptr);
}

TEST_F(PrintPreview, WithoutAFrameItIsAWindowOfItsOwn) {
    writeSheet();
    plat::setDesktopOpener([](const QUrl&) { return false; });
    const QStringList lines = QString(kSheet).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(printSheet(lines, folder()), PrintRoad::Preview);
    frmPrint* preview = nullptr;
    // printSheet returns the road and not the window, so the preview is looked up among the
    // top-level widgets; hidden ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmPrint*>(w); p && p->isVisible()) preview = p;
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->parentWidget(), nullptr);
    preview->Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plat::setDesktopOpener(nullptr);
}
