#pragma once
// The columns of a template step recorded beside its kind: for the history
// and keep/conflict filters the order option (xianhou), the first answer
// (sknum), the group size (skzu) and the entered numbers (sk1..sk10); for the
// integrated filter the panel (filtersettings.h).

#include <QVariantMap>

#include "common/platform/alias.h"

namespace common::platform {
class Database;
}

namespace digitpick::filters {

// Writes `columns` into the step at `place` of moban. Only the names above
// are written; any other is ignored. Throws plat::DbError.
void storeStepColumns(plat::Database& db, long long place, const QVariantMap& columns);

}  // namespace digitpick::filters
