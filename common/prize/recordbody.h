#pragma once
// The remaining bets of a prize check as the body of its record: each bet's
// text after the other, a line end after every perLine-th bet and after the
// last. The records of both programs are of this form.
//
// One parallel pass over the check's list notes each bet's class (Filtered
// for a filtered one) and counts, per chunk and class, its bets and bytes.
// A piece is the bets of one class in one chunk, in the record's order (best
// class first; in list order the whole list is one class), so every piece's
// place in the file is known before any piece is formatted, and pieces are
// formatted on every thread at once.
//
// Invariants:
// - width(bet) is the exact size of what write(out, bet) writes, and write
//   writes nothing past it: a neighbouring piece may be formatted at the
//   same moment on another thread.
// - The body refers to the check's list: the check outlives it.

#include "common/betlist/betlist.h"
#include "common/betlist/parallel.h"
#include "common/prize/classcheck.h"
#include "common/prize/prizerecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace common {
inline namespace prize {

namespace recordbody {

constexpr std::uint8_t Filtered = 0xFF;

// Calls f(i) for the bets of chunk bytes `cl` whose class is `cls`, passing
// eight at a time where none of them is.
template <typename F>
void forEachOfClass(const std::uint8_t* cl, std::uint32_t n, std::uint8_t cls, F&& f) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    const std::uint64_t want = ones * cls;
    std::uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, cl + i, 8);
        const std::uint64_t x = w ^ want;
        // No byte of x is zero: none of these bets is of the class.
        if (!((x - ones) & ~x & (ones << 7))) continue;
        for (std::uint32_t j = i; j < i + 8; ++j)
            if (cl[j] == cls) f(j);
    }
    for (; i < n; ++i)
        if (cl[i] == cls) f(i);
}

}  // namespace recordbody

// classOf(bet): a remaining bet's class (< check.classes()), used in
// best-first order only; width(bet): the bytes of its text; write(out,
// bet): writes its text, returns its end.
template <typename Classify, typename Width, typename Write>
RecordBody remainingBetsBody(const ClassCheck& check, Order order, int perLine, Classify classOf, Width width,
                             Write write) {
    struct Piece {
        std::uint32_t chunk;
        std::uint32_t count;
        std::uint8_t cls;
        long long ordinal;  // bets of the record before it
        std::size_t bytes;
    };
    struct Layout {
        // Not zeroed here: its pages are first touched by the pass, on every thread.
        std::unique_ptr<std::uint8_t[]> classes;
        std::vector<Piece> pieces;
    };
    auto lay = std::make_shared<Layout>();
    const betlist::BetList& list = check.list();
    const std::size_t chunks = list.chunkCount();
    const int kinds = order == Order::BestFirst ? check.classes() : 1;
    std::vector<std::uint32_t> counts(chunks * std::size_t(kinds), 0);
    std::vector<std::uint64_t> bytes(chunks * std::size_t(kinds), 0);
    lay->classes.reset(new std::uint8_t[std::size_t(list.size())]);
    betlist::parallelFor(
        chunks,
        [&](std::size_t c) {
            const betlist::Packed* bets = list.chunkBets(c);
            const betlist::Block* ex = list.chunkState(c).flags[size_t(betlist::Flag::Excluded)].get();
            std::uint8_t* out = lay->classes.get() + c * betlist::ChunkBets;
            // Counted on the stack, then stored: the class bytes written
            // meanwhile could otherwise alias the counts.
            std::uint32_t n[ClassCheck::MaxClasses] = {};
            std::uint64_t b[ClassCheck::MaxClasses] = {};
            for (std::uint32_t i = 0, m = list.chunkSize(c); i < m; ++i) {
                if (ex && ((ex->w[i / 64] >> (i % 64)) & 1)) {
                    out[i] = recordbody::Filtered;
                    continue;
                }
                const int k = kinds > 1 ? classOf(bets[i]) : 0;
                out[i] = std::uint8_t(k);
                ++n[k];
                b[k] += std::uint64_t(width(bets[i]));
            }
            std::copy(n, n + kinds, counts.data() + c * std::size_t(kinds));
            std::copy(b, b + kinds, bytes.data() + c * std::size_t(kinds));
        },
        {}, {}, 0);

    long long ordinal = 0;
    for (int k = kinds - 1; k >= 0; --k)
        for (std::size_t c = 0; c < chunks; ++c) {
            const std::uint32_t n = counts[c * std::size_t(kinds) + std::size_t(k)];
            if (!n) continue;
            const long long ends = (ordinal + n) / perLine - ordinal / perLine;
            lay->pieces.push_back({std::uint32_t(c), n, std::uint8_t(k), ordinal,
                                   std::size_t(bytes[c * std::size_t(kinds) + std::size_t(k)] + 2 * ends)});
            ordinal += n;
        }

    RecordBody body;
    body.pieces = lay->pieces.size();
    body.size = [lay](std::size_t i) { return lay->pieces[i].bytes; };
    body.bets = [lay](std::size_t i) { return (long long)lay->pieces[i].count; };
    body.totalBets = ordinal;
    if (ordinal % perLine) body.tail = QByteArrayLiteral("\r\n");
    body.format = [lay, &list, perLine, write](std::size_t i, char* out) {
        const Piece& p = lay->pieces[i];
        const betlist::Packed* bets = list.chunkBets(p.chunk);
        long long ord = p.ordinal;
        recordbody::forEachOfClass(lay->classes.get() + std::size_t(p.chunk) * betlist::ChunkBets,
                                   list.chunkSize(p.chunk), p.cls, [&](std::uint32_t j) {
                                       out = write(out, bets[j]);
                                       if (++ord % perLine == 0) {
                                           std::memcpy(out, "\r\n", 2);
                                           out += 2;
                                       }
                                   });
        return out;
    };
    return body;
}

}  // namespace prize
}  // namespace common
