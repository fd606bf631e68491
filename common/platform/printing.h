#pragma once
// The printer the windows print through: lines of text in one font, a rich
// text document, or a window drawn to fit the page. Each call is one print
// job on the given printer (a PDF file in tests) and reports whether the job
// could be started and finished.

#include <QStringList>

#include "common/platform/alias.h"

class QFont;
class QPrinter;
class QTextDocument;
class QWidget;

namespace common::platform {

// Lines in order, each starting on a new line; a line wider than the page
// wraps at word boundaries (anywhere when a word alone is too wide). A new
// page starts when the next line would not fit. No lines gives one blank page.
bool printLines(QPrinter& printer, const QStringList& lines, const QFont& font);

// The whole document, paginated to the printer's page.
bool printDocument(QPrinter& printer, const QTextDocument& document);

// The widget and its children on one page, scaled to fit the page with the
// aspect ratio kept. False for a null or empty widget.
bool printWidget(QPrinter& printer, QWidget* widget);

}  // namespace common::platform
