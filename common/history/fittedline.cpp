/*
 * Fits a least-squares line through the origin and five values from running sums, then computes
 * the correlation from deviations about the means. Values 1 to 5 give A = 0, B = 1 and R = 1.
 */
#include "common/history/fittedline.h"

#include <cmath>

namespace common {
inline namespace history {

LineFit fitLineWithOrigin(const std::array<double, 5>& v) {
    constexpr int n = 6;
    double x[n] = {0, 1, 2, 3, 4, 5};
    double y[n] = {0, v[0], v[1], v[2], v[3], v[4]};
    double sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sxx += x[i] * x[i];
        sy += y[i];
        sxy += x[i] * y[i];
    }
    const double d = sx * sx - n * sxx;  // -105 for these six x
    LineFit fit;
    fit.A = (sxy * sx - sxx * sy) / d;
    fit.B = (sx * sy - n * sxy) / d;
    const double mx = sx / n, my = sy / n;
    double sdxdy = 0, sdy2 = 0, sdx2 = 0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        sdxdy += dx * dy;
        sdy2 += dy * dy;
        sdx2 += dx * dx;
    }
    const double den = std::sqrt(sdy2) * std::sqrt(sdx2);
    // The origin counts as a point, so five equal values other than 0 still have an R.
    if (den > 0) fit.R = sdxdy / den;
    return fit;
}

}  // namespace history
}  // namespace common
