#pragma once
// How many numbers each bet of a list shares with one draw, counted in one
// parallel pass over the list. A bet's front hits are the draw's front
// numbers among the bet's front places, its back hits the draw's back
// numbers among its back places (a list of one zone has none). A number
// counts once however often a bet holds it, so hits are 0..5 and 0..2.
//
// The pair of hits is the bet's class in the shared class check, which
// counts them per block and finds the rows of the grids. Best first is by
// hits (front hits, then back hits, both descending; list order among equal
// hits); a page holds the bets whose idx lies in it, in list order.
//
// A check works on the list as it stood when it ran: it holds a copy that
// later commands of the list do not change.

#include "common/betlist/betlist.h"
#include "common/prize/classcheck.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace zonepick::prize {

// The draw a check compares with: five front numbers and two back numbers.
struct DrawNumbers {
    std::int32_t issue = 0;
    std::array<int, 5> front{};
    std::array<int, 2> back{};
};

// The last stored draw of the process state; nullopt with an empty history.
std::optional<DrawNumbers> lastDraw();

struct Hits {
    int front = 0;
    int back = 0;
    bool operator==(const Hits&) const = default;
};

using common::prize::Side;
enum class Order { List, ByHits };

// The class of a bet, from the draw's numbers as bits: front places
// [0, frontPlaces), back places [frontPlaces, places).
struct HitClassifier {
    std::array<std::uint64_t, 256> frontBit{};  // bit of a number in the draw's front zone, else 0
    std::array<std::uint64_t, 256> backBit{};
    int frontPlaces = 5, places = 7;
    int operator()(betlist::Packed bet) const;
};

class HitCheck {
public:
    static constexpr int BackClasses = 3;
    static constexpr int Classes = 6 * BackClasses;
    static int classOf(Hits h) { return h.front * BackClasses + h.back; }
    static Hits hitsOfClass(int c) { return {c / BackClasses, c % BackClasses}; }

    // Counts the hits of every bet of `list` (a copy is taken). Null when
    // the progress hook cancelled.
    static std::shared_ptr<const HitCheck> run(const betlist::BetList& list, const DrawNumbers& draw,
                                               const betlist::Progress& progress = {});

    const betlist::BetList& list() const { return classes_->list(); }
    const DrawNumbers& draw() const { return draw_; }
    Hits hits(betlist::Packed bet) const { return hitsOfClass(classify_(bet)); }

    long long count(Side side, int cls) const { return classes_->count(side, cls); }
    long long count(Side side, Hits h) const { return count(side, classOf(h)); }
    long long sideCount(Side side) const { return classes_->sideCount(side); }

    // What a grid shows: every bet of a side in an order, or the bets of a
    // side whose idx lies in a page (list order).
    struct View {
        Side side = Side::Remaining;
        Order order = Order::List;
        std::optional<long long> page;
        static View all(Side s, Order o = Order::List) { return {s, o, std::nullopt}; }
        static View ofPage(Side s, long long page) { return {s, Order::List, page}; }
    };
    // The same view of the shared check, for its grid model.
    static common::prize::ClassCheck::View classView(const View& v);
    const common::prize::ClassCheck& classes() const { return *classes_; }

    long long rowCount(const View& v) const { return classes_->rowCount(classView(v)); }
    // The idx of a row (from 0); 0 when out of range.
    long long rowIdx(const View& v, long long row) const { return classes_->rowIdx(classView(v), row); }
    // Every bet of a side in an order; f returns false to stop, and so does
    // the result.
    bool forEach(Side side, Order order, const std::function<bool(long long idx, betlist::Packed bet)>& f) const {
        return classes_->forEach(classView(View::all(side, order)), f);
    }

    // Bets of a side with idx below `idx`.
    long long rank(Side side, long long idx) const { return classes_->rank(side, idx); }

private:
    HitCheck() = default;

    std::shared_ptr<const common::prize::ClassCheck> classes_;
    DrawNumbers draw_;
    HitClassifier classify_;
};

}  // namespace zonepick::prize
