#include "zonepick/analysis/fittedlineview.h"

#include "common/platform/numbers.h"

namespace zonepick::analysis {

FitChart placeFitChart(const std::array<int, 5>& values, QPoint corner) {
    FitChart c;
    c.fit = common::fitLineWithOrigin(
        {double(values[0]), double(values[1]), double(values[2]), double(values[3]), double(values[4])});
    constexpr int n = 6;
    const double xs[n] = {0, 1, 2, 3, 4, 5};
    const double ys[n] = {
        0, double(values[0]), double(values[1]), double(values[2]), double(values[3]), double(values[4])};
    const double xUnit = std::abs(xs[5] - xs[0]) / n;
    const double yUnit = std::abs(ys[5] - ys[0]) / n;
    if (yUnit == 0) return c;  // no vertical scale
    c.scaled = true;
    const double L = corner.x(), T = corner.y();
    auto at = [&](double a, double b) {
        const double x = L + ((a - xs[0]) / xUnit) * kFitChartSize / 6;
        const double y = T + kFitChartSize - ((b - ys[0]) / yUnit) * kFitChartSize / 6;
        return QPoint(plat::roundHalfEven(x), plat::roundHalfEven(y));
    };
    for (int p = 0; p < n; ++p) c.points[static_cast<std::size_t>(p)] = at(xs[p], ys[p]);
    c.lineFrom = at(0, c.fit.A);
    c.lineTo = at(5, c.fit.A + 5 * c.fit.B);
    return c;
}

void strokeFitChart(std::vector<TwipStroke>& out, const FitChart& chart, const QColor& line, const QColor& points,
                    int firstPoint) {
    if (!chart.scaled) return;
    out.push_back({chart.lineFrom, chart.lineTo, line});
    for (int p = std::max(0, firstPoint); p < 6; ++p) {
        const QPoint c = chart.points[static_cast<std::size_t>(p)];
        out.push_back({c + QPoint(0, -50), c + QPoint(0, 50), points});
        out.push_back({c + QPoint(-50, 0), c + QPoint(50, 0), points});
    }
}

std::optional<FitTexts> fitTexts(const common::LineFit& fit) {
    if (!fit.R) return std::nullopt;
    return FitTexts{QStringLiteral("A=") + plat::signedNumberText(fit.A),
                    QStringLiteral("B=") + plat::signedNumberText(fit.B),
                    QStringLiteral("R=") + plat::signedNumberText(*fit.R)};
}

std::array<int, 5> frontNumbers(const state::DrawHistory& h, int r) {
    std::array<int, 5> v{};
    if (!h.HistoryDraws.containsRow(r)) return v;
    for (int p = 1; p <= 5; ++p) v[static_cast<std::size_t>(p - 1)] = h.HistoryDraws(r, p);
    return v;
}

std::array<int, 5> roundedMeans(const state::DrawHistory& h) {
    std::array<int, 5> m{};
    const int n = std::min(h.DrawCount, h.HistoryDraws.rows() - 1);
    if (n < 1) return m;
    for (int p = 1; p <= 5; ++p) {
        long long sum = 0;
        for (int r = 1; r <= n; ++r) sum += h.HistoryDraws(r, p);
        m[static_cast<std::size_t>(p - 1)] = plat::roundHalfEven(double(sum) / n);
    }
    return m;
}

QString drawChartTitle(int row) { return QStringLiteral("第%1期").arg(row); }

std::optional<int> entryRow(const std::array<QString, 4>& boxes, int drawCount) {
    int row = 0;
    for (const QString& b : boxes) {
        if (b.size() != 1 || !b.at(0).isDigit() || b.at(0).unicode() > '9') return std::nullopt;
        row = row * 10 + (b.at(0).unicode() - '0');
    }
    if (row < 1 || row > drawCount) return std::nullopt;
    return row;
}

}  // namespace zonepick::analysis
