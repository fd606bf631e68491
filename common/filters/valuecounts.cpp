/*
 * Ranks a parameter's values by frequency and writes them as text for a list box.
 */
#include "common/filters/valuecounts.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace common {
inline namespace filters {

QString plainNumber(double v) {
    // Catches negative zero as well, which would otherwise print as "-0".
    if (v == 0) return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

std::vector<double> topValues(const std::vector<double>& values, int count) {
    std::vector<double> out;
    if (values.empty() || count <= 0) return out;
    const double lo = *std::min_element(values.begin(), values.end());
    const double hi = *std::max_element(values.begin(), values.end());
    // Only values on the grid lo, lo+1, ..., hi are counted, as the value table holds.
    std::map<double, int> counts;
    for (double v : values)
        if (std::floor(v - lo) == v - lo) ++counts[v];
    std::vector<std::pair<double, int>> seen(counts.begin(), counts.end());
    // The map hands the values over ascending, and a stable sort keeps that order among equal
    // counts.
    std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [v, c] : seen) {
        if (static_cast<int>(out.size()) >= count) return out;
        out.push_back(v);
    }
    // Fills up with values that never occurred: {3, 1, 3, 5, 1} with count 4 gives 1, 3, 5, then
    // 2.
    for (double v = lo; v <= hi && static_cast<int>(out.size()) < count; v += 1)
        if (!counts.count(v)) out.push_back(v);
    return out;
}

QString valueListText(const std::vector<double>& top) {
    QString text = QStringLiteral(" ");
    for (double v : top) text += plainNumber(v) + QLatin1Char(' ');
    return text;
}

}  // namespace filters
}  // namespace common
