#pragma once
// The integrated filter of zonepick's list windows: the run both programs
// share (common/filters/integrated.h, where the table of the four modes is),
// with this program's members, their order and its tolerance: a bet may miss
// up to the tolerance's count of conditions and still count as passing.
//
// The miss counts live only while the run's edit does; nothing about them
// is stored with the list, and a reason's length has no say in them.

#include "common/betlist/alias.h"
#include "common/filters/integrated.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/filters/paramfilter.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/paramtable.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace common::betlist {
class Edit;
}

namespace zonepick::filters {

// The members in the order the run calls them (by their Check1 boxes).
const std::array<lists::ParamMember, lists::ParamMemberCount>& integratedOrder();

// The counting and the combining of the counts are both programs' own
// (common/filters/integrated.h); the tolerance is this program's.
using common::filters::integratedComplements;
using common::filters::integratedKeepMode;
using common::filters::integratedRemoves;

// The tolerance of the count box: its leading number rounded half to even
// ("2.5" 2, "3.5" 4), 0 for a text without one. A number past what a count
// can reach tolerates every count (it never turns into the strictest
// tolerance); below 0 it tolerates none. Off: 0.
int toleranceOf(bool on, const QString& countText);

struct IntegratedSpec {
    bool keep = true;      // "保留" rather than "排除"
    bool andLogic = true;  // "逻辑和" rather than "逻辑或"
    int tolerance = 0;     // toleranceOf(...)
    // The members taking part, in the order they run.
    std::vector<lists::ParamMember> members;
};

// Counts one member's misses into the edit (the member's counting mode);
// false when cancelled.
using CountMember = std::function<bool(betlist::Edit&, lists::ParamMember, const Progress&)>;

// The run as one command of the list.
betlist::CommandResult runIntegratedFilter(betlist::BetList& list, const IntegratedSpec& asked,
                                           const CountMember& count, const Progress& progress = {});

// The run in one pass over the list: `filterOf(m)` is the filter of each
// member taking part, asked for in the order they run (already in the keep
// mode integratedKeepMode gives); every member counts its misses as
// countParamMisses does, and the list comes out the same as by the call
// above with countParamMisses counting each member.
using FilterOf = std::function<ParamFilterSpec(lists::ParamMember)>;
betlist::CommandResult runIntegratedFilter(betlist::BetList& list, const IntegratedSpec& asked,
                                           const FilterOf& filterOf, const Progress& progress = {});
RunResult runIntegratedFilter(lists::StoredList& list, const IntegratedSpec& asked, const FilterOf& filterOf,
                              const Progress& progress = {});

// The same for a list whose members are not these (the six-number list):
// `countAll` counts every ticked member's misses into the edit, in the order
// they run, with integratedKeepMode(keep, andLogic); false when cancelled.
using CountAll = std::function<bool(betlist::Edit&, const Progress&)>;
betlist::CommandResult runIntegratedFilter(betlist::BetList& list, bool keep, bool andLogic, int tolerance,
                                           const CountAll& countAll, const Progress& progress = {});

}  // namespace zonepick::filters
