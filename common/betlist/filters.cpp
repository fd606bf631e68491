#include "common/betlist/filters.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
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
            hasZero_ = true;
            return;
        }
        const std::uint64_t h = mix(p);
        if (!filter_.empty()) filter_[(h >> 6 & filterMask_) >> 6] |= std::uint64_t{1} << (h & 63);
        for (std::size_t i = std::size_t(h >> 32) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i] == p) return;
            if (slots_[i] == 0) {
                slots_[i] = p;
                return;
            }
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
        if (p == 0) return hasZero_;
        const std::uint64_t h = mix(p);
        if (!filter_.empty() && !(filter_[(h >> 6 & filterMask_) >> 6] >> (h & 63) & 1)) return false;
        for (std::size_t i = std::size_t(h >> 32) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i] == p) return true;
            if (slots_[i] == 0) return false;
        }
    }

    // Bit i of the result: whether bets[i] is held, for n <= 64 bets; the
    // filter words, then the slots of the bets passing it, fetched ahead.
    std::uint64_t containsMany(const Packed* bets, int n) const {
        std::uint64_t h[64];
        for (int i = 0; i < n; ++i) {
            h[i] = mix(bets[i]);
            if (!filter_.empty()) __builtin_prefetch(&filter_[(h[i] >> 6 & filterMask_) >> 6]);
        }
        std::uint64_t pass = 0;
        for (int i = 0; i < n; ++i) {
            if (bets[i] == 0) continue;
            if (!filter_.empty() && !(filter_[(h[i] >> 6 & filterMask_) >> 6] >> (h[i] & 63) & 1)) continue;
            pass |= std::uint64_t{1} << i;
            __builtin_prefetch(&slots_[std::size_t(h[i] >> 32) & mask_]);
        }
        std::uint64_t out = 0;
        for (int i = 0; i < n; ++i)
            if (bets[i] == 0 ? hasZero_ : (pass >> i & 1) && contains(bets[i])) out |= std::uint64_t{1} << i;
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
    bool hasZero_ = false;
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
    auto set = std::make_shared<FlatSet>(std::size_t(templ ? templ->size() : 0));
    if (templ)
        for (std::size_t c = 0; c < templ->chunkCount(); ++c) set->insertMany(templ->chunkBets(c), templ->chunkSize(c));
    const bool empty = !templ || templ->size() == 0;
    Rule rule;
    if (!empty)
        rule.decide = [set](const Packed* bets, std::uint32_t n, const std::uint64_t* scope, std::uint64_t* hits,
                            std::uint32_t*) {
            for (std::uint32_t w = 0; w * 64 < n; ++w) {
                if (!scope[w]) continue;
                const int k = int(std::min<std::uint32_t>(64, n - w * 64));
                hits[w] = set->containsMany(bets + std::size_t(w) * 64, k) & scope[w];
            }
        };
    else rule.decide = [](const Packed*, std::uint32_t, const std::uint64_t*, std::uint64_t*, std::uint32_t*) {};
    rule.outcome = [](std::uint32_t) { return Outcome{1, ReasonOp::Keep}; };
    rule.text = [](std::uint32_t) { return QString(); };
    RunOptions o;
    o.undoCopy = false;
    return list.run(rule, o, progress);
}

void registerBuiltinValueSources() {
    static std::once_flag once;
    std::call_once(once, [] { registerValueSource(QStringLiteral("history"), &HistoryValues::load); });
}

}  // namespace betlist
