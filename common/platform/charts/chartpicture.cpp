/*
 * Builds the plain lists of marks and labels that a canvas later paints, and converts scale units
 * to pixels. Marks are only appended, so later ones cover earlier ones, while a label is unique by
 * its array and index.
 */
#include "common/platform/charts/chartpicture.h"

namespace common::platform {

void ChartPicture::line(QPointF from, QPointF to, const QColor& colour, int width) {
    marks.push_back({ChartMark::Line, from, to, colour, width});
}

void ChartPicture::dot(QPointF at, const QColor& colour, int width) {
    marks.push_back({ChartMark::Dot, at, at, colour, width});
}

void ChartPicture::label(int array, int index, const QString& text, QPointF topLeft, const QColor& colour) {
    // A label shown twice keeps its last caption and place, as a control does.
    for (ChartLabel& l : labels)
        if (l.array == array && l.index == index) {
            l = {array, index, text, topLeft, colour};
            return;
        }
    labels.push_back({array, index, text, topLeft, colour});
}

const ChartLabel* ChartPicture::findLabel(int array, int index) const {
    for (const ChartLabel& l : labels)
        if (l.array == array && l.index == index) return &l;
    // A found pointer refers into labels, so adding another label may invalidate it.
    return nullptr;
}

std::vector<ChartMark> ChartPicture::marksOf(ChartMark::Kind kind, const QColor& colour) const {
    std::vector<ChartMark> out;
    for (const ChartMark& m : marks)
        if (m.kind == kind && m.colour == colour) out.push_back(m);
    return out;
}

QPointF ChartScale::toPixels(QPointF p, double pixelWidth, double pixelHeight) const {
    // With left 10, width 50 and 200 pixels across, x = 35 lands at 25 / 50 * 200 = 100. Width and
    // height must not be zero.
    return {(p.x() - left) / width * pixelWidth, (p.y() - top) / height * pixelHeight};
}

}  // namespace common::platform
