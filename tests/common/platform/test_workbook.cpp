/*
 * Checks the workbook writer by saving real files and reading the XML inside them back with a
 * small independent reader. A test fills a Workbook with cells, fills and widths, calls saveAs,
 * then loads the result into an XlsxReader and compares values, types and styles by cell
 * reference. Sheets, rows and columns count from 1, and 0 stands for "not found" or is invalid.
 * Bad input given to the setters is expected to surface when saveAs is called, which must then
 * leave the folder as it was. The last test hands a saved path on to the desktop opener.
 */
#include "common/platform/workbook.h"

#include "common/platform/desktop.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "tests/support/zip_entry.h"

using plat::Workbook;

namespace {

using testing_support::unzipEntry;

// While the sheet is being parsed, value holds the raw text of the cell, which for type "s" is an
// index. load() replaces it with the string at the end.
struct CellXml {
    QString type;   // the t attribute: "", "s", "inlineStr", "b"
    QString value;  // number text, or the string itself
    int style = 0;
};

// One entry per cell format, with the fill id already resolved to its colour.
struct StyleXml {
    QString fill;  // ARGB of a solid fill, empty when none
};

// Reads back what a spreadsheet application would: cells by reference with
// their strings resolved, and the cell formats.
struct XlsxReader {
    // Holds just the cells present in the XML, keyed by reference such as "AB40", so contains()
    // tells an absent cell from an empty one.
    QMap<QString, CellXml> cells;
    // The position in this list is the number a cell's style attribute refers to, so entries must
    // be appended in file order.
    QList<StyleXml> xfs;
    QStringList sheetNames;
    // Kept for tests that need parts load() does not extract, such as the column widths.
    QByteArray sheetXml;

    // Fails only when the sheet entry itself is empty; another part that cannot be read just
    // leaves its list empty. Results are added to the members without clearing them, so use a new
    // reader for each load.
    bool load(const QString& path, int sheet = 1) {
        sheetXml = unzipEntry(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
        if (sheetXml.isEmpty()) return false;
        QStringList shared;
        {
            QXmlStreamReader x(unzipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
            QString current;
            while (!x.atEnd()) {
                x.readNext();
                // One shared string may be split into several t runs, so the text is collected
                // from si to its end tag. An empty string is appended as well, since a cell refers
                // to its string by position.
                if (x.isStartElement() && x.name() == u"si") current.clear();
                if (x.isStartElement() && x.name() == u"t") current += x.readElementText();
                if (x.isEndElement() && x.name() == u"si") shared << current;
            }
        }
        {
            QXmlStreamReader x(sheetXml);
            QString ref;
            while (!x.atEnd()) {
                x.readNext();
                if (!x.isStartElement()) continue;
                if (x.name() == u"c") {
                    ref = x.attributes().value(QLatin1String("r")).toString();
                    // operator[] creates the entry, so a cell that has a style but no value is
                    // recorded too.
                    cells[ref].type = x.attributes().value(QLatin1String("t")).toString();
                    cells[ref].style = x.attributes().value(QLatin1String("s")).toInt();
                } else if (x.name() == u"v" || x.name() == u"t") {
                    // A number or index sits in v and an inline string in t. Either belongs to the
                    // c element read last, which is why ref outlives the iteration.
                    cells[ref].value = x.readElementText();
                }
            }
            // For a cell of type "s" with value "3", this puts in the fourth shared string. An
            // index out of range gives an empty string.
            for (CellXml& c : cells)
                if (c.type == u"s") c.value = shared.value(c.value.toInt());
        }
        {
            QXmlStreamReader x(unzipEntry(path, QStringLiteral("xl/styles.xml")));
            QList<StyleXml> fills;
            QString section;
            while (!x.atEnd()) {
                x.readNext();
                if (!x.isStartElement()) continue;
                const auto name = x.name();
                const auto attrs = x.attributes();
                // The section name is needed because xf occurs under both cellStyleXfs and
                // cellXfs, and a cell's style number counts the latter only.
                if (name == u"fonts" || name == u"fills" || name == u"cellXfs" || name == u"cellStyleXfs")
                    section = name.toString();
                else if (section == u"fills" && name == u"fill")
                    fills.append(StyleXml{});
                else if (section == u"fills" && name == u"fgColor")
                    fills.last().fill = attrs.value(QLatin1String("rgb")).toString();
                else if (section == u"cellXfs" && name == u"xf") {
                    StyleXml s;
                    // A fill without an fgColor stays empty, and so does the result for a fillId
                    // out of range.
                    s.fill = fills.value(attrs.value(QLatin1String("fillId")).toInt()).fill;
                    xfs.append(s);
                }
            }
        }
        {
            QXmlStreamReader x(unzipEntry(path, QStringLiteral("xl/workbook.xml")));
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"sheet")
                    sheetNames << x.attributes().value(QLatin1String("name")).toString();
            }
        }
        return true;
    }

    // value() inserts nothing, but a missing cell yields style 0, the same as an unstyled one.
    // Check contains() first where the difference matters.
    StyleXml styleOf(const QString& ref) const { return xfs.value(cells.value(ref).style); }
    // A string may be stored as shared, inline or formula text; the tests accept any of them, as
    // the reader sees the same text.
    bool isString(const QString& ref) const {
        const QString t = cells.value(ref).type;
        return t == u"s" || t == u"inlineStr" || t == u"str";
    }
};

class WorkbookTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(WorkbookTest, CellsWrittenInAnyOrderLandAtTheirReferences) {
    Workbook wb;
    const int s = wb.addSheet();
    // Columns and rows out of order, as a parameter column is written after
    // all the bet rows.
    wb.setCell(s, 3, 2, 7);
    wb.setCell(s, 1, 1, QStringLiteral("序号"));
    wb.setCell(s, 1, 7, QStringLiteral("首尾差值"));
    wb.setCell(s, 2, 1, 1);
    wb.setCell(s, 3, 7, 2.5);
    wb.setCell(s, 3, 1, 2);
    wb.setCell(s, 1, 2, QStringLiteral("第1位"));
    wb.setCell(s, 2, 2, -3);
    // Needs more than 32 bits, and must come out as plain digits rather than in exponent form.
    wb.setCell(s, 2, 7, qlonglong(1234567890123LL));
    wb.setCell(s, 3, 3, true);
    // Column 28 is 26 + 2, hence AB: the first case here with a two-letter reference.
    wb.setCell(s, 40, 28, QStringLiteral("AB40"));
    wb.setCell(s, 2, 3, QStringLiteral("overwritten"));
    // The later write replaces the type as well as the value: C2 must come out as the number 99,
    // with no trace of the string.
    wb.setCell(s, 2, 3, 99);
    // A numeric-looking string stays a string.
    wb.setCell(s, 4, 1, QStringLiteral("03"));

    EXPECT_EQ(wb.cell(s, 3, 2).toInt(), 7);
    EXPECT_EQ(wb.cell(s, 1, 1).toString(), QStringLiteral("序号"));
    EXPECT_EQ(wb.cell(s, 2, 3).toInt(), 99);
    // An unset cell, row 0 and a sheet that does not exist all give an invalid variant.
    EXPECT_FALSE(wb.cell(s, 5, 5).isValid());
    EXPECT_FALSE(wb.cell(s, 0, 1).isValid());
    EXPECT_FALSE(wb.cell(2, 1, 1).isValid());

    QString error;
    ASSERT_TRUE(wb.saveAs(path("Zuhe.xlsx"), &error)) << error.toStdString();
    EXPECT_EQ(wb.savedPath(), QFileInfo(path("Zuhe.xlsx")).absoluteFilePath());

    XlsxReader x;
    ASSERT_TRUE(x.load(path("Zuhe.xlsx")));
    struct Expected {
        const char* ref;
        QString value;
        bool isString;
    };
    const Expected expected[] = {
        {"A1", QStringLiteral("序号"), true},
        {"B1", QStringLiteral("第1位"), true},
        {"G1", QStringLiteral("首尾差值"), true},
        {"A2", "1", false},
        {"B2", "-3", false},
        {"C2", "99", false},
        {"G2", "1234567890123", false},
        {"A3", "2", false},
        {"B3", "7", false},
        {"G3", "2.5", false},
        {"AB40", "AB40", true},
        {"A4", "03", true},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.ref);
        // Must come before the lookups below: operator[] would insert a missing cell and so change
        // the count checked at the end.
        ASSERT_TRUE(x.cells.contains(e.ref));
        EXPECT_EQ(x.cells[e.ref].value, e.value);
        EXPECT_EQ(x.isString(e.ref), e.isString);
    }
    EXPECT_EQ(x.cells["C3"].type, QStringLiteral("b"));
    EXPECT_EQ(x.cells["C3"].value, QStringLiteral("1"));
    // 12 table rows plus the boolean in C3 make 13, so no extra cell was written.
    EXPECT_EQ(x.cells.size(), std::size(expected) + 1);
}

TEST_F(WorkbookTest, FillsAreWrittenAndFormatsShared) {
    Workbook wb;
    const int s = wb.addSheet(QStringLiteral("Sheet1"));
    for (int r = 1; r <= 50; ++r) {
        wb.setCell(s, r, 1, r);
        // Fifty cells get the same red, so that a writer creating one format per cell would be
        // caught by the count below.
        wb.setFill(s, r, 1, QColor(255, 0, 0));
        wb.setCell(s, r, 2, r * 2);
    }
    // Black is a colour, not "unset".
    wb.setCell(s, 1, 3, QStringLiteral("黑底"));
    wb.setFill(s, 1, 3, QColor(Qt::black));
    // A fill on a cell without a value, as when a grid colours empty cells.
    wb.setFill(s, 5, 4, QColor(0, 255, 0));
    // Changing a fill back to none leaves a plain cell.
    wb.setCell(s, 2, 5, 5);
    wb.setFill(s, 2, 5, QColor(0, 255, 0));
    // An invalid QColor means no fill.
    wb.setFill(s, 2, 5, QColor());
    ASSERT_TRUE(wb.saveAs(path("colours.xlsx")));

    XlsxReader x;
    ASSERT_TRUE(x.load(path("colours.xlsx")));
    // The colour is stored as ARGB, so opaque red has a leading FF for alpha.
    EXPECT_EQ(x.styleOf("A7").fill, QStringLiteral("FFFF0000"));
    EXPECT_TRUE(x.styleOf("B9").fill.isEmpty());
    EXPECT_EQ(x.cells["B9"].style, 0);
    EXPECT_EQ(x.styleOf("C1").fill, QStringLiteral("FF000000"));
    // The cell has a fill but no value and must still be written, or the colour would be lost.
    ASSERT_TRUE(x.cells.contains("D5"));
    EXPECT_EQ(x.styleOf("D5").fill, QStringLiteral("FF00FF00"));
    EXPECT_EQ(x.cells["E2"].style, 0);
    // One format per distinct fill: default, red, black, green.
    EXPECT_EQ(x.xfs.size(), 4);
    EXPECT_EQ(x.cells["A1"].style, x.cells["A50"].style);
}

TEST_F(WorkbookTest, SheetsKeepTheirNamesAndColumnWidths) {
    Workbook wb;
    EXPECT_EQ(wb.addSheet(QStringLiteral("列表")), 1);
    EXPECT_EQ(wb.addSheet(), 2);
    // The default name follows the position, not the number of unnamed sheets: the first sheet has
    // a name of its own, and this one is still Sheet2.
    EXPECT_EQ(wb.sheetName(2), QStringLiteral("Sheet2"));
    // The lookup ignores case, in line with the duplicate check that treats "Data" and "data" as
    // one name.
    EXPECT_EQ(wb.sheetIndex(QStringLiteral("sheet2")), 2);
    EXPECT_EQ(wb.sheetIndex(QStringLiteral("none")), 0);
    wb.setCell(1, 1, 1, QStringLiteral("first"));
    wb.setCell(2, 2, 2, QStringLiteral("second"));
    // The arguments are sheet, column and width.
    wb.setColumnWidth(2, 2, 20);
    ASSERT_TRUE(wb.saveAs(path("two.xlsx")));

    XlsxReader first, second;
    ASSERT_TRUE(first.load(path("two.xlsx"), 1));
    ASSERT_TRUE(second.load(path("two.xlsx"), 2));
    EXPECT_EQ(first.sheetNames, (QStringList{QStringLiteral("列表"), QStringLiteral("Sheet2")}));
    EXPECT_EQ(first.cells["A1"].value, QStringLiteral("first"));
    EXPECT_EQ(second.cells["B2"].value, QStringLiteral("second"));
    EXPECT_FALSE(second.cells.contains("A1"));

    QXmlStreamReader cols(second.sheetXml);
    bool found = false;
    while (!cols.atEnd()) {
        cols.readNext();
        if (cols.isStartElement() && cols.name() == u"col") {
            found = true;
            EXPECT_EQ(cols.attributes().value(QLatin1String("min")).toInt(), 2);
            EXPECT_EQ(cols.attributes().value(QLatin1String("max")).toInt(), 2);
            // The tolerance accepts a stored width that differs slightly from the one asked for,
            // here 19 to 21.
            EXPECT_NEAR(cols.attributes().value(QLatin1String("width")).toDouble(), 20.0, 1.0);
        }
    }
    // Without this flag a sheet that has no col element would pass, since the checks in the loop
    // would never run.
    EXPECT_TRUE(found);
}

TEST_F(WorkbookTest, XlsPathIsSavedAsXlsxAndReplacesThePreviousExport) {
    {
        Workbook wb;
        wb.setCell(wb.addSheet(), 1, 1, QStringLiteral("old"));
        ASSERT_TRUE(wb.saveAs(path("Print.xls")));
        // The extension is completed rather than refused: Print.xls becomes Print.xlsx, and
        // savedPath() gives the name really used.
        EXPECT_EQ(wb.savedPath(), QFileInfo(path("Print.xlsx")).absoluteFilePath());
        EXPECT_FALSE(QFile::exists(path("Print.xls")));
    }
    Workbook wb;
    wb.setCell(wb.addSheet(), 1, 1, QStringLiteral("new"));
    ASSERT_TRUE(wb.saveAs(path("Print.XLS")));
    // The letters given are kept and only an x is added, so on a case-sensitive file system this
    // is a second file beside Print.xlsx.
    EXPECT_TRUE(wb.savedPath().endsWith(QStringLiteral("Print.XLSx")));
    wb.setCell(1, 1, 1, QStringLiteral("newer"));
    // The same workbook can be changed and saved again, here over the file that held "old".
    ASSERT_TRUE(wb.saveAs(path("Print.xls")));
    XlsxReader x;
    ASSERT_TRUE(x.load(path("Print.xlsx")));
    EXPECT_EQ(x.cells["A1"].value, QStringLiteral("newer"));
    // Nothing but the workbooks is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(WorkbookTest, EmptyWorkbookStillSavesOneSheet) {
    // No sheet is added here; saveAs has to supply one, as a spreadsheet file needs at least one.
    Workbook wb;
    ASSERT_TRUE(wb.saveAs(path("empty.xlsx")));
    XlsxReader x;
    ASSERT_TRUE(x.load(path("empty.xlsx")));
    EXPECT_TRUE(x.cells.isEmpty());
    EXPECT_EQ(x.sheetNames.size(), 1);
}

TEST_F(WorkbookTest, FailuresAreReportedAndLeaveNoFile) {
    struct Case {
        const char* what;
        std::function<void(Workbook&)> prepare;
        QString file;
    };
    // The limits come from the spreadsheet format: 1048576 rows, 32767 characters in a cell, no
    // slash in a sheet name, and names that differ by more than case. Sheet 3 is unknown because
    // none was added.
    const Case cases[] = {
        {"missing folder", [](Workbook& wb) { wb.setCell(wb.addSheet(), 1, 1, 1); },
         QStringLiteral("no/such/folder/x.xlsx")},
        {"path is a folder", [](Workbook& wb) { wb.setCell(wb.addSheet(), 1, 1, 1); }, QStringLiteral("sub")},
        {"unknown sheet", [](Workbook& wb) { wb.setCell(3, 1, 1, 1); }, QStringLiteral("a.xlsx")},
        {"row 0", [](Workbook& wb) { wb.setCell(wb.addSheet(), 0, 1, 1); }, QStringLiteral("b.xlsx")},
        {"past the last row", [](Workbook& wb) { wb.setFill(wb.addSheet(), 1048577, 1, Qt::red); },
         QStringLiteral("c.xlsx")},
        {"bad sheet name", [](Workbook& wb) { wb.setCell(wb.addSheet(QStringLiteral("a/b")), 1, 1, 1); },
         QStringLiteral("d.xlsx")},
        {"duplicate sheet name",
         [](Workbook& wb) {
             wb.addSheet(QStringLiteral("Data"));
             wb.addSheet(QStringLiteral("data"));
         },
         QStringLiteral("e.xlsx")},
        {"string too long", [](Workbook& wb) { wb.setCell(wb.addSheet(), 1, 1, QString(40000, u'x')); },
         QStringLiteral("f.xlsx")},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook wb;
        // The results of the calls made here are ignored on purpose of the check: the fault has to
        // be remembered and reported by saveAs.
        c.prepare(wb);
        QString error;
        EXPECT_FALSE(wb.saveAs(path(c.file), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(wb.saveAs(path(c.file)));  // no error pointer: no crash
    }
    // Folders are not listed, so "sub" does not count; hidden files are, which would reveal a
    // leftover temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(WorkbookTest, FailedSaveKeepsThePreviousFile) {
    Workbook good;
    good.setCell(good.addSheet(), 1, 1, QStringLiteral("kept"));
    ASSERT_TRUE(good.saveAs(path("Zuhe.xls")));
    Workbook bad;
    // Square brackets are not allowed in a sheet name, so this save fails. It aims at the same
    // .xls path, which maps to the existing Zuhe.xlsx.
    bad.setCell(bad.addSheet(QStringLiteral("[bad]")), 1, 1, 1);
    EXPECT_FALSE(bad.saveAs(path("Zuhe.xls")));
    XlsxReader x;
    ASSERT_TRUE(x.load(path("Zuhe.xlsx")));
    EXPECT_EQ(x.cells["A1"].value, QStringLiteral("kept"));
}

TEST_F(WorkbookTest, SavedWorkbookOpensThroughTheDesktopOpener) {
    QList<QUrl> opened;
    bool answer = true;
    // The opener refers to the two locals above, so it must be reset before they go out of scope.
    // Its answer is what openWithDefaultApp returns.
    plat::setDesktopOpener([&](const QUrl& url) {
        opened << url;
        return answer;
    });
    Workbook wb;
    wb.setCell(wb.addSheet(), 1, 1, 1);
    ASSERT_TRUE(wb.saveAs(path("Zuhe.xls")));
    EXPECT_TRUE(plat::openWithDefaultApp(wb.savedPath()));
    answer = false;
    EXPECT_FALSE(plat::openWithDefaultApp(wb.savedPath()));
    // A file that is not there is not handed on.
    EXPECT_FALSE(plat::openWithDefaultApp(path("Zuhe.xls")));
    plat::setDesktopOpener(nullptr);
    // Three attempts but two calls: the missing Zuhe.xls never reached the opener.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(path("Zuhe.xlsx")));
}

}  // namespace
