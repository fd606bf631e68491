/*
 * Turns per-draw values into the marks of a ChartPicture. stripChart asks stripSpan which draws
 * are shown and walks them in pairs, reading each series through its value function; gridRun adds
 * level lines to a picture the caller already has.
 */
#include "common/analysis/stripchart.h"

#include <algorithm>
#include <cmath>

namespace common {
inline namespace analysis {

StripSpan stripSpan(int drawCount, int window) {
    StripSpan s;
    const int n = std::max(0, drawCount);
    // With 250 draws and a window of 100, first is 150 and draw 250 lands at x = 100. Without
    // draws, first 1 and last 0 give a count of 0.
    s.first = n > window ? n - window : 1;
    s.last = n;
    return s;
}

plat::ChartPicture stripChart(const std::vector<StripSeries>& series, int drawCount, int window, int dotWidth) {
    plat::ChartPicture pic;
    const StripSpan span = stripSpan(drawCount, window);
    if (span.count() < 2) return pic;
    pic.marks.reserve(static_cast<std::size_t>(span.count()) * series.size() * 2);
    for (int a = span.first; a < span.last; ++a) {
        const double x = span.x(a);
        for (const StripSeries& s : series)
            pic.line({x, s.top - s.value(a)}, {x + 1, s.top - s.value(a + 1)}, s.colour, 1);
        for (const StripSeries& s : series) pic.dot({x + 1, s.top - s.value(a + 1)}, s.colour, dotWidth);
    }
    return pic;
}

void gridRun(plat::ChartPicture& picture, double start, double step, double limit, const QColor& colour, double width) {
    // A zero step would never pass the limit, so the loop below would not end.
    if (step == 0) return;
    // A hair of slack, so that a limit reached by the steps is never lost to rounding.
    const double slack = std::fabs(step) * 1e-9;
    for (int k = 0;; ++k) {
        const double y = start + k * step;
        if (step > 0 ? y > limit + slack : y < limit - slack) break;
        picture.line({0, y}, {width, y}, colour, 1);
    }
}

}  // namespace analysis
}  // namespace common
