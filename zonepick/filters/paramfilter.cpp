#include "zonepick/filters/paramfilter.h"

#include "common/betlist/betlist.h"
#include "zonepick/state/state.h"

#include <memory>

namespace zonepick::filters {

namespace {

using M = ParamMember;
using betlist::ChunkCursor;
using betlist::Flag;

using common::filters::ValueTest;
using common::filters::keepWord;
using common::filters::rangeText;
using common::filters::outcomeOf;
using common::filters::chunkValueRule;
using common::filters::markValued;

ValueTest testOf(const ParamFilterSpec& filter, bool byList, int min, int max) {
    return byList ? common::filters::listTest(filter.keep, listedNumbers(filter.list), min, max)
                  : common::filters::boundsTest(filter.keep, boxNumber(filter.low), boxNumber(filter.high));
}

// The reason of a value v under this filter.
QString reasonOf(const ParamFilterSpec& filter, bool byList, bool counting, int v) {
    const M m = filter.value.member;
    const double lo = boxNumber(filter.low), hi = boxNumber(filter.high);
    if (m == M::CustomInterval) {
        // The listed numbers head the reason of a run in the most-probable
        // mode; counting always names the interval.
        const QString what = filter.value.mostProbable && !counting
                                 ? QLatin1Char(' ') + filter.value.ctx.customList
                                 : rangeText(boxNumber(filter.intervalLow), boxNumber(filter.intervalHigh));
        return filter.caption + what + QStringLiteral("大小:") + QString::number(v) + keepWord(filter.keep) +
               rangeText(lo, hi);
    }
    return byList ? listReasonText(filter.caption, v, filter.keep, filter.list)
                  : reasonText(filter.caption, v, filter.keep, lo, hi);
}

// The custom interval counts nothing on excluded bets in the most-probable
// mode: counting over every bet tests them with 0.
bool countExcludedAsZero(betlist::Edit& e, const ValueTest& test, const QString& reason, const betlist::Progress& progress) {
    if (!test.fails(0)) return true;
    std::vector<std::uint8_t>& misses = e.misses();
    const bool reasons = e.list().keepsReasons();
    return e.pass(
        [&](ChunkCursor& cur) {
            const std::uint64_t* ex = cur.get(Flag::Excluded);
            for (int w = 0; w < cur.words; ++w) {
                std::uint64_t x = ex[w] & cur.valid(w);
                while (x) {
                    const std::uint32_t i = std::uint32_t(w) * 64 + std::uint32_t(__builtin_ctzll(x));
                    x &= x - 1;
                    if (reasons) cur.setCode(i, cur.appended(cur.code(i), reason, 1));
                    std::uint8_t& m = misses[size_t(cur.firstIdx - 1 + i)];
                    if (m < 255) ++m;
                }
            }
        },
        progress);
}

// Applies the member to an edit; false when cancelled.
bool applyMember(betlist::Edit& e, const ParamFilterSpec& filter, bool counting, const betlist::Progress& progress) {
    const M m = filter.value.member;
    const ParamInfo& info = paramInfo(m);
    auto ev = std::make_shared<const ParamEvaluator>(filter.value);
    const int min = ev->minValue(), max = ev->maxValue();
    const bool byList = filter.value.mostProbable && m != M::CustomInterval;
    auto test = std::make_shared<const ValueTest>(testOf(filter, byList, min, max));
    betlist::RunOptions o;
    o.scope = counting && info.misses == MissScope::All ? betlist::Scope::All : betlist::Scope::Remaining;
    o.undoCopy = !counting;
    const ParamChunkValues values(ev);
    auto reason = [filter, byList, counting](int v) { return reasonOf(filter, byList, counting, v); };

    if (isPosition(m)) {
        if (!byList) {
            // The parity step first: a number whose parity differs from the
            // "奇" box and equals the "偶" box fails.
            const int odd = filter.odd ? 1 : 0, even = filter.even ? 1 : 0;
            const QString why = parityReason(m, filter.value.zone);
            std::vector<int> failing;
            for (int v = min; v <= max; ++v)
                if (v % 2 != odd && v % 2 == even) failing.push_back(v);
            auto parityTest = std::make_shared<const ValueTest>(common::filters::listTest(false, failing, min, max));
            const betlist::Rule parity =
                chunkValueRule(values, parityTest, min, max, [why](int) { return why; }, counting);
            if (!e.apply(parity, o, progress)) return false;
            o.undoCopy = false;
        }
        if (!e.apply(chunkValueRule(values, test, min, max, reason, counting), o, progress)) return false;
        if (!byList) {
            markValued(e, false);
            e.setValues(std::make_shared<ParamValues>(filter.value, true));
        }
        return true;
    }

    const bool remainingOnly = m == M::CustomInterval && filter.value.mostProbable;
    markValued(e, remainingOnly);
    if (remainingOnly) {
        betlist::RunOptions r = o;
        r.scope = betlist::Scope::Remaining;
        if (!e.apply(chunkValueRule(values, test, min, max, reason, counting), r, progress)) return false;
        if (counting && o.scope == betlist::Scope::All &&
            !countExcludedAsZero(e, *test, reasonOf(filter, byList, counting, 0), progress))
            return false;
    } else if (!e.apply(chunkValueRule(values, test, min, max, reason, counting), o, progress)) {
        return false;
    }
    e.setValues(std::make_shared<ParamValues>(filter.value, false));
    return true;
}

}  // namespace

ParamContext contextOf(const State& s) {
    ParamContext c;
    c.Bitnum = s.shape.Bitnum > 0 ? s.shape.Bitnum : 35;
    c.BitnumHou = s.shape.BitnumHou > 0 ? s.shape.BitnumHou : 12;
    const DrawHistory& h = s.history;
    if (h.DrawCount > 0)
        for (int k = 1; k <= 7; ++k) c.lastDraw.push_back(h.HistoryDraws(h.DrawCount, k));
    const FrequencyFigures& f = s.figures;
    c.omission.assign(f.Omission.begin(), f.Omission.end());
    c.omissionHou.assign(f.OmissionHou.begin(), f.OmissionHou.end());
    c.omissionQuan.assign(f.OmissionQuan.begin(), f.OmissionQuan.end());
    return c;
}

FilterCallMode callModeOf(int, int Shift) {
    return Shift == 32767 ? FilterCallMode::CountMisses : FilterCallMode::RunFilter;
}

QString parityReason(ParamMember m, int zone) {
    int k = positionOf(m);
    if (zone == 2 && k <= 2) k += 5;
    return QString::number(k) + QStringLiteral("位奇偶性");
}

bool paramFilterRuns(const ParamFilterSpec& filter) { return memberComputes(filter.value.member, filter.value.zone); }

betlist::CommandResult runParamFilter(betlist::BetList& list, const ParamFilterSpec& filter,
                                      const betlist::Progress& progress) {
    betlist::CommandResult r;
    r.remaining = list.remaining();
    if (!paramFilterRuns(filter)) {
        r.outcome = betlist::CommandResult::Done;
        return r;
    }
    registerParamValues();
    return common::filters::runAsCommand(
        list, [&](betlist::Edit& e) { return applyMember(e, filter, false, progress); }, progress);
}

RunResult runParamFilter(list::StoredList& list, const ParamFilterSpec& filter, const Progress& progress) {
    return runResult(list.run([&](betlist::BetList& l) { return runParamFilter(l, filter, progress); }));
}

bool countParamMisses(betlist::Edit& edit, const ParamFilterSpec& filter, const Progress& progress) {
    if (!paramFilterRuns(filter)) return true;
    registerParamValues();
    return applyMember(edit, filter, true, progress);
}

}  // namespace zonepick::filters
