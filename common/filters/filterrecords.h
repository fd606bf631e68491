#pragma once
// The two filter records both programs keep in the user's working database
// (filnum.mdb), as rows of columns: the named filter settings (table Canshu)
// and the steps of the filter template (table moban). Which columns a row
// holds, and what they mean, is each program's own; this layer stores and
// reads rows, numbers the steps and keeps them in order.
//
// Steps are numbered by Idx 1..n in the order they were recorded; they join
// only at the end and leave from the end or all at once, so the numbers have
// no gaps and a replay walks them in Idx order.
//
// A column that holds no value (NULL) reads as nullopt and leaves its box or
// field as it is; an empty text is a value and empties its box.

#include "common/filters/columnvalues.h"
#include "common/lists/runprogress.h"
#include "common/platform/alias.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <utility>
#include <vector>

namespace common::platform {
class Database;
}

namespace common {
inline namespace filters {

// Column name and value, in the order they are written. Names come from the
// programs' fixed tables, never from user text.
using RecordColumns = std::vector<std::pair<QString, QVariant>>;

// The value of column `name` of a row from rowMap (NULL when absent).
QVariant rowValue(const QVariantMap& row, const QString& name);

// --- table Canshu
// Appends one row named `name` with `columns`. Throws plat::DbError.
void saveSettingsRow(plat::Database& db, const QString& name, const RecordColumns& columns);
// Which of several rows of one name a recall takes.
enum class SameName { Oldest, Newest };
// The row of that name (as rowMap), nullopt when none. Throws plat::DbError.
std::optional<QVariantMap> loadSettingsRow(plat::Database& db, const QString& name, SameName which);
// The row `rowid` (as rowMap): the one a user picked among several of one
// name. nullopt when it is gone. Throws plat::DbError.
std::optional<QVariantMap> loadSettingsRowAt(plat::Database& db, long long rowid);
// Whether a row of that name is stored. Throws plat::DbError.
bool settingsNameTaken(plat::Database& db, const QString& name);

// --- table moban
// A step's place (from 1) is where it stands in the order of Idx, then
// rowid; Idx itself says only the order, as a table made elsewhere may
// number its steps from anywhere or with gaps.
long long stepCount(plat::Database& db);
// Appends a step as the last one, numbered after the largest Idx, with
// `columns`, in one statement. Its place. Runs inside the caller's
// transaction when there is one. Throws plat::DbError.
long long appendStepRow(plat::Database& db, const RecordColumns& columns);
// Every step in order.
std::vector<QVariantMap> readStepRows(plat::Database& db);
// The step at `place`; nullopt when there is none.
std::optional<QVariantMap> readStepRow(plat::Database& db, long long place);
// The rowid of the step at `place`, 0 when there is none.
long long stepRowid(plat::Database& db, long long place);
// Removes the last step; false when there was none.
bool deleteLastStepRow(plat::Database& db);
// Removes every step; how many went.
long long clearStepRows(plat::Database& db);

// Runs `run` on every step of `steps` in order (readStepRows' order). A run
// the user cancelled in the list's progress dialog ends the replay; the steps
// before it stay. How many steps ran.
template <typename Step, typename Run>
int replayInOrder(const std::vector<Step>& steps, Run&& run) {
    const int cancelledBefore = common::RunProgress::cancelledRuns();
    int ran = 0;
    for (const Step& s : steps) {
        run(s);
        ++ran;
        if (common::RunProgress::cancelledRuns() != cancelledBefore) break;
    }
    return ran;
}

}  // namespace filters
}  // namespace common
