#pragma once
// The integrated filter of a list window: every ticked parameter filter
// counts, per bet, the conditions the bet misses (or meets), and the bets
// that were remaining are kept or removed by that count under a tolerance,
// with keep/exclude and AND/OR. The whole run is one command of the list:
// the undo copy is taken first, so undo and invert-last act on it whole.
//
// Among the bets remaining before the run, with e the count and t the
// tolerance (0 when the tolerance is off):
//   keep    + AND : e counts misses, e <= t stays
//   exclude + AND : e counts misses, e >  t stays
//   keep    + OR  : e counts hits,   e >  t stays
//   exclude + OR  : e counts hits,   e <= t stays
// Bets removed before the run stay removed in all four.
//
// The miss counts live only while the run's edit does; nothing about them
// is stored with the list, and a reason's length has no say in them.

#include "zonepick/filters/filters_common.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/paramtable.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace betlist {
class Edit;
}

namespace zonepick::filters {

// The members in the order the run calls them (by their Check1 boxes).
const std::array<ParamMember, ParamMemberCount>& integratedOrder();

// The keep mode the counting members run with: keep when the two switches
// agree, the opposite of keep otherwise.
bool integratedKeepMode(bool keep, bool andLogic);
// Whether the count's verdict is turned over within the bets that were
// remaining (the two combinations in which the switches differ).
bool integratedComplements(bool keep, bool andLogic);

// The tolerance of the count box: its leading number rounded half to even
// ("2.5" 2, "3.5" 4), 0 for a text without one. A number past what a count
// can reach tolerates every count (it never turns into the strictest
// tolerance); below 0 it tolerates none. Off: 0.
int toleranceOf(bool on, const QString& countText);

// Whether a bet that was remaining before the run goes, by its count.
bool integratedRemoves(int count, int tolerance, bool keep, bool andLogic);

struct IntegratedSpec {
    bool keep = true;         // "保留" rather than "排除"
    bool andLogic = true;     // "逻辑和" rather than "逻辑或"
    int tolerance = 0;        // toleranceOf(...)
    // The members taking part, in the order they run.
    std::vector<ParamMember> members;
};

// Counts one member's misses into the edit (the member's counting mode);
// false when cancelled.
using CountMember = std::function<bool(betlist::Edit&, ParamMember, const Progress&)>;

// The run as one command of the list.
betlist::CommandResult runIntegratedFilter(betlist::BetList& list, const IntegratedSpec& asked,
                                           const CountMember& count, const Progress& progress = {});

// The same for a list whose members are not these 27 (the six-number list):
// `countAll` counts every ticked member's misses into the edit, in the order
// they run, with integratedKeepMode(keep, andLogic); false when cancelled.
using CountAll = std::function<bool(betlist::Edit&, const Progress&)>;
betlist::CommandResult runIntegratedFilter(betlist::BetList& list, bool keep, bool andLogic, int tolerance,
                                           const CountAll& countAll, const Progress& progress = {});
RunResult runIntegratedFilter(list::StoredList& list, const IntegratedSpec& asked, const CountMember& count,
                              const Progress& progress = {});

}  // namespace zonepick::filters
