// The history same-number filters: the subsets index of the draws, and the
// filter as one pass over the chunks that gives every bet it removes the
// run's one derived reason.
#include "common/betlist/filters.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace common::betlist {

namespace {

inline std::size_t slotOf(std::uint64_t mask, std::uint64_t slotMask) {
    return std::size_t((mask * 0x9E3779B97F4A7C15ULL) >> 40) & slotMask;
}

// Index patterns of the subsets of up to 8 numbers, most numbers first;
// first[n][k]: patterns of k numbers or more among n are the first
// first[n][k] of patterns[n].
struct SubsetPatterns {
    std::uint8_t patterns[9][256];
    std::uint16_t first[9][10];
    SubsetPatterns() {
        for (int n = 0; n <= 8; ++n) {
            int at = 0;
            for (int k = n; k >= 0; --k) {
                for (int p = 0; p < (1 << n); ++p)
                    if (bitCount(p) == k) patterns[n][at++] = std::uint8_t(p);
                first[n][k] = std::uint16_t(at);
            }
            for (int k = n + 1; k <= 9; ++k) first[n][k] = 0;
        }
    }
};
const SubsetPatterns kSubsets;

// C(n, k) for n <= 64, k <= 8.
struct Binomials {
    std::uint64_t c[65][9] = {};
    Binomials() {
        for (int n = 0; n <= 64; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= 8 && k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
        }
    }
};
const Binomials kChoose;

// The colexicographic rank of a subset of the numbers 1..63 among the
// subsets of its size: number v at position j (from 1) adds C(v - 1, j).
inline std::size_t rankOf(std::uint64_t g) {
    std::size_t r = 0;
    for (int j = 1; g; g &= g - 1, ++j) r += std::size_t(kChoose.c[std::countr_zero(g) - 1][j]);
    return r;
}

// sub[p] is the subset of `mask` (at most 8 numbers) that the bits of p
// pick from its numbers in order.
inline void everySubset(std::uint64_t mask, std::uint64_t* sub) {
    std::uint64_t bit[8];
    int j = 0;
    for (std::uint64_t x = mask; x; x &= x - 1) bit[j++] = x & (~x + 1);
    sub[0] = 0;
    for (int p = 1; p < (1 << j); ++p) sub[p] = sub[p & (p - 1)] | bit[std::countr_zero(unsigned(p))];
}

// Calls f(g) for every subset g of `mask` (up to 8 numbers) of at least
// `least` numbers, larger subsets first.
template <typename F>
inline void subsetsOf(std::uint64_t mask, int least, F&& f) {
    const int n = bitCount(mask);
    least = std::max(least, 0);
    if (n > 8 || least > n) return;
    if (least >= n - 1) {
        // The mask itself and the mask less one number: no table of subsets.
        f(mask);
        if (least < n)
            for (std::uint64_t x = mask; x; x &= x - 1) f(mask & ~(x & (~x + 1)));
        return;
    }
    std::uint64_t sub[256];
    everySubset(mask, sub);
    const std::uint8_t* pat = kSubsets.patterns[n];
    for (int i = 0, e = kSubsets.first[n][least]; i < e; ++i) f(sub[pat[i]]);
}

// Calls f(g) for every subset g of `mask` (up to 8 numbers) of exactly `k` numbers.
template <typename F>
inline void subsetsOfSize(std::uint64_t mask, int k, F&& f) {
    const int n = bitCount(mask);
    if (n > 8 || k < 0 || k > n) return;
    if (k == n) return f(mask);
    if (k == n - 1) {
        for (std::uint64_t x = mask; x; x &= x - 1) f(mask & ~(x & (~x + 1)));
        return;
    }
    std::uint64_t sub[256];
    everySubset(mask, sub);
    const std::uint8_t* pat = kSubsets.patterns[n];
    for (int i = kSubsets.first[n][k + 1], e = kSubsets.first[n][k]; i < e; ++i) f(sub[pat[i]]);
}

// A stored history source: its version (1), the fields `head` writes, and
// the count of its draws and the draws, in the order it holds them.
template <typename Head>
QByteArray savedSource(Head&& head, const std::vector<Draw>& draws) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << quint32(1);
    head(s);
    s << quint32(draws.size());
    for (const Draw& d : draws) s << qint32(d.issue) << quint64(d.numbers);
    return out;
}

// The draws of a stored history source, once its fields are read; the
// source checks the count.
std::vector<Draw> readDraws(QDataStream& s, quint32 n) {
    std::vector<Draw> draws(n);
    for (Draw& d : draws) {
        qint32 issue = 0;
        quint64 nums = 0;
        s >> issue >> nums;
        d.issue = issue;
        d.numbers = nums;
    }
    return draws;
}

}  // namespace

// ------------------------------------------------------------------ index

HistoryIndex::HistoryIndex(const Shape& shape, Zone zone, std::vector<Draw> latestFirst, int minSize, int hitsAt,
                           bool hitsOnly)
    : shape_(shape), zone_(zone), draws_(std::move(latestFirst)), minSize_(std::max(0, minSize)) {
    if (draws_.size() >= MaxDraws) throw std::length_error("too many draws to compare with");
    twoPart_ = zone == Zone::Whole && shape.backPlaces() > 0;
    // The places whose numbers key a lookup: the zone's, the front's for the whole zone.
    const int lo = zone == Zone::Back ? shape.frontPlaces : 0;
    const int hi = zone == Zone::Back || (zone == Zone::Whole && !twoPart_) ? shape.places : shape.frontPlaces;
    for (int p = lo; p < hi; ++p) keyBytes_ |= Packed{0xFF} << (8 * p);
    if (twoPart_ && shape.backPlaces() > 2) {
        byDraws_ = true;
        return;
    }
    // The subsets of every draw, latest draw first, so the first draw that
    // brings a subset is the latest holding it; a table per subset size.
    const std::uint32_t nd = std::uint32_t(draws_.size());
    int most = 0;  // numbers of the fullest draw
    for (const Draw& d : draws_) {
        const std::uint64_t m = zoneMaskOf(d.numbers);
        numbers_ |= m;
        most = std::max(most, bitCount(m));
    }
    if (hitsAt > 0) {
        prepareHits(hitsAt);
        if (hitsOnly && hitsAlone_) return;
    }
    const int largest = numbers_ ? 63 - std::countl_zero(numbers_) : 0;
    for (int k = std::max(1, minSize_); k <= most; ++k) {
        Table& t = tables_[size_t(k)];
        // 128 Ki values (half a megabyte) at most, so the table stays in cache.
        t.dense = kChoose.c[largest][k] <= (std::uint64_t{1} << 17);
        if (t.dense) {
            t.values.assign(size_t(kChoose.c[largest][k]), 0);
        } else {
            t.cells.assign(64, Slot{});
            t.mask = t.cells.size() - 1;
            // A bit per rank in front (up to a megabyte): most subsets a bet
            // looks up are held by no draw.
            const std::uint64_t ranks = kChoose.c[largest][k];
            if (ranks <= (std::uint64_t{1} << 23)) t.held.assign(size_t((ranks + 63) / 64), 0);
        }
    }
    // Whole zone: every (entry, draw) holding it, for the back numbers
    // below. One zone needs no entries: the table holds each subset's best.
    std::vector<std::uint32_t> seenBy, seenDraw;
    if (twoPart_) {
        std::size_t visits = 0;
        for (const Draw& d : draws_) {
            const int n = std::min(bitCount(zoneMaskOf(d.numbers)), 8);
            if (n >= minSize_) visits += kSubsets.first[n][minSize_];
        }
        seenBy.reserve(visits);
        seenDraw.reserve(visits);
        entries_.reserve(visits);
    }
    for (std::uint32_t d = 0; d < nd; ++d) {
        subsetsOf(zoneMaskOf(draws_[d].numbers), minSize_, [&](std::uint64_t g) {
            if (g == 0 && !twoPart_) return;
            std::uint32_t* at = g == 0 ? &emptyEntry_ : valueAt(g);
            std::uint32_t id = *at;
            if (!id) {
                const Best b = best(bitCount(g), d);
                if (twoPart_) {
                    Entry e;
                    e.mask = g;
                    e.size = std::uint32_t(bitCount(g));
                    e.best = b;
                    entries_.push_back(e);
                    id = std::uint32_t(entries_.size());
                }
                *at = twoPart_ ? id : b;
            }
            if (twoPart_) {
                seenBy.push_back(id - 1);
                seenDraw.push_back(d);
            }
        });
    }
    if (!twoPart_) return;

    // The draws of each entry, latest first (a counting sort keeps the order).
    std::vector<std::uint32_t> start(entries_.size() + 1, 0);
    for (std::uint32_t e : seenBy) ++start[e + 1];
    for (std::size_t e = 0; e < entries_.size(); ++e) start[e + 1] += start[e];
    std::vector<std::uint32_t> byEntry(seenBy.size());
    {
        std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
        for (std::size_t k = 0; k < seenBy.size(); ++k) byEntry[at[seenBy[k]]++] = seenDraw[k];
    }
    // Per entry its back numbers and pairs, each with the first (latest)
    // draw bringing it; stamps tell the numbers this entry has seen.
    std::vector<std::uint32_t> stampSingle(64, 0), stampPair(64 * 64, 0);
    std::vector<std::uint16_t> keys;
    std::vector<Best> pairBest(64 * 64, 0);
    singles_.reserve(seenBy.size());
    pairs_.reserve(seenBy.size());
    for (std::uint32_t e = 0; e < entries_.size(); ++e) {
        Entry& en = entries_[e];
        const std::uint32_t stamp = e + 1;
        std::uint64_t singles = 0;
        Best singleBest[64];
        keys.clear();
        for (std::uint32_t k = start[e]; k < start[e + 1]; ++k) {
            const std::uint32_t d = byEntry[k];
            const std::uint64_t b = backMask(shape_, draws_[d].numbers);
            for (std::uint64_t x = b; x; x &= x - 1) {
                const int nx = std::countr_zero(x);
                if (stampSingle[size_t(nx)] != stamp) {
                    stampSingle[size_t(nx)] = stamp;
                    singles |= std::uint64_t{1} << nx;
                    singleBest[nx] = best(int(en.size) + 1, d);
                }
            }
            if (bitCount(b) == 2) {
                const std::uint16_t key = std::uint16_t(std::countr_zero(b) << 6 | (63 - std::countl_zero(b)));
                if (stampPair[key] != stamp) {
                    stampPair[key] = stamp;
                    pairBest[key] = best(int(en.size) + 2, d);
                    keys.push_back(key);
                }
            }
        }
        en.singles = singles;
        en.s0 = std::uint32_t(singles_.size());
        for (std::uint64_t x = singles; x; x &= x - 1) {
            const int nx = std::countr_zero(x);
            singles_.emplace_back(std::uint8_t(nx), singleBest[nx]);
        }
        en.s1 = std::uint32_t(singles_.size());
        std::sort(keys.begin(), keys.end());
        en.p0 = std::uint32_t(pairs_.size());
        for (std::uint16_t key : keys) pairs_.emplace_back(key, pairBest[key]);
        en.p1 = std::uint32_t(pairs_.size());
    }
}

inline std::uint32_t HistoryIndex::valueOf(std::uint64_t mask) const {
    const Table& t = tables_[size_t(bitCount(mask))];
    // A number no draw holds, or more numbers than any draw holds (no table).
    if (mask & ~numbers_) return 0;
    if (t.dense) return t.values[rankOf(mask)];
    if (t.cells.empty()) return 0;
    if (!t.held.empty()) {
        const std::size_t r = rankOf(mask);
        if (!(t.held[r / 64] >> (r % 64) & 1)) return 0;
    }
    for (std::size_t i = slotOf(mask, t.mask);; i = (i + 1) & t.mask) {
        const Slot& s = t.cells[i];
        if (s.mask == mask || !s.value) return s.value;
    }
}

std::uint32_t* HistoryIndex::valueAt(std::uint64_t mask) {
    Table& t = tables_[size_t(bitCount(mask))];
    if (t.dense) return &t.values[rankOf(mask)];
    if (!t.held.empty()) {
        const std::size_t r = rankOf(mask);
        t.held[r / 64] |= std::uint64_t{1} << (r % 64);
    }
    if (2 * (t.used + 1) > t.cells.size()) {
        std::vector<Slot> old(t.cells.size() * 2);
        old.swap(t.cells);
        t.mask = t.cells.size() - 1;
        for (const Slot& s : old) {
            if (!s.value) continue;
            std::size_t i = slotOf(s.mask, t.mask);
            while (t.cells[i].value) i = (i + 1) & t.mask;
            t.cells[i] = s;
        }
    }
    std::size_t i = slotOf(mask, t.mask);
    while (t.cells[i].value && t.cells[i].mask != mask) i = (i + 1) & t.mask;
    // A new cell: the caller sets its value at once.
    if (!t.cells[i].value) {
        t.cells[i].mask = mask;
        ++t.used;
    }
    return &t.cells[i].value;
}

std::size_t HistoryIndex::bytes() const {
    std::size_t b = sizeof(*this) + draws_.capacity() * sizeof(Draw) + entries_.capacity() * sizeof(Entry) +
                    singles_.capacity() * sizeof(singles_[0]) + pairs_.capacity() * sizeof(pairs_[0]);
    for (const Table& t : tables_)
        b += t.values.capacity() * sizeof(std::uint32_t) + t.cells.capacity() * sizeof(Slot) + t.held.capacity() * 8;
    b += (hits_.held.capacity() + hits_.singles.capacity() + hits_.pairs.capacity()) * 8;
    return b;
}

std::uint32_t HistoryIndex::find(std::uint64_t mask) const { return mask == 0 ? emptyEntry_ : valueOf(mask); }

int HistoryIndex::smallest(int drawFrom) const {
    // A front subset adds at most the back numbers.
    const int need = twoPart_ ? drawFrom - shape_.backPlaces() : drawFrom;
    return std::max({need, minSize_, 0});
}

HistoryIndex::Match HistoryIndex::matchByDraws(Packed bet) const {
    const std::uint64_t f = zone_ == Zone::Back ? 0 : frontMask(shape_, bet);
    const std::uint64_t b = zone_ == Zone::Front ? 0 : backMask(shape_, bet);
    Match m;
    for (std::size_t d = 0; d < draws_.size(); ++d) {
        const Packed p = draws_[d].numbers;
        const int c = bitCount(f & frontMask(shape_, p)) + bitCount(b & backMask(shape_, p));
        if (c > m.count) {
            m.count = c;
            m.draw = int(d);
        }
    }
    return m;
}

HistoryIndex::Best HistoryIndex::bestOfZone(std::uint64_t mask, int from) const {
    Best b = 0;
    subsetsOf(mask, std::max(from, 1), [&](std::uint64_t g) { b = std::max(b, Best(valueOf(g))); });
    return b;
}

void HistoryIndex::entriesOf(std::uint64_t front, int from, std::vector<std::uint32_t>& out) const {
    out.clear();
    subsetsOf(front, from, [&](std::uint64_t g) {
        if (const std::uint32_t id = find(g)) out.push_back(id - 1);
    });
}

// Of an entry of `size` front numbers, only what can reach `drawFrom`
// counts: the entry alone, with one back number, with two.
inline bool reaches(std::uint32_t size, int extra, int drawFrom) { return int(size) + extra >= drawFrom; }

HistoryIndex::Best HistoryIndex::bestOfEntries(const std::uint32_t* ids, std::size_t n, std::uint64_t back,
                                               int drawFrom) const {
    Best b = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Entry& e = entries_[ids[k]];
        if (reaches(e.size, 0, drawFrom)) b = std::max(b, e.best);
        const std::uint64_t common = e.singles & back;
        if (!common) continue;
        if (reaches(e.size, 1, drawFrom))
            for (std::uint32_t i = e.s0; i < e.s1; ++i)
                if (common >> singles_[i].first & 1) b = std::max(b, singles_[i].second);
        if (bitCount(common) == 2) {
            const std::uint16_t key = std::uint16_t(std::countr_zero(common) << 6 | (63 - std::countl_zero(common)));
            const auto* lo = pairs_.data() + e.p0;
            const auto* hi = pairs_.data() + e.p1;
            const auto* it = std::lower_bound(lo, hi, key, [](const auto& p, std::uint16_t k) { return p.first < k; });
            if (it != hi && it->first == key) b = std::max(b, it->second);
        }
    }
    return b;
}

void HistoryIndex::tableOfFront(Cursor& cur) const {
    if (cur.single.empty()) {
        cur.single.assign(64, 0);
        cur.pair.assign(64 * 64, 0);
    }
    // Entries of older fronts stay below every entry of this one.
    const std::uint64_t g = ++cur.generation << 32;
    Best base = 0;
    std::uint64_t* single = cur.single.data();
    std::uint64_t* pair = cur.pair.data();
    for (std::uint32_t id : cur.entries) {
        const Entry& e = entries_[id];
        if (reaches(e.size, 0, cur.from)) base = std::max(base, e.best);
        if (reaches(e.size, 1, cur.from))
            for (std::uint32_t i = e.s0; i < e.s1; ++i) {
                std::uint64_t& t = single[singles_[i].first];
                t = std::max(t, g | singles_[i].second);
            }
        for (std::uint32_t i = e.p0; i < e.p1; ++i) {
            std::uint64_t& t = pair[pairs_[i].first];
            t = std::max(t, g | pairs_[i].second);
        }
    }
    cur.base = base;
}

inline HistoryIndex::Best HistoryIndex::bestOfTable(const Cursor& cur, std::uint64_t back) const {
    Best b = cur.base;
    if (!back) return b;
    const std::uint64_t g = cur.generation << 32;
    auto take = [&](std::uint64_t t) { b = std::max(b, t >= g ? Best(t) : Best(0)); };
    const int x = std::countr_zero(back), y = 63 - std::countl_zero(back);
    take(cur.single[size_t(x)]);
    if (y != x) {
        take(cur.single[size_t(y)]);
        take(cur.pair[size_t(x) << 6 | size_t(y)]);
    }
    return b;
}

inline HistoryIndex::Best HistoryIndex::bestWhole(Packed bet, Cursor& cur, int from) const {
    const Packed f = bet & keyBytes_;
    if (f != cur.front) {
        entriesOf(frontMask(shape_, bet), from, cur.entries);
        cur.front = f;
        // The table pays from the second bet with the same front numbers
        // on; in a list whose fronts come in runs, from the first.
        cur.table = cur.betsOfFront > 1;
        cur.betsOfFront = 0;
        if (cur.table) tableOfFront(cur);
    }
    const std::uint64_t bm = backMask(shape_, bet);
    if (++cur.betsOfFront == 2 && !cur.table) {
        tableOfFront(cur);
        cur.table = true;
    }
    return cur.table ? bestOfTable(cur, bm) : bestOfEntries(cur.entries.data(), cur.entries.size(), bm, cur.from);
}

inline std::size_t HistoryIndex::memoSlot(Packed bet, Cursor& cur, int from) const {
    // Keyed by the zone's places as they stand: equal places, equal numbers.
    const Packed key = bet & keyBytes_;
    if (cur.memoKey.empty()) {
        cur.memoKey.assign(1024, ~std::uint64_t{0});
        cur.memo.assign(1024, 0);
    }
    const std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ULL) >> 54);
    if (cur.memoKey[slot] != key) {
        cur.memoKey[slot] = key;
        cur.memo[slot] = bestOfZone(zoneMaskOf(bet), from);
    }
    return slot;
}

inline HistoryIndex::Best HistoryIndex::bestOne(Packed bet, Cursor& cur, int from) const {
    const Packed key = bet & keyBytes_;
    if (key == cur.lastKey) return cur.last;
    cur.lastKey = key;
    cur.last = cur.memo[memoSlot(bet, cur, from)];
    return cur.last;
}

HistoryIndex::Best HistoryIndex::bestByDraws(Packed bet) const {
    const Match m = matchByDraws(bet);
    return m.count > 0 ? best(m.count, std::uint32_t(m.draw)) : 0;
}

void HistoryIndex::reset(Cursor& cur, int drawFrom) const {
    if (cur.from == drawFrom) return;
    cur = Cursor{};
    cur.from = drawFrom;
}

HistoryIndex::Best HistoryIndex::bestOf(Packed bet, Cursor& cur, int drawFrom) const {
    if (byDraws_) return bestByDraws(bet);
    reset(cur, drawFrom);
    const int from = smallest(drawFrom);
    return twoPart_ ? bestWhole(bet, cur, from) : bestOne(bet, cur, from);
}

HistoryIndex::Best HistoryIndex::bestOf(Packed bet, int drawFrom) const {
    if (byDraws_) return bestByDraws(bet);
    const int from = smallest(drawFrom);
    if (!twoPart_) return bestOfZone(zoneMaskOf(bet), from);
    Best b = 0;
    const std::uint64_t bm = backMask(shape_, bet);
    subsetsOf(frontMask(shape_, bet), from, [&](std::uint64_t g) {
        if (const std::uint32_t id = find(g)) {
            const std::uint32_t entry = id - 1;
            b = std::max(b, bestOfEntries(&entry, 1, bm, drawFrom));
        }
    });
    return b;
}

void HistoryIndex::prepareHits(int threshold) {
    hits_ = Hits{};
    if (!twoPart_ || byDraws_ || threshold < 1) return;
    const bool pairs = shape_.backPlaces() == 2;
    auto pairOf = [](std::uint64_t b) {
        return std::size_t(std::countr_zero(b)) << 6 | std::size_t(63 - std::countl_zero(b));
    };
    hits_.pairIndex.fill(NoPair);
    int known = 0;
    for (const Draw& d : draws_) {
        const std::uint64_t b = backMask(shape_, d.numbers);
        if (!pairs || bitCount(b) != 2) continue;
        std::uint8_t& at = hits_.pairIndex[pairOf(b)];
        if (at != NoPair) continue;
        if (known == NoPair) return;  // too many pairs for two words
        at = std::uint8_t(known++);
    }
    const int largest = numbers_ ? 63 - std::countl_zero(numbers_) : 0;
    auto ranks = [&](int k) { return k < 0 || k > 8 ? 0 : kChoose.c[largest][k]; };
    // Beyond these a size is looked up in the index as it stands.
    if (ranks(threshold) <= std::uint64_t{1} << 23) hits_.held.assign(size_t((ranks(threshold) + 63) / 64), 0);
    if (ranks(threshold - 1) <= std::uint64_t{1} << 17) hits_.singles.assign(size_t(ranks(threshold - 1)), 0);
    if (pairs && ranks(threshold - 2) <= std::uint64_t{1} << 16)
        hits_.pairs.assign(size_t(2 * ranks(threshold - 2)), 0);
    // Sizes no draw's subsets reach need nothing.
    auto kept = [&](const std::vector<std::uint64_t>& v, int k) { return !v.empty() || ranks(k) == 0; };
    hitsAlone_ = kept(hits_.held, threshold) && kept(hits_.singles, threshold - 1) &&
                 (!pairs || kept(hits_.pairs, threshold - 2));
    for (const Draw& d : draws_) {
        const std::uint64_t f = frontMask(shape_, d.numbers), b = backMask(shape_, d.numbers);
        if (!hits_.held.empty())
            subsetsOfSize(f, threshold, [&](std::uint64_t g) {
                const std::size_t r = rankOf(g);
                hits_.held[r / 64] |= std::uint64_t{1} << (r % 64);
            });
        if (!hits_.singles.empty())
            subsetsOfSize(f, threshold - 1, [&](std::uint64_t g) { hits_.singles[rankOf(g)] |= b; });
        const std::uint8_t p = pairs && bitCount(b) == 2 ? hits_.pairIndex[pairOf(b)] : NoPair;
        if (!hits_.pairs.empty() && p != NoPair)
            subsetsOfSize(f, threshold - 2, [&](std::uint64_t g) {
                hits_.pairs[2 * rankOf(g) + p / 64] |= std::uint64_t{1} << (p % 64);
            });
    }
    hits_.threshold = threshold;
}

// Per bet whether it hits, from what prepareHits left. Per front numbers:
// whether they reach the threshold by themselves, the back numbers and the
// back pairs that reach it with them. A draw holding a subset holds its
// smaller ones, so the subsets of exactly threshold, threshold - 1 and
// threshold - 2 numbers tell it all.
void HistoryIndex::hitsOfWhole(const Packed* bets, std::uint32_t n, const std::uint64_t* scope, int threshold,
                               std::uint64_t* hits) const {
    struct Hit {
        const HistoryIndex* x;
        int threshold;
        int s0, s1;
        Packed keyBytes;
        Packed front = ~Packed{0};
        std::uint64_t alone = 0, singles = 0, pairs[2] = {0, 0};

        void ofFront(Packed bet) {
            const Hits& h = x->hits_;
            front = bet & keyBytes;
            alone = singles = pairs[0] = pairs[1] = 0;
            const std::uint64_t fm = frontMask(x->shape_, bet);
            const std::uint64_t held = x->numbers_;
            subsetsOfSize(fm, threshold, [&](std::uint64_t g) {
                if (alone || (g & ~held)) return;
                if (h.held.empty()) {
                    alone = x->find(g) != 0;
                } else {
                    const std::size_t r = rankOf(g);
                    alone = h.held[r / 64] >> (r % 64) & 1;
                }
            });
            if (alone) return;
            subsetsOfSize(fm, threshold - 1, [&](std::uint64_t g) {
                if (g & ~held) return;
                if (!h.singles.empty()) {
                    singles |= h.singles[rankOf(g)];
                } else if (const std::uint32_t id = x->find(g)) {
                    singles |= x->entries_[id - 1].singles;
                }
            });
            if (s1 == s0) return;
            subsetsOfSize(fm, threshold - 2, [&](std::uint64_t g) {
                if (g & ~held) return;
                if (!h.pairs.empty()) {
                    const std::size_t r = rankOf(g);
                    pairs[0] |= h.pairs[2 * r];
                    pairs[1] |= h.pairs[2 * r + 1];
                } else if (const std::uint32_t id = x->find(g)) {
                    const Entry& e = x->entries_[id - 1];
                    for (std::uint32_t k = e.p0; k < e.p1; ++k) {
                        const std::uint8_t p = h.pairIndex[x->pairs_[k].first];
                        pairs[p / 64] |= std::uint64_t{1} << (p % 64);
                    }
                }
            });
        }
        // Bit 0 of the result: whether `bet`, of the front last seen, hits.
        std::uint64_t test(Packed bet) const {
            const std::uint64_t bm = kNumberBit[(bet >> s0) & 0xFF] | kNumberBit[(bet >> s1) & 0xFF];
            // No number gives bit 0 and one gives x == y: either is NoPair, whose bit no front sets.
            const unsigned lo = unsigned(std::countr_zero(bm)) & 63, hi = unsigned(63 - std::countl_zero(bm | 1));
            const unsigned p = x->hits_.pairIndex[lo << 6 | hi];
            // Without a branch: hits and misses alternate within a front.
            return alone | std::uint64_t((singles & bm) != 0) | pairs[p / 64] >> (p % 64);
        }
    };
    const int s0 = 8 * shape_.frontPlaces;
    Hit h{this, threshold, s0, shape_.backPlaces() == 2 ? s0 + 8 : s0, keyBytes_};
    // Every bet is tested and the bits out of scope dropped after.
    for (std::uint32_t w = 0, nw = (n + 63) / 64; w < nw; ++w) {
        if (!scope[w]) continue;
        const Packed* b = bets + std::size_t(w) * 64;
        const std::uint32_t m = std::min<std::uint32_t>(64, n - w * 64);
        Packed differ = 0;
        for (std::uint32_t k = 0; k < m; ++k) differ |= b[k] ^ b[0];
        std::uint64_t hit = 0;
        if (!(differ & h.keyBytes)) {
            // One front for the word, most words of a generated list: if
            // its numbers reach the threshold alone, every bet hits.
            if ((b[0] & h.keyBytes) != h.front) h.ofFront(b[0]);
            if (h.alone) {
                hit = ~std::uint64_t{0};
            } else {
                for (std::uint32_t k = 0; k < m; ++k) hit |= (h.test(b[k]) & 1) << k;
            }
        } else {
            for (std::uint32_t k = 0; k < m; ++k) {
                if ((b[k] & h.keyBytes) != h.front) h.ofFront(b[k]);
                hit |= (h.test(b[k]) & 1) << k;
            }
        }
        hits[w] |= hit & scope[w] & (m == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << m) - 1);
    }
}

void HistoryIndex::scan(const Packed* bets, std::uint32_t n, const std::uint64_t* scope, int threshold, Cursor& cur,
                        std::uint64_t* hits) const {
    const Best least = Best(threshold) << CountShift;
    const std::uint32_t nw = (n + 63) / 64;
    // f(i) tells whether bet i reaches the threshold.
    auto each = [&](auto&& f) {
        for (std::uint32_t w = 0; w < nw; ++w) {
            std::uint64_t hit = 0;
            if (scope[w] == ~std::uint64_t{0} && w * 64 + 64 <= n) {
                // A whole word in scope, the common case: no bit walk.
                for (int k = 0; k < 64; ++k) hit |= std::uint64_t(f(w * 64 + std::uint32_t(k))) << k;
                hits[w] |= hit;
                continue;
            }
            for (std::uint64_t x = scope[w]; x; x &= x - 1) {
                const int k = std::countr_zero(x);
                const std::uint32_t i = w * 64 + std::uint32_t(k);
                if (i >= n) break;
                if (f(i)) hit |= std::uint64_t{1} << k;
            }
            hits[w] |= hit;
        }
    };
    if (byDraws_) return each([&](std::uint32_t i) { return bestByDraws(bets[i]) >= least; });
    reset(cur, threshold);
    const int from = smallest(threshold);
    if (twoPart_) {
        // Per bet the table of its front numbers, looked up without a
        // branch: the back numbers come from one or two fixed places, and
        // with none the lookups land on number 0, which nothing holds.
        const int s0 = 8 * shape_.frontPlaces;
        const int s1 = shape_.backPlaces() == 2 ? s0 + 8 : s0;
        if (hits_.threshold == threshold) return hitsOfWhole(bets, n, scope, threshold, hits);
        if (cur.single.empty()) {
            cur.single.assign(64, 0);
            cur.pair.assign(64 * 64, 0);
        }
        const std::uint64_t* single = cur.single.data();
        const std::uint64_t* pair = cur.pair.data();
        const Packed keyBytes = keyBytes_;
        Packed front = cur.front;
        bool table = cur.table;
        Best base = cur.base;
        std::uint64_t g = cur.generation << 32;
        int more = 0;  // bets of this front since bestWhole last counted
        return each([&](std::uint32_t i) {
            const Packed bet = bets[i];
            const std::uint64_t bm = kNumberBit[(bet >> s0) & 0xFF] | kNumberBit[(bet >> s1) & 0xFF];
            Best b;
            if ((bet & keyBytes) != front || !table) {
                cur.betsOfFront += more;
                more = 0;
                b = bestWhole(bet, cur, from);
                front = cur.front;
                table = cur.table;
                base = cur.base;
                g = cur.generation << 32;
            } else {
                ++more;
                // Bit 0 is no number: (countr_zero(0) = 64) & 63 and the top of bm | 1 give 0 without one.
                const unsigned x = unsigned(std::countr_zero(bm)) & 63, y = unsigned(63 - std::countl_zero(bm | 1));
                const std::uint64_t t1 = single[x], t2 = single[y], t3 = pair[x << 6 | y];
                b = base;
                b = std::max(b, t1 >= g ? Best(t1) : Best(0));
                b = std::max(b, t2 >= g ? Best(t2) : Best(0));
                b = std::max(b, t3 >= g ? Best(t3) : Best(0));
            }
            return b >= least;
        });
    }

    // One zone: the match kept with each key in the memo.
    Packed lastKey = ~Packed{0};
    bool lastHit = false;
    const Packed keyBytes = keyBytes_;
    each([&](std::uint32_t i) {
        const Packed key = bets[i] & keyBytes;
        if (key != lastKey) {
            lastKey = key;
            lastHit = cur.memo[memoSlot(bets[i], cur, from)] >= least;
        }
        return lastHit;
    });
}

// ------------------------------------------------------------------ values

HistoryValues::HistoryValues(const Shape& shape, Zone zone, std::vector<Draw> latestFirst,
                             std::shared_ptr<const HistoryIndex> full)
    : shape_(shape), zone_(zone), draws_(std::move(latestFirst)), index_(std::move(full)) {}

const HistoryIndex& HistoryValues::index() const {
    std::call_once(built_, [this] {
        if (!index_) index_ = std::make_shared<const HistoryIndex>(shape_, zone_, draws_);
    });
    return *index_;
}

QByteArray HistoryValues::save() const {
    return savedSource([&](QDataStream& s) { s << qint32(zone_) << shape_.save(); }, draws_);
}

std::shared_ptr<const ValueSource> HistoryValues::load(const QByteArray& data) {
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0, n = 0;
    qint32 zone = 0;
    QByteArray shapeData;
    s >> version >> zone >> shapeData >> n;
    const auto shape = Shape::load(shapeData);
    if (s.status() != QDataStream::Ok || version != 1 || zone < 1 || zone > 3 || !shape || n > 1000000) return nullptr;
    std::vector<Draw> draws = readDraws(s, n);
    if (s.status() != QDataStream::Ok || !s.atEnd()) return nullptr;
    return std::make_shared<HistoryValues>(*shape, Zone(zone), std::move(draws));
}

// ------------------------------------------------------------------ reasons

int HistoryReasons::minSize(const Shape& shape, Zone zone, int threshold) {
    return threshold - (zone == Zone::Whole ? shape.backPlaces() : 0);
}

HistoryReasons::HistoryReasons(const Shape& shape, Zone zone, int threshold, std::vector<Draw> latestFirst,
                               std::shared_ptr<const HistoryIndex> index)
    : shape_(shape), zone_(zone), threshold_(threshold), draws_(std::move(latestFirst)), index_(std::move(index)) {}

const HistoryIndex& HistoryReasons::index() const {
    std::call_once(built_, [this] {
        if (!index_)
            index_ = std::make_shared<const HistoryIndex>(shape_, zone_, draws_, minSize(shape_, zone_, threshold_));
    });
    return *index_;
}

void HistoryReasons::slotValues(Packed bet, std::int64_t* out) const {
    const HistoryIndex::Match m = index().match(bet);
    const bool reached = m.count >= threshold_ && m.draw >= 0;
    out[HistoryCount] = reached ? m.count : 0;
    out[HistoryIssue] = reached ? index().issue(m.draw) : 0;
}

std::size_t HistoryReasons::bytes() const {
    std::size_t b = sizeof(*this) + draws_.capacity() * sizeof(Draw);
    // The index is counted once it is held, whoever built it.
    if (index_) b += index_->bytes();
    return b;
}

QByteArray HistoryReasons::save() const {
    return savedSource([&](QDataStream& s) { s << qint32(zone_) << qint32(threshold_) << shape_.save(); }, draws_);
}

std::shared_ptr<const ReasonSource> HistoryReasons::load(const QByteArray& data) {
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0, n = 0;
    qint32 zone = 0, threshold = 0;
    QByteArray shapeData;
    s >> version >> zone >> threshold >> shapeData >> n;
    const auto shape = Shape::load(shapeData);
    if (s.status() != QDataStream::Ok || version != 1 || zone < 1 || zone > 3 || !shape || threshold < 1 ||
        threshold > MaxPlaces || n == 0 || n > 1000000 || n >= HistoryIndex::MaxDraws)
        return nullptr;
    std::vector<Draw> draws = readDraws(s, n);
    if (s.status() != QDataStream::Ok || !s.atEnd()) return nullptr;
    return std::make_shared<HistoryReasons>(*shape, Zone(zone), threshold, std::move(draws));
}

// ------------------------------------------------------------------ filter

CommandResult runHistoryFilter(BetList& list, Zone zone, int threshold, std::vector<Draw> latestFirst,
                               const ReasonPattern& reason, const Progress& progress) {
    CommandResult r;
    r.remaining = list.remaining();
    const bool compare = threshold > 0 && !latestFirst.empty();
    if (!compare) latestFirst.clear();
    try {
        const Shape shape = list.shape();
        const int back = zone == Zone::Whole ? shape.backPlaces() : 0;
        // The index the filter needs holds the subsets that can reach the
        // threshold; when that is every subset the values share it.
        std::shared_ptr<const HistoryIndex> index;
        std::shared_ptr<const HistoryIndex> full;
        if (compare) {
            const int minSize = HistoryReasons::minSize(shape, zone, threshold);
            // An index the values do not share may leave out all but what
            // the scan for hits needs.
            const bool shared = minSize <= (back ? 0 : 1);
            index = std::make_shared<const HistoryIndex>(shape, zone, latestFirst, minSize, threshold, !shared);
            if (shared) full = index;
        }
        Edit e(list);
        // Every bet the run removes takes one derived code, interned by the
        // first chunk that removes a bet, so a run removing none adds none.
        // Its source builds an index of its own when a text is first asked
        // for (a few milliseconds): a small list need not keep the run's.
        const bool derived = index && list.keepsReasons();
        std::uint32_t derivedCode = 0;
        std::once_flag interned;
        auto source = derived ? std::make_shared<const HistoryReasons>(shape, zone, threshold, latestFirst) : nullptr;
        e.setValues(std::make_shared<HistoryValues>(shape, zone, std::move(latestFirst), full));
        const bool ok = e.pass(
            [&](ChunkCursor& cur) {
                const std::uint64_t* ex = cur.get(Flag::Excluded);
                std::uint64_t scope[ChunkWords];
                for (int w = 0; w < cur.words; ++w) scope[w] = ~ex[w] & cur.valid(w);
                std::memcpy(cur.put(Flag::UndoCopy), ex, sizeof(std::uint64_t) * size_t(cur.words));
                std::memcpy(cur.put(Flag::Valued), scope, sizeof(std::uint64_t) * size_t(cur.words));
                if (!index) return;
                std::uint64_t hits[ChunkWords] = {};
                HistoryIndex::Cursor at;
                index->scan(cur.bets, cur.count, scope, threshold, at, hits);
                std::uint64_t any = 0;
                for (int w = 0; w < cur.words; ++w) any |= hits[w];
                if (!any) return;
                std::uint64_t* out = cur.put(Flag::Excluded);
                for (int w = 0; w < cur.words; ++w) out[w] |= hits[w];
                if (!derived) return;
                std::call_once(interned, [&] { derivedCode = cur.reasons().intern(reason, source); });
                cur.setCodes(hits, derivedCode);
            },
            progress);
        if (!ok) {
            r.outcome = CommandResult::Cancelled;
            return r;
        }
        return list.commit(e, progress);
    } catch (const std::exception& ex) {
        r.error = QString::fromUtf8(ex.what());
        return r;
    }
}

}  // namespace common::betlist
