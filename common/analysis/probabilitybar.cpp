/*
 * Turns a figure into the filled part of a framed box and draws text over it in two colours. A
 * scale maps the figure to a length, and the bar keeps only the resulting fraction, so the fill
 * follows the box when it is resized. A label placed directly on the bar asks it for the filled
 * rectangle while painting, which is why each change of the bar also repaints its children.
 */
#include "common/analysis/probabilitybar.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace common {
inline namespace analysis {

double BarScale::length(double figure) const {
    // Written as a negation so that a NaN width is refused too. A NaN figure must stop here, since
    // the clamp's comparisons would let it through.
    if (!(width > 0) || std::isnan(figure)) return 0;
    return std::clamp(slope * figure - offset, 0.0, width);
}

double BarScale::fraction(double figure) const { return width > 0 ? length(figure) / width : 0; }

BarScale shareScale(int zoneSize, double width) {
    if (zoneSize < 1 || !(width > 0)) return {0, 0, 0};
    // Empty at 2e/3 and full at 4e/3 of the expected share e = 100 / zoneSize.
    const double expected = 100.0 / zoneSize;
    // For zoneSize 10 and width 300, e is 10 and the slope 45: a figure of 10 gives 45 * 10 - 300
    // = 150, half the bar.
    const double slope = 3 * width / (2 * expected);
    return {slope, width, width};
}

ProbabilityBar::ProbabilityBar(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void ProbabilityBar::setFigure(double figure, const BarScale& scale) {
    fraction_ = scale.fraction(figure);
    barChanged();
}

void ProbabilityBar::clearBar() {
    fraction_ = 0;
    barChanged();
}

void ProbabilityBar::barChanged() {
    update();
    // A label over the bar colours its text by where the bar ends.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->update();
}

void ProbabilityBar::setBarColour(const QColor& c) {
    colour_ = c;
    barChanged();
}

QRect ProbabilityBar::filledRect() const {
    const QRect inner = contentsRect();
    // An inner width of 198 at fraction 0.5 fills 99 pixels; a share that rounds to 0 gives an
    // empty rectangle.
    const int w = static_cast<int>(std::lround(inner.width() * fraction_));
    if (w <= 0) return {};
    return {inner.left(), inner.top(), w, inner.height()};
}

void ProbabilityBar::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    const QRect filled = filledRect();
    if (filled.isEmpty()) return;
    QPainter p(this);
    p.fillRect(filled, colour_);
}

BarLabel::BarLabel(QWidget* parent) : QLabel(parent) {}

void BarLabel::setTextColours(const QColor& onBox, const QColor& onBar) {
    onBox_ = onBox;
    onBar_ = onBar;
    update();
}

// Draws the text twice with complementary clips, so a letter crossing the bar's end changes colour
// within itself. The bar's rectangle is moved into the label's coordinates first; under any other
// parent it stays empty and the whole text takes the box colour.
void BarLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) return;
    QRect filled;
    if (const auto* bar = qobject_cast<const ProbabilityBar*>(parentWidget()))
        filled = bar->filledRect().translated(-pos()).intersected(rect());
    QPainter p(this);
    p.setFont(font());
    const QRect area = contentsRect();
    const auto write = [&](const QRegion& clip, const QColor& c) {
        if (clip.isEmpty()) return;
        p.setClipRegion(clip);
        p.setPen(c);
        p.drawText(area, static_cast<int>(alignment()) | Qt::TextSingleLine, text());
    };
    write(QRegion(rect()).subtracted(QRegion(filled)), onBox_);
    write(QRegion(filled), onBar_);
}

}  // namespace analysis
}  // namespace common
