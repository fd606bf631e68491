#pragma once
// The spread of the number drawn at one front position over the stored
// draws: mean, variance and moments around the sample mean and around the
// ideal mean that the size of the front range gives. Each term is divided
// before it is added, in draw order, so the figures match the designed
// sums digit for digit.

#include "zonepick/state/state.h"

#include <QString>

#include <array>
#include <vector>

namespace zonepick::analysis {

struct PositionMoments {
    double idealMean = 0;
    double sampleMean = 0;      // sum of x / n; 0 without draws
    double sampleVariance = 0;  // sum of (x - m)^2 / (n - 1)
    double sampleStdDev = 0;
    double centralMoment2 = 0;  // sum of (x - m)^2 / n
    double centralMoment3 = 0;  // sum of (x - m)^3 / n
    double idealVariance = 0;   // sum of (x - u)^2 / (n - 1)
    double idealMoment2 = 0;    // sum of (x - u)^2 / n
    double idealMoment3 = 0;    // sum of (x - u)^3 / n
};

// The moments need two draws at least; with fewer they stay 0.
PositionMoments positionMoments(const std::vector<double>& xs, double ideal);

// Front position p (1..5) of a range of `bitnum` numbers: bitnum/10 + (p - 1) * bitnum/5.
double idealFrontMean(int bitnum, int p);

// The five front positions over rows 1..DrawCount of the history.
std::array<PositionMoments, 5> frontPositionMoments(const state::DrawHistory& h, int bitnum);

// The grid of the probability parameters window: 10 rows, 9 columns; rows 1
// to 9 the figures, columns 1 to 5 the positions, 6 to 8 empty.
struct MomentRow {
    const char* caption;
    double PositionMoments::*field;
};
const std::array<MomentRow, 9>& momentRows();
QString momentGridText(const std::array<PositionMoments, 5>& m, int row, int col);

}  // namespace zonepick::analysis
