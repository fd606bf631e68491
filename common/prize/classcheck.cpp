/*
 * Counts a list's bets per block, side and class, then uses those counts to find which bet stands
 * at a row. runBlocks() fills the counters in parallel and turns them into running sums, one row
 * per side and one per side and class. The select functions binary-search a row of sums for the
 * block and scan just that block; rank() goes the other way, from idx to position. Views and
 * forEach() build on these, so runBlocks() has to succeed first.
 */
#include "common/prize/classcheck.h"

#include "common/betlist/parallel.h"
#include "common/betlist/shape.h"

#include <bit>

namespace common {
inline namespace prize {

namespace {

constexpr int BlocksPerChunk = int(betlist::ChunkBets >> ClassCheck::BlockShift);
// A chunk must hold a whole number of blocks, so that no block spans two chunks and a block number
// splits into chunk and offset by plain division.
static_assert(BlocksPerChunk * ClassCheck::BlockBets == betlist::ChunkBets);

// A null ex means that nothing is filtered: the word is 0 for Filtered and all ones for Remaining.
// The inverted word also has ones past the last bet, so callers mask it with lowBits().
inline std::uint64_t sideWord(const std::uint64_t* ex, std::uint32_t w, Side side) {
    const std::uint64_t x = ex ? ex[w] : 0;
    return side == Side::Filtered ? x : ~x;
}

// Shifting a 64-bit value by 64 is undefined, hence the separate case; lowBits(3) is binary 111.
inline std::uint64_t lowBits(std::uint32_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

}  // namespace

bool ClassCheck::runBlocks(
    const std::function<void(const betlist::Packed*, std::uint32_t, const std::uint64_t*, std::uint32_t*)>& count,
    const betlist::Progress& progress) {
    const betlist::BetList& list = *list_;
    const long long size = list.size();
    const std::size_t stride = std::size_t(2 * classes_);
    blocks_ = std::size_t((size + BlockBets - 1) / BlockBets);
    std::vector<std::uint32_t> perBlock(blocks_ * stride, 0);
    auto work = [&](std::size_t chunk) {
        const std::uint32_t n = list.chunkSize(chunk);
        const betlist::Packed* bets = list.chunkBets(chunk);
        const betlist::Block* exBlock = list.chunkState(chunk).flags[size_t(betlist::Flag::Excluded)].get();
        for (std::uint32_t off = 0; off < n; off += std::uint32_t(BlockBets)) {
            const std::uint32_t m = std::min<std::uint32_t>(std::uint32_t(BlockBets), n - off);
            const std::uint64_t* ex = exBlock ? exBlock->w + off / 64 : nullptr;
            // Each chunk writes only its own rows of perBlock, so the workers need no lock. The
            // row number relies on every chunk before the last being full.
            count(bets + off, m, ex, &perBlock[(chunk * BlocksPerChunk + off / BlockBets) * stride]);
        }
    };
    if (!betlist::parallelFor(
            list.chunkCount(), work, [&](std::size_t ch) { return (long long)list.chunkSize(ch); }, progress, size))
        return false;

    // One entry more than there are blocks: entry b counts the bets before block b, so entry b + 1
    // minus entry b is the block's own count and the last entry is the total. An empty list has
    // the single entry 0.
    const std::size_t bstride = blocks_ + 1;
    counts_.assign(stride, 0);
    sidePrefix_.assign(2 * bstride, 0);
    classPrefix_.assign(stride * bstride, 0);
    for (int s = 0; s < 2; ++s) {
        long long* sp = &sidePrefix_[size_t(s) * bstride];
        for (int k = 0; k < classes_; ++k) {
            const std::size_t slot = size_t(s * classes_ + k);
            long long* cp = &classPrefix_[slot * bstride];
            for (std::size_t b = 0; b < blocks_; ++b) cp[b + 1] = cp[b] + perBlock[b * stride + slot];
            counts_[slot] = cp[blocks_];
        }
        for (std::size_t b = 0; b < blocks_; ++b) {
            long long n = 0;
            for (int k = 0; k < classes_; ++k) n += perBlock[b * stride + size_t(s * classes_ + k)];
            sp[b + 1] = sp[b] + n;
        }
    }
    remaining_ = sidePrefix_[blocks_];
    filtered_ = sidePrefix_[bstride + blocks_];
    return true;
}

// Here k counts from 0 within the block, and a negative cls accepts every class. The result is an
// idx, which counts from 1, so 0 can mean that the block has too few matches.
long long ClassCheck::selectInBlock(Side side, int cls, std::size_t block, long long k) const {
    const std::size_t chunk = block / BlocksPerChunk;
    const std::uint32_t off = std::uint32_t((block % BlocksPerChunk) * BlockBets);
    const std::uint32_t n = std::min<std::uint32_t>(std::uint32_t(BlockBets), list_->chunkSize(chunk) - off);
    const betlist::Packed* bets = list_->chunkBets(chunk) + off;
    const betlist::Block* exBlock = list_->chunkState(chunk).flags[size_t(betlist::Flag::Excluded)].get();
    const std::uint64_t* ex = exBlock ? exBlock->w + off / 64 : nullptr;
    const long long base = (long long)chunk * betlist::ChunkBets + off + 1;
    for (std::uint32_t w = 0; w * 64 < n; ++w) {
        std::uint64_t x = sideWord(ex, w, side) & lowBits(n - w * 64);
        // Without a class, whole words are skipped by bit count: k = 70 with a full first word
        // becomes k = 6 in the second. With a class, each bet has to be classified.
        if (cls < 0) {
            const int c = betlist::bitCount(x);
            if (k >= c) {
                k -= c;
                continue;
            }
        }
        while (x) {
            const std::uint32_t i = w * 64 + std::uint32_t(std::countr_zero(x));
            x &= x - 1;
            if (cls >= 0 && classify_(bets[i]) != cls) continue;
            if (k == 0) return base + i;
            --k;
        }
    }
    return 0;
}

long long ClassCheck::selectSide(Side side, long long k) const {
    if (k < 0 || k >= sideCount(side)) return 0;
    const long long* sp = sidePrefix(side);
    // Picks the block with sp[b] <= k < sp[b + 1]. With sums 0, 5, 5, 9 and k = 5, upper_bound
    // stops at the 9, so b = 2: the empty block 1 is passed over and k becomes 0.
    const std::size_t b = std::size_t(std::upper_bound(sp, sp + blocks_ + 1, k) - sp) - 1;
    return selectInBlock(side, -1, b, k - sp[b]);
}

long long ClassCheck::selectClass(Side side, int cls, long long k) const {
    if (k < 0 || k >= count(side, cls)) return 0;
    const long long* cp = classPrefix(side, cls);
    const std::size_t b = std::size_t(std::upper_bound(cp, cp + blocks_ + 1, k) - cp) - 1;
    return selectInBlock(side, cls, b, k - cp[b]);
}

long long ClassCheck::underlyingIdx(Side side, Order order, long long row) const {
    if (order == Order::List) return selectSide(side, row);
    // With 3 bets in the top class and 5 in the next, row 4 passes the 3 and becomes row 1 of the
    // next class.
    for (int cls = classes_ - 1; cls >= 0; --cls) {
        const long long n = count(side, cls);
        if (row < n) return selectClass(side, cls, row);
        row -= n;
    }
    return 0;
}

long long ClassCheck::rank(Side side, long long idx) const {
    const long long size = list_->size();
    idx = std::clamp<long long>(idx, 1, size + 1);
    const long long before = idx - 1;  // bets 0..before-1
    const std::size_t b = std::size_t(before >> BlockShift);
    const long long* sp = sidePrefix(side);
    // Reached when the list is empty or when idx lies past a full last block: 8192 bets and idx
    // 8193 give b = 2, with blocks 0 and 1 only.
    if (b >= blocks_) return sp[blocks_];
    long long r = sp[b];
    const std::size_t chunk = b / BlocksPerChunk;
    const std::uint32_t off = std::uint32_t((b % BlocksPerChunk) * BlockBets);
    // Idx 4101 has 4100 bets before it: the sums cover block 0, and the first 4 bits of block 1
    // are counted below.
    const std::uint32_t upto = std::uint32_t(before - (long long)b * BlockBets);
    const betlist::Block* exBlock = list_->chunkState(chunk).flags[size_t(betlist::Flag::Excluded)].get();
    const std::uint64_t* ex = exBlock ? exBlock->w + off / 64 : nullptr;
    for (std::uint32_t w = 0; w * 64 < upto; ++w)
        r += betlist::bitCount(sideWord(ex, w, side) & lowBits(upto - w * 64));
    return r;
}

long long ClassCheck::rowCount(const View& v) const {
    const long long all = sideCount(v.side);
    if (!v.page) return all;
    if (v.paging == Paging::Idx) {
        const betlist::BetList::IdxRange r = betlist::BetList::pageRange(*v.page);
        const long long size = list_->size();
        if (r.last < 1 || r.first > size) return 0;
        return rank(v.side, std::min(r.last, size) + 1) - rank(v.side, std::max<long long>(r.first, 1));
    }
    const long long page = *v.page;
    // Rejecting far pages first keeps the multiplication below from overflowing. When the rows
    // fill their pages exactly, the next page number still passes and is clamped to 0 rows.
    if (page < 1 || page > all / betlist::PageSize + 1) return 0;
    return std::clamp<long long>(all - (page - 1) * betlist::PageSize, 0, betlist::PageSize);
}

long long ClassCheck::rowIdx(const View& v, long long row) const {
    if (row < 0 || row >= rowCount(v)) return 0;
    if (v.page && v.paging == Paging::Idx) {
        const betlist::BetList::IdxRange r = betlist::BetList::pageRange(*v.page);
        // The rank of the page's first idx is the number of the side's bets before the page, so
        // adding the row gives a position in the whole side.
        return selectSide(v.side, rank(v.side, std::max<long long>(r.first, 1)) + row);
    }
    const long long first = v.page ? (*v.page - 1) * betlist::PageSize : 0;
    return underlyingIdx(v.side, v.order, first + row);
}

bool ClassCheck::scanBlock(Side side, int cls, std::size_t b,
                           const std::function<bool(long long, betlist::Packed)>& f) const {
    const betlist::BetList& list = *list_;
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
            if (cls >= 0 && classify_(bets[i]) != cls) continue;
            if (!f(base + i, bets[i])) return false;
        }
    }
    return true;
}

bool ClassCheck::forEach(const View& v, const std::function<bool(long long idx, betlist::Packed bet)>& f) const {
    if (v.page) {
        const long long rows = rowCount(v);
        for (long long r = 0; r < rows; ++r) {
            const long long idx = rowIdx(v, r);
            if (!f(idx, list_->bet(idx))) return false;
        }
        return true;
    }
    if (v.order == Order::List) {
        const long long* sp = sidePrefix(v.side);
        for (std::size_t b = 0; b < blocks_; ++b)
            if (sp[b + 1] > sp[b] && !scanBlock(v.side, -1, b, f)) return false;
        return true;
    }
    // One pass over the blocks per class; going through them in list order keeps idx ascending
    // among equal classes. The sums tell which blocks lack the class and need no scan.
    for (int cls = classes_ - 1; cls >= 0; --cls) {
        if (count(v.side, cls) == 0) continue;
        const long long* cp = classPrefix(v.side, cls);
        for (std::size_t b = 0; b < blocks_; ++b)
            if (cp[b + 1] > cp[b] && !scanBlock(v.side, cls, b, f)) return false;
    }
    return true;
}

}  // namespace prize
}  // namespace common
