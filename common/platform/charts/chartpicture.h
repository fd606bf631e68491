#pragma once
// What a chart view draws on a picture with a user scale, as plain data:
// lines and dots in drawing order, and the value labels that sit
// over the picture. Views build one of these; a ChartCanvas paints it and
// tests read it. Every coordinate is in the picture's scale units, y
// downwards from the scale's top.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

#include "common/platform/alias.h"

namespace common::platform {

struct ChartMark {
    enum Kind { Line, Dot };
    Kind kind = Line;
    QPointF a;  // Line: start; Dot: centre
    QPointF b;  // Line: end
    QColor colour;
    int width = 1;  // pen width in pixels (Line, Dot)

    bool operator==(const ChartMark&) const = default;
};

// A label control over the picture: which one (the window's label array and
// index), what it says, and where its top-left corner stands.
struct ChartLabel {
    int array = 0;
    int index = 0;
    QString text;
    QPointF topLeft;
    QColor colour;

    bool operator==(const ChartLabel&) const = default;
};

struct ChartPicture {
    std::vector<ChartMark> marks;    // in drawing order
    std::vector<ChartLabel> labels;  // the labels shown; every other one is hidden

    void line(QPointF from, QPointF to, const QColor& colour, int width = 1);
    void dot(QPointF at, const QColor& colour, int width);
    void label(int array, int index, const QString& text, QPointF topLeft, const QColor& colour);

    // The shown label (array, index), or nullptr when it is hidden.
    const ChartLabel* findLabel(int array, int index) const;
    // The marks of one kind and colour, in drawing order.
    std::vector<ChartMark> marksOf(ChartMark::Kind kind, const QColor& colour) const;
};

// The user scale of a picture: the coordinates of its top-left corner and its
// extent. A negative height would turn y upwards; the charts here never use it.
struct ChartScale {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;

    bool operator==(const ChartScale&) const = default;
    // Pixel position in a drawing area of `size` pixels.
    QPointF toPixels(QPointF p, double pixelWidth, double pixelHeight) const;
};

}  // namespace common::platform
