/*
 * Counts the draw's numbers in each bet by turning them into bits, so a bet needs one table lookup
 * per place and a bit count. Front and back hits form one class number, front * 3 + back, which
 * ClassCheck tallies over the list; 3 front and 1 back give 10. The classifier stays in the
 * result, so hits() agrees with the counts.
 */
#include "zonepick/prize/hitcheck.h"

#include "zonepick/state/state.h"

#include <algorithm>
#include <bit>

namespace zonepick::prize {

namespace {

// Bit k for the k-th distinct number of the zone (1..255); 0 elsewhere.
void fillBits(std::array<std::uint64_t, 256>& bits, const int* n, int count) {
    bits.fill(0);
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const int v = n[i];
        // Entry 0 stays empty, so a zero byte in a bet hits nothing. Numbers 3, 7, 7, 12 get bits
        // 1, 2 and 4; the second 7 is skipped.
        if (v <= 0 || v > 255 || bits[size_t(v)]) continue;
        bits[size_t(v)] = std::uint64_t{1} << k++;
    }
}

// The classifier of the common shapes, its loops of fixed length.
template <int F, int B>
struct FixedShapeClassifier {
    HitClassifier c;
    int operator()(betlist::Packed bet) const {
        std::uint64_t f = 0, b = 0;
        for (int i = 0; i < F; ++i) f |= c.frontBit[(bet >> (8 * i)) & 0xFF];
        for (int i = 0; i < B; ++i) b |= c.backBit[(bet >> (8 * (F + i))) & 0xFF];
        // Needs no cap: fillBits sets at most five front and two back bits.
        return betlist::bitCount(f) * HitCheck::BackClasses + betlist::bitCount(b);
    }
};

}  // namespace

int HitClassifier::operator()(betlist::Packed bet) const {
    std::uint64_t f = 0, b = 0;
    for (int i = 0; i < frontPlaces; ++i) f |= frontBit[(bet >> (8 * i)) & 0xFF];
    for (int i = frontPlaces; i < places; ++i) b |= backBit[(bet >> (8 * i)) & 0xFF];
    return std::min(betlist::bitCount(f), 5) * HitCheck::BackClasses + std::min(betlist::bitCount(b), 2);
}

std::optional<DrawNumbers> lastDraw() {
    const state::DrawHistory& h = state::state().history;
    const int row = h.DrawCount;
    // Rows count from 1, so the draw count is also the last row.
    if (row < 1 || !h.HistoryDraws.containsRow(row)) return std::nullopt;
    DrawNumbers d;
    d.issue = h.HistoryDraws(row, 0);
    for (int k = 0; k < 5; ++k) d.front[size_t(k)] = h.HistoryDraws(row, k + 1);
    for (int k = 0; k < 2; ++k) d.back[size_t(k)] = h.HistoryDraws(row, k + 6);
    return d;
}

std::shared_ptr<const HitCheck> HitCheck::run(const betlist::BetList& list, const DrawNumbers& draw,
                                              const betlist::Progress& progress) {
    using common::prize::ClassCheck;
    std::shared_ptr<HitCheck> c(new HitCheck);
    c->draw_ = draw;
    HitClassifier& k = c->classify_;
    // A drawn number twice in one zone counts once, as it does in a bet.
    fillBits(k.frontBit, draw.front.data(), 5);
    fillBits(k.backBit, draw.back.data(), 2);
    const betlist::Shape& shape = list.shape();
    k.frontPlaces = std::clamp(shape.frontPlaces, 0, betlist::MaxPlaces);
    // Never below frontPlaces, so the back range can't be negative.
    k.places = std::clamp(shape.places, k.frontPlaces, betlist::MaxPlaces);
    if (k.frontPlaces == 5 && k.places == 7)
        c->classes_ = ClassCheck::run(list, Classes, FixedShapeClassifier<5, 2>{k}, progress);
    else if (k.frontPlaces == 6 && k.places == 6)
        c->classes_ = ClassCheck::run(list, Classes, FixedShapeClassifier<6, 0>{k}, progress);
    else
        c->classes_ = ClassCheck::run(list, Classes, k, progress);
    // A HitCheck handed out thus has its classes_, which the accessors dereference unchecked.
    if (!c->classes_) return nullptr;
    return c;
}

common::prize::ClassCheck::View HitCheck::classView(const View& v) {
    return {v.side, v.order == Order::ByHits ? common::prize::Order::BestFirst : common::prize::Order::List, v.page,
            common::prize::Paging::Idx};
}

}  // namespace zonepick::prize
