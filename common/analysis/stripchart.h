#pragma once
// The strip charts of the parameter trend windows: one or more series of the
// latest draws on a picture 100 units wide, a value v drawn at y = top - v
// (y downwards), over horizontal grid lines. Plain data for a ChartCanvas;
// the windows of both programs build their strips from these.

#include "common/platform/charts/chartpicture.h"

#include <QColor>

#include <functional>
#include <vector>

namespace common {
inline namespace analysis {

inline const QColor kStripBlue{0, 0, 255};
inline const QColor kStripGreen{0, 255, 0};
inline const QColor kStripWhite{255, 255, 255};
inline const QColor kStripYellow{255, 255, 0};
inline const QColor kStripMagenta{255, 0, 255};

// The draws a strip shows: with more than `window` draws the newest
// window + 1 of them at x = 0..window, else every draw d at x = d - 1.
struct StripSpan {
    int first = 1;  // oldest shown draw (1-based)
    int last = 0;   // newest shown draw; last < first when there is none

    int count() const { return last >= first ? last - first + 1 : 0; }
    double x(int draw) const { return draw - first; }
};
StripSpan stripSpan(int drawCount, int window = 100);

// One series of a strip: the value of draw d (1-based), drawn at y = top - value.
struct StripSeries {
    std::function<double(int)> value;
    double top = 0;
    QColor colour = kStripBlue;
};

// The series of one picture over the shown draws, as a picture box draws
// them: for each pair of neighbouring draws a (at x) and b (at x + 1), left
// to right, a segment of every series in the given order at width 1, then a
// dot of every series at (x + 1, b's height) at `dotWidth`. The oldest shown
// draw has no dot of its own. Nothing with fewer than two draws.
plat::ChartPicture stripChart(const std::vector<StripSeries>& series, int drawCount, int window = 100,
                              int dotWidth = 3);

// Horizontal grid lines from x = 0 to x = width at y = start + k * step for
// k = 0, 1, ... while y has not passed `limit` (upwards for a negative step).
// Each y is computed from k, so a step of 0.2 reaches 1.0 exactly.
void gridRun(plat::ChartPicture& picture, double start, double step, double limit, const QColor& colour,
             double width = 100);

}  // namespace analysis
}  // namespace common
