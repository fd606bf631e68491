/*
 * Computes the mean, variance and second and third moments for each front position and gives them
 * out as the text cells of a grid. frontPositionMoments() gathers the numbers of a position and
 * passes them with the ideal mean to positionMoments(); momentGridText() finds the field for a row
 * through momentRows().
 */
#include "zonepick/analysis/positionmoments.h"

#include "common/platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace zonepick::analysis {

PositionMoments positionMoments(const std::vector<double>& xs, double ideal) {
    PositionMoments r;
    r.idealMean = ideal;
    const double n = static_cast<double>(xs.size());
    for (double x : xs) r.sampleMean += x / n;
    // A single value would make n - 1 zero. For {2, 4} with ideal 5 the mean is 3, the sample
    // variance (1 + 1) / 1 = 2, the ideal variance (9 + 1) / 1 = 10 and the third ideal moment
    // (-27 - 1) / 2 = -14.
    if (xs.size() > 1) {
        const double m = r.sampleMean, u = ideal;
        for (double x : xs) {
            r.sampleVariance += (x - m) * (x - m) / (n - 1);
            r.idealVariance += (x - u) * (x - u) / (n - 1);
            r.centralMoment2 += (x - m) * (x - m) / n;
            r.idealMoment2 += (x - u) * (x - u) / n;
            r.centralMoment3 += (x - m) * (x - m) * (x - m) / n;
            r.idealMoment3 += (x - u) * (x - u) * (x - u) / n;
        }
    }
    r.sampleStdDev = std::sqrt(r.sampleVariance);
    return r;
}

// The centre of the p-th fifth of the span from 0 to bitnum: for 35 these are 3.5, 10.5, 17.5,
// 24.5 and 31.5.
double idealFrontMean(int bitnum, int p) { return bitnum / 10.0 + (p - 1) * bitnum / 5.0; }

std::array<PositionMoments, 5> frontPositionMoments(const state::DrawHistory& h, int bitnum) {
    // Draws start at row 1, so the last usable row is rows() - 1.
    const int draws = std::clamp(h.DrawCount, 0, h.HistoryDraws.rows() - 1);
    std::array<PositionMoments, 5> out;
    std::vector<double> xs(static_cast<std::size_t>(draws));
    for (int p = 1; p <= 5; ++p) {
        for (int d = 1; d <= draws; ++d) xs[static_cast<std::size_t>(d - 1)] = h.HistoryDraws(d, p);
        out[static_cast<std::size_t>(p - 1)] = positionMoments(xs, idealFrontMean(bitnum, p));
    }
    return out;
}

// The order is the grid order from row 1 on. A further entry also needs the array size and the row
// limit in momentGridText() raised.
const std::array<MomentRow, 9>& momentRows() {
    static const std::array<MomentRow, 9> rows{{
        {"理想均值", &PositionMoments::idealMean},
        {"样本均值", &PositionMoments::sampleMean},
        {"样本方差", &PositionMoments::sampleVariance},
        {"样本标准差", &PositionMoments::sampleStdDev},
        {"二阶中心矩", &PositionMoments::centralMoment2},
        {"三阶中心矩", &PositionMoments::centralMoment3},
        {"理想方差", &PositionMoments::idealVariance},
        {"理想二阶中心矩", &PositionMoments::idealMoment2},
        {"理想三阶中心矩", &PositionMoments::idealMoment3},
    }};
    return rows;
}

QString momentGridText(const std::array<PositionMoments, 5>& m, int row, int col) {
    if (row < 0 || row > 9 || col < 0 || col > 8) return {};
    if (row == 0) return col >= 1 && col <= 5 ? QStringLiteral("第%1位").arg(col) : QString();
    const MomentRow& r = momentRows()[static_cast<std::size_t>(row - 1)];
    if (col == 0) return QString::fromUtf8(r.caption);
    if (col > 5) return {};
    return plat::numberText(m[static_cast<std::size_t>(col - 1)].*(r.field));
}

}  // namespace zonepick::analysis
