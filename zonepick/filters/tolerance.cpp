/*
 * Converts a miss count to a percent of the ticked parameters and back, giving the new box text or
 * nullopt. Both conversions parse strictly, then share one truncation; the recount after a tick
 * rounds instead.
 */
#include "zonepick/filters/tolerance.h"

#include "zonepick/lists/paramtable.h"

#include <cmath>

namespace zonepick::filters {

namespace {

// Fractions pass too: "2.5" gives 2.5, while "5x" and an empty text give nullopt.
std::optional<double> wholeNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Int of x as the boxes show it: x read back from its 15-digit text first.
std::optional<QString> truncated(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const double shown = QString::number(x, 'g', 15).toDouble();
    const double n = std::floor(shown);
    if (std::fabs(n) > 1e15) return std::nullopt;
    return QString::number(static_cast<long long>(n));
}

}  // namespace

std::optional<QString> recountTolerance(int ticked, const QString& percentText) {
    // With 20 percent, 7 ticks give floor(1.9) = 1, but 2 ticks give floor(0.9) = 0, hence
    // nullopt.
    const double n = std::floor(double(ticked) * lists::boxNumber(percentText) / 100.0 + 0.5);
    if (!(n > 0) || n > 1e15) return std::nullopt;
    return QString::number(static_cast<long long>(n));
}

std::optional<QString> percentFromCount(const QString& countText, int ticked) {
    const auto v = wholeNumber(countText);
    if (!v || ticked == 0) return std::nullopt;
    return truncated(*v / ticked * 100.0);
}

std::optional<QString> countFromPercent(const QString& percentText, int ticked) {
    const auto v = wholeNumber(percentText);
    if (!v) return std::nullopt;
    return truncated(*v / 100.0 * ticked);
}

}  // namespace zonepick::filters
