#pragma once
// How many numbers each bet of a list shares with one draw, counted in one
// parallel pass over the list. A bet's front hits are the draw's front
// numbers among the bet's front places, its back hits the draw's back
// numbers among its back places (a list of one zone has none). A number
// counts once however often a bet holds it, so hits are 0..5 and 0..2.
//
// The pass keeps, per block of bets, how many remaining and filtered bets
// have each pair of hits. The grids read rows through that: the k-th bet of
// a side in list order or by hits (front hits, then back hits, both
// descending; list order among equal hits) is found by a binary search over
// the blocks and a scan of one block. Nothing per bet is kept.
//
// A check works on the list as it stood when it ran: it holds a copy that
// later commands of the list do not change.

#include "common/betlist/betlist.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zonepick::prize {

// The draw a check compares with: five front numbers and two back numbers.
struct DrawNumbers {
    std::int32_t issue = 0;
    std::array<int, 5> front{};
    std::array<int, 2> back{};
    std::uint64_t frontMask() const;
    std::uint64_t backMask() const;
};

// The last stored draw of the process state; nullopt with an empty history.
std::optional<DrawNumbers> lastDraw();

struct Hits {
    int front = 0;
    int back = 0;
    bool operator==(const Hits&) const = default;
};

// The hits of one bet of a list of `shape`, counted plainly (the reference
// the pass is checked against).
Hits hitsOf(const betlist::Shape& shape, betlist::Packed bet, const DrawNumbers& draw);

enum class Side { Remaining = 0, Filtered = 1 };
enum class Order { List, ByHits };

class HitCheck {
public:
    static constexpr int BackClasses = 3;
    static constexpr int Classes = 6 * BackClasses;
    static constexpr int BlockShift = 12;
    static constexpr long long BlockBets = 1LL << BlockShift;
    static int classOf(Hits h) { return h.front * BackClasses + h.back; }
    static Hits hitsOfClass(int c) { return {c / BackClasses, c % BackClasses}; }

    // Counts the hits of every bet of `list` (a copy is taken). Null when
    // the progress hook cancelled.
    static std::shared_ptr<const HitCheck> run(const betlist::BetList& list, const DrawNumbers& draw,
                                               const betlist::Progress& progress = {});

    const betlist::BetList& list() const { return *list_; }
    const std::shared_ptr<const betlist::BetList>& listPtr() const { return list_; }
    const DrawNumbers& draw() const { return draw_; }
    Hits hits(betlist::Packed bet) const;

    long long count(Side side, int cls) const { return counts_[size_t(int(side) * Classes + cls)]; }
    long long count(Side side, Hits h) const { return count(side, classOf(h)); }
    long long sideCount(Side side) const { return side == Side::Remaining ? remaining_ : filtered_; }

    // What a grid shows: every bet of a side in an order, or the bets of a
    // side whose idx lies in a page (list order).
    struct View {
        Side side = Side::Remaining;
        Order order = Order::List;
        std::optional<long long> page;
        static View all(Side s, Order o = Order::List) { return {s, o, std::nullopt}; }
        static View ofPage(Side s, long long page) { return {s, Order::List, page}; }
    };
    long long rowCount(const View& v) const;
    // The idx of a row (from 0); 0 when out of range.
    long long rowIdx(const View& v, long long row) const;
    // Every bet of a side in an order; f returns false to stop, and so does
    // the result.
    bool forEach(Side side, Order order, const std::function<bool(long long idx, betlist::Packed bet)>& f) const;

    // Bets of a side with idx below `idx`.
    long long rank(Side side, long long idx) const;

private:
    HitCheck() = default;
    // The k-th (from 0) bet of a side in block b whose class is `cls` (-1: any).
    long long selectInBlock(Side side, int cls, std::size_t block, long long k) const;
    long long selectSide(Side side, long long k) const;
    long long selectClass(Side side, int cls, long long k) const;
    const long long* sidePrefix(Side s) const { return &sidePrefix_[size_t(int(s)) * (blocks_ + 1)]; }
    const long long* classPrefix(Side s, int cls) const {
        return &classPrefix_[size_t(int(s) * Classes + cls) * (blocks_ + 1)];
    }

    std::shared_ptr<const betlist::BetList> list_;
    DrawNumbers draw_;
    std::array<std::uint64_t, 256> frontBit_{};  // bit of a number in the draw's front zone, else 0
    std::array<std::uint64_t, 256> backBit_{};
    int frontPlaces_ = 5, places_ = 7;
    std::array<long long, 2 * Classes> counts_{};
    long long remaining_ = 0, filtered_ = 0;
    std::size_t blocks_ = 0;
    // Bets of a side (and class) before each block; blocks_ + 1 entries each.
    std::vector<long long> sidePrefix_;
    std::vector<long long> classPrefix_;
};

}  // namespace zonepick::prize
