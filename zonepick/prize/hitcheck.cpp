#include "zonepick/prize/hitcheck.h"

#include "common/betlist/parallel.h"
#include "zonepick/state/state.h"

#include <algorithm>
#include <bit>

namespace zonepick::prize {

namespace {

constexpr int BlocksPerChunk = int(betlist::ChunkBets >> HitCheck::BlockShift);
static_assert(BlocksPerChunk * HitCheck::BlockBets == betlist::ChunkBets);

std::uint64_t maskOfNumbers(const int* n, int count) {
    std::uint64_t m = 0;
    for (int i = 0; i < count; ++i)
        if (n[i] > 0 && n[i] < 64) m |= std::uint64_t{1} << n[i];
    return m;
}

// Bit k for the k-th distinct number of the zone (1..255); 0 elsewhere.
void fillBits(std::array<std::uint64_t, 256>& bits, const int* n, int count) {
    bits.fill(0);
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const int v = n[i];
        if (v <= 0 || v > 255 || bits[size_t(v)]) continue;
        bits[size_t(v)] = std::uint64_t{1} << k++;
    }
}

template <int F, int B>
inline int classOfBet(betlist::Packed bet, const std::uint64_t* fb, const std::uint64_t* bb) {
    std::uint64_t f = 0, b = 0;
    for (int i = 0; i < F; ++i) f |= fb[(bet >> (8 * i)) & 0xFF];
    for (int i = 0; i < B; ++i) b |= bb[(bet >> (8 * (F + i))) & 0xFF];
    return std::popcount(f) * HitCheck::BackClasses + std::popcount(b);
}

inline int classOfBet(betlist::Packed bet, int frontPlaces, int places, const std::uint64_t* fb,
                      const std::uint64_t* bb) {
    std::uint64_t f = 0, b = 0;
    for (int i = 0; i < frontPlaces; ++i) f |= fb[(bet >> (8 * i)) & 0xFF];
    for (int i = frontPlaces; i < places; ++i) b |= bb[(bet >> (8 * i)) & 0xFF];
    return std::min(std::popcount(f), 5) * HitCheck::BackClasses + std::min(std::popcount(b), 2);
}

// Counts of one block: [side * Classes + class].
using BlockCounts = std::array<std::uint32_t, 2 * HitCheck::Classes>;

template <int F, int B>
void countBlock(const betlist::Packed* bets, std::uint32_t n, const std::uint64_t* ex, const std::uint64_t* fb,
                const std::uint64_t* bb, BlockCounts& out) {
    if (!ex) {
        for (std::uint32_t i = 0; i < n; ++i) ++out[size_t(classOfBet<F, B>(bets[i], fb, bb))];
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t side = std::uint32_t(ex[i >> 6] >> (i & 63)) & 1u;
        ++out[size_t(side * HitCheck::Classes + std::uint32_t(classOfBet<F, B>(bets[i], fb, bb)))];
    }
}

void countBlockAny(const betlist::Packed* bets, std::uint32_t n, const std::uint64_t* ex, int frontPlaces, int places,
                   const std::uint64_t* fb, const std::uint64_t* bb, BlockCounts& out) {
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t side = ex ? std::uint32_t(ex[i >> 6] >> (i & 63)) & 1u : 0u;
        ++out[size_t(side * HitCheck::Classes + std::uint32_t(classOfBet(bets[i], frontPlaces, places, fb, bb)))];
    }
}

// Bits of the side among the first `n` bets described by `ex` word w.
inline std::uint64_t sideWord(const std::uint64_t* ex, std::uint32_t w, Side side) {
    const std::uint64_t x = ex ? ex[w] : 0;
    return side == Side::Filtered ? x : ~x;
}

inline std::uint64_t lowBits(std::uint32_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

}  // namespace

std::uint64_t DrawNumbers::frontMask() const { return maskOfNumbers(front.data(), 5); }
std::uint64_t DrawNumbers::backMask() const { return maskOfNumbers(back.data(), 2); }

std::optional<DrawNumbers> lastDraw() {
    const DrawHistory& h = state().history;
    const int row = h.DrawCount;
    if (row < 1 || !h.HistoryDraws.containsRow(row)) return std::nullopt;
    DrawNumbers d;
    d.issue = h.HistoryDraws(row, 0);
    for (int k = 0; k < 5; ++k) d.front[size_t(k)] = h.HistoryDraws(row, k + 1);
    for (int k = 0; k < 2; ++k) d.back[size_t(k)] = h.HistoryDraws(row, k + 6);
    return d;
}

Hits hitsOf(const betlist::Shape& shape, betlist::Packed bet, const DrawNumbers& draw) {
    Hits h;
    for (int n : draw.front) {
        if (n <= 0) continue;
        for (int i = 0; i < shape.frontPlaces; ++i)
            if (betlist::place(bet, i) == n) {
                ++h.front;
                break;
            }
    }
    for (int n : draw.back) {
        if (n <= 0) continue;
        for (int i = shape.frontPlaces; i < shape.places; ++i)
            if (betlist::place(bet, i) == n) {
                ++h.back;
                break;
            }
    }
    return h;
}

std::shared_ptr<const HitCheck> HitCheck::run(const betlist::BetList& source, const DrawNumbers& draw,
                                              const betlist::Progress& progress) {
    std::shared_ptr<HitCheck> c(new HitCheck);
    c->list_ = source.copy();
    c->draw_ = draw;
    // A drawn number twice in one zone counts once, as it does in a bet.
    std::array<int, 5> front = draw.front;
    std::array<int, 2> back = draw.back;
    fillBits(c->frontBit_, front.data(), 5);
    fillBits(c->backBit_, back.data(), 2);
    const betlist::BetList& list = *c->list_;
    const betlist::Shape& shape = list.shape();
    c->frontPlaces_ = std::clamp(shape.frontPlaces, 0, betlist::MaxPlaces);
    c->places_ = std::clamp(shape.places, c->frontPlaces_, betlist::MaxPlaces);
    const long long size = list.size();
    c->blocks_ = std::size_t((size + BlockBets - 1) / BlockBets);
    std::vector<BlockCounts> perBlock(c->blocks_);

    const std::uint64_t* fb = c->frontBit_.data();
    const std::uint64_t* bb = c->backBit_.data();
    const int F = c->frontPlaces_, P = c->places_;
    auto work = [&](std::size_t chunk) {
        const std::uint32_t n = list.chunkSize(chunk);
        const betlist::Packed* bets = list.chunkBets(chunk);
        const betlist::Block* exBlock = list.chunkState(chunk).flags[size_t(betlist::Flag::Excluded)].get();
        for (std::uint32_t off = 0; off < n; off += std::uint32_t(BlockBets)) {
            const std::uint32_t m = std::min<std::uint32_t>(std::uint32_t(BlockBets), n - off);
            const std::uint64_t* ex = exBlock ? exBlock->w + off / 64 : nullptr;
            BlockCounts& out = perBlock[chunk * BlocksPerChunk + off / BlockBets];
            out.fill(0);
            if (F == 5 && P == 7)
                countBlock<5, 2>(bets + off, m, ex, fb, bb, out);
            else if (F == 6 && P == 6)
                countBlock<6, 0>(bets + off, m, ex, fb, bb, out);
            else
                countBlockAny(bets + off, m, ex, F, P, fb, bb, out);
        }
    };
    if (!betlist::parallelFor(
            list.chunkCount(), work, [&](std::size_t ch) { return (long long)list.chunkSize(ch); }, progress, size))
        return nullptr;

    const std::size_t stride = c->blocks_ + 1;
    c->sidePrefix_.assign(2 * stride, 0);
    c->classPrefix_.assign(2 * Classes * stride, 0);
    for (int s = 0; s < 2; ++s) {
        long long* sp = &c->sidePrefix_[size_t(s) * stride];
        for (int k = 0; k < Classes; ++k) {
            long long* cp = &c->classPrefix_[size_t(s * Classes + k) * stride];
            for (std::size_t b = 0; b < c->blocks_; ++b) cp[b + 1] = cp[b] + perBlock[b][size_t(s * Classes + k)];
            c->counts_[size_t(s * Classes + k)] = cp[c->blocks_];
        }
        for (std::size_t b = 0; b < c->blocks_; ++b) {
            long long n = 0;
            for (int k = 0; k < Classes; ++k) n += perBlock[b][size_t(s * Classes + k)];
            sp[b + 1] = sp[b] + n;
        }
    }
    c->remaining_ = c->sidePrefix_[c->blocks_];
    c->filtered_ = c->sidePrefix_[stride + c->blocks_];
    return c;
}

Hits HitCheck::hits(betlist::Packed bet) const {
    return hitsOfClass(classOfBet(bet, frontPlaces_, places_, frontBit_.data(), backBit_.data()));
}

long long HitCheck::rank(Side side, long long idx) const {
    const long long size = list_->size();
    idx = std::clamp<long long>(idx, 1, size + 1);
    const long long before = idx - 1;  // bets 0..before-1
    const std::size_t b = std::size_t(before >> BlockShift);
    const long long* sp = sidePrefix(side);
    if (b >= blocks_) return sp[blocks_];
    long long r = sp[b];
    const std::size_t chunk = b / BlocksPerChunk;
    const std::uint32_t off = std::uint32_t((b % BlocksPerChunk) * BlockBets);
    const std::uint32_t upto = std::uint32_t(before - (long long)b * BlockBets);
    const betlist::Block* exBlock = list_->chunkState(chunk).flags[size_t(betlist::Flag::Excluded)].get();
    const std::uint64_t* ex = exBlock ? exBlock->w + off / 64 : nullptr;
    for (std::uint32_t w = 0; w * 64 < upto; ++w)
        r += std::popcount(sideWord(ex, w, side) & lowBits(upto - w * 64));
    return r;
}

long long HitCheck::selectInBlock(Side side, int cls, std::size_t block, long long k) const {
    const std::size_t chunk = block / BlocksPerChunk;
    const std::uint32_t off = std::uint32_t((block % BlocksPerChunk) * BlockBets);
    const std::uint32_t n = std::min<std::uint32_t>(std::uint32_t(BlockBets), list_->chunkSize(chunk) - off);
    const betlist::Packed* bets = list_->chunkBets(chunk) + off;
    const betlist::Block* exBlock = list_->chunkState(chunk).flags[size_t(betlist::Flag::Excluded)].get();
    const std::uint64_t* ex = exBlock ? exBlock->w + off / 64 : nullptr;
    const long long base = (long long)chunk * betlist::ChunkBets + off + 1;
    for (std::uint32_t w = 0; w * 64 < n; ++w) {
        std::uint64_t x = sideWord(ex, w, side) & lowBits(n - w * 64);
        if (cls < 0) {
            const int c = std::popcount(x);
            if (k >= c) {
                k -= c;
                continue;
            }
        }
        while (x) {
            const std::uint32_t i = w * 64 + std::uint32_t(std::countr_zero(x));
            x &= x - 1;
            if (cls >= 0 && classOfBet(bets[i], frontPlaces_, places_, frontBit_.data(), backBit_.data()) != cls)
                continue;
            if (k == 0) return base + i;
            --k;
        }
    }
    return 0;
}

long long HitCheck::selectSide(Side side, long long k) const {
    if (k < 0 || k >= sideCount(side)) return 0;
    const long long* sp = sidePrefix(side);
    const std::size_t b = std::size_t(std::upper_bound(sp, sp + blocks_ + 1, k) - sp) - 1;
    return selectInBlock(side, -1, b, k - sp[b]);
}

long long HitCheck::selectClass(Side side, int cls, long long k) const {
    if (k < 0 || k >= count(side, cls)) return 0;
    const long long* cp = classPrefix(side, cls);
    const std::size_t b = std::size_t(std::upper_bound(cp, cp + blocks_ + 1, k) - cp) - 1;
    return selectInBlock(side, cls, b, k - cp[b]);
}

long long HitCheck::rowCount(const View& v) const {
    if (!v.page) return sideCount(v.side);
    const betlist::BetList::IdxRange r = betlist::BetList::pageRange(*v.page);
    const long long size = list_->size();
    if (r.last < 1 || r.first > size) return 0;
    return rank(v.side, std::min(r.last, size) + 1) - rank(v.side, std::max<long long>(r.first, 1));
}

long long HitCheck::rowIdx(const View& v, long long row) const {
    if (row < 0 || row >= rowCount(v)) return 0;
    if (v.page) {
        const betlist::BetList::IdxRange r = betlist::BetList::pageRange(*v.page);
        return selectSide(v.side, rank(v.side, std::max<long long>(r.first, 1)) + row);
    }
    if (v.order == Order::List) return selectSide(v.side, row);
    for (int cls = Classes - 1; cls >= 0; --cls) {
        const long long n = count(v.side, cls);
        if (row < n) return selectClass(v.side, cls, row);
        row -= n;
    }
    return 0;
}

bool HitCheck::forEach(Side side, Order order,
                       const std::function<bool(long long idx, betlist::Packed bet)>& f) const {
    const betlist::BetList& list = *list_;
    auto scanBlock = [&](std::size_t b, int cls) {
        const std::size_t chunk = b / BlocksPerChunk;
        const std::uint32_t off = std::uint32_t((b % BlocksPerChunk) * BlockBets);
        const std::uint32_t n = std::min<std::uint32_t>(std::uint32_t(BlockBets), list.chunkSize(chunk) - off);
        const betlist::Packed* bets = list.chunkBets(chunk) + off;
        const betlist::Block* exBlock = list.chunkState(chunk).flags[size_t(betlist::Flag::Excluded)].get();
        const std::uint64_t* ex = exBlock ? exBlock->w + off / 64 : nullptr;
        const long long base = (long long)chunk * betlist::ChunkBets + off + 1;
        for (std::uint32_t w = 0; w * 64 < n; ++w) {
            std::uint64_t x = sideWord(ex, w, side) & lowBits(n - w * 64);
            while (x) {
                const std::uint32_t i = w * 64 + std::uint32_t(std::countr_zero(x));
                x &= x - 1;
                if (cls >= 0 &&
                    classOfBet(bets[i], frontPlaces_, places_, frontBit_.data(), backBit_.data()) != cls)
                    continue;
                if (!f(base + i, bets[i])) return false;
            }
        }
        return true;
    };
    if (order == Order::List) {
        const long long* sp = sidePrefix(side);
        for (std::size_t b = 0; b < blocks_; ++b)
            if (sp[b + 1] > sp[b] && !scanBlock(b, -1)) return false;
        return true;
    }
    for (int cls = Classes - 1; cls >= 0; --cls) {
        if (count(side, cls) == 0) continue;
        const long long* cp = classPrefix(side, cls);
        for (std::size_t b = 0; b < blocks_; ++b)
            if (cp[b + 1] > cp[b] && !scanBlock(b, cls)) return false;
    }
    return true;
}

}  // namespace zonepick::prize
