/*
 * Keeps a numbered list of packed bets in chunks, each with flag blocks, a count of remaining bets
 * and dictionary-coded reasons, and changes it by commands. A command fills an Edit, a private
 * copy of the chunk states, and hands it to commit(), which writes it to the database when the
 * list is attached and only then adopts it. Most edits are filled by passes, where a ChunkCursor
 * reads the old state of one chunk and collects changes in its thread's Scratch. Blocks and codes
 * are shared between states, so they must not be altered once a chunk state holds them.
 */
#include "common/betlist/betlist.h"

#include "common/betlist/checks.h"
#include "common/betlist/store.h"
#include "common/platform/db.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace common::betlist {

namespace {

// Stands in for an absent flag block, which means that no bit is set, so that loops over words
// need no second form for it.
const Block& zeroBlock() {
    static const Block z{};
    return z;
}

struct Registry {
    std::mutex lock;
    QHash<QString, ValueFactory> factories;
};
// A local static is built on first use, so a factory may be registered even while the static
// objects of another source are being set up.
Registry& registry() {
    static Registry r;
    return r;
}

// The words a chunk's code indexes `bits` wide take, one more than they fill.
std::size_t indexWords(std::uint32_t count, std::uint8_t bits) { return (std::size_t(count) * bits + 63) / 64 + 1; }

// Makes ready in the cache of small arrays, `copies` times for each of
// `chunks` chunks, what most passes make for a chunk: an Excluded block (the
// undo copy shares the one before) and the codes of one reason. Pages new
// to the process, faulted in by every thread of a pass at once, kept the
// threads waiting on each other: a list's first filter over the whole game
// took twice as long as the next. Mapped on one thread, in one go, before
// the threads start, they cost less than half of that.
void keepForPass(std::size_t chunks, std::size_t copies = 1) {
    // Blocks and one-bit index arrays are asked for in the very sizes they are taken in later.
    keepPages(sizeof(Block), copies * chunks);
    keepPages(indexWords(ChunkBets, 1) * sizeof(std::uint64_t), copies * chunks);
}

// The position of set bit number k, counted from 0: each round clears the lowest set bit. The word
// must have more than k bits set. For 0b10110 and k = 1, one round leaves 0b10100 and the answer
// is 2.
int selectInWord(std::uint64_t w, int k) {
    for (int i = 0; i < k; ++i) w &= w - 1;
    return std::countr_zero(w);
}

}  // namespace

// Turns one code a bet into a dictionary and an index a bet: codes 0, 7, 7, 0 give the dictionary
// {0, 7} and the indexes 0, 1, 1, 0. Null stands for a chunk whose codes are all 0. At most
// ChunkBets codes fit, as the thread's tables are sized for that.
std::shared_ptr<const Codes> Codes::pack(const std::uint32_t* codes, std::uint32_t n) {
    bool any = false;
    for (std::uint32_t i = 0; i < n && !any; ++i) any = codes[i] != 0;
    if (!any) return nullptr;
    // Distinct codes in order of first use, through a table keyed by code.
    constexpr std::uint32_t tableSize = 2 * ChunkBets;
    // The tables are kept from call to call. A slot counts as filled only when its upper half
    // holds the current generation, so a new call starts with an empty table without clearing it.
    thread_local std::vector<std::uint64_t> table(tableSize, 0);  // generation << 32 | index
    thread_local std::uint32_t generation = 0;
    thread_local std::vector<std::uint32_t> keys(tableSize, 0);
    thread_local std::vector<std::uint32_t> index(ChunkBets, 0);
    // After the counter wraps, slots of long ago could pass for current ones, so the table is
    // cleared once and counting starts again at 1; 0 stays the mark of an empty slot.
    if (++generation == 0) {
        std::fill(table.begin(), table.end(), 0);
        generation = 1;
    }
    auto c = std::make_shared<Codes>();
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t code = codes[i];
        // The mask needs a table size that is a power of two. At most ChunkBets codes go into
        // twice as many slots, so the probe below always meets a free slot or the code itself.
        std::uint32_t h = (code * 0x9E3779B1u) & (tableSize - 1);
        for (;; h = (h + 1) & (tableSize - 1)) {
            const std::uint64_t e = table[h];
            if (std::uint32_t(e >> 32) != generation) {
                table[h] = std::uint64_t(generation) << 32 | std::uint32_t(c->dict.size());
                keys[h] = code;
                index[i] = std::uint32_t(c->dict.size());
                c->dict.push_back(code);
                break;
            }
            if (keys[h] == code) {
                // The cast drops the generation in the upper half and keeps the index.
                index[i] = std::uint32_t(e);
                break;
            }
        }
    }
    c->bits = bitsFor(c->dict.size());
    // With a single code the dictionary says it all: the width is 0 and no index array is made.
    if (c->bits) {
        auto words = std::make_shared<PageArray<std::uint64_t>>(indexWords(n, c->bits));
        std::uint64_t* w = words->data();
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint64_t at = std::uint64_t(i) * c->bits;
            const unsigned off = unsigned(at & 63);
            w[at >> 6] |= std::uint64_t(index[i]) << off;
            // An index may lie across two words. At 5 bits, index 12 starts at bit 60: its low 4
            // bits end word 0 and its top bit opens word 1.
            if (off + c->bits > 64) w[(at >> 6) + 1] |= std::uint64_t(index[i]) >> (64 - off);
        }
        c->words = std::move(words);
    }
    return c;
}

// The block goes back to the page cache when its last owner lets go. No constructor runs on it, so
// its bits are those takePages() hands out.
std::shared_ptr<Block> newBlock() {
    return std::shared_ptr<Block>(static_cast<Block*>(takePages(sizeof(Block))),
                                  [](Block* b) { givePages(b, sizeof(Block)); });
}

void registerValueSource(const QString& kind, ValueFactory factory) {
    std::lock_guard<std::mutex> g(registry().lock);
    registry().factories.emplace(kind, std::move(factory));
}

std::shared_ptr<const ValueSource> loadValueSource(const QString& kind, const QByteArray& data) {
    ValueFactory f;
    {
        // The factory is copied out and called after the lock is released, so a slow one holds up
        // no other thread and one that itself registers a kind does not wait on itself.
        std::lock_guard<std::mutex> g(registry().lock);
        f = registry().factories.value(kind);
    }
    return f ? f(data) : nullptr;
}

// Rebuilds what is derived from the Excluded block: the count of remaining bets and, for each
// group of words, how many remain before it. It has to follow every replacement of that block,
// since remainingBefore() and selectRemaining() trust both. Without a block all bets remain and no
// index is kept.
void indexChunk(ChunkState& s, std::uint32_t count) {
    const Block* ex = s.flags[size_t(Flag::Excluded)].get();
    if (!ex) {
        s.rank.reset();
        s.remaining = count;
        return;
    }
    auto idx = std::make_shared<RankIndex>();
    std::uint32_t run = 0;
    const int words = int((count + 63) / 64);
    for (int w = 0; w < ChunkWords; ++w) {
        if (w % RankGroupWords == 0) idx->before[size_t(w / RankGroupWords)] = run;
        // The loop still runs to the last group, so groups past the last bet hold the final count
        // and the array stays in rising order for the binary search in selectRemaining().
        if (w >= words) continue;
        // Bits past the last bet are clear in the block and would count as remaining without the
        // mask: of 70 bets, word 1 counts only its low 6 bits.
        run += std::uint32_t(bitCount(~ex->w[w] & validBits(count, w)));
    }
    s.remaining = run;
    s.rank = std::move(idx);
}

void checkFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: betlist invariant failed: %s\n", file, line, condition);
    std::abort();
}

// Holds one chunk against the rules the readers rely on: no flag bit past the last bet, a
// remaining count that fits the Excluded block, dictionary codes below codeLimit and indexes
// inside the dictionary.
void checkChunk(const ChunkState& s, std::uint32_t count, std::uint32_t codeLimit) {
    const int words = int((count + 63) / 64);
    for (const auto& f : s.flags) {
        if (!f) continue;
        for (int w = 0; w < ChunkWords; ++w) BETLIST_CHECK((f->w[w] & ~validBits(count, w)) == 0);
    }
    const Block* ex = s.flags[size_t(Flag::Excluded)].get();
    std::uint32_t remaining = count;
    if (ex)
        for (int w = 0; w < words; ++w) remaining -= std::uint32_t(bitCount(ex->w[w]));
    BETLIST_CHECK(s.remaining == remaining);
    // A chunk with nothing excluded has no rank index; one with an Excluded block has one.
    BETLIST_CHECK(!s.rank == !ex);
    if (const Codes* c = s.codes.get()) {
        BETLIST_CHECK(!c->dict.empty() && c->dict.size() <= (std::size_t{1} << c->bits));
        for (std::uint32_t d : c->dict) BETLIST_CHECK(d < codeLimit);
        if (c->bits) {
            BETLIST_CHECK(c->words && c->words->size() * 64 >= std::size_t(count) * c->bits);
            for (std::uint32_t i = 0; i < count; ++i)
                BETLIST_CHECK(readIndex(c->words->data(), c->bits, i) < c->dict.size());
        }
    }
}

// ---------------------------------------------------------------- BetList

BetList::BetList(QString name, const Shape& shape, bool reasons, std::shared_ptr<const Numbers> numbers, long long size)
    : name_(std::move(name)), shape_(shape), keepsReasons_(reasons), numbers_(std::move(numbers)), size_(size) {
    // Rounded up, so a part-filled chunk counts: ChunkBets + 1 bets make two chunks, no bets make
    // none.
    const std::size_t n = std::size_t((size + ChunkBets - 1) / ChunkBets);
    chunks_.resize(n);
    // A new chunk has no Excluded block, so all its bets remain and no rank index is needed.
    for (std::size_t c = 0; c < n; ++c) chunks_[c].remaining = chunkSize(c);
    sums_.assign(size_t(StoredParts) * n, 0);
    refreshPrefix();
    // Ready before the user's first commands rather than in them: while a
    // command runs, a chunk holds the arrays of its state before and after.
    keepForPass(n, 2);
}

// Cuts the bets into chunk arrays in the order given, and that order is their numbering: the first
// becomes bet 1.
std::shared_ptr<BetList> BetList::fromBets(const QString& name, const Shape& shape, const std::vector<Packed>& bets,
                                           bool reasons) {
    auto nums = std::make_shared<Numbers>();
    for (std::size_t at = 0; at < bets.size(); at += ChunkBets) {
        const std::size_t n = std::min<std::size_t>(ChunkBets, bets.size() - at);
        PageArray<Packed> c(n);
        std::memcpy(c.data(), bets.data() + at, n * sizeof(Packed));
        nums->chunks.push_back(std::move(c));
    }
    return std::make_shared<BetList>(name, shape, reasons, std::move(nums), (long long)bets.size());
}

// Numbers, blocks and codes are shared with the copy; the chunk table and the reason table are its
// own. The link to the database is not handed on.
std::shared_ptr<BetList> BetList::copy() const {
    auto l = std::make_shared<BetList>(name_, shape_, keepsReasons_, numbers_, size_);
    l->adopt(chunks_, reasons_, values_);
    return l;
}

// ChunkBets for each chunk but the last, which has what is left: of 100000 bets in chunks of
// 65536, chunk 1 holds 34464. The chunk must exist, as past the end the difference turns negative.
std::uint32_t BetList::chunkSize(std::size_t c) const {
    const long long lo = (long long)c * ChunkBets;
    return std::uint32_t(std::min<long long>(ChunkBets, size_ - lo));
}

// Bets are numbered from 1, and 0 is the answer outside the list. With 65536 bets a chunk, bet
// 65537 has i = 65536, which is place 0 of chunk 1.
Packed BetList::bet(long long idx) const {
    if (idx < 1 || idx > size_) return 0;
    const long long i = idx - 1;
    return numbers_->chunks[size_t(i >> ChunkShift)][size_t(i & (ChunkBets - 1))];
}

bool BetList::flag(Flag f, long long idx) const {
    if (idx < 1 || idx > size_) return false;
    const long long i = idx - 1;
    const Block* b = chunks_[size_t(i >> ChunkShift)].flags[size_t(f)].get();
    if (!b) return false;
    const std::uint32_t j = std::uint32_t(i & (ChunkBets - 1));
    return (b->w[j / 64] >> (j % 64)) & 1;
}

// The answer 0 covers a bet without a reason as well as a number outside the list.
std::uint32_t BetList::reasonCode(long long idx) const {
    if (idx < 1 || idx > size_) return 0;
    const long long i = idx - 1;
    const Codes* c = chunks_[size_t(i >> ChunkShift)].codes.get();
    return c ? c->get(std::uint32_t(i & (ChunkBets - 1))) : 0;
}

// Three answers are told apart: nothing when the list has no values or no such bet, 0 for a bet
// without the Valued mark, and else the value, worked out from the bet at each call and not
// stored.
std::optional<int> BetList::value(long long idx) const {
    if (!values_ || idx < 1 || idx > size_) return std::nullopt;
    if (!flag(Flag::Valued, idx)) return 0;
    return values_->value(bet(idx));
}

void BetList::refreshPrefix() {
    // Entry c counts the remaining bets before chunk c, and one entry more holds the total: chunks
    // with 3, 0 and 5 left give 0, 3, 3, 8.
    prefix_.assign(chunks_.size() + 1, 0);
    for (std::size_t c = 0; c < chunks_.size(); ++c) prefix_[c + 1] = prefix_[c] + chunks_[c].remaining;
    remaining_ = prefix_.back();
}

// Puts a whole new state in place. Only the prefix counts are rebuilt here, so the chunks must
// arrive with their remaining counts and rank indexes already matching their Excluded blocks, and
// their codes must belong to the reason table given with them.
void BetList::adopt(std::vector<ChunkState> chunks, ReasonTable reasons, std::shared_ptr<const ValueSource> values) {
    chunks_ = std::move(chunks);
    reasons_ = std::move(reasons);
    values_ = std::move(values);
    refreshPrefix();
    if constexpr (kChecks) {
        BETLIST_CHECK(chunks_.size() == std::size_t((size_ + ChunkBets - 1) / ChunkBets));
        BETLIST_CHECK(numbers_->chunks.size() == chunks_.size());
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            BETLIST_CHECK(numbers_->chunks[c].size() == chunkSize(c));
            checkChunk(chunks_[c], chunkSize(c), reasons_.size());
        }
    }
}

// Counts the remaining bets numbered below idx, from coarse to fine: the chunk's prefix, its rank
// group, the whole words of that group, then part of one word. Thus no more than one group of
// words is read. A number past the end gives the total.
long long BetList::remainingBefore(long long idx) const {
    if (idx <= 1) return 0;
    if (idx > size_) return remaining_;
    const long long i = idx - 1;  // bets 0..i-1 counted
    const std::size_t c = std::size_t(i >> ChunkShift);
    const std::uint32_t j = std::uint32_t(i & (ChunkBets - 1));
    const ChunkState& s = chunks_[c];
    long long r = prefix_[c];
    // No rank index means nothing is excluded in the chunk, so all j bets before this one remain.
    if (!s.rank) return r + j;
    const Block* ex = s.flags[size_t(Flag::Excluded)].get();
    const std::uint32_t word = j / 64;
    const std::uint32_t group = word / RankGroupWords;
    r += s.rank->before[group];
    for (std::uint32_t w = group * RankGroupWords; w < word; ++w) r += bitCount(~ex->w[w]);
    // Counts the bets before j in its own word: for j = 70 the mask is the low 6 bits of word 1,
    // bets 64 to 69 of the chunk.
    if (j % 64) r += bitCount(~ex->w[word] & ((std::uint64_t{1} << (j % 64)) - 1));
    return r;
}

// The inverse of remainingBefore(): the number of the bet that remains and has k remaining bets
// before it, or 0 when there is none.
long long BetList::selectRemaining(long long k) const {
    if (k < 0 || k >= remaining_) return 0;
    // The chunk holding it: the last whose prefix is <= k.
    const auto it = std::upper_bound(prefix_.begin(), prefix_.end() - 1, k);
    // Chunks with nothing left are stepped over. With prefixes 0, 3, 3, 8 and k = 3, the search
    // over the first three entries ends behind them and gives chunk 2. The total is kept out of
    // the search, so the result is always a chunk.
    const std::size_t c = std::size_t(it - prefix_.begin()) - 1;
    std::uint32_t left = std::uint32_t(k - prefix_[c]);
    const ChunkState& s = chunks_[c];
    const long long base = (long long)c * ChunkBets;
    if (!s.rank) return base + left + 1;
    const Block* ex = s.flags[size_t(Flag::Excluded)].get();
    const auto& before = s.rank->before;
    const auto g = std::upper_bound(before.begin(), before.end(), left);
    // The first group has 0 before it, so the search never ends on the first entry and the
    // subtraction holds.
    const std::size_t group = std::size_t(g - before.begin()) - 1;
    left -= before[group];
    for (int w = int(group) * RankGroupWords; w < ChunkWords; ++w) {
        // Past the last bet the clear bits look free too, but `left` is below the chunk's
        // remaining count, so the bet is found before they are reached.
        const std::uint64_t free = ~ex->w[w];
        const int n = bitCount(free);
        if (std::uint32_t(n) > left) return base + w * 64 + selectInWord(free, int(left)) + 1;
        left -= std::uint32_t(n);
    }
    // Reached only if the rank index did not fit its Excluded block.
    return 0;
}

// Page 1 is bets 1 to PageSize, excluded ones included, so pages are fixed spans of numbers
// however many bets remain in them. Page 0 and below end before bet 1, which the callers take as
// an empty page.
BetList::IdxRange BetList::pageRange(long long page) {
    constexpr long long maxPage = std::numeric_limits<long long>::max() / PageSize;
    page = std::clamp(page, -maxPage, maxPage);
    return {(page - 1) * PageSize + 1, page * PageSize};
}

long long BetList::rowCount(const View& v) const {
    switch (v.kind) {
    case View::All: return size_;
    case View::Remaining: return remaining_;
    case View::Page: {
        const IdxRange r = pageRange(v.page);
        if (r.last < 1 || r.first > size_) return 0;
        // The remaining bets up to the page's end less those before its start, both ends cut to
        // the list, so a last page that is only part-filled counts right.
        return remainingBefore(std::min(r.last, size_) + 1) - remainingBefore(std::max<long long>(r.first, 1));
    }
    }
    return 0;
}

// Turns a row, counted from 0, into a bet number, counted from 1; 0 says that the view has no such
// row.
long long BetList::rowIdx(const View& v, long long row) const {
    if (row < 0) return 0;
    switch (v.kind) {
    case View::All: return row < size_ ? row + 1 : 0;
    case View::Remaining: return selectRemaining(row);
    case View::Page: {
        // A window asks row by row: the page's own count is not worked out
        // for each, a row past it is one whose bet lies past the page.
        const IdxRange r = pageRange(v.page);
        if (r.last < 1 || r.first > size_) return 0;
        // With 40 bets remaining before the page, row 2 is the remaining bet with k = 42. When
        // there is none the search gives 0, which passes the test below as 0.
        const long long idx = selectRemaining(remainingBefore(std::max<long long>(r.first, 1)) + row);
        return idx <= r.last ? idx : 0;
    }
    }
    return 0;
}

// Calls f with number and bet in rising order, on the calling thread, until it returns false. The
// list must not be changed from within f, as the loop holds pointers into the chunks.
void BetList::forEachRemaining(const std::function<bool(long long, Packed)>& f) const {
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        const std::uint32_t n = chunkSize(c);
        const Packed* bets = chunkBets(c);
        const long long base = (long long)c * ChunkBets + 1;
        const Block* ex = chunks_[c].flags[size_t(Flag::Excluded)].get();
        if (!ex) {
            for (std::uint32_t i = 0; i < n; ++i)
                if (!f(base + i, bets[i])) return;
            continue;
        }
        for (std::uint32_t w = 0; w * 64 < n; ++w) {
            // Set bits are now the remaining bets. In the chunk's last word the bits past the last
            // bet are set as well, which is why the place is tested against n.
            std::uint64_t x = ~ex->w[w];
            while (x) {
                const std::uint32_t i = w * 64 + std::uint32_t(std::countr_zero(x));
                if (i >= n) break;
                if (!f(base + i, bets[i])) return;
                x &= x - 1;
            }
        }
    }
}

// An estimate for this list taken alone: the numbers, blocks and codes it shares with a copy are
// counted in full for each of the two.
std::size_t BetList::memoryBytes() const {
    std::size_t bytes = std::size_t(size_) * sizeof(Packed) + sizeof(*this);
    bytes += chunks_.size() * sizeof(ChunkState) + prefix_.size() * sizeof(long long) + sums_.size() * 8;
    for (const ChunkState& s : chunks_) {
        // A block two flags share is held once.
        for (std::size_t f = 0; f < s.flags.size(); ++f)
            if (s.flags[f] &&
                std::find(s.flags.begin(), s.flags.begin() + long(f), s.flags[f]) == s.flags.begin() + long(f))
                bytes += sizeof(Block);
        if (s.codes) bytes += s.codes->bytes() + sizeof(Codes);
        if (s.rank) bytes += sizeof(RankIndex);
    }
    bytes += reasons_.bytes();
    return bytes;
}

// ------------------------------------------------------------- ChunkCursor

struct ChunkCursor::Scratch {
    // Working copies of the flags. A block here means something only while its `copied` mark is
    // set, so a new chunk needs its marks reset and not its blocks cleared.
    Block flags[FlagCount];
    bool copied[FlagCount] = {};
    // The codes of a chunk are in one of four forms, looked for in this order: this array when
    // codesCopied is set, dictionary and words when packed is set, `ready` when hasReady is set,
    // else the codes of the source.
    std::vector<std::uint32_t> codes = std::vector<std::uint32_t>(ChunkBets);
    bool codesCopied = false;
    // Codes remapped whole by mapCodes, before any single code was set.
    std::shared_ptr<const Codes> ready;
    // Needed beside the pointer, because a null `ready` is a value of its own: all codes 0.
    bool hasReady = false;
    // Results of appended() within one chunk, keyed by suffix number and old code.
    std::unordered_map<std::uint64_t, std::uint32_t> cache;
    std::vector<std::uint32_t> verdicts = std::vector<std::uint32_t>(ChunkBets);
    // This block and the arrays after it are work space of Edit::apply(), kept here so that the
    // threads do not make them anew for each chunk.
    Block scope;
    Block hits;
    Block marks;
    // Indexed by place in the chunk; only places marked in the mask passed along with it hold a
    // valid code.
    std::vector<std::uint32_t> hitCodes = std::vector<std::uint32_t>(ChunkBets);
    // Packed codes being written: a dictionary and indexes of `bits` bits.
    bool packed = false;
    std::vector<std::uint32_t> dict;
    std::uint8_t bits = 0;
    std::vector<std::uint64_t> words = std::vector<std::uint64_t>(ChunkBets / 4 + 2);
    // widenPacked() writes the wider indexes here and swaps the two arrays, so widening needs no
    // allocation.
    std::vector<std::uint64_t> spare = std::vector<std::uint64_t>(ChunkBets / 4 + 2);
    // code -> index for codes too large to look up directly: open addressing, entries of an
    // older generation are empty.
    static constexpr std::uint32_t findSize = 2 * ChunkBets;
    std::vector<std::uint32_t> findGen = std::vector<std::uint32_t>(findSize, 0);
    std::vector<std::uint32_t> findCode = std::vector<std::uint32_t>(findSize, 0);
    std::vector<std::uint32_t> findIdx = std::vector<std::uint32_t>(findSize, 0);
    std::uint32_t generation = 0;
    // Small codes (nearly all) are looked up directly by code: a filter with
    // many verdicts looks up a code for each bet it removes.
    static constexpr std::uint32_t directSize = 1u << 16;
    std::vector<std::uint32_t> directGen = std::vector<std::uint32_t>(directSize, 0);
    std::vector<std::uint32_t> directIdx = std::vector<std::uint32_t>(directSize, 0);

    void clearFind() {
        // A new generation empties both lookup tables at once; only when the counter wraps to 0
        // are they really cleared.
        if (++generation == 0) {
            std::fill(findGen.begin(), findGen.end(), 0u);
            std::fill(directGen.begin(), directGen.end(), 0u);
            generation = 1;
        }
    }
    // Keeps the top 17 bits of the 32-bit product, one of 131072 slots.
    std::uint32_t slotOf(std::uint32_t code) const { return (code * 0x9E3779B1u) >> 15; }
    // The index of `code`, or ~0 when absent.
    std::uint32_t lookup(std::uint32_t code) const {
        if (code < directSize) return directGen[code] == generation ? directIdx[code] : ~0u;
        for (std::uint32_t h = slotOf(code);; h = (h + 1) & (findSize - 1)) {
            if (findGen[h] != generation) return ~0u;
            if (findCode[h] == code) return findIdx[h];
        }
    }
    // Does not look whether the code is there already. Entered twice, a small code takes the later
    // index, while for a large one lookup() goes on finding the earlier.
    void remember(std::uint32_t code, std::uint32_t idx) {
        if (code < directSize) {
            directGen[code] = generation;
            directIdx[code] = idx;
            return;
        }
        std::uint32_t h = slotOf(code);
        while (findGen[h] == generation) h = (h + 1) & (findSize - 1);
        findGen[h] = generation;
        findCode[h] = code;
        findIdx[h] = idx;
    }
};
static_assert(ChunkCursor::Scratch::findSize == (1u << 17), "slotOf keeps 17 bits");

namespace {

// Replaces index i, clearing its old bits first, so it may be used on words already filled; k must
// fit in `bits`. At 3 bits, index 21 starts at bit 63: its low bit goes there and the other two
// open the next word.
inline void writeIndex(std::uint64_t* w, std::uint8_t bits, std::uint32_t i, std::uint64_t k) {
    const std::uint64_t at = std::uint64_t(i) * bits;
    const unsigned off = unsigned(at & 63);
    const std::uint64_t m = (std::uint64_t{1} << bits) - 1;
    w[at >> 6] = (w[at >> 6] & ~(m << off)) | (k << off);
    if (off + bits > 64) {
        const unsigned r = 64 - off;
        w[(at >> 6) + 1] = (w[(at >> 6) + 1] & ~(m >> r)) | (k >> r);
    }
}

}  // namespace

// Opens the codes for writing in packed form, from the latest form they have. Once open it does
// nothing, so several setCodes() calls build on each other until settlePacked() closes the form.
void ChunkCursor::startPacked() {
    Scratch& s = *s_;
    if (s.packed) return;
    const Codes* base = s.hasReady ? s.ready.get() : src_->codes.get();
    s.clearFind();
    if (!base) {
        // No codes means all 0: a dictionary of the one entry 0, with no indexes.
        s.dict.assign(1, 0u);
        s.bits = 0;
    } else {
        s.dict = base->dict;
        s.bits = base->bits;
        if (s.bits) std::memcpy(s.words.data(), base->words->data(), indexWords(count, s.bits) * 8);
    }
    // A dictionary that went through mapCodes() may hold a code twice. Either entry reads back as
    // that code, so it does not matter which of them lookup() finds.
    for (std::uint32_t k = 0; k < s.dict.size(); ++k) s.remember(s.dict[k], k);
    s.packed = true;
}

// The index of code c, added at the end of the dictionary when new. A caller that passes widen =
// false must call widenPacked() before it writes an index, as the new one may not fit the present
// width.
std::uint32_t ChunkCursor::packedIndex(std::uint32_t c, bool widen) {
    Scratch& s = *s_;
    if (const std::uint32_t k = s.lookup(c); k != ~0u) return k;
    const std::uint32_t k = std::uint32_t(s.dict.size());
    s.dict.push_back(c);
    s.remember(c, k);
    if (widen) widenPacked();
    return k;
}

// Rewrites the indexes at a greater width once the dictionary has outgrown the old one; a third
// entry, for one, cannot be told by 1 bit. The index values stay the same, and the width is only
// reduced in settlePacked().
void ChunkCursor::widenPacked() {
    Scratch& s = *s_;
    const std::uint8_t need = Codes::bitsFor(s.dict.size());
    if (need <= s.bits) return;
    std::uint64_t* to = s.spare.data();
    std::memset(to, 0, indexWords(count, need) * 8);
    // At width 0 all indexes are 0, which the cleared array already says.
    if (s.bits)
        for (std::uint32_t i = 0; i < count; ++i) writeIndex(to, need, i, readIndex(s.words.data(), s.bits, i));
    std::swap(s.words, s.spare);
    s.bits = need;
}

// Gives one code to all marked bets. The packed form is changed in place, so the chunk is not
// unpacked for it, unless setCode() has unpacked it already.
void ChunkCursor::setCodes(const std::uint64_t* which, std::uint32_t c) {
    if (!edit_->list_.keepsReasons_) return;
    if (s_->codesCopied) {
        forEachBit(which, count, [&](std::uint32_t i) { s_->codes[i] = c; });
        return;
    }
    startPacked();
    const std::uint32_t k = packedIndex(c);
    Scratch& s = *s_;
    // Still one entry after c was looked up or added: it is c itself, which every bet of the chunk
    // has.
    if (s.bits == 0) return;
    std::uint64_t* w = s.words.data();
    if (s.bits == 1) {
        // At 1 bit a bet the mask lines up with the index array, so 64 bets are set at a time to
        // k, which is 0 or 1.
        for (int i = 0; i < words; ++i) w[i] = (w[i] & ~which[i]) | (k ? which[i] : 0);
        return;
    }
    forEachBit(which, count, [&](std::uint32_t i) { writeIndex(w, s.bits, i, k); });
}

// Gives each marked bet its own code, taken from `codes` at the bet's place in the chunk. The
// marked bets are walked twice, once for the dictionary and once for the indexes.
void ChunkCursor::setCodes(const std::uint64_t* which, const std::uint32_t* codes) {
    if (!edit_->list_.keepsReasons_) return;
    if (s_->codesCopied) {
        forEachBit(which, count, [&](std::uint32_t i) { s_->codes[i] = codes[i]; });
        return;
    }
    startPacked();
    Scratch& s = *s_;
    // Every new code joins the dictionary first, so the indexes widen at most once.
    std::uint32_t last = ~0u, lastK = 0;
    forEachBit(which, count, [&](std::uint32_t i) {
        if (codes[i] == last) return;
        last = codes[i];
        packedIndex(last, false);
    });
    widenPacked();
    if (s.bits == 0) return;
    std::uint64_t* w = s.words.data();
    last = ~0u;
    forEachBit(which, count, [&](std::uint32_t i) {
        // A run of bets with one code is looked up once.
        if (codes[i] != last) {
            last = codes[i];
            lastK = s.lookup(last);  // every code joined above
        }
        writeIndex(w, s.bits, i, lastK);
    });
}

// Closes the packed form and leaves the result in `ready`, with a dictionary of just the codes in
// use. pass() calls it after the callback, setCode() and mapCodes() before they work on another
// form; without it the packed changes would be lost.
void ChunkCursor::settlePacked() {
    Scratch& s = *s_;
    if (!s.packed) return;
    s.packed = false;
    s.hasReady = true;
    s.ready.reset();
    if (s.bits == 0) {
        // No indexes: all bets have the first entry, and for code 0 the null already set is the
        // answer.
        if (s.dict[0] != 0) {
            auto c = std::make_shared<Codes>();
            c->dict = s.dict;
            s.ready = std::move(c);
        }
        return;
    }
    // Only the codes still in use stay in the dictionary.
    std::vector<std::uint32_t> uses(s.dict.size(), 0);
    const std::uint64_t* w = s.words.data();
    if (s.bits == 1) {
        std::uint32_t ones = 0;
        for (int i = 0; i < words; ++i) ones += std::uint32_t(bitCount(w[i] & valid(i)));
        uses[1] = ones;
        // At 1 bit an index there are two entries, so the bets not counted for the second have the
        // first.
        uses[0] = count - ones;
    } else {
        // Four counts an index, so that a run of one index does not wait on itself.
        std::vector<std::uint32_t> four(4 * s.dict.size(), 0);
        for (std::uint32_t i = 0; i < count; ++i) ++four[4 * readIndex(w, s.bits, i) + (i & 3)];
        for (std::size_t k = 0; k < uses.size(); ++k)
            uses[k] = four[4 * k] + four[4 * k + 1] + four[4 * k + 2] + four[4 * k + 3];
    }
    // Old index to new one. If the entries {0, 5, 9} have lost all bets of code 5, the dictionary
    // becomes {0, 9} and index 2 becomes 1.
    std::vector<std::uint32_t> to(s.dict.size(), 0);
    std::vector<std::uint32_t> dict;
    for (std::uint32_t k = 0; k < s.dict.size(); ++k)
        if (uses[k]) {
            to[k] = std::uint32_t(dict.size());
            dict.push_back(s.dict[k]);
        }
    // All bets are back at code 0, which `ready` says by being null.
    if (dict.size() == 1 && dict[0] == 0) return;
    auto c = std::make_shared<Codes>();
    c->bits = Codes::bitsFor(dict.size());
    if (c->bits) {
        auto out = std::make_shared<PageArray<std::uint64_t>>(indexWords(count, c->bits));
        // No entry was dropped, so the indexes still hold and can be copied as whole words.
        if (dict.size() == s.dict.size()) {
            std::memcpy(out->data(), w, indexWords(count, c->bits) * 8);
        } else {
            std::memset(out->data(), 0, out->size() * 8);
            for (std::uint32_t i = 0; i < count; ++i) writeIndex(out->data(), c->bits, i, to[readIndex(w, s.bits, i)]);
        }
        // Bits past the last bet stay clear, as a packed chunk has them.
        const std::uint64_t used = std::uint64_t(count) * c->bits;
        std::uint64_t* o = out->data();
        if (used % 64) o[used / 64] &= (std::uint64_t{1} << (used % 64)) - 1;
        for (std::size_t k = (used + 63) / 64; k < out->size(); ++k) o[k] = 0;
        c->words = std::move(out);
    }
    c->dict = std::move(dict);
    s.ready = std::move(c);
}

// The flag as it stands within the pass: the working copy once there is one, else the source's
// block, else zeros. A pointer got before the first put() of a flag goes on showing the bits from
// before the change.
const std::uint64_t* ChunkCursor::get(Flag f) const {
    if (s_->copied[size_t(f)]) return s_->flags[size_t(f)].w;
    const Block* b = src_->flags[size_t(f)].get();
    return b ? b->w : zeroBlock().w;
}

// Copies the source's block on the first write, because that block may be shared with the list and
// with other flags. pass() looks only at flags that came through here.
std::uint64_t* ChunkCursor::put(Flag f) {
    Block& dst = s_->flags[size_t(f)];
    if (!s_->copied[size_t(f)]) {
        const Block* b = src_->flags[size_t(f)].get();
        std::memcpy(dst.w, b ? b->w : zeroBlock().w, sizeof(Block));
        s_->copied[size_t(f)] = true;
    }
    return dst.w;
}

std::uint32_t ChunkCursor::code(std::uint32_t i) const {
    if (s_->codesCopied) return s_->codes[i];
    if (s_->packed) return s_->dict[s_->bits ? readIndex(s_->words.data(), s_->bits, i) : 0];
    const Codes* c = s_->hasReady ? s_->ready.get() : src_->codes.get();
    return c ? c->get(i) : 0;
}

// The first call in a chunk unpacks all its codes. From then on the other setters write to the
// unpacked array too, and pass() packs it again at the end.
void ChunkCursor::setCode(std::uint32_t i, std::uint32_t c) {
    if (!edit_->list_.keepsReasons_) return;
    // Changes made in packed form must reach `ready` first, as that is where the unpacking below
    // reads from.
    settlePacked();
    if (!s_->codesCopied) {
        const Codes* base = s_->hasReady ? s_->ready.get() : src_->codes.get();
        if (base)
            for (std::uint32_t k = 0; k < count; ++k) s_->codes[k] = base->get(k);
        else
            std::fill(s_->codes.begin(), s_->codes.begin() + count, 0u);
        s_->codesCopied = true;
    }
    s_->codes[i] = c;
}

// Takes a finished set of codes in place of whatever the pass has written so far; null means all
// 0. It must cover the chunk's bets and use codes known to the edit's reasons.
void ChunkCursor::setAllCodes(std::shared_ptr<const Codes> codes) {
    if (!edit_->list_.keepsReasons_) return;
    s_->packed = false;
    s_->codesCopied = false;
    s_->ready = std::move(codes);
    s_->hasReady = true;
}

// Sets all codes to 0, mostly by a null `ready` and without touching a bet. It needs no test for a
// list that keeps no reasons: where there were no codes, pass() finds no change.
void ChunkCursor::clearCodes() {
    s_->packed = false;
    if (!s_->codesCopied) {
        s_->ready.reset();
        s_->hasReady = true;
        return;
    }
    std::fill(s_->codes.begin(), s_->codes.begin() + count, 0u);
}

// Replaces each code d by map[d]; the map must reach all codes in the chunk, and code 0 too. With
// the dictionary {0, 4, 6} and a map that takes 0 to 0, 4 to 2 and 6 to 3, the result is {0, 2, 3}
// over the same index array, so the work depends on the entries and not on the bets.
void ChunkCursor::mapCodes(const std::vector<std::uint32_t>& map) {
    if (!edit_->list_.keepsReasons_) return;
    settlePacked();
    if (!s_->codesCopied) {
        // The dictionary alone changes.
        const Codes* base = s_->hasReady ? s_->ready.get() : src_->codes.get();
        if (!base) {
            // A chunk without codes is all 0; if the map gives 0 a reason, one entry without
            // indexes says so for the whole chunk.
            if (map[0] != 0) {
                auto c = std::make_shared<Codes>();
                c->dict.push_back(map[0]);
                s_->ready = std::move(c);
            }
        } else {
            auto c = std::make_shared<Codes>();
            c->dict.reserve(base->dict.size());
            bool any = false;
            for (std::uint32_t d : base->dict) {
                c->dict.push_back(map[d]);
                any |= map[d] != 0;
            }
            c->bits = base->bits;
            c->words = base->words;
            s_->ready = any ? std::shared_ptr<const Codes>(std::move(c)) : nullptr;
        }
        s_->hasReady = true;
        return;
    }
    std::uint32_t* c = s_->codes.data();
    for (std::uint32_t i = 0; i < count; ++i) c[i] = map[c[i]];
}

// The code for reason c with a suffix added. The number k has to stand for one suffix throughout
// the chunk, since suffix() is called only the first time a pair of k and c is met.
std::uint32_t ChunkCursor::appended(std::uint32_t c, std::uint32_t k, const std::function<QString()>& suffix) {
    const std::uint64_t key = (std::uint64_t(k) << 32) | c;
    auto it = s_->cache.find(key);
    if (it != s_->cache.end()) return it->second;
    const std::uint32_t out = reasons().affixed(c, QString(), suffix());
    s_->cache.emplace(key, out);
    return out;
}

// --------------------------------------------------------------------- Edit

Edit::Edit(BetList& list)
    : list_(list), chunks_(list.chunks_), dirty_(list.chunks_.size(), 0), reasons_(&list.reasons_),
      values_(list.values_), remainingBefore_(list.remaining_), moved_(list.chunks_.size()) {}

Edit::~Edit() = default;

// The mark makes commit() write and adopt the edit even when no chunk has changed.
void Edit::setValues(std::shared_ptr<const ValueSource> values) {
    values_ = std::move(values);
    valuesChanged_ = true;
}

// One counter a bet, made on first use. That first use must come before threads share the edit, as
// nothing guards the allocation.
std::vector<std::uint8_t>& Edit::misses() {
    if (misses_.empty() && list_.size_ > 0) misses_.assign(size_t(list_.size_), 0);
    return misses_;
}

long long Edit::remaining() const {
    long long r = 0;
    for (const ChunkState& s : chunks_) r += s.remaining;
    return r;
}

namespace {
// Its arrays are large, so each thread keeps one for all the chunks and passes it works on.
thread_local std::unique_ptr<ChunkCursor::Scratch> t_scratch;
}

// Counts the bets newly excluded and newly restored against the state the list still has, not
// against the previous pass, so several passes in one edit give the net change. The block counted
// is kept along, which lets commit() see whether the counts still belong to the chunk.
void Edit::countMoved(std::size_t c, const std::shared_ptr<const Block>& now) {
    const Block* was = list_.chunks_[c].flags[size_t(Flag::Excluded)].get();
    Moved& m = moved_[c];
    m.counted = true;
    m.block = now;
    m.removed = m.restored = 0;
    if (was == now.get()) return;
    const std::uint64_t* a = was ? was->w : zeroBlock().w;
    const std::uint64_t* b = now ? now->w : zeroBlock().w;
    for (int w = 0; w < ChunkWords; ++w) {
        m.removed += bitCount(b[w] & ~a[w]);
        m.restored += bitCount(a[w] & ~b[w]);
    }
}

// Runs fn on each chunk, shared out over threads, and keeps what changed in the edit; the list
// itself is not touched. fn may write only to its own chunk's data or to things made for use by
// several threads. run() takes false as cancelled and drops the edit, in which some chunks may
// have changed already.
bool Edit::pass(const std::function<void(ChunkCursor&)>& fn, const Progress& progress) {
    keepForPass(chunks_.size());
    auto work = [&](std::size_t c) {
        if (!t_scratch) t_scratch = std::make_unique<ChunkCursor::Scratch>();
        ChunkCursor::Scratch& s = *t_scratch;
        // The scratch still holds the chunk this thread did last; with the marks dropped, its
        // flags and codes count as unwritten.
        for (bool& b : s.copied) b = false;
        s.codesCopied = false;
        s.ready.reset();
        s.hasReady = false;
        s.packed = false;
        s.cache.clear();
        ChunkCursor cur;
        cur.chunk = c;
        cur.firstIdx = (long long)c * ChunkBets + 1;
        cur.bets = list_.chunkBets(c);
        cur.count = list_.chunkSize(c);
        cur.words = int((cur.count + 63) / 64);
        cur.edit_ = this;
        cur.s_ = &s;
        // A copy of the state, whose shared pointers keep the blocks alive while the cursor points
        // at them. It comes from the edit, so a second pass sees the results of the first.
        const ChunkState src = chunks_[c];
        cur.src_ = &src;
        fn(cur);
        // The comparison below knows only `ready` and the unpacked array.
        cur.settlePacked();

        ChunkState next = src;
        bool changed = false;
        const int full = int(cur.count / 64);
        for (int f = 0; f < FlagCount; ++f) {
            if (!s.copied[f]) continue;
            const Block* old = src.flags[size_t(f)].get();
            const std::uint64_t* was = old ? old->w : zeroBlock().w;
            std::uint64_t* now = s.flags[f].w;
            // Bits past the chunk's last bet are cleared first, so that the
            // words compare and copy whole (a mask per word kept the loops
            // from running a vector at a time).
            if (full < cur.words) now[full] &= cur.valid(full);
            // One word gathers all differing bits and one all set bits, so the loop needs no
            // branch.
            std::uint64_t differs = 0, any = 0;
            for (int w = 0; w < cur.words; ++w) {
                differs |= now[w] ^ was[w];
                any |= now[w];
            }
            // Written but equal: the old block stays, and the chunk does not count as changed for
            // it.
            if (!differs) continue;
            changed = true;
            // An empty flag is stored as no block, the form in which the readers of Excluded take
            // their short way.
            if (!any) {
                next.flags[size_t(f)].reset();
                continue;
            }
            // A flag left with the bits another had before the pass (the
            // undo copy those of Excluded) shares that block, as blocks
            // never change once made: a block less to make, keep and store.
            const std::shared_ptr<const Block>* same = nullptr;
            for (int g = 0; g < FlagCount && !same; ++g) {
                const auto& other = src.flags[size_t(g)];
                if (g != f && other && std::memcmp(other->w, now, sizeof(std::uint64_t) * std::size_t(cur.words)) == 0)
                    same = &other;
            }
            if (same) {
                next.flags[size_t(f)] = *same;
                continue;
            }
            auto b = newBlock();
            std::memcpy(b->w, now, sizeof(std::uint64_t) * std::size_t(cur.words));
            next.flags[size_t(f)] = std::move(b);
        }
        if (!s.codesCopied && s.hasReady) {
            // Equal dictionary, width and index bits mean no change. The pointers are compared
            // first: after mapCodes() the array is often the source's own, and two sets without
            // indexes both have null there.
            const bool same =
                (!s.ready && !src.codes) ||
                (s.ready && src.codes && s.ready->dict == src.codes->dict && s.ready->bits == src.codes->bits &&
                 (s.ready->words == src.codes->words ||
                  std::memcmp(s.ready->words->data(), src.codes->words->data(),
                              (std::size_t(cur.count) * s.ready->bits + 63) / 64 * 8) == 0));
            if (!same) {
                changed = true;
                next.codes = s.ready;
            }
            s.ready.reset();
            s.hasReady = false;
        } else if (s.codesCopied) {
            bool differs = false;
            if (src.codes) {
                for (std::uint32_t i = 0; i < cur.count && !differs; ++i) differs = s.codes[i] != src.codes->get(i);
            } else {
                for (std::uint32_t i = 0; i < cur.count && !differs; ++i) differs = s.codes[i] != 0;
            }
            if (differs) {
                changed = true;
                next.codes = Codes::pack(s.codes.data(), cur.count);
            }
        }
        if (!changed) return;
        // Comparing pointers is enough, as an Excluded flag with equal bits kept its block above.
        // Count and rank index depend on this flag alone, so other changes leave them valid.
        if (next.flags[size_t(Flag::Excluded)] != src.flags[size_t(Flag::Excluded)]) {
            indexChunk(next, cur.count);
            countMoved(c, next.flags[size_t(Flag::Excluded)]);
        }
        chunks_[c] = std::move(next);
        dirty_[c] = 1;
    };
    return parallelFor(
        chunks_.size(), work, [&](std::size_t c) { return (long long)list_.chunkSize(c); }, progress, list_.size_);
}

// Runs a rule: in each chunk decide() marks the hits with a verdict each, a verdict is resolved to
// its outcome, and the outcomes are gathered into masks that change flags and codes a word at a
// time. Exclusions, groups, reasons and misses are all worked out from the state before the rule.
bool Edit::apply(const Rule& rule, const RunOptions& options, const Progress& progress) {
    // Verdict -> outcome and reason code, filled on first use by any thread:
    // bit 63 set, code in bits 0..31, outcome in bits 32..47.
    std::vector<std::atomic<std::uint64_t>> resolved(size_t(rule.maxVerdict) + 1);
    auto resolve = [&](std::uint32_t v) -> std::uint64_t {
        // Two threads may both find 0 here and resolve the same verdict, so the rule must give
        // both the same answer.
        std::uint64_t e = resolved[v].load(std::memory_order_acquire);
        if (e) return e;
        const Outcome o = rule.outcome(v);
        std::uint32_t code = 0;
        if (o.reason == ReasonOp::Set && list_.keepsReasons_) code = reasons_.intern(rule.text(v));
        // Bit 63 keeps a resolved entry from being 0. Excluded and group are stored one higher, so
        // that -1, leave as it is, fits as 0: an excluded of 1 is stored as 2 and read back as 2 -
        // 1. The shifts here and in the four readers below must change together.
        e = (std::uint64_t{1} << 63) | code | std::uint64_t(std::uint8_t(o.excluded + 1)) << 32 |
            std::uint64_t(o.reason) << 36 | std::uint64_t(o.miss) << 40 |
            std::uint64_t(std::uint8_t(o.group + 1)) << 41;
        // Pairs with the acquire above: a thread that reads the entry also sees the reason that
        // was entered before it.
        resolved[v].store(e, std::memory_order_release);
        return e;
    };
    auto excludedOf = [](std::uint64_t e) { return int((e >> 32) & 0xF) - 1; };
    auto opOf = [](std::uint64_t e) { return ReasonOp((e >> 36) & 0xF); };
    auto missOf = [](std::uint64_t e) { return bool((e >> 40) & 1); };
    auto groupOf = [](std::uint64_t e) { return int((e >> 41) & 0x3) - 1; };
    // Fetched before the pass starts, since misses() may have to allocate the counters.
    std::vector<std::uint8_t>* misses = rule.countsMisses ? &this->misses() : nullptr;
    const bool one = rule.maxVerdict == 1;
    const std::uint64_t only = one ? resolve(1) : 0;

    // flag := flag | on & ~off, word by word, the block copied only when it changes.
    auto setFlag = [](ChunkCursor& cur, Flag f, const std::uint64_t* on, const std::uint64_t* off) {
        const std::uint64_t* was = cur.get(f);
        std::uint64_t* out = nullptr;
        for (int w = 0; w < cur.words; ++w) {
            const std::uint64_t v = (was[w] | (on ? on[w] : 0)) & ~(off ? off[w] : 0);
            if (v == was[w]) continue;
            if (!out) {
                out = cur.put(f);
                was = out;
            }
            out[w] = v;
        }
    };
    auto countMisses = [&](ChunkCursor& cur, const std::uint64_t* which) {
        if (!misses) return;
        // Bet numbers start at 1 and counters at 0. Chunks cover separate stretches, so the
        // threads need no lock.
        std::uint8_t* m = misses->data() + (cur.firstIdx - 1);
        forEachBit(which, cur.count, [&](std::uint32_t i) {
            // The counter stops at 255; going on would wrap it to 0.
            if (m[i] < 255) ++m[i];
        });
    };

    return pass(
        [&](ChunkCursor& cur) {
            auto& s = *cur.s_;
            const std::uint64_t* ex = cur.get(Flag::Excluded);
            std::uint64_t* scope = s.scope.w;
            for (int w = 0; w < cur.words; ++w)
                scope[w] = (options.scope == Scope::All ? ~std::uint64_t{0} : ~ex[w]) & cur.valid(w);
            // Taken before the hits are applied, and also in chunks without hits: undoLastFilter()
            // compares with it over the whole list.
            if (options.undoCopy) std::memcpy(cur.put(Flag::UndoCopy), ex, sizeof(std::uint64_t) * size_t(cur.words));
            // Marks all bets the rule looked at, hit or not; value() answers 0 for the others.
            if (options.markValued)
                std::memcpy(cur.put(Flag::Valued), scope, sizeof(std::uint64_t) * size_t(cur.words));
            std::uint64_t* hits = s.hits.w;
            std::memset(hits, 0, sizeof(std::uint64_t) * size_t(cur.words));
            std::uint32_t* verdicts = s.verdicts.data();
            // The hits start out clear, but the verdicts still hold those of an earlier chunk.
            // They are read only where a hit bit is set, so a rule with several verdicts must
            // write one for each hit.
            rule.decide(cur.bets, cur.count, scope, hits, verdicts);
            std::uint64_t any = 0;
            // Hits outside the scope are dropped, so a rule may decide whole words without regard
            // to it.
            for (int w = 0; w < cur.words; ++w) any |= (hits[w] &= scope[w]);
            if (!any) return;

            if (one) {
                // One outcome for every hit: whole words at a time.
                const int excl = excludedOf(only), group = groupOf(only);
                // 1 excludes the hits, 0 brings them back, and -1 leaves the flag alone.
                if (excl >= 0) setFlag(cur, Flag::Excluded, excl ? hits : nullptr, excl ? nullptr : hits);
                if (group >= 0) setFlag(cur, Flag::Group, group ? hits : nullptr, group ? nullptr : hits);
                switch (opOf(only)) {
                case ReasonOp::Keep: break;
                case ReasonOp::Set: cur.setCodes(hits, std::uint32_t(only & 0xFFFFFFFFu)); break;
                case ReasonOp::Clear: cur.setCodes(hits, 0u); break;
                case ReasonOp::Append:
                    if (list_.keepsReasons_) {
                        std::uint32_t* codes = s.hitCodes.data();
                        forEachBit(hits, cur.count, [&](std::uint32_t i) {
                            // The new codes are gathered first and written together afterwards, so
                            // cur.code() reads the old ones throughout.
                            codes[i] = cur.appended(cur.code(i), 1, [&] { return rule.text(1); });
                        });
                        cur.setCodes(hits, codes);
                    }
                    break;
                }
                if (missOf(only)) countMisses(cur, hits);
                return;
            }

            // Several verdicts: each hit sorted by what its outcome changes.
            std::uint64_t exOn[ChunkWords], exOff[ChunkWords], grOn[ChunkWords], grOff[ChunkWords];
            std::uint64_t* coded = s.marks.w;
            std::uint64_t* missed = s.scope.w;  // the scope is not needed any more
            std::uint32_t* codes = s.hitCodes.data();
            bool anyEx = false, anyGr = false, anyCode = false, anyMiss = false;
            // No verdict that gets this far is 0, so the first one is always resolved; after that
            // a run of equal verdicts is resolved once.
            std::uint32_t lastV = 0;
            std::uint64_t e = 0;
            for (int w = 0; w < cur.words; ++w) {
                std::uint64_t eOn = 0, eOff = 0, gOn = 0, gOff = 0, cd = 0, ms = 0;
                for (std::uint64_t x = hits[w]; x; x &= x - 1) {
                    const int b = __builtin_ctzll(x);
                    const std::uint32_t i = std::uint32_t(w) * 64 + std::uint32_t(b);
                    const std::uint32_t v = verdicts[i];
                    // Verdict 0 changes nothing. One above maxVerdict is passed over as well, as
                    // `resolved` has no entry for it.
                    if (!v || v > rule.maxVerdict) continue;
                    if (v != lastV) {
                        e = resolve(v);
                        lastV = v;
                    }
                    const std::uint64_t bit = std::uint64_t{1} << b;
                    switch (excludedOf(e)) {
                    case 1: eOn |= bit; break;
                    case 0: eOff |= bit; break;
                    default: break;
                    }
                    switch (groupOf(e)) {
                    case 1: gOn |= bit; break;
                    case 0: gOff |= bit; break;
                    default: break;
                    }
                    switch (opOf(e)) {
                    case ReasonOp::Keep: break;
                    case ReasonOp::Set:
                        codes[i] = std::uint32_t(e & 0xFFFFFFFFu);
                        cd |= bit;
                        break;
                    case ReasonOp::Clear:
                        codes[i] = 0;
                        cd |= bit;
                        break;
                    case ReasonOp::Append:
                        if (list_.keepsReasons_) {
                            codes[i] = cur.appended(cur.code(i), v, [&] { return rule.text(v); });
                            cd |= bit;
                        }
                        break;
                    }
                    if (missOf(e)) ms |= bit;
                }
                exOn[w] = eOn;
                exOff[w] = eOff;
                grOn[w] = gOn;
                grOff[w] = gOff;
                coded[w] = cd;
                missed[w] = ms;
                anyEx |= (eOn | eOff) != 0;
                anyGr |= (gOn | gOff) != 0;
                anyCode |= cd != 0;
                anyMiss |= ms != 0;
            }
            if (anyEx) setFlag(cur, Flag::Excluded, exOn, exOff);
            if (anyGr) setFlag(cur, Flag::Group, grOn, grOff);
            if (anyCode) cur.setCodes(coded, codes);
            if (anyMiss) countMisses(cur, missed);
        },
        progress);
}

// ---------------------------------------------------------------- commands

CommandResult BetList::commit(Edit& edit, const Progress& progress) {
    // The order matters: count the moved bets, merge the edit's reasons, drop idle ones, write to
    // the database, and adopt last. Until then the chunks, reasons and values of the list are
    // untouched, so an error or a cancel needs nothing put back.
    CommandResult r;
    r.remaining = remaining_;
    long long removed = 0, restored = 0;
    bool anyDirty = false;
    // A chunk's change is counted by the pass that made its Excluded block;
    // a block made otherwise (or since) is counted here, on the threads: over
    // the whole game that is as many words as a scan reads.
    auto moves = [&](std::size_t c) {
        return edit.dirty_[c] &&
               chunks_[c].flags[size_t(Flag::Excluded)] != edit.chunks_[c].flags[size_t(Flag::Excluded)];
    };
    auto stale = [&](std::size_t c) {
        const Edit::Moved& m = edit.moved_[c];
        return moves(c) && !(m.counted && m.block == edit.chunks_[c].flags[size_t(Flag::Excluded)]);
    };
    bool anyStale = false;
    for (std::size_t c = 0; c < chunks_.size() && !anyStale; ++c) anyStale = stale(c);
    if (anyStale)
        parallelFor(
            chunks_.size(),
            [&](std::size_t c) {
                if (stale(c)) edit.countMoved(c, edit.chunks_[c].flags[size_t(Flag::Excluded)]);
            },
            {}, {}, 0);
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        anyDirty |= edit.dirty_[c] != 0;
        if (!moves(c)) continue;
        removed += edit.moved_[c].removed;
        restored += edit.moved_[c].restored;
    }
    // Merging goes into a copy, because the list's own table must still fit its old codes if the
    // write fails.
    ReasonTable nextReasons = reasons_;
    edit.reasons_.mergeInto(nextReasons);
    compactReasons(edit, nextReasons);
    // compactReasons() may have given new codes to chunks the command itself did not touch, and
    // they must be written too.
    for (std::size_t c = 0; c < chunks_.size() && !anyDirty; ++c) anyDirty = edit.dirty_[c];
    // With nothing changed there is no write, and the command still counts as done.
    if (anyDirty || edit.valuesChanged_ || nextReasons.size() != reasons_.size()) {
        try {
            if (db_) {
                Store::Written w =
                    Store::writeEdit(*db_, *this, edit.chunks_, edit.dirty_, nextReasons, edit.values_, progress);
                sums_ = std::move(w.sums);
                digest_ = w.digest;
                stamp_ = w.stamp;
            }
        } catch (const plat::DbError& e) {
            r.outcome = CommandResult::Failed;
            r.error = e.message();
            r.dbError = e.number();
            r.sqliteCode = e.sqliteCode();
            last_ = r;
            return r;
        } catch (const Store::Cancelled&) {
            r.outcome = CommandResult::Cancelled;
            last_ = r;
            return r;
        }
        // Takes the chunks out of the edit, which is of no use afterwards.
        adopt(std::move(edit.chunks_), std::move(nextReasons), edit.values_);
    }
    r.outcome = CommandResult::Done;
    r.removed = removed;
    r.restored = restored;
    r.remaining = remaining_;
    last_ = r;
    return r;
}

// One rule as one command. setValues tells a null `values` that removes the list's values from one
// that leaves them alone. An exception from the rule becomes a result with its message, and
// neither it nor a cancel reaches commit().
CommandResult BetList::run(const Rule& rule, const RunOptions& options, const Progress& progress,
                           std::shared_ptr<const ValueSource> values, bool setValues) {
    Edit e(*this);
    if (setValues) e.setValues(std::move(values));
    bool ok = false;
    try {
        ok = e.apply(rule, options, progress);
    } catch (const std::exception& ex) {
        CommandResult r;
        r.remaining = remaining_;
        r.error = QString::fromUtf8(ex.what());
        last_ = r;
        return r;
    }
    if (!ok) {
        CommandResult r;
        r.outcome = CommandResult::Cancelled;
        r.remaining = remaining_;
        last_ = r;
        return r;
    }
    return commit(e, progress);
}

namespace {

// Must come before the command changes Excluded in the same pass. The copy then has the bits of
// the source's Excluded block, so pass() shares that block and makes no second one.
void copyUndo(ChunkCursor& cur) {
    std::memcpy(cur.put(Flag::UndoCopy), cur.get(Flag::Excluded), sizeof(std::uint64_t) * size_t(cur.words));
}

}  // namespace

CommandResult BetList::takeUndoCopy() {
    Edit e(*this);
    e.pass(copyUndo);
    return commit(e);
}

// Turns one bet over by hand and returns whether it is now excluded; nothing when the commit
// failed or the list has no such bet. The undo copy is taken in all chunks, so a later undo takes
// back this one step and not an older filter with it.
std::optional<bool> BetList::toggleManual(long long idx, const QString& reason) {
    Edit e(*this);
    std::optional<bool> state;
    e.pass([&](ChunkCursor& cur) {
        copyUndo(cur);
        if (idx < cur.firstIdx || idx >= cur.firstIdx + cur.count) return;
        const std::uint32_t i = std::uint32_t(idx - cur.firstIdx);
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        const bool was = cur.get(Flag::Excluded)[i / 64] & bit;
        cur.put(Flag::Excluded)[i / 64] ^= bit;
        // A bet brought back loses its reason, one thrown out gets the given reason.
        cur.setCode(i, was ? 0 : cur.reasons().intern(reason));
        // Only the chunk that holds the bet gets here, so a single thread writes this.
        state = !was;
    });
    if (!commit(e).ok()) return std::nullopt;
    return state;
}

// Brings back the bets excluded since the undo copy was taken and clears their reasons. Bets
// restored since then are not excluded again: with Excluded 0b0011 and a copy of 0b0101, only bit
// 1 comes back and 0b0001 is left.
CommandResult BetList::undoLastFilter() {
    Edit e(*this);
    e.pass([](ChunkCursor& cur) {
        const std::uint64_t* ex = cur.get(Flag::Excluded);
        const std::uint64_t* pre = cur.get(Flag::UndoCopy);
        std::uint64_t back[ChunkWords];
        std::uint64_t any = 0;
        for (int w = 0; w < cur.words; ++w) any |= (back[w] = ex[w] & ~pre[w]);
        if (!any) return;
        std::uint64_t* out = cur.put(Flag::Excluded);
        for (int w = 0; w < cur.words; ++w) out[w] &= ~back[w];
        cur.setCodes(back, 0u);
    });
    return commit(e);
}

// Unlike undoLastFilter() this sets Excluded to the copy in both directions, and it leaves the
// reason codes as they are.
CommandResult BetList::restoreUndoCopy() {
    Edit e(*this);
    e.pass([](ChunkCursor& cur) {
        std::memcpy(cur.put(Flag::Excluded), cur.get(Flag::UndoCopy), sizeof(std::uint64_t) * size_t(cur.words));
    });
    return commit(e);
}

CommandResult BetList::resetAll() {
    Edit e(*this);
    e.pass([](ChunkCursor& cur) {
        // Without a block there is nothing to clear, and put() would only copy zeros.
        if (cur.src_->flags[size_t(Flag::Excluded)]) std::memset(cur.put(Flag::Excluded), 0, sizeof(Block));
        cur.clearCodes();
    });
    return commit(e);
}

// Every bet changes sides, and the prefix goes before the reason of all bets alike, those without
// a reason included. The map is made before the pass, because it needs the codes of all chunks.
CommandResult BetList::invertAll(const QString& prefix) {
    Edit e(*this);
    const std::vector<std::uint32_t> map = prefixMap(e, prefix);
    e.pass([&](ChunkCursor& cur) {
        copyUndo(cur);
        std::uint64_t* ex = cur.put(Flag::Excluded);
        // The mask keeps the bits past the last bet clear, which the inversion would set.
        for (int w = 0; w < cur.words; ++w) ex[w] = ~ex[w] & cur.valid(w);
        if (!map.empty()) cur.mapCodes(map);
    });
    return commit(e);
}

namespace {

// Which bets of a chunk use each entry of its code dictionary: bit 0 a bet
// of `flip`, bit 1 another bet.
std::vector<std::uint8_t> entryUses(const Codes* codes, const std::uint64_t* flip, std::uint32_t count) {
    const int words = int((count + 63) / 64);
    // A chunk without codes is treated as having one entry, code 0.
    std::vector<std::uint8_t> uses(codes ? codes->dict.size() : 1, 0);
    if (!codes || codes->bits <= 1) {
        // At a width of 1 the index array itself marks the bets of entry 1, and its clear bits
        // those of entry 0. With four bets and both flip and index bits 0b0011, entry 0 gets 2 and
        // entry 1 gets 1.
        const std::uint64_t* ones = codes && codes->bits ? codes->words->data() : nullptr;
        for (int w = 0; w < words; ++w) {
            const std::uint64_t f = flip[w], r = ~flip[w] & validBits(count, w), one = ones ? ones[w] : 0;
            uses[0] |= std::uint8_t((f & ~one ? 1 : 0) | (r & ~one ? 2 : 0));
            if (ones) uses[1] |= std::uint8_t((f & one ? 1 : 0) | (r & one ? 2 : 0));
        }
        return uses;
    }
    const std::uint64_t* x = codes->words->data();
    for (int w = 0; w < words; ++w) {
        const std::uint64_t f = flip[w], v = validBits(count, w);
        for (std::uint32_t b = 0, i = std::uint32_t(w) * 64; b < 64 && (v >> b & 1); ++b, ++i)
            uses[readIndex(x, codes->bits, i)] |= std::uint8_t(f >> b & 1 ? 1 : 2);
    }
    return uses;
}

// The codes of a chunk after the bets of `flip` took map[code] (codes the
// map does not reach stay). When no dictionary entry serves bets of both
// kinds and no two entries meet, the entries alone change and the indexes
// stay shared; otherwise the indexes are rewritten.
std::shared_ptr<const Codes> flipCodes(const std::shared_ptr<const Codes>& src, const std::uint64_t* flip,
                                       std::uint32_t count, const std::vector<std::uint8_t>& uses,
                                       const std::vector<std::uint32_t>& map) {
    const Codes* old = src.get();
    const std::vector<std::uint32_t> zero{0};
    const std::vector<std::uint32_t>& dict = old ? old->dict : zero;
    const std::size_t entries = dict.size();
    auto target = [&](std::uint32_t d) { return d < map.size() ? map[d] : d; };

    std::vector<std::uint32_t> next;
    std::unordered_map<std::uint32_t, std::uint32_t> at;
    auto add = [&](std::uint32_t code) {
        const auto [it, fresh] = at.try_emplace(code, std::uint32_t(next.size()));
        if (fresh) next.push_back(code);
        return it->second;
    };
    // An entry that serves both kinds of bets splits in two. With the dictionary {0, 4}, entry 0
    // used by both, entry 1 only by the rest, and map[0] = 9, the new dictionary is {0, 9, 4}:
    // index 0 becomes 1 for flipped bets and stays 0 for the others, and index 1 becomes 2.
    std::vector<std::uint32_t> toFlip(entries, 0), toRest(entries, 0);
    bool oneSide = true;  // every entry serves bets of one kind
    for (std::size_t k = 0; k < entries; ++k) {
        if (uses[k] & 2) toRest[k] = add(dict[k]);
        if (uses[k] & 1) toFlip[k] = add(target(dict[k]));
        // An entry no bet uses also ends the short way: it gets no place in the new dictionary, so
        // the old indexes would no longer fit.
        oneSide &= uses[k] == 1 || uses[k] == 2;
    }
    bool any = false;
    for (std::uint32_t d : next) any |= d != 0;
    if (!any) return nullptr;
    auto c = std::make_shared<Codes>();
    if (oneSide && next.size() == entries) {
        // Each entry took one new code and no two met, so entry k is next[k].
        c->dict = std::move(next);
        c->bits = old ? old->bits : 0;
        if (old) c->words = old->words;
        return c;
    }
    c->bits = Codes::bitsFor(next.size());
    c->dict = std::move(next);
    if (c->bits) {
        auto words = std::make_shared<PageArray<std::uint64_t>>(indexWords(count, c->bits));
        std::uint64_t* to = words->data();
        const std::uint64_t* from = old && old->bits ? old->words->data() : nullptr;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t k = from ? readIndex(from, old->bits, i) : 0;
            writeIndex(to, c->bits, i, (flip[i / 64] >> (i % 64) & 1) ? toFlip[k] : toRest[k]);
        }
        c->words = std::move(words);
    }
    return c;
}

// `b`, or `was` when it holds the same bits.
std::shared_ptr<const Block> sameOr(std::shared_ptr<const Block> b, const std::shared_ptr<const Block>& was) {
    // Keeps the old pointer for equal bits, because invertLast() tells a changed chunk by its
    // pointers.
    if (b == was) return b;
    if (b && was && std::memcmp(b->w, was->w, sizeof(Block)) == 0) return was;
    return b;
}

}  // namespace

// Turns over the bets the undo copy does not exclude and leaves the others. With a copy of 0b0011
// and Excluded 0b0111 over four bets, 0b1100 is flipped and Excluded becomes 0b1011: the bet
// filtered out last is back and the one that had stayed is out.
CommandResult BetList::invertLast(const QString& prefix) {
    Edit e(*this);
    const std::size_t n = chunks_.size();
    // The bets to flip are those not in the undo copy. Flags move as whole
    // blocks (Scratch takes the undo copy's, the undo copy Excluded's); only
    // Excluded and the codes of chunks with bets to flip are new.
    auto flipOf = [&](std::size_t c, std::uint64_t* flip) {
        const std::uint32_t count = chunkSize(c);
        const Block* pre = chunks_[c].flags[size_t(Flag::UndoCopy)].get();
        std::uint64_t any = 0;
        for (int w = 0; w < ChunkWords; ++w) {
            any |= flip[w] = ~(pre ? pre->w[w] : 0) & validBits(count, w);
        }
        return any != 0;
    };
    const bool mapping = !prefix.isEmpty() && keepsReasons_;
    std::vector<std::vector<std::uint8_t>> uses(mapping ? n : 0);
    std::vector<std::uint32_t> map;
    if (mapping) {
        // The codes the flipped bets use, each given the prefix once, in code order.
        const std::uint32_t limit = reasons_.size();
        // One bit a code, atomic because threads on different chunks may set bits of the same
        // word. Relaxed order is enough, as the bits are read after the parallel loop has ended.
        std::vector<std::atomic<std::uint64_t>> used((limit + 63) / 64);
        parallelFor(
            n,
            [&](std::size_t c) {
                std::uint64_t flip[ChunkWords];
                if (!flipOf(c, flip)) return;
                const Codes* codes = chunks_[c].codes.get();
                uses[c] = entryUses(codes, flip, chunkSize(c));
                for (std::size_t k = 0; k < uses[c].size(); ++k) {
                    const std::uint32_t d = codes ? codes->dict[k] : 0;
                    if ((uses[c][k] & 1) && d < limit)
                        used[d / 64].fetch_or(std::uint64_t{1} << (d % 64), std::memory_order_relaxed);
                }
            },
            {}, {}, 0);
        // Codes no flipped bet uses stay 0 in the map; flipCodes() asks the map only for entries
        // that serve flipped bets. The prefixed reasons are made on this one thread, so their
        // order does not hang on the threads' timing.
        map.assign(limit, 0);
        for (std::uint32_t d = 0; d < limit; ++d)
            if (used[d / 64].load(std::memory_order_relaxed) >> (d % 64) & 1)
                map[d] = e.reasons().affixed(d, prefix, QString());
    }
    parallelFor(
        n,
        [&](std::size_t c) {
            const ChunkState& src = chunks_[c];
            const auto& was = src.flags;
            ChunkState next = src;
            // Both moves read the old flags through `was`, so the first does not disturb the
            // second.
            next.flags[size_t(Flag::Scratch)] = sameOr(was[size_t(Flag::UndoCopy)], was[size_t(Flag::Scratch)]);
            next.flags[size_t(Flag::UndoCopy)] = sameOr(was[size_t(Flag::Excluded)], was[size_t(Flag::UndoCopy)]);
            std::uint64_t flip[ChunkWords];
            if (flipOf(c, flip)) {
                const Block* ex = src.flags[size_t(Flag::Excluded)].get();
                auto b = newBlock();
                std::uint64_t any = 0;
                for (int w = 0; w < ChunkWords; ++w) any |= b->w[w] = (ex ? ex->w[w] : 0) ^ flip[w];
                next.flags[size_t(Flag::Excluded)] = any ? std::shared_ptr<const Block>(std::move(b)) : nullptr;
                if (mapping) next.codes = flipCodes(src.codes, flip, chunkSize(c), uses[c], map);
                // The new Excluded block was made outside pass(), so count and rank index have to
                // be rebuilt here.
                indexChunk(next, chunkSize(c));
            }
            bool changed = next.codes != src.codes;
            for (int f = 0; f < FlagCount; ++f) changed |= next.flags[size_t(f)] != src.flags[size_t(f)];
            if (!changed) return;
            // Nothing is counted as moved on this way; commit() finds the block without counts and
            // does it there.
            e.chunks_[c] = std::move(next);
            e.dirty_[c] = 1;
        },
        {}, {}, 0);
    return commit(e);
}

// Marks the codes below `limit` that the edit's chunks use. A chunk without codes uses code 0.
std::vector<bool> BetList::usedCodes(Edit& e, std::uint32_t limit) {
    // The dictionaries of the chunks hold exactly the codes used.
    std::vector<bool> used(limit, false);
    for (const ChunkState& s : e.chunks_) {
        if (!s.codes) {
            if (limit) used[0] = true;
            continue;
        }
        for (std::uint32_t d : s.codes->dict)
            if (d < limit) used[d] = true;
    }
    return used;
}

// An empty map says there is nothing to prefix. The map reaches only the codes of the list's own
// table, so it must be made and applied before the edit's chunks take on new codes; entries for
// unused codes are 0 and are not read.
std::vector<std::uint32_t> BetList::prefixMap(Edit& e, const QString& prefix) {
    if (prefix.isEmpty() || !keepsReasons_) return {};
    const std::uint32_t n = reasons_.size();
    const std::vector<bool> used = usedCodes(e, n);
    std::vector<std::uint32_t> map(n, 0);
    for (std::uint32_t c = 0; c < n; ++c)
        if (used[c]) map[c] = e.reasons().affixed(c, prefix, QString());
    return map;
}

// Drops reasons that no bet uses and renumbers the rest, in the table about to be stored and in
// the edit's chunks together.
void BetList::compactReasons(Edit& e, ReasonTable& table) {
    if (!keepsReasons_) return;
    // A derived entry may hold a large source: it goes as soon as no bet uses it.
    const bool many = table.size() >= std::max<std::uint32_t>(1024, 2 * compactMark_);
    if (!many && !table.derivedCount()) return;
    // The edit's codes may already point at entries it added: they are in `table`.
    const std::vector<bool> used = usedCodes(e, table.size());
    std::uint32_t inUse = 0;
    bool idleDerived = false;
    for (std::uint32_t c = 0; c < used.size(); ++c) {
        inUse += used[c];
        idleDerived |= !used[c] && table.derived(c);
    }
    // Size alone leads to compaction only when well under half is used: of 2000 entries, 900 in
    // use give 1864 and compact, 1000 give 2064 and do not. An idle derived entry is enough by
    // itself.
    if ((many && 2 * inUse + 64 < table.size()) || idleDerived) {
        const std::vector<std::uint32_t> map = table.compact(used);
        e.pass([&](ChunkCursor& cur) {
            // Renumbering makes the old codes point at other reasons, so all chunks with codes are
            // mapped in this same edit. Chunks without codes are passed over, which relies on code
            // 0 keeping its number.
            if (cur.src_->codes) cur.mapCodes(map);
        });
    }
    // Set even when nothing was dropped, so that a large table in full use is not searched at each
    // command.
    if (many) compactMark_ = table.size();
}

// Writes the whole list and then ties it to the database, after which commit() writes each change
// there. Only a pointer is kept, so the database must outlive the tie.
CommandResult BetList::attach(plat::Database& db, const Progress& progress) {
    CommandResult r;
    r.remaining = remaining_;
    try {
        Store::Written w = Store::writeWhole(db, *this, progress);
        // Set after the write, so a failed or cancelled one leaves the list tied to what it was
        // tied to before.
        db_ = &db;
        sums_ = std::move(w.sums);
        digest_ = w.digest;
        stamp_ = w.stamp;
        r.outcome = CommandResult::Done;
    } catch (const plat::DbError& e) {
        r.error = e.message();
        r.dbError = e.number();
        r.sqliteCode = e.sqliteCode();
    } catch (const Store::Cancelled&) {
        r.outcome = CommandResult::Cancelled;
    }
    last_ = r;
    return r;
}

}  // namespace common::betlist
