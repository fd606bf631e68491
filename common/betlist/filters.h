#pragma once
// The list filters that need no parameter table: entered numbers, keep and
// conflict groups, the group template and the history same-number filters.
// Each is a predicate over the packed numbers, run in parallel over the
// chunks as one command; texts (reasons) come from the calling program.
//
// Zones follow the list's shape: the front zone is places
// [0, frontPlaces), the back zone the places after it. A number takes part
// by membership (1..63); a bet holding a number twice in one zone holds it
// once.

#include "common/betlist/alias.h"
#include "common/betlist/betlist.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace common::betlist {

enum class Zone { Front = 1, Back = 2, Whole = 3 };

inline std::uint64_t frontMask(const Shape& s, Packed b) { return maskOf(b, 0, s.frontPlaces); }
inline std::uint64_t backMask(const Shape& s, Packed b) { return maskOf(b, s.frontPlaces, s.places); }

// --- entered numbers (conflict, companion, keep)
enum class NumberKind { Conflict = 0, Companion = 1, Keep = 2 };

// Whether a byte of x equals v (1..255), for all eight bytes at once: a
// byte is v exactly when its xor with v is zero.
inline bool holdsByte(Packed x, std::uint8_t v) {
    const std::uint64_t y = x ^ (0x0101010101010101ULL * v);
    return ((y - 0x0101010101010101ULL) & ~y & 0x8080808080808080ULL) != 0;
}

// A bet holds the entered numbers when each stands among its numbers, a
// number entered twice standing in both zones; three times, never. Each
// number is looked for in all the zone's bytes at once.
class NumberTest {
public:
    NumberTest(const Shape& shape, const std::vector<int>& numbers);
    bool holdsAll(Packed bet) const {
        if (impossible_) return false;
        bool all = true;
        for (int k = 0; k < once_; ++k) all &= holdsByte(bet & zones_, numbers_[k]);
        for (int k = once_; k < count_; ++k)
            all &= holdsByte(bet & front_, numbers_[k]) && holdsByte(bet & back_, numbers_[k]);
        return all;
    }
    bool holdsAny(Packed bet) const {
        bool any = false;
        for (int k = 0; k < count_; ++k) any |= holdsByte(bet & zones_, numbers_[k]);
        return any;
    }
    // Conflict removes bets holding all; companion those holding some but
    // not all; keep those not holding all.
    bool removes(NumberKind kind, Packed bet) const;
    // The numbers when each was entered once (a bet then holds all when
    // each stands in its zones' bytes), else empty.
    std::vector<std::uint8_t> onceOnly() const {
        if (impossible_ || once_ != count_) return {};
        return {numbers_.begin(), numbers_.begin() + count_};
    }
    Packed zones() const { return zones_; }

private:
    // The bytes of the front zone, the back zone and both.
    Packed front_ = 0, back_ = 0, zones_ = 0;
    // The numbers entered once, then those entered twice (each once here).
    std::array<std::uint8_t, 10> numbers_{};
    int once_ = 0, count_ = 0;
    bool impossible_ = false;
};

// Undo copy, then every remaining bet the kind removes is excluded with
// `reason`. Refused (Failed) without numbers or with more than ten.
CommandResult runNumberFilter(BetList& list, NumberKind kind, const std::vector<int>& numbers, const QString& reason,
                              const Progress& progress = {});

// --- keep and conflict groups
struct GroupSpec {
    bool keep = false;  // keep: remove bets holding no group; conflict: remove bets holding one
    Zone zone = Zone::Front;
    std::vector<int> numbers;  // entered numbers, repeats count twice
    int groupSize = 1;         // k
    std::vector<int> bankers;  // every group must hold these; 0 or > 63 is held by no bet
};

class GroupTest {
public:
    GroupTest(const Shape& shape, const GroupSpec& group);
    int matchCount(Packed bet) const { return matchesIn(zoneOf(bet)); }
    bool holdsBankers(Packed bet) const { return holdsBankersIn(zoneOf(bet)); }
    // 0 nothing; conflict: 1 removed, 2 kept with the reason " "; keep: 1
    // removed for the count, 2 kept with the reason cleared, 3 removed for a banker.
    int action(Packed bet) const {
        // The zone's numbers are read once for both tests: they were half
        // of what a group filter spends on a bet.
        const std::uint64_t z = zoneOf(bet);
        const bool group = matchesIn(z) >= group_.groupSize;
        if (!group_.keep) {
            if (!group) return 0;
            return holdsBankersIn(z) ? 1 : 2;
        }
        if (!group) return 1;
        return holdsBankersIn(z) ? 2 : 3;
    }

private:
    std::uint64_t zoneOf(Packed bet) const { return maskOf(bet, from_, to_); }
    int matchesIn(std::uint64_t z) const {
        int c = 0;
        for (std::uint64_t layer : layers_) c += bitCount(layer & z);
        return c;
    }
    bool holdsBankersIn(std::uint64_t z) const { return !bankerImpossible_ && (bankers_ & ~z) == 0; }

    GroupSpec group_;
    int from_ = 0, to_ = 0;  // the places of the group's zone
    std::vector<std::uint64_t> layers_;
    std::uint64_t bankers_ = 0;
    bool bankerImpossible_ = false;
};

// Undo copy, then the actions above on the remaining bets; `groupReason` for
// a bet removed by the count, `bankerReason` for one the keep filter removes
// for a banker.
CommandResult runGroupFilter(BetList& list, const GroupSpec& group, const QString& groupReason,
                             const QString& bankerReason, const Progress& progress = {});

// --- group template
// Excludes every remaining bet equal, place by place, to a bet of
// `templ` (excluded template bets count too). No undo copy, no reason.
CommandResult runTemplateFilter(BetList& list, const BetList* templ, const Progress& progress = {});

// --- history same-number filters: the subsets index of the draws (drawsubsets.cpp)
struct Draw {
    std::int32_t issue = 0;
    Packed numbers = 0;  // in the places of the list's shape
};

// Numbers shared with past draws, found through sets of subsets of the
// draws' numbers built once: for each subset of a draw's zone numbers the
// latest draw holding it (whole zone: per front subset, also per back
// number and back pair seen with it). A bet looks up its own subsets, so
// its cost does not grow with the number of draws.
//
// A match is also kept as one word (`Best`): the count in the top bits,
// below it how far the draw lies from the oldest one possible, so the
// better of two matches (more numbers, or as many in a later draw) is the
// larger word and the best of many is their maximum. 0: none.
class HistoryIndex {
public:
    using Best = std::uint32_t;
    static constexpr int CountShift = 28;
    static constexpr std::uint32_t MaxDraws = 1u << CountShift;
    static Best best(int count, std::uint32_t draw) { return Best(count) << CountShift | (MaxDraws - 1 - draw); }
    static int countOf(Best b) { return int(b >> CountShift); }
    static std::uint32_t drawOf(Best b) { return MaxDraws - 1 - (b & (MaxDraws - 1)); }

    // Draws latest first (fewer than MaxDraws, else std::length_error).
    // Subsets of fewer than `minSize` numbers (whole zone: front numbers)
    // are left out: a filter passes what its threshold needs, and counts
    // below that may then come out too low.
    // With hitsAt, the scan for hits alone at that threshold is readied (see
    // prepareHits); with hitsOnly too the index may hold nothing more, when
    // that scan needs nothing more, and serves that scan alone.
    HistoryIndex(const Shape& shape, Zone zone, std::vector<Draw> latestFirst, int minSize = 0, int hitsAt = 0,
                 bool hitsOnly = false);
    struct Match {
        int count = 0;  // most numbers of the zone shared with one draw
        int draw = -1;  // the latest draw sharing `count` (when count > 0)
    };
    // Per-thread memory of the bets before: consecutive bets of a
    // generated list share their front numbers, and their back numbers
    // come round every few bets.
    struct Cursor {
        int from = -1;  // the drawFrom the memory below holds for
        // One zone: the last key (the zone's places) and recent keys, direct-mapped.
        Packed lastKey = ~Packed{0};
        Best last = 0;
        std::vector<std::uint64_t> memoKey;
        std::vector<Best> memo;
        // Whole zone: the entries of the last front numbers and, from the
        // second bet with them on, the best per back number and per back
        // pair, each under the generation of its front in the top half.
        Packed front = ~Packed{0};  // the front places
        std::vector<std::uint32_t> entries;
        int betsOfFront = 0;
        bool table = false;
        Best base = 0;
        std::uint64_t generation = 0;
        std::vector<std::uint64_t> single, pair;
    };
    // The draw is found only when count >= drawFrom. With drawFrom > 1 the
    // subsets too small to reach it are skipped, so a count below drawFrom
    // may come out lower than the true one (a filter needs only the bets at
    // or above it). A cursor serves one drawFrom at a time.
    Match match(Packed bet, Cursor& cursor, int drawFrom = 1) const { return matchOf(bestOf(bet, cursor, drawFrom)); }
    Match match(Packed bet) const { return matchOf(bestOf(bet, 1)); }
    // The same by comparing with every draw (for checks and odd shapes).
    Match matchByDraws(Packed bet) const;

    Best bestOf(Packed bet, Cursor& cursor, int drawFrom) const;
    Best bestOf(Packed bet, int drawFrom) const;  // without a cursor
    // A filter's work on n bets (n <= ChunkBets): the bets of `scope`
    // sharing at least `threshold` numbers get their bit set in `hits`
    // (zeroed beforehand).
    void scan(const Packed* bets, std::uint32_t n, const std::uint64_t* scope, int threshold, Cursor& cursor,
              std::uint64_t* hits) const;

    std::int32_t issue(int draw) const { return draws_[size_t(draw)].issue; }
    std::size_t bytes() const;  // memory held
    Zone zone() const { return zone_; }
    const Shape& shape() const { return shape_; }
    const std::vector<Draw>& draws() const { return draws_; }

private:
    // Readies the scan for hits alone at `threshold` over the whole draw:
    // per front subset that tells a hit, what it needs by the subset's rank.
    void prepareHits(int threshold);
    void hitsOfWhole(const Packed* bets, std::uint32_t n, const std::uint64_t* scope, int threshold,
                     std::uint64_t* hits) const;
    struct Entry {
        std::uint64_t mask = 0;
        Best best = 0;  // size numbers, the latest draw holding them
        std::uint32_t size = 0;
        std::uint64_t singles = 0;  // whole zone: back numbers seen with this front subset
        std::uint32_t s0 = 0, s1 = 0, p0 = 0, p1 = 0;
    };
    // The subsets of one size: by their rank among the subsets of the
    // numbers up to the draws' largest when those are few enough to keep
    // at hand, else in open addressing. A subset's value: its best match
    // (one zone) or entry + 1 (whole zone); 0 when no draw holds it.
    struct Slot {
        std::uint64_t mask = 0;
        std::uint32_t value = 0;
    };
    struct Table {
        bool dense = false;
        std::vector<std::uint32_t> values;  // dense: by rank
        std::vector<Slot> cells;            // else
        std::vector<std::uint64_t> held;    // with cells, when not too many: a bit per rank held
        std::uint64_t mask = 0;
        std::size_t used = 0;
    };
    static Match matchOf(Best b) {
        Match m;
        m.count = countOf(b);
        if (m.count > 0) m.draw = int(drawOf(b));
        return m;
    }
    std::uint32_t find(std::uint64_t mask) const;     // whole zone: entry + 1, 0 when absent
    std::uint32_t valueOf(std::uint64_t mask) const;  // of a nonempty subset
    std::uint32_t* valueAt(std::uint64_t mask);       // its cell, added when absent (building)
    int smallest(int drawFrom) const;                 // subset size a lookup starts from
    Best bestOfZone(std::uint64_t mask, int from) const;
    void entriesOf(std::uint64_t front, int from, std::vector<std::uint32_t>& out) const;
    Best bestOfEntries(const std::uint32_t* ids, std::size_t n, std::uint64_t back, int drawFrom) const;
    void tableOfFront(Cursor& cur) const;
    Best bestOfTable(const Cursor& cur, std::uint64_t back) const;
    Best bestWhole(Packed bet, Cursor& cur, int from) const;
    Best bestOne(Packed bet, Cursor& cur, int from) const;
    std::size_t memoSlot(Packed bet, Cursor& cur, int from) const;
    Best bestByDraws(Packed bet) const;
    void reset(Cursor& cur, int drawFrom) const;
    std::uint64_t zoneMaskOf(Packed bet) const {
        return zone_ == Zone::Back ? backMask(shape_, bet) : frontMask(shape_, bet);
    }

    Shape shape_;
    Zone zone_;
    std::vector<Draw> draws_;
    int minSize_ = 0;
    Packed keyBytes_ = 0;   // the places of a bet that key its lookups
    bool twoPart_ = false;  // whole zone: front subsets with their back numbers
    bool byDraws_ = false;  // shapes the subsets do not serve
    std::vector<Entry> entries_;
    std::array<Table, MaxPlaces + 1> tables_;             // nonempty subsets, by their size
    std::uint64_t numbers_ = 0;                           // the numbers the draws hold (their largest bounds the ranks)
    std::vector<std::pair<std::uint8_t, Best>> singles_;  // number, best with size + 1
    std::vector<std::pair<std::uint16_t, Best>> pairs_;   // lower << 6 | higher, best with size + 2; by key
    std::uint32_t emptyEntry_ = 0;                        // entry + 1 of the empty front subset (whole zone)
    // What prepareHits leaves: each back pair of the draws as an index (a
    // pair no draw holds, or one number, is NoPair); by rank, when they
    // are few enough to keep at hand, a bit per front subset of threshold
    // numbers held, the back numbers held with each subset of one less, and
    // the back pairs with each of two less (two words of pair indexes).
    static constexpr std::uint8_t NoPair = 127;
    struct Hits {
        int threshold = -1;  // none prepared
        std::array<std::uint8_t, 64 * 64> pairIndex{};
        std::vector<std::uint64_t> held, singles, pairs;
    };
    Hits hits_;
    bool hitsAlone_ = false;  // hits_ needs no lookup in the tables above
};

// The values a history run leaves (`canshu`): shared numbers of each bet,
// from an index of every subset built when the first value is asked for.
class HistoryValues : public ValueSource {
public:
    // `full`, when given, is an index of these draws with no subset left out.
    HistoryValues(const Shape& shape, Zone zone, std::vector<Draw> latestFirst,
                  std::shared_ptr<const HistoryIndex> full = nullptr);
    int value(Packed bet) const override { return index().match(bet).count; }
    QString kind() const override { return QStringLiteral("history"); }
    QByteArray save() const override;
    static std::shared_ptr<const ValueSource> load(const QByteArray& data);

private:
    const HistoryIndex& index() const;
    Shape shape_;
    Zone zone_;
    std::vector<Draw> draws_;
    mutable std::once_flag built_;
    mutable std::shared_ptr<const HistoryIndex> index_;
};

// The reasons a history run derives from the bets it removed: the slots
// are the numbers a bet shares with one draw and the issue of the latest
// draw sharing that many. Its index holds the subsets that reach the
// threshold, which is exact for every bet that reaches it; a bet that does
// not gets a count of 0 and issue 0.
enum HistorySlot { HistoryCount = 0, HistoryIssue = 1 };
class HistoryReasons : public ReasonSource {
public:
    // `index`, when given, is the run's index of these draws and threshold.
    HistoryReasons(const Shape& shape, Zone zone, int threshold, std::vector<Draw> latestFirst,
                   std::shared_ptr<const HistoryIndex> index = nullptr);
    int slotCount() const override { return 2; }
    void slotValues(Packed bet, std::int64_t* out) const override;
    QString kind() const override { return QStringLiteral("history"); }
    QByteArray save() const override;
    std::size_t bytes() const override;
    static std::shared_ptr<const ReasonSource> load(const QByteArray& data);
    // The smallest subset the index of a run keeps.
    static int minSize(const Shape& shape, Zone zone, int threshold);

private:
    const HistoryIndex& index() const;
    Shape shape_;
    Zone zone_;
    int threshold_;
    std::vector<Draw> draws_;
    mutable std::once_flag built_;
    mutable std::shared_ptr<const HistoryIndex> index_;
};

// Undo copy; every remaining bet sharing at least `threshold` numbers of the
// zone with one of the draws is excluded with its reason: `reason` with the
// slots above filled for that bet, worked out when the text is asked for
// (one derived code for every bet the run removes). The bets that were
// remaining get their shared count as value, the others 0. threshold <= 0
// or no draws removes nothing (every value 0).
CommandResult runHistoryFilter(BetList& list, Zone zone, int threshold, std::vector<Draw> latestFirst,
                               const ReasonPattern& reason, const Progress& progress = {});

// Registers the value and reason sources of this file for lists read back.
void registerBuiltinValueSources();

}  // namespace common::betlist
