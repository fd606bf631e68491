#include "zonepick/filters/integrated.h"

#include "common/betlist/betlist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace zonepick::filters {

namespace {

using M = ParamMember;
using betlist::ChunkCursor;
using betlist::Flag;

}  // namespace

const std::array<ParamMember, ParamMemberCount>& integratedOrder() {
    static const std::array<ParamMember, ParamMemberCount> order{
        M::Sum,           M::SumLastDigit, M::ConsecutiveCount, M::EvenCount,     M::BigCount,
        M::BigLastDigitCount, M::Count1To10, M::Count11To20,     M::Count21Up,     M::Position1,
        M::Position2,     M::Position3,    M::Position4,        M::Position5,     M::MaxGap,
        M::FirstLastDiff, M::RepeatCount,  M::AcValue,          M::OmissionSpread, M::CustomInterval,
        M::OddSum,        M::EvenSum,      M::LastDigitSum,     M::OmissionSum,   M::SmallSum,
        M::BigSum,        M::SameLastDigitCount};
    return order;
}

bool integratedKeepMode(bool keep, bool andLogic) { return keep == andLogic ? keep : !keep; }

bool integratedComplements(bool keep, bool andLogic) { return keep != andLogic; }

int toleranceOf(bool on, const QString& countText) {
    if (!on) return 0;
    const double v = boxNumber(countText);
    if (const auto t = toInt16(v)) return std::max(0, *t);
    // Past 16 bits: larger than any count when positive, none tolerated when negative.
    return v > 0 ? std::numeric_limits<std::int16_t>::max() : 0;
}

bool integratedRemoves(int count, int tolerance, bool keep, bool andLogic) {
    return (count > tolerance) != integratedComplements(keep, andLogic);
}

betlist::CommandResult runIntegratedFilter(betlist::BetList& list, const IntegratedSpec& asked,
                                           const CountMember& count, const Progress& progress) {
    return runIntegratedFilter(
        list, asked.keep, asked.andLogic, asked.tolerance,
        [&](betlist::Edit& e, const Progress& p) {
            for (ParamMember m : asked.members)
                if (count && !count(e, m, p)) return false;
            return true;
        },
        progress);
}

betlist::CommandResult runIntegratedFilter(betlist::BetList& list, bool keep, bool andLogic, int t,
                                           const CountAll& countAll, const Progress& progress) {
    betlist::CommandResult r;
    r.remaining = list.remaining();
    betlist::Edit e(list);
    auto cancelled = [&] {
        r.outcome = betlist::CommandResult::Cancelled;
        return r;
    };
    try {
        // The undo copy, and the working set: Group clear on the bets remaining now.
        if (!e.pass(
                [](ChunkCursor& cur) {
                    const std::uint64_t* ex = cur.get(Flag::Excluded);
                    const size_t bytes = sizeof(std::uint64_t) * size_t(cur.words);
                    std::memcpy(cur.put(Flag::UndoCopy), ex, bytes);
                    std::memcpy(cur.put(Flag::Group), ex, bytes);
                },
                progress))
            return cancelled();
        if (countAll && !countAll(e, progress)) return cancelled();

        const std::vector<std::uint8_t>* misses = e.hasMisses() ? &e.misses() : nullptr;
        const bool complement = integratedComplements(keep, andLogic);
        if (!e.pass(
                [&](ChunkCursor& cur) {
                    const std::uint64_t* group = cur.get(Flag::Group);
                    const std::uint8_t* counts = misses ? misses->data() + (cur.firstIdx - 1) : nullptr;
                    std::uint64_t* ex = nullptr;
                    for (int w = 0; w < cur.words; ++w) {
                        const std::uint64_t x = ~group[w] & cur.valid(w);
                        if (!x) continue;
                        // Whole words of bets at a time, no branch per bet.
                        std::uint64_t out = 0;
                        if (counts) {
                            const std::uint8_t* c = counts + std::size_t(w) * 64;
                            const int m = int(std::min<std::uint32_t>(64, cur.count - std::uint32_t(w) * 64));
                            for (int i = 0; i < m; ++i) out |= std::uint64_t((int(c[i]) > t) != complement) << i;
                        } else if ((0 > t) != complement) {
                            out = ~std::uint64_t{0};
                        }
                        out &= x;
                        if (!out) continue;
                        if (!ex) ex = cur.put(Flag::Excluded);
                        ex[w] |= out;
                    }
                },
                progress))
            return cancelled();
    } catch (const std::exception& ex) {
        r.error = QString::fromUtf8(ex.what());
        return r;
    }
    return list.commit(e, progress);
}

RunResult runIntegratedFilter(list::StoredList& list, const IntegratedSpec& asked, const CountMember& count,
                              const Progress& progress) {
    return runResult(list.run([&](betlist::BetList& l) { return runIntegratedFilter(l, asked, count, progress); }));
}

}  // namespace zonepick::filters
