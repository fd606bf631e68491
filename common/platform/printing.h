#pragma once
// The printer the windows print through: lines of text in one font or a rich
// text document. Each call is one print job on the given printer (a PDF file
// in tests) and reports whether the job could be started and finished.

#include <QFont>
#include <QPainter>
#include <QStringList>

#include "common/platform/alias.h"

class QPrinter;
class QTextDocument;

namespace common::platform {

// Lines printed one at a time, for a text too long to hold at once: lines
// are laid out as printLines lays them out. begin() starts the job; end()
// finishes it (false when it failed); abort() drops it, and a file printed
// to goes with it.
class LinePrinter {
public:
    LinePrinter(QPrinter& printer, const QFont& font);
    ~LinePrinter();
    LinePrinter(const LinePrinter&) = delete;
    LinePrinter& operator=(const LinePrinter&) = delete;

    bool begin();
    bool add(const QString& line);
    bool end();
    void abort();

private:
    QPrinter& printer_;
    QFont font_;
    QPainter painter_;
    qreal y_ = 0;
    bool failed_ = false;
};

// Lines in order, each starting on a new line; a line wider than the page
// wraps at word boundaries (anywhere when a word alone is too wide). A new
// page starts when the next line would not fit. No lines gives one blank page.
bool printLines(QPrinter& printer, const QStringList& lines, const QFont& font);

// The whole document, paginated to the printer's page.
bool printDocument(QPrinter& printer, const QTextDocument& document);

}  // namespace common::platform
