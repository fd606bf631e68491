/*
 * Turns one parameter filter into value steps for the shared run, either as a command of its own
 * or as the counting part of a larger run. stepsOf assembles the kernel, the test, the reason and
 * the values to show; applyMember runs them within an edit, while memberSteps hands them to a
 * caller that joins several members. The pressing and the counting entries share this path and
 * differ by the counting flag. Each of them first asks paramFilterRuns and does nothing for a
 * member that does not compute.
 */
#include "zonepick/filters/paramfilter.h"

#include "common/betlist/betlist.h"
#include "common/filters/valuerun.h"
#include "zonepick/filters/paramkernels.h"
#include "zonepick/state/state.h"

#include <limits>
#include <memory>

namespace zonepick::filters {

namespace {

using M = lists::ParamMember;

using common::filters::keepWord;
using common::filters::rangeText;
using common::filters::StepScope;
using common::filters::ValuedMark;
using common::filters::ValueRun;
using common::filters::ValueStep;
using common::filters::ValueTest;

// The caller decides byList, since mostProbable alone is not enough: the custom interval keeps its
// bounds test in that mode. Only the list test needs the member's value range.
ValueTest testOf(const ParamFilterSpec& filter, bool byList, int min, int max) {
    return byList
               ? common::filters::listTest(filter.keep, common::listedNumbers(filter.list), min, max)
               : common::filters::boundsTest(filter.keep, lists::boxNumber(filter.low), lists::boxNumber(filter.high));
}

// The reason of a value under this filter: the texts before and after it.
ValueStep::AroundValue reasonAround(const ParamFilterSpec& filter, bool byList, bool counting) {
    // The text is split around the value so that it need not be rebuilt for each bet. A value of
    // 12 gives the caption and "大小:", then 12, then the keep word with the bounds, or with the
    // list exactly as typed.
    const M m = filter.value.member;
    const double lo = lists::boxNumber(filter.low), hi = lists::boxNumber(filter.high);
    const QString value = QStringLiteral("大小:");
    if (m == M::CustomInterval) {
        // The listed numbers head the reason of a run in the most-probable
        // mode; counting always names the interval.
        const QString what = filter.value.mostProbable && !counting ? QLatin1Char(' ') + filter.value.ctx.customList
                                                                    : rangeText(lists::boxNumber(filter.intervalLow),
                                                                                lists::boxNumber(filter.intervalHigh));
        return {filter.caption + what + value, keepWord(filter.keep) + rangeText(lo, hi), nullptr};
    }
    return {filter.caption + value, keepWord(filter.keep) + (byList ? filter.list : rangeText(lo, hi)), nullptr};
}

// The steps of a member's run: for a position in the range modes its parity
// first (a number whose parity differs from the "奇" box and equals the
// "偶" box fails), then its bounds.
MemberSteps stepsOf(const ParamFilterSpec& filter, bool counting) {
    MemberSteps out;
    const M m = filter.value.member;
    const lists::ParamInfo& info = lists::paramInfo(m);
    // The steps outlive this call, so the kernel shares ownership of the evaluator.
    auto ev = std::make_shared<const lists::ParamEvaluator>(filter.value);
    const int min = ev->minValue(), max = ev->maxValue();
    // The custom interval's list names the numbers to count, not the accepted counts, so its
    // result is tested against the bounds even in the most-probable mode.
    const bool byList = filter.value.mostProbable && m != M::CustomInterval;
    const MemberKernel values(ev);
    // Excluded bets are included only when counting, and only for a member whose misses cover all
    // bets; a press looks at the remaining ones.
    const StepScope scope = counting && info.misses == lists::MissScope::All ? StepScope::All : StepScope::Remaining;
    ValueStep step;
    step.values = values;
    step.reads = values.reads();
    // The assignment is also the test: without back values the shift keeps its default.
    if ((step.keyValues = values.backValues())) step.keyShift = MemberKernel::BackShift;
    step.test = std::make_shared<const ValueTest>(testOf(filter, byList, min, max));
    step.min = min;
    step.max = max;
    ValueStep::AroundValue around = reasonAround(filter, byList, counting);
    // The lambda takes its own copy of the texts, because around is moved into the step below.
    // Both forms must give the same reason for the same value.
    step.reason = [around](int v) { return around.before + QString::number(v) + around.after; };
    around.values = std::make_shared<lists::ParamValues>(filter.value, false);
    step.around = std::move(around);
    step.scope = scope;

    if (lists::isPosition(m)) {
        if (!byList) {
            // With only odd ticked, odd is 1 and even is 0, so 2, 4, 6 and so on fail. With only
            // even ticked, 1, 3, 5 and so on fail. With both or neither ticked the two conditions
            // contradict each other and no number fails.
            const int odd = filter.odd ? 1 : 0, even = filter.even ? 1 : 0;
            std::vector<int> failing;
            for (int v = min; v <= max; ++v)
                if (v % 2 != odd && v % 2 == even) failing.push_back(v);
            // Copies the finished step to take over its kernel, range and scope, and replaces only
            // the test and the reason. The copy must come before sameValues is set, which is meant
            // for the second step alone.
            ValueStep parity = step;
            // The keep flag is fixed to false, so the listed numbers fail whether the filter keeps
            // or excludes.
            parity.test = std::make_shared<const ValueTest>(common::filters::listTest(false, failing, min, max));
            const QString why = parityReason(m, filter.value.zone);
            parity.reason = [why](int) { return why; };
            parity.oneReason = true;
            out.steps.push_back(std::move(parity));
            out.valued = ValuedMark::All;
            out.values = std::make_shared<lists::ParamValues>(filter.value, true);
            // The bounds step reads the same values as the parity step just before it, so this
            // holds only while the two stay in this order.
            step.sameValues = true;
        }
        // A position tested by list has this single step and leaves out.values null, so the run
        // sets no values for it.
        out.steps.push_back(std::move(step));
        return out;
    }
    // The custom interval counts nothing on excluded bets in the most-probable
    // mode: counting over every bet tests them with 0.
    const bool remainingOnly = m == M::CustomInterval && filter.value.mostProbable;
    if (remainingOnly && scope == StepScope::All) step.scope = StepScope::ExcludedAsZero;
    out.steps.push_back(std::move(step));
    out.valued = remainingOnly ? ValuedMark::Remaining : ValuedMark::All;
    out.values = std::make_shared<lists::ParamValues>(filter.value, false);
    return out;
}

// Applies the member to an edit; false when cancelled.
bool applyMember(betlist::Edit& e, const ParamFilterSpec& filter, bool counting, const betlist::Progress& progress) {
    MemberSteps member = stepsOf(filter, counting);
    ValueRun run;
    run.steps = std::move(member.steps);
    run.counting = counting;
    // Only a press asks for an undo copy; a counting run works inside an edit that its caller goes
    // on using.
    run.undoCopy = !counting;
    // A press is its command's only pass; counting shares the edit.
    run.onlyPass = !counting;
    run.valued = member.valued;
    if (!common::filters::runValues(e, run, progress)) return false;
    // Null values leave the edit with those it already has.
    if (member.values) e.setValues(member.values);
    return true;
}

}  // namespace

// Copies what the evaluator needs out of the state. Sizes that are not positive fall back to 35
// and 12. Draws are numbered from 1, so DrawCount is the last one, and its numbers 1 to 7 land at
// lastDraw[0] to lastDraw[6]; without history lastDraw stays empty.
lists::ParamContext contextOf(const state::State& s) {
    lists::ParamContext c;
    c.Bitnum = s.shape.Bitnum > 0 ? s.shape.Bitnum : 35;
    c.BitnumHou = s.shape.BitnumHou > 0 ? s.shape.BitnumHou : 12;
    const state::DrawHistory& h = s.history;
    if (h.DrawCount > 0)
        for (int k = 1; k <= 7; ++k) c.lastDraw.push_back(h.HistoryDraws(h.DrawCount, k));
    const state::FrequencyFigures& f = s.figures;
    c.omission.assign(f.Omission.begin(), f.Omission.end());
    c.omissionHou.assign(f.OmissionHou.begin(), f.OmissionHou.end());
    c.omissionQuan.assign(f.OmissionQuan.begin(), f.OmissionQuan.end());
    return c;
}

// Only Shift decides; the first argument is ignored.
FilterCallMode callModeOf(int, int Shift) {
    return Shift == IntegratedCallShift ? FilterCallMode::CountMisses : FilterCallMode::RunFilter;
}

QString parityReason(lists::ParamMember m, int zone) {
    int k = lists::positionOf(m);
    // Positions 1 and 2 of zone 2 follow the five front numbers, so position 2 becomes 5 + 2 = 7
    // in the text. Higher positions are left as they are.
    if (zone == 2 && k <= 2) k += 5;
    return QString::number(k) + QStringLiteral("位奇偶性");
}

bool paramFilterRuns(const ParamFilterSpec& filter) {
    return lists::memberComputes(filter.value.member, filter.value.zone);
}

betlist::CommandResult runParamFilter(betlist::BetList& list, const ParamFilterSpec& filter,
                                      const betlist::Progress& progress) {
    betlist::CommandResult r;
    // Filled in before the check, so a filter that does not compute reports Done with the count
    // unchanged and no command is run.
    r.remaining = list.remaining();
    if (!paramFilterRuns(filter)) {
        r.outcome = betlist::CommandResult::Done;
        return r;
    }
    return common::filters::runAsCommand(
        list, [&](betlist::Edit& e) { return applyMember(e, filter, false, progress); }, progress);
}

std::optional<QString> refusal(const ParamFilterSpec& filter) {
    // Outside the most-probable mode the filter uses bounds, so there is no list to refuse.
    if (!filter.value.mostProbable) return std::nullopt;
    // The interval's list holds numbers of the zone, which its bounds count.
    if (filter.value.member == M::CustomInterval) {
        // The interval's list is read from the context's customList, not from filter.list, and the
        // refusal names the entry that could not be read.
        const auto entries = common::filters::readValueList(filter.value.ctx.customList);
        if (entries.ok()) return std::nullopt;
        return common::filters::valueListRefusal(filter.caption, entries.bad);
    }
    return common::filters::valueListRefusal(filter.caption, filter.list, false, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max());
}

RunResult runParamFilter(lists::StoredList& list, const ParamFilterSpec& filter, const Progress& progress) {
    return runResult(list.run([&](betlist::BetList& l) { return runParamFilter(l, filter, progress); }));
}

MemberSteps memberSteps(const ParamFilterSpec& filter, bool counting) {
    if (!paramFilterRuns(filter)) return {};
    return stepsOf(filter, counting);
}

bool countParamMisses(betlist::Edit& edit, const ParamFilterSpec& filter, const Progress& progress) {
    // True means not cancelled: the member adds no misses and the caller goes on to the next one.
    if (!paramFilterRuns(filter)) return true;
    return applyMember(edit, filter, true, progress);
}

}  // namespace zonepick::filters
