/*
 * Prints lines and rich text to PDF files in a temporary directory and judges the result from the
 * files themselves. The fixture supplies A4 printers and one font; a test prints, then counts page
 * objects in the output or reads its text back. Expected page counts are worked out from the
 * font's metrics on the printer, so the tests do not depend on fixed line heights. A test that
 * prints more than once makes a new printer with its own file name for each job.
 */
#include "common/platform/printing.h"

#include "tests/support/pdf_text.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Page objects stay readable in Qt's PDFs even when their content streams
// are compressed.
int pdfPageCount(const QString& path) {
    QFile f(path);
    // -1 matches none of the page counts the tests expect, so an unreadable file fails the check.
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // The lookahead keeps the page tree out of the count: "/Type /Page" matches, "/Type /Pages"
    // does not.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    // Latin-1 maps each byte to one character, so the binary streams in the file cannot upset the
    // search.
    return int(QString::fromLatin1(f.readAll()).count(page));
}

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override { printer = makePrinter(QStringLiteral("out.pdf")); }

    // The file name is resolved inside dir. Members are destroyed in reverse order, so the
    // fixture's printer goes before the directory that holds its output.
    std::unique_ptr<QPrinter> makePrinter(const QString& name) {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setOutputFileName(dir.filePath(name));
        return p;
    }
    QString output() const { return printer->outputFileName(); }

    QTemporaryDir dir;
    std::unique_ptr<QPrinter> printer;
    QFont font{QStringLiteral("WenQuanYi Micro Hei"), 12};
};

TEST_F(PrintingTest, FewLinesFitOnOnePage) {
    ASSERT_TRUE(plat::printLines(*printer,
                                 {QStringLiteral("购买期数:2024051"), QStringLiteral("<1>03 11 19 27 35    "),
                                  QStringLiteral("打印时间:2024-05-01 10:00")},
                                 font));
    EXPECT_GT(QFileInfo(output()).size(), 0);
    EXPECT_EQ(pdfPageCount(output()), 1);
    // What the page says, line for line.
    EXPECT_EQ(testing_support::pdfTextLines(output()),
              (QStringList{QStringLiteral("购买期数:2024051"), QStringLiteral("<1>03 11 19 27 35    "),
                           QStringLiteral("打印时间:2024-05-01 10:00")}));
}

TEST_F(PrintingTest, LinesContinueOnNewPagesWhenAPageIsFull) {
    // Measured against the printer, not the screen, so the line height is in the same device units
    // as printer->height().
    const qreal lineHeight = QFontMetricsF(font, printer.get()).lineSpacing();
    const int perPage = int(printer->height() / lineHeight);
    ASSERT_GT(perPage, 10);

    QStringList lines;
    // Two and a half pages of lines: with 50 to a page that is 125, which needs 3 pages. The half
    // page leaves room for small differences in line height.
    for (int i = 1; i <= 2 * perPage + perPage / 2; ++i)
        lines << QStringLiteral("<%1>01 02 03 04 05").arg(i, 3, 10, QChar(u'0'));
    ASSERT_TRUE(plat::printLines(*printer, lines, font));
    EXPECT_EQ(pdfPageCount(output()), 3);

    // A bigger font needs more pages for the same lines.
    auto big = makePrinter(QStringLiteral("big.pdf"));
    QFont bigFont = font;
    bigFont.setPointSize(24);
    ASSERT_TRUE(plat::printLines(*big, lines, bigFont));
    // Twice the point size leaves about half as many lines on a page, so 2.5 pages of text become
    // about 5.
    EXPECT_GE(pdfPageCount(big->outputFileName()), 5);
}

TEST_F(PrintingTest, LinesWiderThanThePageWrap) {
    const QString entry = QStringLiteral("<001>03 11 19 27 35    ");
    const qreal entryWidth = QFontMetricsF(font, printer.get()).horizontalAdvance(entry);
    // Three page widths of entries on one line.
    const int perLine = int(std::ceil(3 * printer->width() / entryWidth));
    // Nearly a page of lines when none wraps.
    const int lineCount = int(printer->height() / QFontMetricsF(font, printer.get()).lineSpacing()) - 2;

    // Two lines short of a full page, so one page is right as long as no entry wraps.
    ASSERT_TRUE(plat::printLines(*printer, QStringList(lineCount, entry), font));
    EXPECT_EQ(pdfPageCount(output()), 1);

    auto wide = makePrinter(QStringLiteral("wide.pdf"));
    // Each line is now at least three page widths long and takes three rows or more. With 50 rows
    // to a page, 48 lines need at least 144 rows, which do not fit on two pages.
    ASSERT_TRUE(plat::printLines(*wide, QStringList(lineCount, entry.repeated(perLine)), font));
    EXPECT_GE(pdfPageCount(wide->outputFileName()), 3);

    // One word wider than the page still prints, broken anywhere.
    auto word = makePrinter(QStringLiteral("word.pdf"));
    EXPECT_TRUE(plat::printLines(*word, {QString(2000, u'8')}, font));
    EXPECT_EQ(pdfPageCount(word->outputFileName()), 1);
}

TEST_F(PrintingTest, DocumentIsPaginated) {
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setHtml(QStringLiteral("<p><b>购买期数</b></p><p>第1行 <i>01 02 03</i></p>"));
    ASSERT_TRUE(plat::printDocument(*printer, doc));
    EXPECT_EQ(pdfPageCount(output()), 1);

    QString html;
    for (int i = 0; i < 300; ++i) html += QStringLiteral("<p>第%1行 <b>01 02 03 04 05</b></p>").arg(i);
    doc.setHtml(html);
    auto longer = makePrinter(QStringLiteral("long.pdf"));
    ASSERT_TRUE(plat::printDocument(*longer, doc));
    EXPECT_GT(pdfPageCount(longer->outputFileName()), 1);
    // The caller's document keeps its own layout.
    EXPECT_FALSE(doc.pageSize().isValid() && doc.pageSize() == QSizeF(longer->width(), longer->height()));
}

TEST_F(PrintingTest, UnwritableOutputFails) {
    QTextDocument doc(QStringLiteral("text"));
    // The directory "missing" is never created, so the output file cannot be opened. Each call
    // makes a new printer, so the second failure does not hang on the first.
    auto target = [this] { return makePrinter(QStringLiteral("missing/out.pdf")); };
    EXPECT_FALSE(plat::printLines(*target(), {QStringLiteral("x")}, font));
    EXPECT_FALSE(plat::printDocument(*target(), doc));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/out.pdf"))));
}

}  // namespace
