#pragma once
// The columns of a template step the history and keep/conflict filters
// record beside its kind: the order option (xianhou), the first answer
// (sknum), the group size (skzu) and the entered numbers (sk1..sk10).

#include <QVariantMap>

namespace plat {
class Database;
}

namespace digitpick::filters {

// Writes `columns` into the step row `idx` of moban. Only the names above
// are written; any other is ignored. Throws plat::DbError.
void storeStepColumns(plat::Database& db, long long idx, const QVariantMap& columns);

}  // namespace digitpick::filters
