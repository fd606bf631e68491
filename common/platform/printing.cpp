/*
 * Prints plain lines or a rich text document on a printer the caller owns. LinePrinter keeps one
 * painter open from begin() to end() or abort(), and add() moves a vertical position down the
 * page, starting a new page when a line does not fit. printLines is a loop over that class, while
 * printDocument lays out a copy of the document and paints it one page-high slice at a time.
 */
#include "common/platform/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

namespace common::platform {

LinePrinter::LinePrinter(QPrinter& printer, const QFont& font) : printer_(printer), font_(font) {}

LinePrinter::~LinePrinter() {
    // Closes a job left without end() or abort(); the printer is held by reference and must still
    // exist here.
    if (painter_.isActive()) painter_.end();
}

bool LinePrinter::begin() {
    if (!painter_.begin(&printer_)) return false;
    // Metrics must come from the printer: its resolution is not the screen's.
    font_ = QFont(font_, &printer_);
    painter_.setFont(font_);
    painter_.setPen(Qt::black);
    y_ = 0;
    return true;
}

bool LinePrinter::add(const QString& text) {
    // After a failed page change every later add() is refused, so nothing is drawn over the last
    // page.
    if (failed_ || !painter_.isActive()) return false;
    const qreal width = printer_.width();
    const qreal height = printer_.height();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text, font_, &printer_);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        // Each line sits at the origin of the layout, because the drawing loop below supplies its
        // height on the page.
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    // With a page 1000 high and y_ at 980, a line of 30 would reach 1010 and so opens a new page.
    // Wrapped lines are placed singly, so one text may run across pages.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // A line taller than a page still goes on a page of its own.
        if (y_ > 0 && y_ + line.height() > height) {
            if (!printer_.newPage()) {
                failed_ = true;
                return false;
            }
            y_ = 0;
        }
        line.draw(&painter_, QPointF(0, y_));
        y_ += line.height();
    }
    return true;
}

bool LinePrinter::end() {
    if (!painter_.isActive()) return false;
    // The painter is ended first, so the job is closed even when failed_ already makes the result
    // false.
    return painter_.end() && !failed_ && printer_.printerState() != QPrinter::Error;
}

void LinePrinter::abort() {
    // The printer is aborted before the painter ends, since ending it first would complete the
    // job. The file is removed last, after the painter has let go of it.
    printer_.abort();
    if (painter_.isActive()) painter_.end();
    if (!printer_.outputFileName().isEmpty()) QFile::remove(printer_.outputFileName());
}

bool printLines(QPrinter& printer, const QStringList& lines, const QFont& font) {
    LinePrinter out(printer, font);
    if (!out.begin()) return false;
    for (const QString& text : lines)
        if (!out.add(text)) {
            out.end();
            return false;
        }
    return out.end();
}

bool printDocument(QPrinter& printer, const QTextDocument& document) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;

    // Lay out a copy on the printer so that fonts take its resolution and
    // pages its size; the caller's document (often a text box's) is untouched.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Set before the page size, so that fonts are measured in the same printer units as the page.
    copy->documentLayout()->setPaintDevice(&printer);
    const QSizeF page(printer.width(), printer.height());
    copy->setPageSize(page);

    QAbstractTextDocumentLayout::PaintContext context;
    // Black text whatever the desktop's palette says.
    context.palette.setColor(QPalette::Text, Qt::black);
    const int pages = std::max(1, copy->pageCount());
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        // The slice in document coordinates: on a page 1000 high, the second one starts at 1000
        // and is shifted up by 1000. The clip is set after the shift, so it uses the same
        // coordinates.
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        context.clip = view;
        copy->documentLayout()->draw(&painter, context);
        // Undoes the shift and the clip, which would otherwise add up from page to page.
        painter.restore();
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

}  // namespace common::platform
