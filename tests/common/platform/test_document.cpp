/*
 * Builds documents, saves them as ODT files in a temporary directory and checks what comes back
 * out of the archive. readParagraphs parses content.xml on its own, so the expectations rest on
 * the file and not on what the Document object remembers. The fixture replaces the desktop opener
 * with a recorder for the length of each test, so no real program is started and the tests can see
 * which path was handed over and choose whether opening succeeds.
 */
#include "common/platform/document.h"

#include "common/platform/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "tests/support/zip_entry.h"

using plat::Document;

namespace {

using testing_support::unzipEntry;

// Serves twice in readParagraphs: as a paragraph of the result, and as the record of a named
// style, where text stays empty.
struct Paragraph {
    QString text;
    // Taken from the paragraph's spans; when there are several, the last one wins. Stays empty if
    // no span has a style that sets it.
    QString size;    // fo:font-size of its text, e.g. "6pt"
    QString weight;  // fo:font-weight
    QString family;  // fo:font-family
};

// The paragraphs of content.xml as a word processor reads them: runs of
// blanks come back from <text:s>, and each span's style is resolved.
QList<Paragraph> readParagraphs(const QString& odt) {
    const QByteArray content = unzipEntry(odt, QStringLiteral("content.xml"));
    QHash<QString, Paragraph> styles;
    QList<Paragraph> paragraphs;
    // Elements and attributes are matched by their prefixed names, so this reader depends on the
    // writer using the prefixes text:, style: and fo:.
    QXmlStreamReader x(content);
    QString style;
    bool inParagraph = false;
    // atEnd() also becomes true on a parse error, so a broken document gives the paragraphs read
    // up to that point; callers check the count.
    while (!x.atEnd()) {
        x.readNext();
        const auto name = x.qualifiedName();
        const auto attr = [&](const char* n) { return x.attributes().value(QLatin1String(n)).toString(); };
        if (x.isStartElement()) {
            if (name == u"style:style") {
                // The text properties are a child element without a name of their own, so the
                // enclosing style's name is kept until they arrive.
                style = attr("style:name");
            } else if (name == u"style:text-properties") {
                styles[style] = {{}, attr("fo:font-size"), attr("fo:font-weight"), attr("fo:font-family")};
            } else if (name == u"text:p") {
                // Appended at the start tag, before any text is seen, so an empty paragraph still
                // counts. inParagraph also guards the calls to last() below, which need a
                // non-empty list.
                paragraphs.append(Paragraph{});
                inParagraph = true;
            } else if (name == u"text:span" && inParagraph) {
                const Paragraph s = styles.value(attr("text:style-name"));
                paragraphs.last().size = s.size;
                paragraphs.last().weight = s.weight;
                paragraphs.last().family = s.family;
            } else if (name == u"text:s" && inParagraph) {
                const QString c = attr("text:c");
                // An absent text:c means one blank. With text:c="3" three blanks are added.
                paragraphs.last().text += QString(c.isEmpty() ? 1 : c.toInt(), u' ');
            } else if (name == u"text:tab" && inParagraph) {
                paragraphs.last().text += u'\t';
            }
        } else if (x.isEndElement() && name == u"text:p") {
            inParagraph = false;
        } else if (x.isCharacters() && inParagraph) {
            // The reader may deliver one stretch of text in several pieces, and spans and blanks
            // split it too, so pieces are appended.
            paragraphs.last().text += x.text();
        }
    }
    return paragraphs;
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads openerAnswer when it is called, so a test can still change the answer
        // after SetUp.
        plat::setDesktopOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            // Checked during the call, because the file must already be on disk when the opener
            // receives its path.
            openedFileExisted = QFile::exists(url.toLocalFile());
            return openerAnswer;
        });
    }
    // The installed lambda holds a pointer to this fixture, which is destroyed after the test;
    // leaving it in place would let a later call reach a dead object.
    void TearDown() override { plat::setDesktopOpener(nullptr); }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QStringList opened;
    bool openedFileExisted = false;
    bool openerAnswer = true;
};

TEST_F(DocumentTest, ParagraphsKeepTextAndFormatInOrder) {
    Document doc;
    EXPECT_EQ(doc.paragraphCount(), 0);
    doc.addParagraph(QStringLiteral("打印时间:2024-05-01 10:00:00"), 6);
    doc.addParagraph(QStringLiteral("购买期数:2024051"), 10.5, true, QStringLiteral("WenQuanYi Micro Hei"));
    // Trailing and inner runs of blanks separate entries and must survive.
    doc.addParagraph(QStringLiteral("<001>03 11 19 27 35    <002>01 02 03 04 05    "));
    // A null string adds an empty paragraph instead of being dropped, which is why the count below
    // is 5.
    doc.addParagraph(QString());
    doc.addParagraph(QStringLiteral("a\tb"), 12);
    EXPECT_EQ(doc.paragraphCount(), 5);

    QString error;
    ASSERT_TRUE(doc.saveOdt(path("Print.odt"), &error)) << error.toStdString();
    EXPECT_EQ(unzipEntry(path("Print.odt"), QStringLiteral("mimetype")),
              QByteArray("application/vnd.oasis.opendocument.text"));

    const QList<Paragraph> got = readParagraphs(path("Print.odt"));
    ASSERT_EQ(got.size(), 5);
    EXPECT_EQ(got[0].text, QStringLiteral("打印时间:2024-05-01 10:00:00"));
    EXPECT_EQ(got[0].size, QStringLiteral("6pt"));
    // Accepts a missing weight as well as an explicit normal one.
    EXPECT_NE(got[0].weight, QStringLiteral("bold"));
    EXPECT_EQ(got[1].text, QStringLiteral("购买期数:2024051"));
    EXPECT_EQ(got[1].size, QStringLiteral("10.5pt"));
    EXPECT_EQ(got[1].weight, QStringLiteral("bold"));
    EXPECT_EQ(got[1].family, QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(got[2].text, QStringLiteral("<001>03 11 19 27 35    <002>01 02 03 04 05    "));
    // No size was passed for this paragraph, so this pins the default of 10.5.
    EXPECT_EQ(got[2].size, QStringLiteral("10.5pt"));
    EXPECT_TRUE(got[3].text.isEmpty());
    EXPECT_EQ(got[4].text, QStringLiteral("a\tb"));
    EXPECT_EQ(got[4].size, QStringLiteral("12pt"));
}

TEST_F(DocumentTest, LineBreaksInsideTextStartParagraphs) {
    Document doc;
    doc.addParagraph(QStringLiteral("issue\n\n"), 10.5, true);
    doc.addParagraph(QStringLiteral("one\r\ntwo\rthree"));
    // "issue\n\n" gives "issue" and two empty paragraphs, since a trailing break opens another
    // one. "\r\n" counts as one break and a lone "\r" as another, giving three more: 6 in all.
    EXPECT_EQ(doc.paragraphCount(), 6);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("issue\n\n\none\ntwo\nthree"));
    ASSERT_TRUE(doc.saveOdt(path("lines.odt")));
    QStringList texts;
    for (const Paragraph& p : readParagraphs(path("lines.odt"))) texts << p.text;
    EXPECT_EQ(texts, (QStringList{"issue", "", "", "one", "two", "three"}));
}

TEST_F(DocumentTest, SaveFailuresAreReportedAndKeepThePreviousFile) {
    Document old;
    old.addParagraph(QStringLiteral("old"));
    ASSERT_TRUE(old.saveOdt(path("Print.odt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    Document doc;
    doc.addParagraph(QStringLiteral("new"));
    // Two ways to fail: the parent directory does not exist, and the target is itself a directory.
    for (const QString& target : {path("missing/Print.odt"), path("folder")}) {
        SCOPED_TRACE(target.toStdString());
        QString error;
        EXPECT_FALSE(doc.saveOdt(target, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(doc.saveAndOpen(target, &error));
        // The error pointer is optional, so a failure without one must still just return false.
        EXPECT_FALSE(doc.saveOdt(target));
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
    ASSERT_EQ(readParagraphs(path("Print.odt")).size(), 1);
    EXPECT_EQ(readParagraphs(path("Print.odt"))[0].text, QStringLiteral("old"));
    // Hidden files are listed too, so a temporary file left by a failed save would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Print.odt"});
}

TEST_F(DocumentTest, SaveAndOpenHandsTheSavedFileToTheOpener) {
    Document doc;
    doc.addParagraph(QStringLiteral("x"));
    QString error;
    ASSERT_TRUE(doc.saveAndOpen(path("Print.odt"), &error)) << error.toStdString();
    // Comparing the whole list also proves that the opener ran exactly once.
    EXPECT_EQ(opened, QStringList{QFileInfo(path("Print.odt")).absoluteFilePath()});
    EXPECT_TRUE(openedFileExisted);
}

TEST_F(DocumentTest, OpenerFailureIsReported) {
    openerAnswer = false;
    Document doc;
    doc.addParagraph(QStringLiteral("x"));
    QString error;
    EXPECT_FALSE(doc.saveAndOpen(path("Print.odt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(opened.size(), 1);
    // The file itself was written; the caller falls back all the same.
    EXPECT_TRUE(QFile::exists(path("Print.odt")));
}

}  // namespace
