#pragma once
// A prize check's pass over a bet list: every bet falls in one of a few
// classes (how well it matches a draw), counted in one parallel pass per
// block of bets and per side (remaining or filtered). Nothing per bet is
// kept: the k-th bet of a side, in list order or best class first, is found
// by a binary search over the blocks' counts and a scan of one block, in
// which the class of a bet is computed again.
//
// Invariants:
// - classOf is a pure function of the packed bet, 0 <= class < classes().
// - A check holds its own copy of the list: later commands on the list do
//   not change what it shows or what its record lists.
// - "Best first" is class descending, idx ascending among equal classes.

#include "common/betlist/betlist.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace common {
inline namespace prize {

enum class Side { Remaining = 0, Filtered = 1 };
enum class Order { List, BestFirst };
// How a view's page is cut: Rows, page n is rows (n-1)*PageSize ..
// n*PageSize-1 of the side in the view's order; Idx, the bets of the side
// whose idx lies in the list's page n, in list order.
enum class Paging { Rows, Idx };

class ClassCheck {
public:
    static constexpr int BlockShift = 12;
    static constexpr long long BlockBets = 1LL << BlockShift;
    static constexpr int MaxClasses = 64;
    using Classifier = std::function<int(betlist::Packed)>;

    // Classes every bet of `list` (a copy is taken). `classOf` is inlined in
    // the pass; null when the progress hook cancelled.
    template <typename F>
    static std::shared_ptr<const ClassCheck> run(const betlist::BetList& list, int classes, F classOf,
                                                 const betlist::Progress& progress = {});

    const betlist::BetList& list() const { return *list_; }
    int classes() const { return classes_; }
    int classOf(betlist::Packed bet) const { return classify_(bet); }

    long long count(Side side, int cls) const { return counts_[size_t(int(side) * classes_ + cls)]; }
    long long sideCount(Side side) const { return side == Side::Remaining ? remaining_ : filtered_; }

    // What a grid shows: the bets of a side in an order, or one page of them.
    struct View {
        Side side = Side::Remaining;
        Order order = Order::List;
        std::optional<long long> page;
        Paging paging = Paging::Rows;
    };
    long long rowCount(const View& v) const;
    // The idx of a row (from 0); 0 when out of range.
    long long rowIdx(const View& v, long long row) const;
    // The bets of a view in its order; f returns false to stop, and so does
    // the result.
    bool forEach(const View& v, const std::function<bool(long long idx, betlist::Packed bet)>& f) const;
    // Bets of a side with idx below `idx`.
    long long rank(Side side, long long idx) const;

private:
    ClassCheck() = default;
    long long selectInBlock(Side side, int cls, std::size_t block, long long k) const;
    long long selectSide(Side side, long long k) const;
    long long selectClass(Side side, int cls, long long k) const;
    long long underlyingIdx(Side side, Order order, long long row) const;
    bool scanBlock(Side side, int cls, std::size_t b, const std::function<bool(long long, betlist::Packed)>& f) const;
    const long long* sidePrefix(Side s) const { return &sidePrefix_[size_t(int(s)) * (blocks_ + 1)]; }
    const long long* classPrefix(Side s, int cls) const {
        return &classPrefix_[size_t(int(s) * classes_ + cls) * (blocks_ + 1)];
    }
    bool runBlocks(
        const std::function<void(const betlist::Packed*, std::uint32_t, const std::uint64_t*, std::uint32_t*)>& count,
        const betlist::Progress& progress);

    std::shared_ptr<const betlist::BetList> list_;
    Classifier classify_;
    int classes_ = 1;
    std::vector<long long> counts_;
    long long remaining_ = 0, filtered_ = 0;
    std::size_t blocks_ = 0;
    std::vector<long long> sidePrefix_;
    std::vector<long long> classPrefix_;
};

template <typename F>
std::shared_ptr<const ClassCheck> ClassCheck::run(const betlist::BetList& list, int classes, F classOf,
                                                  const betlist::Progress& progress) {
    std::shared_ptr<ClassCheck> c(new ClassCheck);
    c->list_ = list.copy();
    c->classes_ = std::clamp(classes, 1, MaxClasses);
    c->classify_ = classOf;
    const int n = c->classes_;
    // out[side * n + class]; ex is null when no bet of the block is excluded.
    auto count = [classOf, n](const betlist::Packed* bets, std::uint32_t m, const std::uint64_t* ex,
                              std::uint32_t* out) {
        if (!ex) {
            for (std::uint32_t i = 0; i < m; ++i) ++out[classOf(bets[i])];
            return;
        }
        for (std::uint32_t i = 0; i < m; ++i) {
            const std::uint32_t side = std::uint32_t(ex[i >> 6] >> (i & 63)) & 1u;
            ++out[side * std::uint32_t(n) + std::uint32_t(classOf(bets[i]))];
        }
    };
    if (!c->runBlocks(count, progress)) return nullptr;
    return c;
}

}  // namespace prize
}  // namespace common
