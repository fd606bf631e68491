/*
 * Runs several parameter filters as one command and decides on each bet from its count of missed
 * conditions, the keep and logic modes and a tolerance. The overload taking FilterOf joins the
 * steps of all members into a single ValueRun. The one taking CountMember wraps its counter in a
 * loop over the members and goes through the CountAll overload to the shared run. The tolerance
 * has to be worked out with toleranceOf beforehand, as the runs take it as a plain number.
 */
#include "zonepick/filters/integrated.h"

#include "common/betlist/betlist.h"
#include "common/filters/paramfilter.h"
#include "common/filters/valuerun.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zonepick::filters {

namespace {

using M = lists::ParamMember;

}  // namespace

namespace {

// The order matters for what the list shows: the last member that leaves values wins. If a spec
// follows this order with Sum and BigSum, the values of BigSum remain. The runs themselves take
// the members in the order the spec gives and do not sort them.
constexpr auto kOrder = std::to_array<lists::ParamMember>({M::Sum,
                                                           M::SumLastDigit,
                                                           M::ConsecutiveCount,
                                                           M::EvenCount,
                                                           M::BigCount,
                                                           M::BigLastDigitCount,
                                                           M::Count1To10,
                                                           M::Count11To20,
                                                           M::Count21Up,
                                                           M::Position1,
                                                           M::Position2,
                                                           M::Position3,
                                                           M::Position4,
                                                           M::Position5,
                                                           M::MaxGap,
                                                           M::FirstLastDiff,
                                                           M::RepeatCount,
                                                           M::AcValue,
                                                           M::OmissionSpread,
                                                           M::CustomInterval,
                                                           M::OddSum,
                                                           M::EvenSum,
                                                           M::LastDigitSum,
                                                           M::OmissionSum,
                                                           M::SmallSum,
                                                           M::BigSum,
                                                           M::SameLastDigitCount});

constexpr bool everyMemberOnce() {
    std::array<int, lists::ParamMemberCount> seen{};
    // A member out of range or met a second time fails the check, so together with the size test
    // below none can be left out.
    for (lists::ParamMember m : kOrder)
        if (int(m) < 0 || int(m) >= lists::ParamMemberCount || seen[size_t(m)]++) return false;
    return true;
}
static_assert(kOrder.size() == lists::ParamMemberCount && everyMemberOnce(), "the order holds every member once");

}  // namespace

const std::array<lists::ParamMember, lists::ParamMemberCount>& integratedOrder() { return kOrder; }

// When off, the text is not read at all. "-3" fits 16 bits and is raised to 0; "40000" does not
// fit and becomes 32767; "-40000" does not fit either and becomes 0.
int toleranceOf(bool on, const QString& countText) {
    if (!on) return 0;
    const double v = lists::boxNumber(countText);
    if (const auto t = lists::toInt16(v)) return std::max(0, *t);
    // Past 16 bits: larger than any count when positive, none tolerated when negative.
    return v > 0 ? std::numeric_limits<std::int16_t>::max() : 0;
}

betlist::CommandResult runIntegratedFilter(betlist::BetList& list, const IntegratedSpec& asked,
                                           const CountMember& count, const Progress& progress) {
    // The lambda makes one counter of all members. The first false from count ends the loop, so
    // later members are not counted and the run sees a cancel. An empty count function skips every
    // member and still reports success.
    return runIntegratedFilter(
        list, asked.keep, asked.andLogic, asked.tolerance,
        [&](betlist::Edit& e, const Progress& p) {
            for (lists::ParamMember m : asked.members)
                if (count && !count(e, m, p)) return false;
            return true;
        },
        progress);
}

betlist::CommandResult runIntegratedFilter(betlist::BetList& list, const IntegratedSpec& asked,
                                           const FilterOf& filterOf, const Progress& progress) {
    // Counting and deciding share this one pass, so it is marked as the only pass of its command.
    // The tolerance and complement apply to the joined run, not to a single member.
    common::filters::ValueRun run;
    run.counting = true;
    run.decide = true;
    run.onlyPass = true;
    run.tolerance = asked.tolerance;
    run.complement = integratedComplements(asked.keep, asked.andLogic);
    // What the list shows afterwards is the last member's that leaves values.
    std::shared_ptr<const betlist::ValueSource> values;
    for (lists::ParamMember m : asked.members) {
        // A member that does not compute returns no steps and no values: it adds no misses and
        // leaves the values of an earlier member in place.
        MemberSteps member = memberSteps(filterOf(m), true);
        for (auto& s : member.steps) run.steps.push_back(std::move(s));
        // The mark and the values must come from the same member, so they are replaced together.
        // If Sum leaves values and a later member leaves none, both still belong to Sum.
        if (member.values) {
            run.valued = member.valued;
            values = std::move(member.values);
        }
    }
    return common::filters::runAsCommand(
        list,
        [&](betlist::Edit& e) {
            // Values are set only after the whole pass has succeeded; a cancelled pass returns
            // before touching them.
            if (!common::filters::runValues(e, run, progress)) return false;
            if (values) e.setValues(values);
            return true;
        },
        progress);
}

RunResult runIntegratedFilter(lists::StoredList& list, const IntegratedSpec& asked, const FilterOf& filterOf,
                              const Progress& progress) {
    return runResult(list.run([&](betlist::BetList& l) { return runIntegratedFilter(l, asked, filterOf, progress); }));
}

betlist::CommandResult runIntegratedFilter(betlist::BetList& list, bool keep, bool andLogic, int t,
                                           const CountAll& countAll, const Progress& progress) {
    return common::filters::runIntegrated(list, keep, andLogic, t, countAll, progress);
}

}  // namespace zonepick::filters
