#pragma once
// The filter panel of a digit list window as plain data: the bounds mode,
// every parameter row's bound pair and value list as typed, the integrated
// filter's ticks, AND/OR and keep/exclude. A recorded integrated step (a row
// of `moban` of kind 0) and named settings (a row of `Canshu`) hold it in
// columns named by the parameter table (paramtable.h: lowKey, highKey,
// listKey), beside opt36, a tick chk<k> for each parameter k, ljh and baoliu. The count boxes (N)
// are kept in neither.
//
// Named settings write both groups, the value lists and the bound pairs;
// a recorded step writes the group of its mode only: the value lists when
// the mode is most-probable, the bound pairs otherwise. Reading takes that
// one group back; the other group's boxes keep what they hold. A column that
// is absent or NULL leaves its field as it is, so named settings (which have
// no ticks) never touch them.

#include "common/platform/alias.h"
#include "digitpick/filters/paramtable.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <optional>

namespace common::platform {
class Database;
}

namespace digitpick::filters {

struct FilterSettings {
    bool mostProbable = false;  // opt36: Option36 rather than Option22
    // By member (Check1 index): the lower and upper bound boxes and the value list.
    std::array<QString, DigitParamCount> low, high, list;
    // Check1: 0 unticked, 1 ticked, 2 greyed (only 1 runs).
    std::array<int, DigitParamCount> ticks{};
    bool andLogic = true;  // ljh: Option37(0) 逻辑和
    bool keep = true;      // baoliu: Option1(0) 保留

    bool operator==(const FilterSettings&) const = default;
};

// "chk<k>", the tick of parameter k (0 .. DigitParamCount - 1).
QString tickColumn(int k);
// Every column name a kind-0 step may write, a fixed list.
const QStringList& integratedStepColumnNames();

// The columns of named settings: opt36, every value list and every bound
// pair, three for each parameter beside the name (names as in the table; those that begin with a
// digit are quoted by the writer).
QVariantMap settingsColumns(const FilterSettings& s);
// The columns of a recorded integrated step: opt36, the value lists or the
// bound pairs by the mode, every parameter's tick, ljh and baoliu.
QVariantMap integratedStepColumns(const FilterSettings& s);

// `base` with what the row holds (names compared without case): opt36 first,
// then the lists when it is set or the bounds when not, then the ticks
// (0..2; anything else unticked), ljh and baoliu.
FilterSettings settingsFromRow(const QVariantMap& row, FilterSettings base = {});

}  // namespace digitpick::filters
