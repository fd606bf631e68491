#include "common/platform/document.h"

#include "common/platform/workbook.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace plat {

Document::Document() : doc_(std::make_unique<QTextDocument>()) {}

Document::~Document() = default;

void Document::addParagraph(const QString& text, double pointSize, bool bold, const QString& family) {
    QTextCharFormat chars;
    if (pointSize > 0) chars.setFontPointSize(pointSize);
    chars.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    if (!family.isEmpty()) {
        chars.setFontFamilies(QStringList{family});
        // The ODF writer reads the family from the older single-name property.
        chars.setProperty(QTextFormat::FontFamily, family);
    }

    QString body = text;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(u'\r', u'\n');

    QTextCursor cursor(doc_.get());
    cursor.movePosition(QTextCursor::End);
    // A QTextDocument always holds one block; the first paragraph takes it.
    if (empty_) {
        cursor.setBlockCharFormat(chars);
        empty_ = false;
    } else {
        cursor.insertBlock(QTextBlockFormat(), chars);
    }
    // insertText turns each line feed into a new block with the same formats.
    cursor.insertText(body, chars);
}

int Document::paragraphCount() const { return empty_ ? 0 : doc_->blockCount(); }

QString Document::toPlainText() const { return doc_->toPlainText(); }

const QTextDocument& Document::textDocument() const { return *doc_; }

bool Document::saveOdt(const QString& path, QString* error) {
    auto report = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    const QString target = QFileInfo(path).absoluteFilePath();
    // The ODF writer closes its device when done, which QSaveFile forbids;
    // so the package is built in memory and then written in one go.
    QBuffer package;
    package.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&package, "odf");
    if (!writer.write(doc_.get()))
        return report(QStringLiteral("cannot build the document for %1").arg(QDir::toNativeSeparators(target)));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(package.data()) != package.data().size() ||
        !file.commit())
        return report(QStringLiteral("cannot write %1: %2")
                          .arg(QDir::toNativeSeparators(target), file.errorString()));
    return true;
}

bool Document::saveAndOpen(const QString& path, QString* error) {
    if (!saveOdt(path, error)) return false;
    if (!openWithDefaultApp(QFileInfo(path).absoluteFilePath())) {
        if (error)
            *error = QStringLiteral("no application opened %1")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        return false;
    }
    return true;
}

}  // namespace plat
