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

#include "common/betlist/betlist.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace betlist {

enum class Zone { Front = 1, Back = 2, Whole = 3 };

inline std::uint64_t frontMask(const Shape& s, Packed b) { return maskOf(b, 0, s.frontPlaces); }
inline std::uint64_t backMask(const Shape& s, Packed b) { return maskOf(b, s.frontPlaces, s.places); }
std::uint64_t zoneMask(const Shape& s, Packed b, Zone zone);

// --- entered numbers (conflict, companion, keep)
enum class NumberKind { Conflict = 0, Companion = 1, Keep = 2 };

// A bet holds the entered numbers when each stands among its numbers, a
// number entered twice standing in both zones; three times, never.
class NumberTest {
public:
    NumberTest(const Shape& shape, const std::vector<int>& numbers);
    bool holdsAll(Packed bet) const {
        if (impossible_) return false;
        const std::uint64_t f = frontMask(shape_, bet), h = backMask(shape_, bet);
        return (once_ & ~(f | h)) == 0 && (twice_ & ~(f & h)) == 0;
    }
    bool holdsAny(Packed bet) const { return (once_ & (frontMask(shape_, bet) | backMask(shape_, bet))) != 0; }
    // Conflict removes bets holding all; companion those holding some but
    // not all; keep those not holding all.
    bool removes(NumberKind kind, Packed bet) const;

private:
    Shape shape_;
    std::uint64_t once_ = 0, twice_ = 0;
    bool impossible_ = false;
};

// Undo copy, then every remaining bet the kind removes is excluded with
// `reason`. Refused (Failed) without numbers or with more than ten.
CommandResult runNumberFilter(BetList& list, NumberKind kind, const std::vector<int>& numbers,
                              const QString& reason, const Progress& progress = {});

// --- keep and conflict groups
struct GroupSpec {
    bool keep = false;         // keep: remove bets holding no group; conflict: remove bets holding one
    Zone zone = Zone::Front;
    std::vector<int> numbers;  // entered numbers, repeats count twice
    int groupSize = 1;         // k
    std::vector<int> bankers;  // every group must hold these; 0 or > 63 is held by no bet
};

class GroupTest {
public:
    GroupTest(const Shape& shape, const GroupSpec& group);
    int matchCount(Packed bet) const;
    bool holdsBankers(Packed bet) const;
    // 0 nothing; conflict: 1 removed, 2 kept with the reason " "; keep: 1
    // removed for the count, 2 kept with the reason cleared, 3 removed for a banker.
    int action(Packed bet) const;

private:
    Shape shape_;
    GroupSpec group_;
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

// --- history same-number filters
struct Draw {
    std::int32_t issue = 0;
    Packed numbers = 0;  // in the places of the list's shape
};

// Numbers shared with past draws, found through sets of subsets of the
// draws' numbers built once: for each subset of a draw's zone numbers the
// latest draw holding it. A bet looks up its own subsets, so its cost does
// not grow with the number of draws.
class HistoryIndex {
public:
    // Draws latest first.
    HistoryIndex(const Shape& shape, Zone zone, std::vector<Draw> latestFirst);
    struct Match {
        int count = 0;  // most numbers of the zone shared with one draw
        int draw = -1;  // the latest draw sharing `count` (when count > 0 and asked for)
    };
    // Per-thread memory of the last bet's front numbers: consecutive bets of
    // a generated list share them.
    struct Cursor {
        std::uint64_t front = ~std::uint64_t{0};
        std::vector<std::uint32_t> entries;
        Match last;
        std::uint64_t lastKey = ~std::uint64_t{0};
        // One zone: the matches of recent keys, direct-mapped (the back
        // numbers of a generated list come round every few bets).
        std::vector<std::uint64_t> memoKey;
        std::vector<Match> memo;
        // Whole zone, from the second bet with the same front numbers on:
        // per back number and per back pair the largest front subset seen
        // with it and the latest draw holding both.
        int betsOfFront = 0;
        bool table = false;
        std::uint32_t generation = 0;
        int a0 = -1;
        std::uint32_t l0 = 0;
        std::vector<std::uint32_t> stamp1, stamp2;
        std::vector<std::uint8_t> a1, a2;
        std::vector<std::uint32_t> l1, l2;
    };
    // The draw is found only when count >= drawFrom. With drawFrom > 1 the
    // subsets too small to reach it are skipped, so a count below drawFrom
    // may come out lower than the true one (a filter needs only the bets at
    // or above it). A cursor serves one drawFrom.
    Match match(Packed bet, Cursor& cursor, int drawFrom = 1) const;
    Match match(Packed bet) const {
        Cursor c;
        return match(bet, c);
    }
    // The same by comparing with every draw (for checks and odd shapes).
    Match matchByDraws(Packed bet) const;

    std::int32_t issue(int draw) const { return draws_[size_t(draw)].issue; }
    int drawCount() const { return int(draws_.size()); }
    Zone zone() const { return zone_; }
    const Shape& shape() const { return shape_; }
    const std::vector<Draw>& draws() const { return draws_; }

private:
    struct Entry {
        std::uint64_t mask = 0;
        std::uint32_t latest = 0;
        std::uint32_t size = 0;
        std::uint64_t singles = 0;  // whole zone: back numbers seen with this front subset
        std::uint32_t s0 = 0, s1 = 0, p0 = 0, p1 = 0;
    };
    std::uint32_t find(std::uint64_t mask) const;  // entry + 1, 0 when absent
    void buildFrontTable(Cursor& cur) const;
    Match matchByTable(Cursor& cur, std::uint64_t backMask, int drawFrom) const;
    void entriesOf(std::uint64_t mask, std::vector<std::uint32_t>& out, int minSize = 0) const;
    std::uint32_t singleLatest(const Entry& e, int number) const;
    bool pairLatest(const Entry& e, int a, int b, std::uint32_t* latest) const;

    Shape shape_;
    Zone zone_;
    std::vector<Draw> draws_;
    bool twoPart_ = false;   // whole zone: front subsets with their back numbers
    bool byDraws_ = false;   // shapes the subsets do not serve
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;
    std::uint64_t slotMask_ = 0;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> singles_;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> pairs_;
    std::uint32_t emptyEntry_ = 0;  // entry + 1 of the empty front subset (whole zone)
};

// The values a history run leaves (`canshu`): shared numbers of each bet.
class HistoryValues : public ValueSource {
public:
    explicit HistoryValues(std::shared_ptr<const HistoryIndex> index) : index_(std::move(index)) {}
    int value(Packed bet) const override { return index_->match(bet).count; }
    QString kind() const override { return QStringLiteral("history"); }
    QByteArray save() const override;
    static std::shared_ptr<const ValueSource> load(const QByteArray& data);

private:
    std::shared_ptr<const HistoryIndex> index_;
};

// Undo copy; every remaining bet sharing at least `threshold` numbers of the
// zone with one of the draws is excluded with reason(count, issue of the
// latest draw sharing that many). The bets that were remaining get their
// shared count as value, the others 0. threshold <= 0 or no draws removes
// nothing (every value 0).
CommandResult runHistoryFilter(BetList& list, Zone zone, int threshold, std::vector<Draw> latestFirst,
                               const std::function<QString(int count, std::int32_t issue)>& reason,
                               const Progress& progress = {});

// Registers the value sources of this file for lists read back.
void registerBuiltinValueSources();

}  // namespace betlist
