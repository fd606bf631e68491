/*
 * Builds the child widgets of a strip chart window from designed positions. Each helper creates a
 * widget owned by the window, names it and hands its twips to place; a picture can also route its
 * mouse releases to the window's own handler.
 */
#include "common/analysis/stripchartwindow.h"

#include <QLabel>
#include <QPalette>

namespace common {
inline namespace analysis {

StripChartWindow::StripChartWindow(QWidget* parent) : plat::ChartWindow(parent) {}

void StripChartWindow::Form_Activate() { unsetCursor(); }

plat::ChartCanvas* StripChartWindow::addPicture(const QString& name, const QRect& twips, double scaleHeight,
                                                bool passMouseUp) {
    auto* p = new plat::ChartCanvas(this);
    p->setObjectName(name);
    // The scale's width stays 100, the units stripChart spaces its draws in.
    p->setScale({0, 0, 100, scaleHeight});
    place(p, twips.left(), twips.top(), twips.width(), twips.height());
    if (passMouseUp) connect(p, &plat::ChartCanvas::mouseReleased, this, &StripChartWindow::Picture_MouseUp);
    return p;
}

QLabel* StripChartWindow::addLabel(const QString& name, const QString& text, const QRect& twips, bool vertical) {
    auto* l = new QLabel(vertical ? verticalText(text) : text, this);
    l->setObjectName(name);
    if (vertical) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(l, twips.left(), twips.top(), twips.width(), twips.height());
    return l;
}

QWidget* StripChartWindow::addLegendLine(const QString& name, const QPoint& from, const QPoint& to,
                                         const QColor& colour) {
    // A horizontal line two pixels thick, drawn as a filled strip.
    auto* w = new QWidget(this);
    w->setObjectName(name);
    // Without auto fill a plain child widget would not paint the palette's window colour set
    // below.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    // The strip is centred on from.y(): 300 gives 285 to 315. The height of `to` is not used, and
    // the width is at least 15 twips, even when both points coincide.
    place(w, from.x(), from.y() - 15, std::max(15, to.x() - from.x()), 30);
    return w;
}

QString verticalText(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The break goes before every character but the first, so "AB" becomes two lines with no
        // empty one at the end.
        if (i) out += QLatin1Char('\n');
        out += text.at(i);
    }
    return out;
}

}  // namespace analysis
}  // namespace common
