#pragma once
// History statistics of one parameter column that fill a list window's
// filter boxes: the bound pair (range, or mean +- a spread) and the most
// frequent values. Rows count when their Idx is above n.

#include "common/filters/valuecounts.h"
#include "common/platform/alias.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::state {

// What to write into the two bound boxes; write is false when nothing may be
// written (no values, or the low box disabled).
struct BoundTexts {
    bool write = false;
    QString low;
    QString high;
};

// meanSpread: bounds a - s and a + s with s = p * (hi - lo) / 200 (single
// precision), else lo and hi. maskPlaces is 0 for a plain text box (numbers as
// they are) or the mask length of a masked box: 3 -> "000", 2 -> "00" (whole
// numbers, rounded down in the mean-spread mode), other lengths plain whole numbers.
BoundTexts rangeBounds(const std::vector<double>& values, bool meanSpread, int p, int maskPlaces = 0,
                       bool lowEnabled = true);

// Whether a table and column name may reach SQL: only the fixed ones.
bool isHistoryColumn(const QString& table, const QString& column);

// The non-NULL values of table.column over rows with Idx > n, in one query;
// nullopt for a name not on the lists or a failed query.
std::optional<std::vector<double>> columnValues(plat::Database& db, const QString& table, const QString& column, int n);

// The computations behind FillRange / BuildCsGailv on a database. A failed
// query counts as an empty selection.
BoundTexts fillRangeTexts(plat::Database& db, int mode, const QString& column, int n, const QString& table, int p,
                          int maskPlaces = 0, bool lowEnabled = true);
QString csGailvText(plat::Database& db, int count, const QString& column, int n, const QString& table);

}  // namespace zonepick::state
