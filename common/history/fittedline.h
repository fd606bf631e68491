#pragma once
// The fitted line of five values against their positions 1..5, with the
// origin taken as a sixth point: the least-squares intercept A and slope B
// and the straightness R (the correlation coefficient), in double precision.
// The per-draw parameters store R and A of the front numbers from it and the
// fitted-line charts draw it, so that both always agree.

#include <array>
#include <optional>

namespace common {
inline namespace history {

struct LineFit {
    double A = 0;  // intercept
    double B = 0;  // slope
    // Undefined when all six points lie level, that is when all five values are 0.
    std::optional<double> R;
};

// Points (0, 0) and (p, v[p - 1]) for p = 1..5.
LineFit fitLineWithOrigin(const std::array<double, 5>& v);

}  // namespace history
}  // namespace common
