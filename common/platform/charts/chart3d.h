#pragma once
// The chart control of the trend charts: series by rows of values drawn as a
// three-dimensional bar, line, step or area chart in an oblique projection,
// or as a two-dimensional bar or line chart, with value and row axes and a
// legend. The 3-D view turns by dragging: across changes the angle at which
// depth recedes, up and down how deep the chart looks.
//
// Drawing is our own, without OpenGL. The series are extruded profiles swept
// back through their depth, nearest first, one pixel column at a time: a
// column keeps the highest point drawn so far, so every pixel is written once
// and thousands of bars per series cost no more than the picture's width.

#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <vector>

#include "common/platform/alias.h"

namespace common::platform {

enum class ChartType { Bar3D, Line3D, Step3D, Area3D, Bar2D, Line2D };

bool isThreeDimensional(ChartType t);

struct ChartData {
    std::vector<std::vector<double>> series;  // series[c][r]: column c, row r
    QStringList seriesNames;                  // one per series; empty ones read "C1", "C2", ...
    QStringList rowLabels;                    // one per row, or none

    int seriesCount() const { return static_cast<int>(series.size()); }
    int rowCount() const;
    // The largest value, 0 without data.
    double largest() const;
};

// How the 3-D chart is turned: depth recedes at `angle` degrees from the x
// axis (10..170; 90 straight up), `depth` is its length as a share of the
// plot's height (0.15..0.9).
struct ChartView {
    double angle = 35;
    double depth = 0.5;

    bool operator==(const ChartView&) const = default;
    // Clamped into range.
    ChartView clamped() const;
    // The view after dragging the pointer by (dx, dy) pixels.
    ChartView dragged(double dx, double dy) const;
};

// The value axis: ticks from 0 to the top in steps of `step`.
struct ValueAxis {
    double top = 1;
    double step = 1;
};
// A round top and step (1, 2 or 5 times a power of ten) over 0..largest,
// about four to eight ticks.
ValueAxis valueAxis(double largest);

// The colour of series c (0-based).
QColor seriesColour(int c);
QString seriesName(const ChartData& data, int c);

// Draws the whole chart (walls, data, axes, legend) over `image`.
void renderChart(QImage& image, const ChartData& data, ChartType type, const ChartView& view, const QFont& font,
                 bool legend = true);

class Chart3D : public QWidget {
    Q_OBJECT
public:
    explicit Chart3D(QWidget* parent = nullptr);

    void setData(ChartData data);
    const ChartData& data() const { return data_; }
    void setChartType(ChartType type);
    ChartType chartType() const { return type_; }
    void setView(const ChartView& view);
    const ChartView& view() const { return view_; }
    void setLegendShown(bool shown);
    bool legendShown() const { return legend_; }

    // The chart as it stands, drawn at `size` (the widget's size when empty).
    QImage image(QSize size = {}) const;

signals:
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ChartData data_;
    ChartType type_ = ChartType::Line3D;
    ChartView view_;
    bool legend_ = false;
    QImage cache_;
    bool dirty_ = true;
    bool dragging_ = false;
    QPointF last_;
};

}  // namespace common::platform
