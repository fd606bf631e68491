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

namespace common::betlist {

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

// ------------------------------------------------------------------ numbers

NumberTest::NumberTest(const Shape& shape, const std::vector<int>& numbers) {
    std::uint64_t once = 0, twice = 0;
    for (int n : numbers) {
        const std::uint64_t b = bitOf(n);
        if (!b || (twice & b)) impossible_ = true;
        if (once & b) twice |= b;
        once |= b;
    }
    for (std::uint64_t x = once & ~twice; x; x &= x - 1) numbers_[size_t(count_++)] = std::uint8_t(std::countr_zero(x));
    once_ = count_;
    for (std::uint64_t x = twice; x; x &= x - 1) numbers_[size_t(count_++)] = std::uint8_t(std::countr_zero(x));
    auto bytes = [](int from, int to) {
        Packed m = 0;
        for (int i = from; i < to; ++i) m |= Packed{0xFF} << (8 * i);
        return m;
    };
    front_ = bytes(0, shape.frontPlaces);
    back_ = bytes(shape.frontPlaces, shape.places);
    zones_ = front_ | back_;
}

bool NumberTest::removes(NumberKind kind, Packed bet) const {
    switch (kind) {
    case NumberKind::Conflict: return holdsAll(bet);
    case NumberKind::Companion: return holdsAny(bet) && !holdsAll(bet);
    case NumberKind::Keep: return !holdsAll(bet);
    }
    return false;
}

namespace {

// The kernel of N numbers each entered once (the usual few), their tests
// unrolled with the numbers fixed: what NumberTest::removes gives.
template <int N>
Kernel fewNumbers(NumberKind kind, const std::vector<std::uint8_t>& numbers, Packed zones) {
    std::array<std::uint8_t, N> v{};
    std::copy_n(numbers.begin(), N, v.begin());
    auto held = [v, zones](Packed b, bool& all, bool& any) {
        all = true, any = false;
        for (int k = 0; k < N; ++k) {
            const bool h = holdsByte(b & zones, v[size_t(k)]);
            all &= h, any |= h;
        }
    };
    switch (kind) {
    case NumberKind::Conflict:
        return perBet([held](Packed b) {
            bool all, any;
            held(b, all, any);
            return all;
        });
    case NumberKind::Companion:
        return perBet([held](Packed b) {
            bool all, any;
            held(b, all, any);
            return any && !all;
        });
    case NumberKind::Keep: break;
    }
    return perBet([held](Packed b) {
        bool all, any;
        held(b, all, any);
        return !all;
    });
}

}  // namespace

CommandResult runNumberFilter(BetList& list, NumberKind kind, const std::vector<int>& numbers, const QString& reason,
                              const Progress& progress) {
    if (numbers.empty() || numbers.size() > 10) return refused(list, QStringLiteral("no numbers to filter by"));
    const NumberTest test(list.shape(), numbers);
    Rule rule;
    const std::vector<std::uint8_t> once = test.onceOnly();
    switch (once.size()) {
    case 1: rule.decide = fewNumbers<1>(kind, once, test.zones()); break;
    case 2: rule.decide = fewNumbers<2>(kind, once, test.zones()); break;
    case 3: rule.decide = fewNumbers<3>(kind, once, test.zones()); break;
    default: rule.decide = perBet([test, kind](Packed b) { return test.removes(kind, b); });
    }
    rule.outcome = [](std::uint32_t) { return Outcome{1, ReasonOp::Set}; };
    rule.text = [reason](std::uint32_t) { return reason; };
    return list.run(rule, RunOptions{}, progress);
}

// ------------------------------------------------------------------- groups

GroupTest::GroupTest(const Shape& shape, const GroupSpec& group)
    : group_(group), from_(group.zone == Zone::Back ? shape.frontPlaces : 0),
      to_(group.zone == Zone::Front ? shape.frontPlaces : shape.places) {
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

void registerBuiltinValueSources() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerValueSource(QStringLiteral("history"), &HistoryValues::load);
        registerReasonSource(QStringLiteral("history"), &HistoryReasons::load);
    });
}

}  // namespace common::betlist
