#pragma once
// The fitted-line reference charts as plain data: where a draw's six points
// (the origin and its five front numbers against positions 1..5) and its
// fitted line stand in a 2000-twip chart, the strokes that draw them, the
// A, B and R texts, the rounded per-position means and the draw row that
// the four entry boxes name. The window frmNh paints these.

#include "common/history/fittedline.h"
#include "zonepick/state/state.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zonepick::analysis {

// Top-left corners of the charts in twips: 0 the average chart, 1..8 the
// draw charts (newest first), 9 the entry chart.
inline constexpr std::array<QPoint, 10> kFitChartCorner = {
    QPoint(3120, 6415), QPoint(240, 895),   QPoint(3120, 895),  QPoint(6000, 895),  QPoint(8880, 895),
    QPoint(240, 3895),  QPoint(3120, 3895), QPoint(6000, 3895), QPoint(8880, 3895), QPoint(240, 6415)};
inline constexpr int kFitChartSize = 2000;

// A draw's chart on its own scales: points 0 and 5 are the ends of both,
// so point p stands at x = L + 400 p and a value b at 2000 b / v5 twips
// above the bottom edge, each rounded half to even.
struct FitChart {
    common::LineFit fit;
    // False when the fifth value is 0: the chart has no vertical scale and
    // nothing of it is drawn.
    bool scaled = false;
    std::array<QPoint, 6> points{};
    QPoint lineFrom, lineTo;  // (0, A) and (5, A + 5 B)
};
FitChart placeFitChart(const std::array<int, 5>& values, QPoint corner);

// A straight stroke on the window's surface, in twips.
struct TwipStroke {
    QPoint a, b;
    QColor colour;
    bool operator==(const TwipStroke&) const = default;
};
// The line, then a cross (vertical stroke, then horizontal, 50 twips each
// way) at each point from `firstPoint` on. Nothing for an unscaled chart.
void strokeFitChart(std::vector<TwipStroke>& out, const FitChart& chart, const QColor& line, const QColor& points,
                    int firstPoint);

// "A=" / "B=" / "R=" and the signed number texts; nothing when R has no value.
struct FitTexts {
    QString A, B, R;
};
std::optional<FitTexts> fitTexts(const common::LineFit& fit);

// The five front numbers of draw row r.
std::array<int, 5> frontNumbers(const state::DrawHistory& h, int r);
// The mean of each front position over every draw, rounded half to even; all
// 0 without draws.
std::array<int, 5> roundedMeans(const state::DrawHistory& h);
// "第" r "期"
QString drawChartTitle(int row);

// The draw row of four one-digit entries (thousands first), when every box
// holds a digit and the row is 1..drawCount.
std::optional<int> entryRow(const std::array<QString, 4>& boxes, int drawCount);

}  // namespace zonepick::analysis
