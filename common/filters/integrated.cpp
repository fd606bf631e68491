#include "common/filters/integrated.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace common {
inline namespace filters {

namespace {

using betlist::ChunkCursor;
using betlist::Flag;

// The bets of one word that go, by their counts (null: every count 0).
// Whole words at a time, no branch per bet.
std::uint64_t removedBits(const std::uint8_t* counts, int bets, int t, bool complement) {
    if (!counts) return integratedRemoves(0, t, complement) ? ~std::uint64_t{0} : 0;
    std::uint64_t out = 0;
    for (int i = 0; i < bets; ++i) out |= std::uint64_t(integratedRemoves(int(counts[i]), t, complement)) << i;
    return out;
}

int betsOfWord(const ChunkCursor& cur, int w) {
    return int(std::min<std::uint32_t>(64, cur.count - std::uint32_t(w) * 64));
}

// Among the bets clear in `before` (the remaining ones), those whose
// counts say so go.
void removeByCounts(ChunkCursor& cur, const std::uint64_t* before, const std::uint8_t* counts, int t, bool complement) {
    std::uint64_t* ex = nullptr;
    for (int w = 0; w < cur.words; ++w) {
        const std::uint64_t x = ~before[w] & cur.valid(w);
        if (!x) continue;
        const std::uint64_t out =
            removedBits(counts ? counts + std::size_t(w) * 64 : nullptr, betsOfWord(cur, w), t, complement) & x;
        if (!out) continue;
        if (!ex) ex = cur.put(Flag::Excluded);
        ex[w] |= out;
    }
}

betlist::CommandResult cancelledAt(betlist::CommandResult r) {
    r.outcome = betlist::CommandResult::Cancelled;
    return r;
}

}  // namespace

bool integratedKeepMode(bool keep, bool andLogic) { return keep == andLogic ? keep : !keep; }

bool integratedComplements(bool keep, bool andLogic) { return keep != andLogic; }

betlist::CommandResult runIntegrated(betlist::BetList& list, bool keep, bool andLogic, int t, const CountAll& countAll,
                                     const betlist::Progress& progress) {
    betlist::CommandResult r;
    r.remaining = list.remaining();
    betlist::Edit e(list);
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
            return cancelledAt(r);
        if (countAll && !countAll(e, progress)) return cancelledAt(r);

        const std::vector<std::uint8_t>* misses = e.hasMisses() ? &e.misses() : nullptr;
        const bool complement = integratedComplements(keep, andLogic);
        if (!e.pass(
                [&](ChunkCursor& cur) {
                    const std::uint64_t* group = cur.get(Flag::Group);
                    const std::uint8_t* counts = misses ? misses->data() + (cur.firstIdx - 1) : nullptr;
                    removeByCounts(cur, group, counts, t, complement);
                },
                progress))
            return cancelledAt(r);
    } catch (const std::exception& ex) {
        r.error = QString::fromUtf8(ex.what());
        return r;
    }
    return list.commit(e, progress);
}

betlist::CommandResult runIntegratedOnePass(betlist::BetList& list, bool keep, bool andLogic, int t,
                                            const CountChunk& count, std::shared_ptr<const betlist::ValueSource> values,
                                            const betlist::Progress& progress) {
    betlist::CommandResult r;
    r.remaining = list.remaining();
    betlist::Edit e(list);
    const bool complement = integratedComplements(keep, andLogic);
    const bool valued = bool(values);
    try {
        if (!e.pass(
                [&](ChunkCursor& cur) {
                    const std::uint64_t* before = cur.get(Flag::Excluded);
                    const size_t bytes = sizeof(std::uint64_t) * size_t(cur.words);
                    std::memcpy(cur.put(Flag::UndoCopy), before, bytes);
                    if (valued) {
                        std::uint64_t* v = cur.put(Flag::Valued);
                        for (int w = 0; w < cur.words; ++w) v[w] = cur.valid(w);
                    }
                    bool anyRemaining = false;
                    for (int w = 0; w < cur.words && !anyRemaining; ++w)
                        anyRemaining = (~before[w] & cur.valid(w)) != 0;
                    if (!anyRemaining) return;
                    thread_local std::vector<std::uint8_t> counts;
                    counts.assign(size_t(cur.words) * 64, 0);
                    if (count) count(cur.bets, cur.count, before, counts.data());
                    removeByCounts(cur, before, count ? counts.data() : nullptr, t, complement);
                },
                progress))
            return cancelledAt(r);
        if (values) e.setValues(std::move(values));
    } catch (const std::exception& ex) {
        r.error = QString::fromUtf8(ex.what());
        return r;
    }
    return list.commit(e, progress);
}

}  // namespace filters
}  // namespace common
