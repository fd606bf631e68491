#pragma once
// The word-processor document the print routines build: paragraphs with a
// font size, weight and family, saved as OpenDocument text and opened in the
// desktop's default application. Every failure is reported, so that the
// caller can fall back to a plain text file.

#include "common/platform/desktop.h"

#include <QString>

#include <memory>

#include "common/platform/alias.h"

class QTextDocument;

namespace common::platform {

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Appends a paragraph. A line feed (or CR LF) inside the text starts a
    // further paragraph with the same format. An empty family keeps the
    // document's default font.
    void addParagraph(const QString& text, double pointSize = 10.5, bool bold = false, const QString& family = {});
    int paragraphCount() const;
    QString toPlainText() const;

    // Writes an .odt file (replacing any file of that name only once the new
    // one is complete).
    bool saveOdt(const QString& path, QString* error = nullptr);
    // saveOdt(), then openWithDefaultApp() (workbook.h). False with the
    // reason if either step fails; `failed` hears of an opener that started
    // but failed.
    bool saveAndOpen(const QString& path, QString* error = nullptr, OpenFailed failed = {});

private:
    std::unique_ptr<QTextDocument> doc_;
    bool empty_ = true;
};

}  // namespace common::platform
