/*
 * Turns one history column into box texts. Names are checked against the fixed column lists, the
 * rows are read in a single query, and the values become either a bound pair or a list of frequent
 * values. Query errors end here as "write nothing" or a single blank, so callers need no handler
 * of their own.
 */
#include "zonepick/state/rangestats.h"

#include "common/base/rownumbers.h"
#include "common/platform/db.h"
#include "zonepick/state/state.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zonepick::state {

namespace {

// The sign is put before the padded digits and adds to the width: -7 at width 2 gives "-07".
QString padded(long long v, int width) {
    const QString digits = QString::number(v < 0 ? -v : v).rightJustified(width, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

QString masked(double v, int maskPlaces) {
    const long long whole = std::llround(v);
    if (maskPlaces == 3) return padded(whole, 3);
    if (maskPlaces == 2) return padded(whole, 2);
    return QString::number(whole);
}

}  // namespace

BoundTexts rangeBounds(const std::vector<double>& values, bool meanSpread, int p, int maskPlaces, bool lowEnabled) {
    BoundTexts out;
    if (values.empty() || !lowEnabled) return out;
    const auto [mn, mx] = std::minmax_element(values.begin(), values.end());
    const double lo = *mn;
    const double hi = *mx;
    double low = lo;
    double high = hi;
    if (meanSpread) {
        double sum = 0;
        for (double v : values) sum += v;
        const double a = sum / static_cast<double>(values.size());
        // For 10, 12, 20 and p = 50 the mean is 14 and s = 50 * 10 / 200 = 2.5, so the bounds are
        // 11.5 and 16.5.
        const float s = static_cast<float>(p * (hi - lo) / 200.0);
        low = a - static_cast<double>(s);
        high = a + static_cast<double>(s);
        if (maskPlaces > 0) {
            // Floored here because masked() rounds to nearest: 11.5 must give 11, not 12. The
            // upper bound goes down as well, 16.5 to 16.
            low = std::floor(low);
            high = std::floor(high);
        }
    }
    out.write = true;
    out.low = maskPlaces > 0 ? masked(low, maskPlaces) : common::plainNumber(low);
    out.high = maskPlaces > 0 ? masked(high, maskPlaces) : common::plainNumber(high);
    return out;
}

bool isHistoryColumn(const QString& table, const QString& column) {
    return historyColumns(table).contains(column, Qt::CaseInsensitive);
}

std::optional<std::vector<double>> columnValues(plat::Database& db, const QString& table, const QString& column,
                                                int n) {
    // This check must stay ahead of the query, as both names become part of the SQL text.
    if (!isHistoryColumn(table, column)) return std::nullopt;
    try {
        // The last draws are the last rows in the loaders' order, whatever Idx numbers them.
        plat::Statement st(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %1 IS NOT NULL")
                                   .arg(plat::quoteId(column), plat::quoteId(table), common::rowsAfter(table, n)));
        std::vector<double> values;
        while (st.step()) values.push_back(st.doubleValue(0));
        return values;
    } catch (const plat::DbError&) {
        // Values read before the failure are dropped, so no bound is built on part of the rows.
        return std::nullopt;
    }
}

BoundTexts fillRangeTexts(plat::Database& db, int mode, const QString& column, int n, const QString& table, int p,
                          int maskPlaces, bool lowEnabled) {
    const auto values = columnValues(db, table, column, n);
    if (!values) return {};
    return rangeBounds(*values, mode != 0, p, maskPlaces, lowEnabled);
}

QString csGailvText(plat::Database& db, int count, const QString& column, int n, const QString& table) {
    const auto values = columnValues(db, table, column, n);
    if (!values) return QStringLiteral(" ");
    return common::valueListText(common::topValues(*values, count));
}

}  // namespace zonepick::state
