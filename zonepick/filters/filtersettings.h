#pragma once
// Named filter settings (a row of `Canshu` in the user's filnum.mdb) and the
// same columns as a recorded integrated-filter step holds them (`moban`):
// the bounds or the value lists of the parameters, the custom interval's
// count bounds and the tolerance boxes, each as the text its box held.
//
// One table says which columns belong to which parameter; saving, loading,
// recording, replaying and browsing all go through it. A column that holds
// no value (NULL) reads as nullopt and leaves its box as it is; an empty
// text is a value and empties its box.

#include "common/filters/columnvalues.h"
#include "common/filters/filterrecords.h"
#include "common/platform/alias.h"
#include "common/shell/namedsettings.h"
#include "zonepick/lists/paramtable.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::filters {

// A parameter's columns: the pair (low, high) and the value list.
struct SettingsColumns {
    lists::ParamMember member;
    const char* low;   // "1to10_1"; for the custom interval Zdqj_1 (its upper end, Text66(2))
    const char* high;  // "1to10_2"; for the custom interval Zdqj_2 (its lower end, Text66(3))
    const char* list;  // "qj1"; for the custom interval Zdqj (TxtZdqj)
};
// The parameters in the order the record writes them.
const std::array<SettingsColumns, lists::ParamMemberCount>& settingsColumns();

struct FilterSettings {
    // The value lists rather than the bounds (the most-probable lookup).
    std::optional<bool> opt36;
    // By member (Check1 index). For the custom interval `low` is Text66(2)
    // and `high` Text66(3), as their columns are named.
    std::array<std::optional<QString>, lists::ParamMemberCount> low, high, list;
    std::optional<QString> countLow, countHigh;  // ZdqjNum_1, ZdqjNum_2: Text66(0), Text66(1)
    std::optional<QString> percent, count;       // RCperct TxtRc(1), RCcount TxtRc(0)

    bool operator==(const FilterSettings&) const = default;
};

// The columns a save or a recording writes, in the record's order: opt36,
// the group of its mode, then ZdqjNum_1, ZdqjNum_2, RCperct, RCcount. A
// box's text goes in as text, the empty one as ''; the other group is left
// out, so it stays NULL.
std::vector<std::pair<QString, QVariant>> settingsColumnValues(const FilterSettings& s);
// The settings of a row read by column name (names compare without case).
FilterSettings settingsFromRow(const QVariantMap& row);

// How a column reads as a box text, a switch or a count (shared with digitpick).
using common::filters::int16Of;
using common::filters::rowMap;
using common::filters::textOf;
using common::filters::truthOf;

// --- table Canshu
using common::defaultSettingsName;
// Appends one row named `name`. Throws plat::DbError.
void saveFilterSettings(plat::Database& db, const QString& name, const FilterSettings& s);
// The first row of that name (the earliest saved); nullopt when none.
// Throws plat::DbError.
std::optional<FilterSettings> loadFilterSettings(plat::Database& db, const QString& name);
// The settings of row `rowid` of Canshu (the line a user picked); nullopt
// when it is gone. Throws plat::DbError.
std::optional<FilterSettings> loadFilterSettingsAt(plat::Database& db, long long rowid);

}  // namespace zonepick::filters
