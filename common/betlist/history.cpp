// The history same-number filters: the subsets index of the draws, and the
// filter as one pass over the chunks that writes each removed bet's reason
// code straight from its match.
#include "common/betlist/filters.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace betlist {

namespace {

// The shift keeps the top 24 bits of the product, which depend on the whole mask. slotMask must be
// a power of two less one; callers probe forward from the slot given.
inline std::size_t slotOf(std::uint64_t mask, std::uint64_t slotMask) {
    return std::size_t((mask * 0x9E3779B97F4A7C15ULL) >> 40) & slotMask;
}

// Index patterns of the subsets of up to 8 numbers, most numbers first;
// first[n][k]: patterns of k numbers or more among n are the first
// first[n][k] of patterns[n].
struct SubsetPatterns {
    // For n = 3 the row reads 7, 3, 5, 6, 1, 2, 4, 0, so first[3][2] is 4 and first[3][0] is 8.
    std::uint8_t patterns[9][256];
    std::uint16_t first[9][10];
    SubsetPatterns() {
        for (int n = 0; n <= 8; ++n) {
            int at = 0;
            for (int k = n; k >= 0; --k) {
                for (int p = 0; p < (1 << n); ++p)
                    if (std::popcount(unsigned(p)) == k) patterns[n][at++] = std::uint8_t(p);
                first[n][k] = std::uint16_t(at);
            }
            for (int k = n + 1; k <= 9; ++k) first[n][k] = 0;
        }
    }
};
const SubsetPatterns kSubsets;

// Calls f(g) for every subset g of `mask` (up to 8 numbers) of at least
// `least` numbers, larger subsets first.
template <typename F>
inline void subsetsOf(std::uint64_t mask, int least, F&& f) {
    const int n = bitCount(mask);
    least = std::max(least, 0);
    // More than 8 numbers would overrun sub and the pattern table, so such a mask yields no
    // subset. Asking for more numbers than the mask has ends here too.
    if (n > 8 || least > n) return;
    std::uint64_t bit[8], sub[256];
    int j = 0;
    for (std::uint64_t x = mask; x; x &= x - 1) bit[j++] = x & (~x + 1);
    sub[0] = 0;
    // The subset without its lowest number has a smaller index and is already worked out; that
    // number is added to it. For p = 6 this is sub[4] | bit[1].
    for (int p = 1; p < (1 << n); ++p) sub[p] = sub[p & (p - 1)] | bit[std::countr_zero(unsigned(p))];
    const std::uint8_t* pat = kSubsets.patterns[n];
    for (int i = 0, e = kSubsets.first[n][least]; i < e; ++i) f(sub[pat[i]]);
}

// The reason codes of one chunk, packed as they are worked out: each bet's
// dictionary index is written once, the dictionary grows by what the
// chunk uses, and the indexes are packed at their final width in one go.
class ChunkCodes {
public:
    // Keys 0..keys-1 name the codes a run sets; past a bound they are
    // looked up by code alone.
    explicit ChunkCodes(std::size_t keys) : index_(ChunkBets) {
        if (keys <= (std::size_t{1} << 20)) {
            stamp_.assign(keys, 0);
            local_.assign(keys, 0);
        }
    }

    // Must run before each chunk. Raising the two generations makes old stamps and slots stale
    // without clearing them; they are wiped at the wrap to 0, when an old stamp could match again.
    // The recent words carry no generation and point into the dictionary just emptied, so they are
    // cleared outright.
    void begin() {
        if (++generation_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0u);
            generation_ = 1;
        }
        dict_.clear();
        std::fill(std::begin(recentKey_), std::end(recentKey_), 0u);
        if (++tableGen_ == 0) {
            std::fill(table_.begin(), table_.end(), Slot{});
            tableGen_ = 1;
        }
    }
    // Every bet keeps its code in `old` (null: 0).
    void keep(const Codes* old, std::uint32_t count) {
        std::uint16_t* idx = index_.data();
        if (!old || !old->bits) {
            std::fill(idx, idx + count, entryOf(old ? old->dict[0] : 0));
            return;
        }
        std::vector<std::uint16_t> to(old->dict.size());
        for (std::size_t k = 0; k < old->dict.size(); ++k) to[k] = entryOf(old->dict[k]);
        const std::uint64_t* w = old->words->data();
        const unsigned bits = old->bits;
        const std::uint64_t m = (std::uint64_t{1} << bits) - 1;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = std::uint64_t(i) * bits;
            const unsigned off = unsigned(at & 63);
            std::uint64_t v = w[at >> 6] >> off;
            // A code may straddle two words. With 5 bits, bet 12 starts at bit 60: four bits come
            // from word 0 and the fifth from word 1. The condition implies off > 0, so the shift
            // stays under 64.
            if (off + bits > 64) v |= w[(at >> 6) + 1] << (64 - off);
            idx[i] = to[size_t(v & m)];
        }
    }
    // Bet i takes the code of match key k, code() giving it the first time.
    template <typename F>
    std::uint16_t entryOfKey(std::size_t k, F&& code) {
        if (stamp_.empty()) return entryOf(code());
        if (stamp_[k] != generation_) {
            stamp_[k] = generation_;
            local_[k] = entryOf(code());
        }
        return local_[k];
    }
    // The same for a match word (never 0), through the chunk's recent words.
    template <typename F>
    std::uint16_t entryOfWord(std::uint32_t word, F&& entry) {
        const std::size_t r = (word * 0x9E3779B1u) >> (32 - RecentBits);
        if (recentKey_[r] != word) {
            recentKey_[r] = word;
            recentEntry_[r] = entry();
        }
        return recentEntry_[r];
    }
    void set(std::uint32_t i, std::uint16_t entry) { index_[i] = entry; }

    // The packed codes of `count` bets; null when every one is 0.
    std::shared_ptr<const Codes> finish(std::uint32_t count) const {
        bool any = false;
        for (std::uint32_t c : dict_) any |= c != 0;
        if (!any) return nullptr;
        auto c = std::make_shared<Codes>();
        c->dict = dict_;
        c->bits = Codes::bitsFor(dict_.size());
        if (!c->bits) return c;
        const unsigned bits = c->bits;
        auto words = std::make_shared<PageArray<std::uint64_t>>((std::size_t(count) * bits + 63) / 64 + 1);
        std::uint64_t* w = words->data();
        std::uint64_t acc = 0;
        unsigned filled = 0;
        const std::uint16_t* idx = index_.data();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t v = idx[i];
            acc |= v << filled;
            filled += bits;
            if (filled >= 64) {
                *w++ = acc;
                filled -= 64;
                // The part of v that did not fit opens the next word. With 5 bits and 60 filled
                // the sum is 65, so 1 bit is left over and acc becomes v >> 4. After an exact fit
                // acc restarts at 0.
                acc = filled ? v >> (bits - filled) : 0;
            }
        }
        if (filled) *w = acc;
        c->words = std::move(words);
        return c;
    }

private:
    // The dictionary entry of a code, added when new (two keys may share a text).
    std::uint16_t entryOf(std::uint32_t code) {
        // Growing first keeps the table at most half full, so the probe below meets a free slot
        // and ends; it also creates the table on the first call. Entries are narrowed to 16 bits,
        // so a chunk may use at most 65536 codes.
        if (2 * (dict_.size() + 1) > table_.size()) grow();
        const std::size_t mask = table_.size() - 1;
        for (std::size_t h = (code * 0x9E3779B1u) & mask;; h = (h + 1) & mask) {
            Slot& s = table_[h];
            if (s.gen != tableGen_) {
                s = Slot{tableGen_, code, std::uint32_t(dict_.size())};
                dict_.push_back(code);
                return std::uint16_t(s.entry);
            }
            if (s.code == code) return std::uint16_t(s.entry);
        }
    }
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(256, table_.size() * 2));
        old.swap(table_);
        const std::size_t mask = table_.size() - 1;
        for (const Slot& s : old) {
            // Slots of earlier chunks are dropped here. Live ones keep their entry numbers, so
            // indexes already handed out stay right.
            if (s.gen != tableGen_) continue;
            std::size_t h = (s.code * 0x9E3779B1u) & mask;
            while (table_[h].gen == tableGen_) h = (h + 1) & mask;
            table_[h] = s;
        }
    }
    struct Slot {
        std::uint32_t gen = 0, code = 0, entry = 0;
    };
    std::vector<Slot> table_;
    std::uint32_t tableGen_ = 0;
    static constexpr int RecentBits = 9;
    std::uint32_t recentKey_[1 << RecentBits] = {};
    std::uint16_t recentEntry_[1 << RecentBits] = {};
    std::uint32_t generation_ = 0;
    std::vector<std::uint32_t> stamp_;
    std::vector<std::uint16_t> local_;
    std::vector<std::uint16_t> index_;
    std::vector<std::uint32_t> dict_;
};

}  // namespace

// ------------------------------------------------------------------ index

HistoryIndex::HistoryIndex(const Shape& shape, Zone zone, std::vector<Draw> latestFirst, int minSize)
    : shape_(shape), zone_(zone), draws_(std::move(latestFirst)), minSize_(std::max(0, minSize)) {
    // A draw number shares one Best word with the match count, so the list has to stay under
    // MaxDraws. runHistoryFilter turns the throw into its error text.
    if (draws_.size() >= MaxDraws) throw std::length_error("too many draws to compare with");
    twoPart_ = zone == Zone::Whole && shape.backPlaces() > 0;
    // The places whose numbers key a lookup: the zone's, the front's for the whole zone.
    const int lo = zone == Zone::Back ? shape.frontPlaces : 0;
    const int hi = zone == Zone::Back || (zone == Zone::Whole && !twoPart_) ? shape.places : shape.frontPlaces;
    // Packed holds one place per byte. With 5 front and 2 back places, the whole zone keys on
    // bytes 0 to 4 and the back zone on bytes 5 and 6.
    for (int p = lo; p < hi; ++p) keyBytes_ |= Packed{0xFF} << (8 * p);
    // The lists built below cover single back numbers and pairs, nothing larger. With three or
    // more back places a lookup compares the bet with the draws one by one, so no entries or table
    // are made.
    if (twoPart_ && shape.backPlaces() > 2) {
        byDraws_ = true;
        return;
    }
    // The subsets of every draw, latest draw first, so the first draw that
    // brings a subset is the latest holding it.
    const std::uint32_t nd = std::uint32_t(draws_.size());
    auto zoneOf = [&](Packed p) { return zone == Zone::Back ? backMask(shape_, p) : frontMask(shape_, p); };
    std::size_t most = 0;
    // A draw of k numbers has 2^k subsets, an upper bound since draws share some. Three draws of
    // five numbers give at most 96, so ids gets 256 slots; at least half stay free and the probing
    // ends.
    for (const Draw& d : draws_) most += std::size_t(1) << bitCount(zoneOf(d.numbers));
    std::size_t n = 16;
    while (n < most * 2) n <<= 1;
    std::vector<std::uint32_t> ids(n, 0);
    const std::uint64_t slotMask = n - 1;
    // Whole zone: every (entry, draw) holding it, for the back numbers below.
    std::vector<std::uint32_t> seenBy, seenDraw;
    for (std::uint32_t d = 0; d < nd; ++d) {
        subsetsOf(zoneOf(draws_[d].numbers), minSize_, [&](std::uint64_t g) {
            // The empty subset matters when back numbers can add to it; in a one-part zone it
            // would be a match of 0.
            if (g == 0 && !twoPart_) return;
            std::uint32_t id = 0;
            if (g == 0) {
                id = emptyEntry_;
            } else {
                for (std::size_t i = slotOf(g, slotMask);; i = (i + 1) & slotMask) {
                    const std::uint32_t at = ids[i];
                    if (!at) {
                        // The slot gets its id before the entry exists; the push below makes
                        // entries_.size() this very number. Ids are index + 1, so that 0 can mean
                        // free.
                        ids[i] = std::uint32_t(entries_.size() + 1);
                        break;
                    }
                    if (entries_[at - 1].mask == g) {
                        id = at;
                        break;
                    }
                }
            }
            if (!id) {
                Entry e;
                e.mask = g;
                e.size = std::uint32_t(bitCount(g));
                e.best = best(int(e.size), d);
                entries_.push_back(e);
                id = std::uint32_t(entries_.size());
                if (g == 0) emptyEntry_ = id;
            }
            // Recorded for known entries too: best keeps one draw, yet an older draw may bring
            // back numbers the latest one lacks.
            if (twoPart_) {
                seenBy.push_back(id - 1);
                seenDraw.push_back(d);
            }
        });
    }
    // The lookup table, as small as the entries allow so it stays in cache.
    n = 16;
    while (n < entries_.size() * 2) n <<= 1;
    table_.assign(n, Slot{});
    tableMask_ = n - 1;
    for (std::uint32_t e = 0; e < entries_.size(); ++e) {
        if (entries_[e].mask == 0) continue;
        std::size_t i = slotOf(entries_[e].mask, tableMask_);
        while (table_[i].id) i = (i + 1) & tableMask_;
        table_[i] = Slot{entries_[e].mask, e + 1, entries_[e].best};
    }
    if (!twoPart_) return;

    // The draws of each entry, latest first (a counting sort keeps the order).
    std::vector<std::uint32_t> start(entries_.size() + 1, 0);
    // Counts go one place up, so the running sums turn start[e] into the first position of entry
    // e. With seenBy 0, 1, 0 and seenDraw 0, 0, 1, start becomes 0, 2, 3 and byEntry 0, 1, 0.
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
        // One above the index, so the zeroed stamps match no entry and nothing needs clearing
        // between entries.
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
                // The lower number goes in the high bits: 3 and 10 give 3 * 64 + 10 = 202.
                // bestOfEntries and bestOfTable build the key in the same order, and must keep
                // doing so. The keys are sorted below for the binary search in bestOfEntries.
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

// Returns the entry's index + 1, or 0 when the index does not hold the subset. A free slot ends
// the probe, and the constructor leaves at least half of the slots free.
std::uint32_t HistoryIndex::find(std::uint64_t mask) const {
    if (mask == 0) return emptyEntry_;
    for (std::size_t i = slotOf(mask, tableMask_);; i = (i + 1) & tableMask_) {
        const Slot& s = table_[i];
        if (s.mask == mask || !s.id) return s.id;
    }
}

// The same probe, answered from the slot without touching entries_. mask must not be 0, which
// would match a free slot; bestOfZone keeps to this by starting at one number.
inline HistoryIndex::Best HistoryIndex::findBest(std::uint64_t mask) const {
    for (std::size_t i = slotOf(mask, tableMask_);; i = (i + 1) & tableMask_) {
        const Slot& s = table_[i];
        if (s.mask == mask || !s.id) return s.best;
    }
}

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
        // A tie does not replace the match, so the earlier position stands, which is the later
        // draw.
        if (c > m.count) {
            m.count = c;
            m.draw = int(d);
        }
    }
    return m;
}

// The numbers a bet shares with a draw are a subset of the bet, so the largest subset found gives
// the highest count. For bet 1 2 3 4 5, the latest draw 1 2 3 9 10 gives 3 and an older 2 3 4 5 6
// gives 4; the 4 wins. Taking the maximum also settles subsets of one size that name different
// draws.
HistoryIndex::Best HistoryIndex::bestOfZone(std::uint64_t mask, int from) const {
    Best b = 0;
    subsetsOf(mask, std::max(from, 1), [&](std::uint64_t g) {
        b = std::max(b, findBest(g));
    });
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
        // Having both numbers does not mean that one draw brought both, so the pair is looked up
        // by itself. It needs no reaches() test: smallest() starts at drawFrom less the back
        // places, so two more numbers get there.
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

// Spreads the entries of the current front over arrays indexed by back number and by pair, so a
// bet costs a few reads instead of a walk. cur.entries must already be filled for this front.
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
    // The lowest and highest bits are the two back numbers, and coincide when there is one. An
    // empty mask has to leave earlier, as countr_zero would give 64 and index past the array.
    const int x = std::countr_zero(back), y = 63 - std::countl_zero(back);
    take(cur.single[size_t(x)]);
    if (y != x) {
        take(cur.single[size_t(y)]);
        take(cur.pair[size_t(x) << 6 | size_t(y)]);
    }
    return b;
}

// For fronts A A B B, the first A walks its entries, the second builds the table, and the first B
// builds its own at once because A had two bets. The same numbers in another order count as a new
// front and are collected again.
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

// Tries the last key, then a memo of 1024 places, and works the zone out when both miss. A
// colliding key overwrites its place, which costs time but changes no result.
inline HistoryIndex::Best HistoryIndex::bestOne(Packed bet, Cursor& cur, int from) const {
    // Keyed by the zone's places as they stand: equal places, equal numbers.
    const Packed key = bet & keyBytes_;
    if (key == cur.lastKey) return cur.last;
    if (cur.memoKey.empty()) {
        // All ones stands for an empty place: numbers are bits of a 64-bit mask, so a place does
        // not hold 0xFF.
        cur.memoKey.assign(1024, ~std::uint64_t{0});
        cur.memo.assign(1024, 0);
    }
    const std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ULL) >> 54);
    if (cur.memoKey[slot] != key) {
        cur.memoKey[slot] = key;
        cur.memo[slot] = bestOfZone(zoneMaskOf(bet), from);
    }
    cur.lastKey = key;
    cur.last = cur.memo[slot];
    return cur.last;
}

// Gives the same kind of word as the index lookups, 0 for no match. It takes no drawFrom, so the
// count may lie below the one asked for and the caller has to compare, as scan does.
HistoryIndex::Best HistoryIndex::bestByDraws(Packed bet) const {
    const Match m = matchByDraws(bet);
    return m.count > 0 ? best(m.count, std::uint32_t(m.draw)) : 0;
}

// What a cursor remembers holds for one drawFrom, so another value empties it. The index is not
// checked: a cursor must not be carried from one index to another.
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

void HistoryIndex::scan(const Packed* bets, std::uint32_t n, const std::uint64_t* scope, int threshold, Cursor& cur,
                        std::uint64_t* hits, Best* out) const {
    // The count sits above the draw in the word, so one comparison tells whether it reaches the
    // threshold. The threshold must be 1 or more: at 0 a bet without a match would pass.
    const Best least = Best(threshold) << CountShift;
    auto each = [&](auto&& bestOfBet) {
        const std::uint32_t nw = (n + 63) / 64;
        for (std::uint32_t w = 0; w < nw; ++w) {
            std::uint64_t hit = 0;
            for (std::uint64_t x = scope[w]; x; x &= x - 1) {
                const int k = std::countr_zero(x);
                const std::uint32_t i = w * 64 + std::uint32_t(k);
                if (i >= n) break;
                const Best b = bestOfBet(bets[i]);
                if (b < least) continue;
                hit |= std::uint64_t{1} << k;
                out[i] = b;
            }
            // Hits are added to what is there, so the caller clears them first. out is written for
            // hits alone and keeps its old values elsewhere.
            hits[w] |= hit;
        }
    };
    if (byDraws_) return each([&](Packed b) { return bestByDraws(b); });
    reset(cur, threshold);
    const int from = smallest(threshold);
    if (twoPart_)
        each([&](Packed b) { return bestWhole(b, cur, from); });
    else
        each([&](Packed b) { return bestOne(b, cur, from); });
}

// ------------------------------------------------------------------ values

HistoryValues::HistoryValues(const Shape& shape, Zone zone, std::vector<Draw> latestFirst,
                             std::shared_ptr<const HistoryIndex> full)
    : shape_(shape), zone_(zone), draws_(std::move(latestFirst)), index_(std::move(full)) {}

// Built on first use, while other threads asking for it wait. An index handed to the constructor
// is used as it is. If building throws, the next call tries again.
const HistoryIndex& HistoryValues::index() const {
    std::call_once(built_, [this] {
        if (!index_) index_ = std::make_shared<const HistoryIndex>(shape_, zone_, draws_);
    });
    return *index_;
}

// Writes format 1: version, zone, shape, number of draws, then the issue and numbers of each draw.
// load() reads in this order. The index is left out, as it can be rebuilt from the draws.
QByteArray HistoryValues::save() const {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << quint32(1) << qint32(zone_) << shape_.save() << quint32(draws_.size());
    for (const Draw& d : draws_) s << qint32(d.issue) << quint64(d.numbers);
    return out;
}

std::shared_ptr<const ValueSource> HistoryValues::load(const QByteArray& data) {
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0, n = 0;
    qint32 zone = 0;
    QByteArray shapeData;
    s >> version >> zone >> shapeData >> n;
    const auto shape = Shape::load(shapeData);
    // The count is checked before it sizes the vector, and the zone before its cast.
    if (s.status() != QDataStream::Ok || version != 1 || zone < 1 || zone > 3 || !shape || n > 1000000) return nullptr;
    std::vector<Draw> draws(n);
    for (Draw& d : draws) {
        qint32 issue = 0;
        quint64 nums = 0;
        s >> issue >> nums;
        d.issue = issue;
        d.numbers = nums;
    }
    if (s.status() != QDataStream::Ok || !s.atEnd()) return nullptr;
    return std::make_shared<HistoryValues>(*shape, Zone(zone), std::move(draws));
}

// ------------------------------------------------------------------ filter

CommandResult runHistoryFilter(BetList& list, Zone zone, int threshold, std::vector<Draw> latestFirst,
                               const std::function<QString(int, std::int32_t)>& reason, const Progress& progress) {
    CommandResult r;
    r.remaining = list.remaining();
    // With nothing to compare the pass still runs: it saves the undo copy and marks the bets in
    // play, but removes none.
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
            // Threshold 4 with two back places gives 2, so smaller front subsets are left out and
            // the values build their own index when asked. Threshold 2 gives 0, which covers the
            // empty subset too, so the index is shared. A one-part zone has no empty entry, so 1
            // is enough there.
            const int minSize = threshold - back;
            index = std::make_shared<const HistoryIndex>(shape, zone, latestFirst, minSize);
            if (minSize <= (back ? 0 : 1)) full = index;
        }
        Edit e(list);
        e.setValues(std::make_shared<HistoryValues>(shape, zone, std::move(latestFirst), full));
        // The code of each (draw, count), interned on first use by any
        // thread: code + 1, 0 until then.
        const std::size_t keys = index ? std::size_t(index->drawCount()) * MaxPlaces : 0;
        std::vector<std::atomic<std::uint32_t>> codeOf(list.keepsReasons() ? keys : 0);
        // The packer below outlives a run on its thread, and its size depends on the run's keys. A
        // fresh number, counted from 1, tells a leftover packer apart.
        static std::atomic<std::uint64_t> runs{0};
        const std::uint64_t run = ++runs;
        const bool ok = e.pass(
            [&](ChunkCursor& cur) {
                const std::uint64_t* ex = cur.get(Flag::Excluded);
                std::uint64_t scope[ChunkWords];
                for (int w = 0; w < cur.words; ++w) scope[w] = ~ex[w] & cur.valid(w);
                // Copied before Excluded is written, so it holds the state from before this run.
                std::memcpy(cur.put(Flag::UndoCopy), ex, sizeof(std::uint64_t) * size_t(cur.words));
                std::memcpy(cur.put(Flag::Valued), scope, sizeof(std::uint64_t) * size_t(cur.words));
                if (!index) return;
                // Reused between chunks without clearing; below it is read at the hits, which scan
                // has just written.
                thread_local std::vector<HistoryIndex::Best> best(ChunkBets);
                std::uint64_t hits[ChunkWords] = {};
                HistoryIndex::Cursor at;
                index->scan(cur.bets, cur.count, scope, threshold, at, hits, best.data());
                // all stays all ones when every bet of the chunk is hit, as the bits past the end
                // count as hit. With 10 bets in the last word, valid is 0x3FF and hits of 0x3FF
                // give all ones.
                std::uint64_t any = 0, all = ~std::uint64_t{0};
                for (int w = 0; w < cur.words; ++w) {
                    any |= hits[w];
                    all &= hits[w] | ~cur.valid(w);
                }
                if (!any) return;
                std::uint64_t* out = cur.put(Flag::Excluded);
                for (int w = 0; w < cur.words; ++w) out[w] |= hits[w];
                if (codeOf.empty()) return;

                thread_local std::unique_ptr<ChunkCodes> packer;
                thread_local std::uint64_t packerRun = 0;
                if (packerRun != run) {
                    packer = std::make_unique<ChunkCodes>(keys);
                    packerRun = run;
                }
                ChunkCodes& codes = *packer;
                codes.begin();
                // The edit's only pass: the chunk's codes are still the list's.
                if (all != ~std::uint64_t{0}) codes.keep(list.chunkState(cur.chunk).codes.get(), cur.count);
                HistoryIndex::Best last = 0;
                std::uint16_t entry = 0;
                forEachBit(hits, cur.count, [&](std::uint32_t i) {
                    const HistoryIndex::Best b = best[i];
                    // A hit has a count of at least 1, so b is not 0 and the first hit fetches its
                    // entry. Runs of equal matches then reuse it.
                    if (b != last) {
                        last = b;
                        entry = codes.entryOfWord(b, [&] {
                            const int c = HistoryIndex::countOf(b);
                            const std::uint32_t d = HistoryIndex::drawOf(b);
                            const std::size_t k = std::size_t(d) * MaxPlaces + std::size_t(c - 1);
                            return codes.entryOfKey(k, [&] {
                                std::atomic<std::uint32_t>& slot = codeOf[k];
                                // Acquire pairs with the release below. Two threads may both find
                                // 0 and both call reason(), so it must stand being called from
                                // several threads at once.
                                std::uint32_t code = slot.load(std::memory_order_acquire);
                                if (code) return code - 1;
                                code = cur.reasons().intern(reason(c, index->issue(int(d))));
                                slot.store(code + 1, std::memory_order_release);
                                return code;
                            });
                        });
                    }
                    codes.set(i, entry);
                });
                cur.setAllCodes(codes.finish(cur.count));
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

}  // namespace betlist
