#pragma once
// The multi-parameter export of a bet list: the remaining bets in ascending
// idx, their five front numbers and one column per ticked parameter, written
// to a workbook beside the user's data. Each column holds the value the
// parameter's filter computes in the front zone, whatever zone the window
// shows; the list's own parameter (`canshu`) is left as it is.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "common/betlist/alias.h"
#include "common/platform/alias.h"
#include "zonepick/lists/paramtable.h"

namespace common::betlist {
class BetList;
}
namespace common::platform {
class Workbook;
}  // namespace common::platform

namespace zonepick::listwindows::listexport {

// One exported parameter: the index of its tick box and its column header.
struct ParamColumn {
    int check;
    QString header;
};
// The parameters with an export header, in the order the integrated filter
// runs them: the columns in the order they are written.
const std::vector<ParamColumn>& paramColumns();

// What the parameters are computed against.
struct Context {
    int Bitnum = 35;
    // Positions 1..5 ticked (index 0 unused).
    std::array<bool, 6> ticked{false, true, true, true, true, true};
    // Front numbers of the latest draw (empty without history).
    std::vector<int> lastDraw;
    // Omission per number, index 0..36 (a number outside takes no part).
    std::vector<int> omission;
    // Custom interval: in the most-probable mode the numbers listed in the
    // text count at every position; otherwise ticked numbers with
    // low < n <= high (the ends as intervalEnd reads them).
    bool mostProbable = false;
    QString customList;
    int customLow = 0;
    int customHigh = 0;
};

// Sheet 1 "Sheet1": "序号", "第1位".."第5位", then the ticked parameter headers
// in table order; one row per remaining bet. `checked[i]` is box i (the member's Check1 index).
struct Result {
    bool ok = false;
    long long rows = 0;
    QString path;
    // Why it failed: a text for the user when the list is too long or is no
    // list; else the file writer's words, with fileFailure set.
    QString error;
    bool fileFailure = false;
};
// The sheet can hold this many bets below its header row.
constexpr long long MaxRows = 1048575;

// Fills `book` from the remaining bets of `list` (null: no list, a sheet
// with its header row only).
Result fill(const betlist::BetList* list, const std::array<bool, lists::ParamMemberCount>& checked, const Context& ctx,
            plat::Workbook& book);
// A new file for a list's export in `folder`: Zuhe-<time>.xlsx for zuhe,
// else <list>-<time>.xlsx (the newest few are kept).
QString exportPath(const QString& folder, const QString& table);
// Fills and saves the export of the list `name` (a list name from the fixed
// list); the previous file is replaced only when the new one is complete.
// Refuses a list the sheet cannot hold before touching any file.
Result exportList(const betlist::BetList* list, const QString& name,
                  const std::array<bool, lists::ParamMemberCount>& checked, const Context& ctx, const QString& folder);

}  // namespace zonepick::listwindows::listexport
