#pragma once
// The routine every parameter filter of a list window runs (the family
// ParamFilterFamily, one table of members in paramtable.h): the member's
// value of every bet, then
// - RunFilter (a press on the member's button): the undo copy, and every
//   remaining bet outside the bounds (keep) or inside them (exclude), or
//   outside or inside the value list in the most-probable mode, excluded
//   with the reason in place of its old one; one command of the list;
// - CountMisses (the integrated filter): on the integrated filter's pending
//   edit, every tested bet that fails gets a miss and the reason appended,
//   nothing excluded; the member's miss scope says which bets are tested.
// The members record no template step: a press with the right button
// filters as the left one does (RecordStep runs RunFilter).
//
// Reasons: the button's caption, "大小:", the bet's value, " 保留" or " 排除",
// then "lo~hi" or the value list as typed ("1~10区间大小:4 保留0~2"). Reasons
// are kept whole however long they grow.
//
// A member asked in a zone where it has no computation (memberComputes)
// does nothing at all: no undo copy, no value, no miss.

#include "common/betlist/alias.h"
#include "common/filters/paramfilter.h"
#include "common/filters/valuerun.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/paramtable.h"
#include "zonepick/lists/paramvalues.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace common::betlist {
class Edit;
}

namespace zonepick::state {
struct State;
}

namespace zonepick::filters {

// The context of the values from the process state: zone sizes (35 and 12
// until a user has entered), the latest draw, the omission counters.
lists::ParamContext contextOf(const state::State& s);

using common::filters::FilterCallMode;
// The mode of a press: Shift 32767 is the integrated filter's call.
constexpr int IntegratedCallShift = 32767;
FilterCallMode callModeOf(int Button, int Shift);

struct ParamFilterSpec {
    lists::ParamValueSpec value;  // member, zone, position boxes, context
    bool keep = true;             // KeepMode
    QString caption;              // the option button's caption as it reads now
    QString low, high, list;      // boxes 0, 1 and 3 as typed
    // Position filters: the "奇" and "偶" boxes of the position.
    bool odd = true, even = true;
    // Custom interval: its interval ends as typed (Text66(3), Text66(2)) for
    // the reasons; low and high are its count range (Text66(0), (1)).
    QString intervalLow, intervalHigh;
};

// --- the pieces of the test, as plain functions (common to both programs)
using common::filters::keepFails;
using common::filters::listReasonText;
using common::filters::reasonText;
// The reason of a position's parity step: "3位奇偶性", "6位奇偶性" for the
// first back number.
QString parityReason(lists::ParamMember m, int zone);

// Whether a filter tests anything: false for a member without a computation in
// its zone.
bool paramFilterRuns(const ParamFilterSpec& filter);
// Why the filter cannot run as typed, told to the user before anything
// changes: in the most-probable mode a value list (the custom interval's
// list for that member) holding an entry that is no whole number. Entries
// stand between blanks, commas, 、 or semicolons. nullopt when it can run.
std::optional<QString> refusal(const ParamFilterSpec& filter);

// RunFilter as one command of the list. Nothing happens (a result Done with
// nothing removed) where the member has no computation.
RunResult runParamFilter(lists::StoredList& list, const ParamFilterSpec& filter, const Progress& progress = {});
// The same on a list of the engine (benchmarks, tests).
betlist::CommandResult runParamFilter(betlist::BetList& list, const ParamFilterSpec& filter,
                                      const Progress& progress = {});
// CountMisses on the integrated filter's pending edit; false when cancelled
// (the edit is then half done: drop it).
bool countParamMisses(betlist::Edit& edit, const ParamFilterSpec& filter, const Progress& progress = {});

// A member as steps of a value run (common/filters/valuerun.h), what the
// calls above run: in counting mode (`counting`) with the member's miss
// scope, with what it leaves beside the bets (valued, values: null for
// nothing). Empty where the member has no computation.
struct MemberSteps {
    std::vector<common::filters::ValueStep> steps;
    common::filters::ValuedMark valued = common::filters::ValuedMark::Leave;
    std::shared_ptr<const betlist::ValueSource> values;
};
MemberSteps memberSteps(const ParamFilterSpec& filter, bool counting);

}  // namespace zonepick::filters
