/*
 * Checks how bets become a printed sheet and which road the sheet takes to the player. PrintZuhe
 * prints the list held in state().db.ListRecordset and PrintRows the rotation bets; a print tries
 * a document first, then a text file, then the preview, and returns the road taken. The PrintRoads
 * fixture supplies a temporary application folder and recording callbacks for desktop and preview,
 * so a test picks the road with documentOpens and fileOpens. Later tests look at the files
 * themselves: their names, how many are kept, and the XML inside the document.
 */
#include "common/base/outputfiles.h"
#include "common/base/printexport.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/desktop.h"
#include "common/platform/prompter_scripted.h"
#include "common/platform/workbook.h"
#include "tests/support/fake_opener.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/zip_entry.h"
#include "zonepick/state/printsheet.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace common::base;
using namespace zonepick::state;

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(9, 5, 7));

}  // namespace

// An entry carries its own gap to the next bet on the line: four blanks after a bet from a list,
// two after a rotation bet, whose text already starts with a blank. Numbers are padded to two
// digits, and a second group is joined on with a plus sign.
TEST(PrintSheet, EntryTexts) {
    EXPECT_EQ(zuheEntry({3, 11, 19, 27, 35}), QStringLiteral("03 11 19 27 35    "));
    EXPECT_EQ(zuheEntry({3, 11, 19, 27, 35, 7}), QStringLiteral("03 11 19 27 35 07    "));
    EXPECT_EQ(zuheEntry({3, 11, 19, 27, 35}, {4, 12}), QStringLiteral("03 11 19 27 35 + 04 12    "));
    EXPECT_EQ(rowsEntry(QStringLiteral(" 01 02 03 04 05 06")), QStringLiteral(" 01 02 03 04 05 06  "));
}

// documents and files collect the paths handed to the desktop, documentOpens and fileOpens are the
// answers it gives, and previews counts the preview requests. The callbacks read the answers when
// they are called, so a test may change them between two prints.
class PrintRoads : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        plat::setAppFolder(home.path());
        resetState();
        State& s = state();
        s.user.CurrentUser = QStringLiteral("张三");
        // Print files go into a folder named after the current user, and printing does not create
        // it: without this step a print would end as Failed.
        ASSERT_TRUE(QDir(home.path()).mkdir(s.user.CurrentUser));
        s.history.DrawCount = 1;
        // The sheet is for the draw after the newest one, so 2099020 here is printed as 2099021.
        s.history.HistoryDraws(1, 0) = 2099020;
        // Both the document and the text file reach the desktop through one door.
        plat::setDesktopOpener([this](const QUrl& url) {
            const QString path = url.toLocalFile();
            if (path.endsWith(QLatin1String(".odt"))) {
                documents << path;
                return documentOpens;
            }
            files << path;
            return fileOpens;
        });
        common::setPrintPreviewShower([this] { ++previews; });
    }
    void TearDown() override {
        // The callbacks hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        plat::setDesktopOpener(nullptr);
        common::setPrintPreviewShower(nullptr);
        resetState();
    }
    QString folder() const { return QDir(home.path()).filePath(QStringLiteral("张三")); }
    QByteArray printTxt() const {
        QFile f(common::printTextPath(folder()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Two bets listed as an open list window lists them.
    void openList(bool six) {
        const std::vector<std::vector<int>> bets =
            six ? std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}
                : std::vector<std::vector<int>>{{3, 11, 19, 27, 35, 4, 12}, {1, 2, 3, 4, 5, 1, 2}};
        // bets is copied into the callback, which runs during the print, after openList has
        // returned. A row of seven is printed as five numbers plus two, a row of six as one group.
        state().db.ListRecordset = {this, [bets](const ListedRows::Visit& visit) {
                                        for (const auto& b : bets) visit(b);
                                    }};
    }

    QTemporaryDir home;
    QStringList documents, files;
    bool documentOpens = true;
    bool fileOpens = true;
    int previews = 0;
};

TEST_F(PrintRoads, DocumentRoadWhenTheDocumentOpens) {
    openList(false);
    EXPECT_EQ(PrintZuhe(4, false), PrintRoad::Document);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_TRUE(QFile::exists(common::printDocumentPath(folder())));
    // Once the document opens nothing further is tried, and the text file is not even written.
    EXPECT_TRUE(files.isEmpty());
    EXPECT_FALSE(QFile::exists(common::printTextPath(folder())));
}

TEST_F(PrintRoads, TextRoadWritesUtf8WithCrLf) {
    documentOpens = false;
    openList(false);
    EXPECT_EQ(PrintZuhe(1, false), PrintRoad::TextFile);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0], QFileInfo(common::printTextPath(folder())).absoluteFilePath());
    const QByteArray bytes = printTxt();
    // The expected text ends at the label of the last line, because the time after it is that of
    // the run. With 1 as the first argument, a bet has a line to itself.
    const QByteArray expectedStart = QStringLiteral(
                                         "购买期数:2099021\r\n<1>03 11 19 27 35 + 04 12    \r\n"
                                         "<2>01 02 03 04 05 + 01 02    \r\n打印时间:")
                                         .toUtf8();
    EXPECT_TRUE(bytes.startsWith(expectedStart)) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 4);
    // As many line feeds as CR LF pairs, so no line ends in a bare line feed. The four lines are
    // the issue, the two bets and the time.
    EXPECT_EQ(bytes.count('\n'), 4);
    EXPECT_EQ(previews, 0);
}

TEST_F(PrintRoads, SixNumberListAndPreviewFallback) {
    documentOpens = false;
    fileOpens = false;
    openList(true);
    // With both openers refusing, the preview is what remains. The text file has been written by
    // then and stays in the folder.
    EXPECT_EQ(PrintZuhe(4, true), PrintRoad::Preview);
    EXPECT_EQ(previews, 1);
    const QString text = QString::fromUtf8(printTxt());
    EXPECT_TRUE(text.contains(QStringLiteral("<1>01 02 03 04 05 06    <2>07 08 09 10 11 12    \r\n")))
        << text.toStdString();
}

TEST_F(PrintRoads, RowsPrintOnlyTheirCount) {
    documentOpens = false;
    // The first number of a bet equals k, so the printed text shows which of the ten were taken.
    for (int k = 1; k <= 10; ++k)
        ASSERT_TRUE(
            state().rotation.setRotationBet(k, QStringLiteral(" %1 02 03 04 05 06").arg(k, 2, 10, QLatin1Char('0'))));
    // Four bets to a line and the first six of the ten: lines of 4 and 2 bets between the issue
    // and the time, four lines in all.
    EXPECT_EQ(PrintRows(4, 6), PrintRoad::TextFile);
    const QStringList lines = QString::fromUtf8(printTxt()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].count(QLatin1Char('<')), 4);
    EXPECT_EQ(lines[2], QStringLiteral("<5> 05 02 03 04 05 06  <6> 06 02 03 04 05 06  "));
    EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("<7>")));
}

TEST_F(PrintRoads, EmptyListAndMissingFolder) {
    documentOpens = false;
    EXPECT_EQ(PrintZuhe(4, false), PrintRoad::TextFile);  // no list open: an empty sheet
    // The lines for the issue and the time are printed even without bets.
    EXPECT_EQ(QString::fromUtf8(printTxt()).count(QStringLiteral("\r\n")), 2);

    plat::ScriptedPrompter prompts;
    // A prompt outside the script fails the test, and allConsumed at the end proves that the
    // expected one did appear.
    prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    plat::ScopedPrompter scoped(prompts);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("Print-"));
    state().user.CurrentUser = QStringLiteral("nobody");
    EXPECT_EQ(PrintRows(4, 2), PrintRoad::Failed);
    EXPECT_TRUE(prompts.allConsumed());
}

// The office program keeps a document it has open: a second print must be a
// second document, or the player would see (and buy) the first sheet again.
TEST_F(PrintRoads, EveryPrintIsANewDocumentAndOnlyTheNewestAreKept) {
    openList(false);
    ASSERT_EQ(PrintZuhe(4, false), PrintRoad::Document);
    ASSERT_EQ(PrintZuhe(4, false), PrintRoad::Document);
    ASSERT_EQ(documents.size(), 2);
    EXPECT_NE(documents[0], documents[1]);
    for (const QString& d : documents) {
        EXPECT_TRUE(QFile::exists(d));
        EXPECT_TRUE(QFileInfo(d).fileName().startsWith(QStringLiteral("Print-"))) << d.toStdString();
        EXPECT_TRUE(d.endsWith(QStringLiteral(".odt")));
    }
    // printDocumentPath follows the newest copy and is not a fixed name.
    EXPECT_EQ(common::printDocumentPath(folder()), documents[1]);
    // The text road as well.
    documentOpens = false;
    ASSERT_EQ(PrintZuhe(4, false), PrintRoad::TextFile);
    ASSERT_EQ(PrintZuhe(4, false), PrintRoad::TextFile);
    ASSERT_EQ(files.size(), 2);
    EXPECT_NE(files[0], files[1]);
    // However many prints, the folder keeps the newest few.
    documentOpens = true;
    // Three more than the limit, on top of the two documents above, so older copies have to be
    // removed to reach the expected count. outputCopies puts the newest at the end, which is why
    // last() is compared.
    for (int i = 0; i < common::kOutputCopiesKept + 3; ++i) ASSERT_EQ(PrintZuhe(4, false), PrintRoad::Document);
    const QStringList kept = common::outputCopies(folder(), QStringLiteral("Print"), QStringLiteral("odt"));
    EXPECT_EQ(kept.size(), common::kOutputCopiesKept);
    EXPECT_EQ(kept.last(), documents.last());
}

// The sheet as a word processor reads it: every text at the sheet's size,
// Chinese included, and a line of bets too wide for the page wraps between
// whole bets.
TEST_F(PrintRoads, TheDocumentSetsEveryScriptsSizeAndKeepsBetsWhole) {
    openList(false);
    ASSERT_EQ(PrintZuhe(6, false), PrintRoad::Document);
    // An .odt file is a zip archive whose text and automatic styles are in content.xml.
    const QByteArray content = testing_support::unzipEntry(documents.last(), QStringLiteral("content.xml"));
    ASSERT_FALSE(content.isEmpty());
    QXmlStreamReader x(content);
    int properties = 0;
    QStringList paragraphs;
    bool inParagraph = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.qualifiedName() == u"style:text-properties") {
            ++properties;
            const auto a = x.attributes();
            // OpenDocument keeps separate sizes for Western, Asian and complex scripts. Chinese
            // text takes the Asian one, so setting fo:font-size alone would leave it at some other
            // size.
            EXPECT_EQ(a.value(QStringLiteral("fo:font-size")), QStringLiteral("6pt"));
            EXPECT_EQ(a.value(QStringLiteral("style:font-size-asian")), QStringLiteral("6pt"));
            EXPECT_EQ(a.value(QStringLiteral("style:font-size-complex")), QStringLiteral("6pt"));
        } else if (x.isStartElement() && x.qualifiedName() == u"text:p") {
            paragraphs << QString();
            inParagraph = true;
        } else if (x.isEndElement() && x.qualifiedName() == u"text:p") {
            inParagraph = false;
        } else if (x.isStartElement() && x.qualifiedName() == u"text:s" && inParagraph) {
            // OpenDocument collapses a run of blanks, so the further ones are stored as text:s
            // with their number in text:c; no number means one. Skipping these elements would lose
            // part of the four blanks between bets.
            const QString c = x.attributes().value(QStringLiteral("text:c")).toString();
            paragraphs.last() += QString(c.isEmpty() ? 1 : c.toInt(), u' ');
        } else if (x.isCharacters() && inParagraph) {
            // The text of a paragraph arrives in pieces around the text:s elements, so it is
            // appended, not assigned.
            paragraphs.last() += x.text();
        }
    }
    EXPECT_GT(properties, 0);
    ASSERT_GE(paragraphs.size(), 3);
    // In the document the time comes first; in the text file it is the last line.
    EXPECT_TRUE(paragraphs[0].startsWith(QStringLiteral("打印时间:")));
    // value(0) gives an empty string when no paragraph holds <1>, so the comparison fails instead
    // of reading past the list.
    const QString bets = paragraphs.filter(QStringLiteral("<1>")).value(0);
    // Inside a bet no blank a line may break at; between bets the blanks stay.
    EXPECT_EQ(bets, QStringLiteral("<1>03\u00a011\u00a019\u00a027\u00a035\u00a0+\u00a004\u00a012    "
                                   "<2>01\u00a002\u00a003\u00a004\u00a005\u00a0+\u00a001\u00a002    "));
}

// A spreadsheet copy is a new file each time too.
TEST_F(PrintRoads, EverySpreadsheetCopyIsANewFile) {
    plat::Workbook first, second;
    first.setCell(first.addSheet(), 1, 1, QStringLiteral("a"));
    second.setCell(second.addSheet(), 1, 1, QStringLiteral("b"));
    const common::PrintExport a = common::savePrintExport(first, folder());
    const common::PrintExport b = common::savePrintExport(second, folder());
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_NE(a.path, b.path);
    EXPECT_TRUE(QFile::exists(a.path) && QFile::exists(b.path));
    EXPECT_TRUE(QFileInfo(b.path).fileName().startsWith(QStringLiteral("Print-")));
    // The path lookup for spreadsheets also gives the newest copy.
    EXPECT_EQ(common::printExportPath(folder()), b.path);
}

// On a desktop whose opener starts but finds no application for the file
// (xdg-open exits 3, "no method available"), a print falls back to the
// in-program preview and a spreadsheet copy says where it is; an opener
// that succeeds leaves both at that.
TEST_F(PrintRoads, AnOpenerThatStartsButFailsLeavesThePreviewOrSaysWhereTheCopyIs) {
    for (const int exitCode : {3, 0}) {
        SCOPED_TRACE(exitCode);
        previews = 0;
        testing_support::FakeDesktopOpener opener(exitCode);
        openList(false);
        // Document is returned for both exit codes, because the opener did start and its result
        // comes later. The fallback therefore needs the event loop, which qWaitFor keeps running
        // for up to 20 seconds.
        ASSERT_EQ(PrintZuhe(4, false), PrintRoad::Document);
        if (exitCode != 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return previews == 1; }, 20000));
            const QString text = QString::fromUtf8(printTxt());
            EXPECT_TRUE(text.contains(QStringLiteral("<1>03 11 19 27 35 + 04 12    <2>01 02 03 04 05 + 01 02    \r\n")))
                << text.toStdString();
        } else {
            // Waiting for the run first keeps the check for 0 previews from being made before the
            // opener was even called.
            ASSERT_TRUE(opener.waitForRuns(1));
            EXPECT_EQ(previews, 0);
        }
        EXPECT_EQ(opener.opened(), QStringList{common::printDocumentPath(folder())});

        plat::ScriptedPrompter prompts;
        prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        plat::ScopedPrompter scoped(prompts);
        plat::Workbook book;
        book.setCell(book.addSheet(), 1, 1, QStringLiteral("a"));
        const common::PrintExport r = common::savePrintExport(book, folder());
        ASSERT_TRUE(r.ok);
        // This has to stand between saving and telling: the path is known from r, and the message
        // can follow as soon as tellPrintExport is called. With exit code 0 nothing is expected,
        // so a message would fail the test through onUnexpected.
        if (exitCode != 0) prompts.expectMessage(plat::mb::OK, QDir::toNativeSeparators(r.path));
        common::tellPrintExport(r);
        if (exitCode != 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.allConsumed(); }, 20000));
            EXPECT_TRUE(testing_support::lastMessage(prompts).contains(QStringLiteral("no method available")));
        } else {
            // Runs are counted from the creation of the opener: the document was the first, the
            // spreadsheet is the second.
            ASSERT_TRUE(opener.waitForRuns(2));
        }
        EXPECT_EQ(opener.opened().value(1), r.path);
        state().db.ListRecordset.reset();
    }
}
