/*
 * Collects paragraphs in a QTextDocument and writes them as an OpenDocument text package assembled
 * here by hand. addParagraph() appends blocks to doc_, while empty_ records whether the document's
 * built-in first block has been used. saveOdt() has contentXml() turn the blocks into XML, packs
 * that with StoredZip behind the mimetype and manifest members, and writes the result through
 * QSaveFile. saveAndOpen() runs the same save and hands the file to the desktop once it has
 * succeeded. Saving changes neither doc_ nor empty_, so more paragraphs and another save may
 * follow.
 */
#include "common/platform/document.h"

#include "common/platform/workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <array>

namespace common::platform {

Document::Document() : doc_(std::make_unique<QTextDocument>()) {}

// Defined here, where QTextDocument is a complete type: the header only forward-declares it, and
// the unique_ptr could not delete it there.
Document::~Document() = default;

void Document::addParagraph(const QString& text, double pointSize, bool bold, const QString& family) {
    QTextCharFormat chars;
    // A size of zero or less leaves the property unset, and textProperties() then writes no font
    // sizes.
    if (pointSize > 0) chars.setFontPointSize(pointSize);
    chars.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    if (!family.isEmpty()) {
        chars.setFontFamilies(QStringList{family});
        // The ODF writer reads the family from the older single-name property.
        chars.setProperty(QTextFormat::FontFamily, family);
    }

    // CR LF has to be replaced before lone CRs; the other way round each CR LF would become two
    // line feeds and add an empty paragraph. With this order "a\r\nb\rc" becomes "a\nb\nc", three
    // paragraphs.
    QString body = text;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(u'\r', u'\n');

    QTextCursor cursor(doc_.get());
    cursor.movePosition(QTextCursor::End);
    // A QTextDocument always holds one block; the first paragraph takes it.
    if (empty_) {
        // The block's own character format is what contentXml() reads for the paragraph style.
        // With an empty text it is the one place the size and weight are kept, since insertText()
        // then adds no fragment.
        cursor.setBlockCharFormat(chars);
        empty_ = false;
    } else {
        cursor.insertBlock(QTextBlockFormat(), chars);
    }
    // insertText turns each line feed into a new block with the same formats.
    cursor.insertText(body, chars);
}

// The document has one block even before anything is added, so empty_ decides for zero. Line feeds
// count as well: one call with "a\nb" gives 2.
int Document::paragraphCount() const { return empty_ ? 0 : doc_->blockCount(); }

QString Document::toPlainText() const { return doc_->toPlainText(); }

namespace {

// CRC-32 of the zip format.
quint32 crc32Of(const QByteArray& data) {
    // Built once, on first use. Entry i is byte i after eight shift steps with the reflected
    // CRC-32 polynomial, so the loop below advances a whole byte per lookup.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // The register starts with all bits set and is inverted at the end, as CRC-32 demands; for
    // empty data the two cancel out and the result is 0.
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data) c = table[(c ^ quint8(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A zip of stored (uncompressed) members, as the OpenDocument package wants
// its first member "mimetype".
class StoredZip {
public:
    // Appends the member to out_ and its directory entry to central_ in one go, with the same
    // sizes and CRC in both. Members stand in the package in the order of the calls.
    void add(const QByteArray& name, const QByteArray& data) {
        const quint32 crc = crc32Of(data);
        // Taken before anything is appended, because the directory must point at the member's
        // local header. The first member gets 0; after "mimetype" with its 39 bytes of data the
        // next one gets 30 + 8 + 39 = 77.
        const quint32 offset = quint32(out_.size());
        put32(out_, 0x04034b50);
        header(out_, name, data, crc);
        out_ += name;
        out_ += data;
        put32(central_, 0x02014b50);
        put16(central_, 20);  // made by
        header(central_, name, data, crc);
        put16(central_, 0);  // comment
        put16(central_, 0);  // disk
        put16(central_, 0);  // internal attributes
        put32(central_, 0);  // external attributes
        put32(central_, offset);
        central_ += name;
        ++count_;
    }
    QByteArray finish() {
        // The directory begins where the member data ends, so this length is its offset in the
        // finished package. The end record written below follows the directory and leads a reader
        // back to it.
        const quint32 at = quint32(out_.size());
        QByteArray all = out_ + central_;
        put32(all, 0x06054b50);
        put16(all, 0);
        put16(all, 0);
        put16(all, count_);
        put16(all, count_);
        put32(all, quint32(central_.size()));
        put32(all, at);
        put16(all, 0);
        return all;
    }

private:
    // Zip numbers are stored low byte first: 0x0800 becomes the bytes 00 08. put32() keeps the
    // same order by writing its low half first.
    static void put16(QByteArray& b, quint16 v) {
        b += char(v & 0xFF);
        b += char(v >> 8);
    }
    static void put32(QByteArray& b, quint32 v) {
        put16(b, quint16(v & 0xFFFF));
        put16(b, quint16(v >> 16));
    }
    // The run of fields that the local header and the directory entry have in common, so a change
    // here alters both. Compressed and plain size are equal for stored members, hence data.size()
    // twice.
    static void header(QByteArray& b, const QByteArray& name, const QByteArray& data, quint32 crc) {
        put16(b, 20);      // version needed
        put16(b, 0x0800);  // names in UTF-8
        put16(b, 0);       // stored
        put16(b, 0);       // time
        put16(b, 0x21);    // date: 1980-01-01
        put32(b, crc);
        put32(b, quint32(data.size()));
        put32(b, quint32(data.size()));
        put16(b, quint16(name.size()));
        put16(b, 0);  // extra
    }
    QByteArray out_, central_;
    quint16 count_ = 0;
};

// Covers the double quote besides the angle brackets and the ampersand, so the result fits element
// text and the quoted attributes alike.
QString xmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

// One run of text in ODF: blanks after the first of a run, and blanks that
// start the paragraph, as <text:s>; tabs as <text:tab/>.
QString odfText(const QString& text, bool atParagraphStart) {
    // ODF readers collapse runs of blanks, so just the first blank after other text may stay
    // literal. At a paragraph start, two blanks, "a", two blanks, "b" give a marker with count 2,
    // "a", one literal blank, a single marker, "b".
    QString out;
    QString plain;
    // Text gathers in plain and is escaped when markup has to follow or the text ends; the tags
    // themselves go straight to out and so escape the escaping.
    auto flush = [&] {
        out += xmlEscaped(plain);
        plain.clear();
    };
    bool afterBlank = atParagraphStart;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\t') {
            flush();
            out += QStringLiteral("<text:tab/>");
            afterBlank = false;
            ++i;
        } else if (c == u' ') {
            qsizetype n = 0;
            while (i + n < text.size() && text[i + n] == u' ') ++n;
            qsizetype marked = n;
            if (!afterBlank) {
                plain += u' ';
                --marked;
            }
            flush();
            if (marked == 1)
                out += QStringLiteral("<text:s/>");
            else if (marked > 1)
                out += QStringLiteral("<text:s text:c=\"%1\"/>").arg(marked);
            afterBlank = true;
            i += n;
        } else {
            plain += c;
            afterBlank = false;
            ++i;
        }
    }
    flush();
    return out;
}

// The text properties of a run for every script: Western, Asian and complex
// text each have their own size, weight and family in ODF.
QString textProperties(const QTextCharFormat& f) {
    // contentXml() also uses the returned string as the key for equal styles: a property that
    // should tell two formats apart has to appear in it.
    QString props;
    const double size = f.fontPointSize();
    if (size > 0) {
        // QString::number() ignores the locale, so 10.5 gives "10.5pt" with a point everywhere, as
        // XML needs.
        const QString pt = QString::number(size) + QStringLiteral("pt");
        props +=
            QStringLiteral(" fo:font-size=\"%1\" style:font-size-asian=\"%1\" style:font-size-complex=\"%1\"").arg(pt);
    }
    const QString weight = f.fontWeight() >= QFont::Bold ? QStringLiteral("bold") : QStringLiteral("normal");
    props += QStringLiteral(" fo:font-weight=\"%1\" style:font-weight-asian=\"%1\" style:font-weight-complex=\"%1\"")
                 .arg(weight);
    const QString family = f.property(QTextFormat::FontFamily).toString();
    if (!family.isEmpty())
        props +=
            QStringLiteral(" fo:font-family=\"%1\" style:font-family-asian=\"%1\" style:font-family-complex=\"%1\"")
                .arg(xmlEscaped(family));
    return QStringLiteral("<style:text-properties%1/>").arg(props);
}

QByteArray contentXml(const QTextDocument& doc, bool empty) {
    // The body is built first because styleFor() discovers the styles on the way; the style
    // definitions precede it in the XML and can be put together only afterwards.
    QStringList styles;
    QHash<QString, QString> styleOf;  // properties -> style name
    // Returns the name already given to an equal property string, or takes the next number: the
    // first distinct format becomes T1, the second T2.
    auto styleFor = [&](const QTextCharFormat& f) {
        const QString props = textProperties(f);
        auto it = styleOf.find(props);
        if (it != styleOf.end()) return *it;
        const QString name = QStringLiteral("T%1").arg(styleOf.size() + 1);
        styleOf.insert(props, name);
        styles
            << QStringLiteral("<style:style style:name=\"%1\" style:family=\"text\">%2</style:style>").arg(name, props);
        return name;
    };
    QString body;
    // Without this test the built-in block of an unused document would be written as an empty
    // paragraph.
    if (!empty) {
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            // The paragraph's own style carries the sizes too, for an empty paragraph's line.
            const QString pstyle = styleFor(block.charFormat());
            // Text and paragraph styles share their numbers: T3 becomes P3 here, and the loop
            // after the body defines a P style for each T style.
            body += QStringLiteral("<text:p text:style-name=\"P%1\">").arg(pstyle.mid(1));
            bool start = true;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (!frag.isValid()) continue;
                // Both strings go into one arg() call, which replaces the markers in a single
                // pass. With chained calls a "%2" typed in the text could be taken for a marker.
                body += QStringLiteral("<text:span text:style-name=\"%1\">%2</text:span>")
                            .arg(styleFor(frag.charFormat()), odfText(frag.text(), start));
                start = false;
            }
            body += QStringLiteral("</text:p>");
        }
    }
    QString paragraphStyles;
    for (auto it = styleOf.cbegin(); it != styleOf.cend(); ++it)
        paragraphStyles += QStringLiteral("<style:style style:name=\"P%1\" style:family=\"paragraph\">%2</style:style>")
                               .arg(it.value().mid(1), it.key());
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
            "<office:automatic-styles>%1%2</office:automatic-styles>"
            "<office:body><office:text>%3</office:text></office:body></office:document-content>\n")
            .arg(styles.join(QString()), paragraphStyles, body);
    return xml.toUtf8();
}

// Names the package and content.xml; a further part added in saveOdt() needs its entry here too.
// The media type of the root entry has to equal the text of the mimetype member.
const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
    "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>\n";

}  // namespace

bool Document::saveOdt(const QString& path, QString* error) {
    auto report = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    const QString target = QFileInfo(path).absoluteFilePath();
    StoredZip zip;
    // Must stay the first member: after a 30-byte header and the 8-byte name its text begins at
    // byte 38, where programs look to recognise the format.
    zip.add("mimetype", "application/vnd.oasis.opendocument.text");
    zip.add("META-INF/manifest.xml", kManifest);
    zip.add("content.xml", contentXml(*doc_, empty_));
    const QByteArray package = zip.finish();
    QSaveFile file(target);
    // The chain stops at the first step that fails, and errorString() then speaks of that step. A
    // short write counts as failure and leaves commit() uncalled, so an earlier file of that name
    // stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(package) != package.size() || !file.commit())
        return report(QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(target), file.errorString()));
    return true;
}

bool Document::saveAndOpen(const QString& path, QString* error, OpenFailed failed) {
    if (!saveOdt(path, error)) return false;
    // When this step fails the saved file remains on disk, so false does not mean that nothing was
    // written.
    if (!openWithDefaultApp(QFileInfo(path).absoluteFilePath(), std::move(failed))) {
        if (error)
            *error = QStringLiteral("no application opened %1")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        return false;
    }
    return true;
}

}  // namespace common::platform
