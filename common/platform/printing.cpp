#include "common/platform/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace common::platform {

bool printLines(QPrinter& printer, const QStringList& lines, const QFont& font) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Metrics must come from the printer: its resolution is not the screen's.
    const QFont printFont(font, &printer);
    painter.setFont(printFont);
    painter.setPen(Qt::black);
    const qreal width = printer.width();
    const qreal height = printer.height();

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0;
    for (const QString& text : lines) {
        QTextLayout layout(text, printFont, &printer);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // A line taller than a page still goes on a page of its own.
            if (y > 0 && y + line.height() > height) {
                if (!printer.newPage()) {
                    painter.end();
                    return false;
                }
                y = 0;
            }
            line.draw(&painter, QPointF(0, y));
            y += line.height();
        }
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

bool printDocument(QPrinter& printer, const QTextDocument& document) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;

    // Lay out a copy on the printer so that fonts take its resolution and
    // pages its size; the caller's document (often a text box's) is untouched.
    std::unique_ptr<QTextDocument> copy(document.clone());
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
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        context.clip = view;
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

bool printWidget(QPrinter& printer, QWidget* widget) {
    if (!widget) return false;
    widget->ensurePolished();
    const QSize size = widget->size().isEmpty() ? widget->sizeHint() : widget->size();
    if (size.isEmpty()) return false;

    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const qreal scale = std::min(printer.width() / qreal(size.width()),
                                 printer.height() / qreal(size.height()));
    painter.scale(scale, scale);
    widget->render(&painter, QPoint(), QRegion(QRect(QPoint(), size)),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return painter.end() && printer.printerState() != QPrinter::Error;
}

}  // namespace common::platform
