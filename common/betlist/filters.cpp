#include "common/betlist/filters.h"

#include "common/betlist/generate.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>

namespace betlist {

namespace {

inline std::uint64_t bitOf(int n) { return (n > 0 && n < 64) ? (std::uint64_t{1} << n) : 0; }

// Packed bets, looked up by value: open addressing on a power-of-two table.
// A large table is fronted by a bit per hash (about eight bits a bet, small
// enough to stay in cache), so most bets it does not hold cost no probe.
// Inserts may run on several threads at once (slots are claimed by compare
// and swap; a set only grows); lookups only after every insert returned.
class FlatSet {
public:
    explicit FlatSet(std::size_t expected) {
        std::size_t n = 16;
        while (n < expected * 2) n <<= 1;
        slots_.assign(n, 0);
        mask_ = n - 1;
        if (n >= (std::size_t{1} << 15)) {
            std::size_t bits = 64;
            while (bits < expected * 8) bits <<= 1;
            filter_.assign(bits / 64, 0);
            filterMask_ = bits - 1;
        }
    }
    void insert(Packed p) {
        if (p == 0) {
            hasZero_.store(true, std::memory_order_relaxed);
            return;
        }
        const std::uint64_t h = mix(p);
        if (!filter_.empty()) {
            std::uint64_t& f = filter_[(h >> 6 & filterMask_) >> 6];
            const std::uint64_t bit = std::uint64_t{1} << (h & 63);
            if (!(std::atomic_ref<std::uint64_t>(f).load(std::memory_order_relaxed) & bit))
                std::atomic_ref<std::uint64_t>(f).fetch_or(bit, std::memory_order_relaxed);
        }
        for (std::size_t i = std::size_t(h >> 32) & mask_;; i = (i + 1) & mask_) {
            std::atomic_ref<Packed> slot(slots_[i]);
            Packed at = slot.load(std::memory_order_relaxed);
            if (at == 0 && slot.compare_exchange_strong(at, p, std::memory_order_relaxed)) return;
            if (at == p) return;
        }
    }
    // The same for many bets, the slots of the next few fetched ahead: a
    // large table misses the cache on nearly every insert.
    void insertMany(const Packed* bets, std::size_t n) {
        constexpr std::size_t ahead = 16;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + ahead < n) {
                const std::uint64_t h = mix(bets[i + ahead]);
                __builtin_prefetch(&slots_[std::size_t(h >> 32) & mask_], 1);
                if (!filter_.empty()) __builtin_prefetch(&filter_[(h >> 6 & filterMask_) >> 6], 1);
            }
            insert(bets[i]);
        }
    }
    bool contains(Packed p) const {
        if (p == 0) return hasZero_.load(std::memory_order_relaxed);
        const std::uint64_t h = mix(p);
        if (!filter_.empty() && !(filter_[(h >> 6 & filterMask_) >> 6] >> (h & 63) & 1)) return false;
        for (std::size_t i = std::size_t(h >> 32) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i] == p) return true;
            if (slots_[i] == 0) return false;
        }
    }

    // Bit i of the result: whether bets[i] is held, for the bets of `which`
    // among n <= 64; the filter words, then the slots of the bets passing
    // it, fetched ahead.
    std::uint64_t containsMany(const Packed* bets, int n, std::uint64_t which = ~std::uint64_t{0}) const {
        std::uint64_t h[64];
        for (int i = 0; i < n; ++i) {
            h[i] = mix(bets[i]);
            if (!filter_.empty()) __builtin_prefetch(&filter_[(h[i] >> 6 & filterMask_) >> 6]);
        }
        std::uint64_t pass = 0;
        for (int i = 0; i < n; ++i) {
            if (bets[i] == 0 || !(which >> i & 1)) continue;
            if (!filter_.empty() && !(filter_[(h[i] >> 6 & filterMask_) >> 6] >> (h[i] & 63) & 1)) continue;
            pass |= std::uint64_t{1} << i;
            __builtin_prefetch(&slots_[std::size_t(h[i] >> 32) & mask_]);
        }
        std::uint64_t out = 0;
        for (int i = 0; i < n; ++i) {
            if (!(which >> i & 1)) continue;
            if (bets[i] == 0 ? contains(0) : (pass >> i & 1) && contains(bets[i])) out |= std::uint64_t{1} << i;
        }
        return out;
    }

private:
    static std::uint64_t mix(Packed p) {
        p ^= p >> 29;
        p *= 0xBF58476D1CE4E5B9ULL;
        p ^= p >> 32;
        p *= 0x94D049BB133111EBULL;
        p ^= p >> 31;
        return p;
    }
    std::vector<Packed> slots_;
    std::size_t mask_ = 0;
    std::vector<std::uint64_t> filter_;
    std::uint64_t filterMask_ = 0;
    std::atomic<bool> hasZero_{false};
};

// The bets of a shape numbered densely: a zone of ascending distinct numbers
// by the rank of its combination, a digit list's place by its value. Later
// zones and places are the lower digits, and a zone's rank falls as its
// combination rises in place order, so the bets of a generated list take
// neighbouring numbers in list order and a bit per number is read and
// written as a stream. Bets of any other form (a number out of the zone's
// range, a zone not ascending, a byte past the shape) have no number.
// Shapes of numbers above 63 are not served.
class DenseCode {
public:
    static constexpr std::uint32_t Limit = 1u << 28;

    explicit DenseCode(const Shape& s) {
        std::array<std::array<std::uint32_t, 64>, MaxPlaces> table;
        for (auto& t : table) t.fill(Limit);
        const bool digits = s.kind == Shape::Kind::Digits;
        struct Zone {
            int from, to;
        };
        std::vector<Zone> zones;
        if (digits) {
            for (int i = 0; i < s.places; ++i) zones.push_back({i, i + 1});
        } else {
            zones.push_back({0, s.frontPlaces});
            if (s.places > s.frontPlaces) zones.push_back({s.frontPlaces, s.places});
        }
        std::uint64_t radix = 1;
        for (auto z = zones.rbegin(); z != zones.rend(); ++z) {
            const int k = z->to - z->from;
            int lo = 255, hi = 0;
            for (int i = z->from; i < z->to; ++i) {
                lo = std::min<int>(lo, s.low[size_t(i)]);
                hi = std::max<int>(hi, s.high[size_t(i)]);
            }
            if (k <= 0 || lo > hi || hi > 63) return;
            const int m = hi - lo + 1;
            const std::uint64_t size = digits ? std::uint64_t(m) : std::uint64_t(choose(m, k));
            if (size == 0 || radix * size >= Limit) return;
            for (int i = z->from; i < z->to; ++i)
                for (int v = lo; v <= hi; ++v) {
                    const int c = v - lo;
                    // Place j of k holding c: C(m-1-c, k-j), the rank of the
                    // mirrored combination (m-1-c read backwards, ascending).
                    const std::uint64_t term =
                        digits ? std::uint64_t(c) : std::uint64_t(choose(m - 1 - c, k - (i - z->from)));
                    table[size_t(i)][size_t(v)] = std::uint32_t(term * radix);
                }
            if (!digits)
                for (int i = z->from; i + 1 < z->to; ++i) ascending_ |= std::uint64_t{0x80} << (8 * i);
            radix *= size;
        }
        // The last two places change fastest in list order: one lookup of
        // both per bet; the sum of the places before them is kept.
        tail_ = std::max(0, s.places - 2);
        for (int i = 0; i < tail_; ++i) head_[size_t(i)] = table[size_t(i)];
        pair_.assign(64 * 64, Limit);
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 64; ++y) {
                if (s.places - tail_ == 1 && y) continue;
                const std::uint32_t second = s.places - tail_ == 2 ? table[size_t(tail_ + 1)][size_t(y)] : 0;
                pair_[size_t(x | y << 6)] = std::min(Limit, table[size_t(tail_)][size_t(x)] + second);
            }
        for (int i = 0; i < MaxPlaces; ++i) bad_ |= std::uint64_t(i < s.places ? 0xC0 : 0xFF) << (8 * i);
        headMask_ = tail_ == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * tail_);
        size_ = std::uint32_t(radix);
    }
    // Numbers run 0 .. size()-1; 0 when the shape is not served.
    std::uint32_t size() const { return size_; }

    struct Cursor {
        Packed head = ~Packed{0};
        std::uint32_t sum = 0;
    };
    // The number of `bet`, or one at or above size() when it has none.
    std::uint32_t of(Packed bet, Cursor& cur) const {
        if ((bet & headMask_) != cur.head) {
            cur.head = bet & headMask_;
            cur.sum = 0;
            for (int i = 0; i < tail_; ++i) cur.sum += head_[size_t(i)][(bet >> (8 * i)) & 63];
        }
        const unsigned at = unsigned(8 * tail_);
        const std::uint32_t c = cur.sum + pair_[size_t((bet >> at & 63) | (bet >> (at + 2) & (63 << 6)))];
        // Per byte next - this + 0x7F, without borrows when every byte is
        // below 64: the top bit says next > this.
        const std::uint64_t d = ((bet >> 8) | 0x8080808080808080ULL) - (bet + 0x0101010101010101ULL);
        return (d & ascending_) == ascending_ && !(bet & bad_) ? c : Limit;
    }

private:
    std::array<std::array<std::uint32_t, 64>, MaxPlaces> head_{};
    std::vector<std::uint32_t> pair_;  // the last two places' terms, by both values
    std::uint64_t ascending_ = 0;      // top bit of each byte whose place and the next are in one zone
    std::uint64_t bad_ = 0;            // bits no number of the shape sets
    std::uint64_t headMask_ = 0;       // bytes before the last two places
    int tail_ = 0;
    std::uint32_t size_ = 0;
};

// The bets of a template, looked up by value: a bit per dense number of the
// list's shape when that is small beside the work, and a hash set for the
// bets without one (every bet when there is no bitmap). Built in parallel
// over the template's chunks.
class TemplateSet {
public:
    TemplateSet(const Shape& shape, const BetList& templ, long long listSize) : code_(shape) {
        const std::size_t chunks = templ.chunkCount();
        const std::uint64_t work = std::uint64_t(listSize) + std::uint64_t(templ.size());
        if (code_.size() == 0 || code_.size() > std::max<std::uint64_t>(std::uint64_t{1} << 23, 64 * work)) {
            others_ = std::make_unique<FlatSet>(std::size_t(templ.size()));
            parallelFor(
                chunks, [&](std::size_t c) { others_->insertMany(templ.chunkBets(c), templ.chunkSize(c)); }, {}, {}, 0);
            return;
        }
        size_ = code_.size();
        // One word more: bit size_ stands for every bet without a number, and stays clear.
        bits_.assign(size_ / 64 + 1, 0);
        std::vector<std::vector<Packed>> odd(chunks);
        std::atomic<std::size_t> oddCount{0};
        parallelFor(
            chunks,
            [&](std::size_t c) {
                const Packed* b = templ.chunkBets(c);
                const std::uint32_t n = templ.chunkSize(c);
                // Neighbouring bets mostly share a word: it is written once per run.
                std::uint32_t word = ~0u;
                std::uint64_t acc = 0;
                DenseCode::Cursor cur;
                auto flush = [&] {
                    if (acc) std::atomic_ref<std::uint64_t>(bits_[word]).fetch_or(acc, std::memory_order_relaxed);
                };
                for (std::uint32_t i = 0; i < n; ++i) {
                    const std::uint32_t k = code_.of(b[i], cur);
                    if (k >= size_) {
                        odd[c].push_back(b[i]);
                        continue;
                    }
                    if (k / 64 != word) {
                        flush();
                        word = k / 64;
                        acc = 0;
                    }
                    acc |= std::uint64_t{1} << (k % 64);
                }
                flush();
                oddCount += odd[c].size();
            },
            {}, {}, 0);
        if (oddCount == 0) return;
        others_ = std::make_unique<FlatSet>(oddCount.load());
        parallelFor(
            chunks, [&](std::size_t c) { others_->insertMany(odd[c].data(), odd[c].size()); }, {}, {}, 0);
    }

    // Bit i: whether bets[i] is held, for n <= 64 bets.
    std::uint64_t containsMany(const Packed* bets, int n, DenseCode::Cursor& cur) const {
        if (!size_) return others_->containsMany(bets, n);
        if (!others_) return held(bets, n, cur, nullptr);
        std::uint64_t odd = 0;
        const std::uint64_t h = held(bets, n, cur, &odd);
        return odd ? h | others_->containsMany(bets, n, odd) : h;
    }

private:
    // The bets held by number; in `odd` those without one.
    std::uint64_t held(const Packed* bets, int n, DenseCode::Cursor& cur, std::uint64_t* odd) const {
        std::uint64_t out = 0, none = 0;
        // Bit i enters at the top and is shifted down to its place by the
        // bets after it: no shift by a variable count.
        for (int i = 0; i < n; ++i) {
            const std::uint32_t k = std::min(code_.of(bets[i], cur), size_);
            out = out >> 1 | (bits_[k / 64] >> (k % 64)) << 63;
            if (odd) none = none >> 1 | std::uint64_t(k == size_) << 63;
        }
        const int rest = 64 - n;
        if (odd) *odd = n ? none >> rest : 0;
        return n ? out >> rest : 0;
    }

    DenseCode code_;
    std::uint32_t size_ = 0;  // numbers with a bit; 0: the hash set holds every bet
    std::vector<std::uint64_t> bits_;
    std::unique_ptr<FlatSet> others_;
};

CommandResult refused(const BetList& list, const QString& why) {
    CommandResult r;
    r.remaining = list.remaining();
    r.error = why;
    return r;
}

}  // namespace

std::uint64_t zoneMask(const Shape& s, Packed b, Zone zone) {
    switch (zone) {
    case Zone::Front: return frontMask(s, b);
    case Zone::Back: return backMask(s, b);
    case Zone::Whole: return frontMask(s, b) | backMask(s, b);
    }
    return 0;
}

// ------------------------------------------------------------------ numbers

NumberTest::NumberTest(const Shape& shape, const std::vector<int>& numbers) : shape_(shape) {
    for (int n : numbers) {
        const std::uint64_t b = bitOf(n);
        if (!b || (twice_ & b)) impossible_ = true;
        if (once_ & b) twice_ |= b;
        once_ |= b;
    }
}

bool NumberTest::removes(NumberKind kind, Packed bet) const {
    switch (kind) {
    case NumberKind::Conflict: return holdsAll(bet);
    case NumberKind::Companion: return holdsAny(bet) && !holdsAll(bet);
    case NumberKind::Keep: return !holdsAll(bet);
    }
    return false;
}

CommandResult runNumberFilter(BetList& list, NumberKind kind, const std::vector<int>& numbers, const QString& reason,
                              const Progress& progress) {
    if (numbers.empty() || numbers.size() > 10) return refused(list, QStringLiteral("no numbers to filter by"));
    const NumberTest test(list.shape(), numbers);
    Rule rule;
    switch (kind) {
    case NumberKind::Conflict: rule.decide = perBet([test](Packed b) { return test.holdsAll(b); }); break;
    case NumberKind::Companion:
        rule.decide = perBet([test](Packed b) { return test.holdsAny(b) && !test.holdsAll(b); });
        break;
    case NumberKind::Keep: rule.decide = perBet([test](Packed b) { return !test.holdsAll(b); }); break;
    }
    rule.outcome = [](std::uint32_t) { return Outcome{1, ReasonOp::Set}; };
    rule.text = [reason](std::uint32_t) { return reason; };
    return list.run(rule, RunOptions{}, progress);
}

// ------------------------------------------------------------------- groups

GroupTest::GroupTest(const Shape& shape, const GroupSpec& group) : shape_(shape), group_(group) {
    for (int n : group.numbers) {
        const std::uint64_t b = bitOf(n);
        std::size_t j = 0;
        while (j < layers_.size() && (layers_[j] & b)) ++j;
        if (j == layers_.size()) layers_.push_back(0);
        layers_[j] |= b;
    }
    for (int n : group.bankers) {
        if (n < 1 || n > 63) bankerImpossible_ = true;
        bankers_ |= bitOf(n);
    }
}

int GroupTest::matchCount(Packed bet) const {
    const std::uint64_t z = zoneMask(shape_, bet, group_.zone);
    int c = 0;
    for (std::uint64_t layer : layers_) c += bitCount(layer & z);
    return c;
}

bool GroupTest::holdsBankers(Packed bet) const {
    return !bankerImpossible_ && (bankers_ & ~zoneMask(shape_, bet, group_.zone)) == 0;
}

int GroupTest::action(Packed bet) const {
    const bool group = matchCount(bet) >= group_.groupSize;
    if (!group_.keep) {
        if (!group) return 0;
        return holdsBankers(bet) ? 1 : 2;
    }
    if (!group) return 1;
    return holdsBankers(bet) ? 2 : 3;
}

CommandResult runGroupFilter(BetList& list, const GroupSpec& group, const QString& groupReason,
                             const QString& bankerReason, const Progress& progress) {
    const GroupTest test(list.shape(), group);
    const bool keep = group.keep;
    Rule rule;
    rule.maxVerdict = 3;
    rule.decide = perBet([test](Packed b) { return test.action(b); });
    rule.outcome = [keep](std::uint32_t v) {
        if (v == 2) return keep ? Outcome{0, ReasonOp::Clear} : Outcome{0, ReasonOp::Set};
        return Outcome{1, ReasonOp::Set};
    };
    rule.text = [keep, groupReason, bankerReason](std::uint32_t v) {
        if (v == 2) return keep ? QString() : QStringLiteral(" ");
        return v == 3 ? bankerReason : groupReason;
    };
    return list.run(rule, RunOptions{}, progress);
}

// ----------------------------------------------------------------- template

CommandResult runTemplateFilter(BetList& list, const BetList* templ, const Progress& progress) {
    const bool empty = !templ || templ->size() == 0;
    Rule rule;
    if (!empty) {
        auto set = std::make_shared<const TemplateSet>(list.shape(), *templ, list.size());
        rule.decide = [set](const Packed* bets, std::uint32_t n, const std::uint64_t* scope, std::uint64_t* hits,
                            std::uint32_t*) {
            DenseCode::Cursor cur;
            for (std::uint32_t w = 0; w * 64 < n; ++w) {
                if (!scope[w]) continue;
                const int k = int(std::min<std::uint32_t>(64, n - w * 64));
                hits[w] = set->containsMany(bets + std::size_t(w) * 64, k, cur) & scope[w];
            }
        };
    } else {
        rule.decide = [](const Packed*, std::uint32_t, const std::uint64_t*, std::uint64_t*, std::uint32_t*) {};
    }
    rule.outcome = [](std::uint32_t) { return Outcome{1, ReasonOp::Keep}; };
    rule.text = [](std::uint32_t) { return QString(); };
    RunOptions o;
    o.undoCopy = false;
    return list.run(rule, o, progress);
}

// ------------------------------------------------------------------ history

HistoryIndex::HistoryIndex(const Shape& shape, Zone zone, std::vector<Draw> latestFirst)
    : shape_(shape), zone_(zone), draws_(std::move(latestFirst)) {
    twoPart_ = zone == Zone::Whole && shape.backPlaces() > 0;
    if (twoPart_ && shape.backPlaces() > 2) {
        byDraws_ = true;
        return;
    }
    struct Temp {
        std::uint32_t latest = 0, size = 0;
        std::map<int, std::uint32_t> singles;
        std::map<std::uint16_t, std::uint32_t> pairs;
    };
    std::unordered_map<std::uint64_t, std::uint32_t> at;  // mask -> index in temps
    std::vector<std::pair<std::uint64_t, Temp>> temps;
    for (std::uint32_t d = 0; d < draws_.size(); ++d) {
        const Packed p = draws_[d].numbers;
        const std::uint64_t a = zone == Zone::Back ? backMask(shape_, p) : frontMask(shape_, p);
        const std::uint64_t b = twoPart_ ? backMask(shape_, p) : 0;
        for (std::uint64_t g = a;; g = (g - 1) & a) {
            if (g || twoPart_) {
                auto [it, fresh] = at.try_emplace(g, std::uint32_t(temps.size()));
                if (fresh) {
                    Temp t;
                    t.latest = d;
                    t.size = std::uint32_t(bitCount(g));
                    temps.emplace_back(g, std::move(t));
                }
                Temp& t = temps[it->second].second;
                for (std::uint64_t x = b; x; x &= x - 1) {
                    const int nx = std::countr_zero(x);
                    t.singles.try_emplace(nx, d);
                    for (std::uint64_t y = x & (x - 1); y; y &= y - 1)
                        t.pairs.try_emplace(std::uint16_t(nx << 6 | std::countr_zero(y)), d);
                }
            }
            if (g == 0) break;
        }
    }
    std::size_t n = 16;
    while (n < temps.size() * 2) n <<= 1;
    slots_.assign(n, 0);
    slotMask_ = n - 1;
    entries_.reserve(temps.size());
    for (auto& [mask, t] : temps) {
        Entry e;
        e.mask = mask;
        e.latest = t.latest;
        e.size = t.size;
        e.s0 = std::uint32_t(singles_.size());
        for (const auto& [num, d] : t.singles) {
            e.singles |= std::uint64_t{1} << num;
            singles_.emplace_back(std::uint8_t(num), d);
        }
        e.s1 = std::uint32_t(singles_.size());
        e.p0 = std::uint32_t(pairs_.size());
        for (const auto& [key, d] : t.pairs) pairs_.emplace_back(key, d);
        e.p1 = std::uint32_t(pairs_.size());
        entries_.push_back(e);
        const std::uint32_t id = std::uint32_t(entries_.size());
        if (mask == 0) {
            emptyEntry_ = id;
            continue;
        }
        std::uint64_t h = mask * 0x9E3779B97F4A7C15ULL;
        for (std::size_t i = std::size_t(h >> 40) & slotMask_;; i = (i + 1) & slotMask_)
            if (!slots_[i]) {
                slots_[i] = id;
                break;
            }
    }
}

std::uint32_t HistoryIndex::find(std::uint64_t mask) const {
    if (mask == 0) return emptyEntry_;
    const std::uint64_t h = mask * 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = std::size_t(h >> 40) & slotMask_;; i = (i + 1) & slotMask_) {
        const std::uint32_t id = slots_[i];
        if (!id) return 0;
        if (entries_[id - 1].mask == mask) return id;
    }
}

void HistoryIndex::entriesOf(std::uint64_t mask, std::vector<std::uint32_t>& out, int minSize) const {
    out.clear();
    // Subsets by size, largest first.
    std::uint64_t subs[256];
    int n = 0;
    for (std::uint64_t g = mask;; g = (g - 1) & mask) {
        if (n < 256 && bitCount(g) >= minSize) subs[n++] = g;
        if (g == 0) break;
    }
    // Largest first, in the order met within a size (no allocation, unlike a stable sort).
    int most = 0;
    for (int i = 0; i < n; ++i) most = std::max(most, bitCount(subs[i]));
    for (int size = most; size >= 0; --size)
        for (int i = 0; i < n; ++i)
            if (bitCount(subs[i]) == size)
                if (const std::uint32_t id = find(subs[i])) out.push_back(id - 1);
}

std::uint32_t HistoryIndex::singleLatest(const Entry& e, int number) const {
    for (std::uint32_t i = e.s0; i < e.s1; ++i)
        if (singles_[i].first == number) return singles_[i].second;
    return std::numeric_limits<std::uint32_t>::max();
}

bool HistoryIndex::pairLatest(const Entry& e, int a, int b, std::uint32_t* latest) const {
    const std::uint16_t key = std::uint16_t(a << 6 | b);
    const auto* lo = pairs_.data() + e.p0;
    const auto* hi = pairs_.data() + e.p1;
    const auto* it = std::lower_bound(lo, hi, key, [](const auto& p, std::uint16_t k) { return p.first < k; });
    if (it == hi || it->first != key) return false;
    *latest = it->second;
    return true;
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

HistoryIndex::Match HistoryIndex::match(Packed bet, Cursor& cur, int drawFrom) const {
    if (byDraws_) return matchByDraws(bet);
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    if (!twoPart_) {
        const std::uint64_t x = zone_ == Zone::Back ? backMask(shape_, bet) : frontMask(shape_, bet);
        if (x == cur.lastKey) return cur.last;
        if (cur.memoKey.empty()) {
            cur.memoKey.assign(1024, ~std::uint64_t{0});
            cur.memo.resize(1024);
        }
        const std::size_t slot = std::size_t((x * 0x9E3779B97F4A7C15ULL) >> 54);
        if (cur.memoKey[slot] == x) {
            cur.lastKey = x;
            cur.last = cur.memo[slot];
            return cur.last;
        }
        entriesOf(x, cur.entries, drawFrom);
        Match m;
        if (!cur.entries.empty()) {
            const Entry& top = entries_[cur.entries[0]];
            m.count = int(top.size);
            std::uint32_t lat = top.latest;
            for (std::uint32_t id : cur.entries)
                if (entries_[id].size == top.size) lat = std::min(lat, entries_[id].latest);
            m.draw = int(lat);
        }
        cur.lastKey = x;
        cur.last = m;
        cur.memoKey[slot] = x;
        cur.memo[slot] = m;
        return m;
    }
    const std::uint64_t f = frontMask(shape_, bet), bm = backMask(shape_, bet);
    if (f != cur.front) {
        // A front subset adds at most the back numbers.
        entriesOf(f, cur.entries, drawFrom - shape_.backPlaces());
        cur.front = f;
        cur.betsOfFront = 0;
        cur.table = false;
    }
    const int nb = bitCount(bm);
    if (++cur.betsOfFront == 2 && nb <= 2) buildFrontTable(cur);
    if (cur.table && nb <= 2) return matchByTable(cur, bm, drawFrom);
    int best = 0;
    std::uint32_t lat = none;
    for (std::uint32_t id : cur.entries) {
        const Entry& e = entries_[id];
        if (int(e.size) + nb < best) break;
        const std::uint64_t common = e.singles & bm;
        int b = bitCount(common);
        std::uint32_t pairAt = none;
        if (b == 2) {
            const int lo = std::countr_zero(common), hi = 63 - std::countl_zero(common);
            if (!pairLatest(e, lo, hi, &pairAt)) b = 1;
        }
        const int c = int(e.size) + b;
        if (c == 0 || c < best) continue;
        std::uint32_t here = none;
        if (c >= drawFrom) {
            if (b == 0) {
                here = e.latest;
            } else if (pairAt != none) {
                here = pairAt;
            } else {
                for (std::uint64_t x = common; x; x &= x - 1) here = std::min(here, singleLatest(e, std::countr_zero(x)));
            }
        }
        if (c > best) {
            best = c;
            lat = here;
        } else {
            lat = std::min(lat, here);
        }
    }
    Match m;
    m.count = best;
    m.draw = best > 0 && lat != none ? int(lat) : -1;
    return m;
}

void HistoryIndex::buildFrontTable(Cursor& cur) const {
    if (cur.stamp1.empty()) {
        cur.stamp1.assign(64, 0);
        cur.a1.assign(64, 0);
        cur.l1.assign(64, 0);
        cur.stamp2.assign(64 * 64, 0);
        cur.a2.assign(64 * 64, 0);
        cur.l2.assign(64 * 64, 0);
    }
    const std::uint32_t g = ++cur.generation;
    cur.a0 = -1;
    cur.l0 = 0;
    auto raise = [](std::uint8_t& a, std::uint32_t& l, std::uint32_t& st, std::uint32_t gen, std::uint32_t size,
                    std::uint32_t latest) {
        if (st != gen || size > a) {
            st = gen;
            a = std::uint8_t(size);
            l = latest;
        } else if (size == a) {
            l = std::min(l, latest);
        }
    };
    for (std::uint32_t id : cur.entries) {
        const Entry& e = entries_[id];
        if (int(e.size) > cur.a0) {
            cur.a0 = int(e.size);
            cur.l0 = e.latest;
        } else if (int(e.size) == cur.a0) {
            cur.l0 = std::min(cur.l0, e.latest);
        }
        for (std::uint32_t i = e.s0; i < e.s1; ++i)
            raise(cur.a1[singles_[i].first], cur.l1[singles_[i].first], cur.stamp1[singles_[i].first], g, e.size,
                  singles_[i].second);
        for (std::uint32_t i = e.p0; i < e.p1; ++i)
            raise(cur.a2[pairs_[i].first], cur.l2[pairs_[i].first], cur.stamp2[pairs_[i].first], g, e.size,
                  pairs_[i].second);
    }
    cur.table = true;
}

HistoryIndex::Match HistoryIndex::matchByTable(Cursor& cur, std::uint64_t bm, int drawFrom) const {
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    const std::uint32_t g = cur.generation;
    int best = std::max(cur.a0, 0);
    std::uint32_t lat = cur.a0 >= 0 ? cur.l0 : none;
    auto offer = [&](int c, std::uint32_t latest) {
        if (c > best) {
            best = c;
            lat = latest;
        } else if (c == best) {
            lat = std::min(lat, latest);
        }
    };
    if (bm) {
        const int x = std::countr_zero(bm);
        const int y = 63 - std::countl_zero(bm);
        if (cur.stamp1[size_t(x)] == g) offer(cur.a1[size_t(x)] + 1, cur.l1[size_t(x)]);
        if (y != x) {
            if (cur.stamp1[size_t(y)] == g) offer(cur.a1[size_t(y)] + 1, cur.l1[size_t(y)]);
            const std::size_t key = size_t(x) << 6 | size_t(y);
            if (cur.stamp2[key] == g) offer(cur.a2[key] + 2, cur.l2[key]);
        }
    }
    Match m;
    m.count = best;
    m.draw = best > 0 && best >= drawFrom && lat != none ? int(lat) : -1;
    if (best > 0 && best < drawFrom) m.draw = -1;
    return m;
}

QByteArray HistoryValues::save() const {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << quint32(1) << qint32(index_->zone()) << index_->shape().save() << quint32(index_->drawCount());
    for (const Draw& d : index_->draws()) s << qint32(d.issue) << quint64(d.numbers);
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
    return std::make_shared<HistoryValues>(std::make_shared<const HistoryIndex>(*shape, Zone(zone), std::move(draws)));
}

CommandResult runHistoryFilter(BetList& list, Zone zone, int threshold, std::vector<Draw> latestFirst,
                               const std::function<QString(int, std::int32_t)>& reason, const Progress& progress) {
    const bool compare = threshold > 0 && !latestFirst.empty();
    if (!compare) latestFirst.clear();
    const std::uint32_t draws = std::uint32_t(latestFirst.size());
    auto index = std::make_shared<const HistoryIndex>(list.shape(), zone, std::move(latestFirst));
    Rule rule;
    rule.maxVerdict = draws * 16 + 16;
    rule.decide = [index, threshold, compare](const Packed* bets, std::uint32_t n, const std::uint64_t* scope,
                                              std::uint64_t* hits, std::uint32_t* out) {
        if (!compare) return;
        HistoryIndex::Cursor cur;
        forEachBit(scope, n, [&](std::uint32_t i) {
            const HistoryIndex::Match m = index->match(bets[i], cur, threshold);
            if (m.count >= threshold && m.draw >= 0) {
                hits[i / 64] |= std::uint64_t{1} << (i % 64);
                out[i] = std::uint32_t(m.draw) * 16 + std::uint32_t(m.count) + 1;
            }
        });
    };
    rule.outcome = [](std::uint32_t) { return Outcome{1, ReasonOp::Set}; };
    rule.text = [index, reason](std::uint32_t v) {
        const std::uint32_t k = v - 1;
        return reason(int(k % 16), index->issue(int(k / 16)));
    };
    RunOptions o;
    o.markValued = true;
    return list.run(rule, o, progress, std::make_shared<HistoryValues>(index), true);
}

void registerBuiltinValueSources() {
    static std::once_flag once;
    std::call_once(once, [] { registerValueSource(QStringLiteral("history"), &HistoryValues::load); });
}

}  // namespace betlist
