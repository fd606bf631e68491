#pragma once
// The row numbers (column Idx) of a stored history table. The rows stand in
// the order every loader reads them in, Idx and then rowid; a table made
// outside the program, or thinned by an older release, may number them with
// a gap, from another start, twice or not at all. So nothing that reads or
// adds a row may take Idx for a row's place: a new row is numbered after the
// largest one stored, and a reader picks rows by their place in that order.

#include "common/platform/alias.h"

#include <QString>

namespace common::platform {
class Database;
}

namespace common {
inline namespace base {

// The largest row number of `table`, 0 when none is stored. Raises DbError.
long long largestRowNumber(plat::Database& db, const QString& table);

// Numbers the rows of `table` 1..n in the order they stand, for a program
// whose writes address a row by its number; false when they ran 1..n
// already (nothing written). Run it inside the write's transaction. Raises
// DbError.
bool numberRowsFromOne(plat::Database& db, const QString& table);

// The ORDER BY every loader reads `table` in: by Idx, then rowid; by rowid
// alone in a table without Idx. Raises DbError.
QString rowOrder(plat::Database& db, const QString& table);

// The SQL condition that keeps the rows of `table` after its first `skipped`
// in their order (`skipped` 0 or less: every row).
QString rowsAfter(const QString& table, long long skipped);

// A SELECT of `columns` (already quoted, comma-separated) of `table`, each
// row led by its place in the order (from 1) as column `place`.
QString selectWithPlace(const QString& table, const QString& columns);

}  // namespace base
}  // namespace common
