#pragma once
// The bet-list engine: one list of bets (`zuhe`, `zuheRead`, `zuheRote`,
// `zuheMoban`, `zuhef`, the digit lists) held in memory by columns and kept
// in the user's working database in fixed-size chunks.
//
// Invariants:
// - Bets are numbered idx 1..size() in the order the build appended them;
//   the numbers of a bet never change after the build. Nothing but a build
//   adds or removes a bet.
// - Per bet there are five flags (bit arrays): Excluded (`unslt`), UndoCopy
//   (`preunslt`), Scratch (`tmpunslt`), Group (`Gpslt`) and Valued (the
//   bet has a parameter value from the list's value source), and a reason
//   code into the list's reason table (`Fliter`; code 0 = no reason).
// - The list is cut into chunks of ChunkBets bets. A command works on a
//   copy-on-write Edit: chunks it does not change stay shared with the
//   committed list, chunks it changes get new blocks. Nothing of an edit is
//   visible, in memory or in the database, until it commits; a cancelled or
//   failed command leaves the list exactly as it was.
// - A commit writes, in one transaction, the flag blocks and reason codes
//   the command changed and the list's meta row, then swaps the new state
//   in. So the stored list is always the state after some whole command.
// - The parameter value shown beside a bet (`canshu`) is not stored per bet:
//   the last filter that computes one leaves a ValueSource, and the value of
//   a bet is computed from its numbers when it is shown (0 for bets the
//   source did not value, no value at all before any such filter).
// - Every call on a list comes from one thread; worker threads only touch
//   an Edit's private copies while a command runs.

#include "common/betlist/alias.h"
#include "common/betlist/pages.h"
#include "common/betlist/parallel.h"
#include "common/betlist/reasons.h"
#include "common/betlist/shape.h"
#include "common/platform/alias.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace common::platform {
class Database;
}

namespace common::betlist {

constexpr int ChunkShift = 16;
constexpr std::uint32_t ChunkBets = 1u << ChunkShift;
constexpr int ChunkWords = int(ChunkBets / 64);
constexpr int RankGroupWords = 8;
// Rows a chunk is stored in: numbers, one per flag, code dictionary, code indexes.
constexpr int StoredParts = 8;
constexpr long long PageSize = 10000;
// Lists above this many bets are built only after the user confirms.
constexpr long long ConfirmAbove = 1000000;

enum class Flag : std::uint8_t { Excluded = 0, UndoCopy = 1, Scratch = 2, Group = 3, Valued = 4 };
constexpr int FlagCount = 5;

struct Block {
    std::uint64_t w[ChunkWords];
};
// A zeroed block in pages of its own.
std::shared_ptr<Block> newBlock();

// Reason codes of one chunk: its distinct codes, and per bet the index of
// its code packed in `bits` bits (0 bits: every bet has dict[0]).
// Index i of packed indexes `bits` wide.
inline std::uint32_t readIndex(const std::uint64_t* w, std::uint8_t bits, std::uint32_t i) {
    const std::uint64_t at = std::uint64_t(i) * bits;
    const unsigned off = unsigned(at & 63);
    std::uint64_t v = w[at >> 6] >> off;
    if (off + bits > 64) v |= w[(at >> 6) + 1] << (64 - off);
    return std::uint32_t(v & ((std::uint64_t{1} << bits) - 1));
}

struct Codes {
    std::vector<std::uint32_t> dict;
    std::uint8_t bits = 0;
    // One word more than the indexes need; shared by codes that differ only
    // in their dictionary.
    std::shared_ptr<const PageArray<std::uint64_t>> words;

    std::uint32_t get(std::uint32_t i) const { return bits ? dict[readIndex(words->data(), bits, i)] : dict[0]; }
    std::size_t bytes() const { return dict.size() * 4 + (words ? words->size() * 8 : 0); }
    // The codes of n bets; null when every code is 0.
    static std::shared_ptr<const Codes> pack(const std::uint32_t* codes, std::uint32_t n);
    // Bits an index of a dictionary of n codes takes.
    static std::uint8_t bitsFor(std::size_t n) {
        std::uint8_t b = 0;
        while ((std::size_t{1} << b) < n) ++b;
        return b;
    }
};

// Remaining bets before each group of RankGroupWords words of a chunk.
struct RankIndex {
    std::array<std::uint32_t, ChunkWords / RankGroupWords> before{};
};

struct ChunkState {
    std::array<std::shared_ptr<const Block>, FlagCount> flags;  // null: every bit clear
    std::shared_ptr<const Codes> codes;                         // null: every code 0
    std::shared_ptr<const RankIndex> rank;                      // null: nothing excluded
    std::uint32_t remaining = 0;
};

// Where the parameter value of a bet comes from after the filter that left it.
class ValueSource {
public:
    virtual ~ValueSource() = default;
    virtual int value(Packed bet) const = 0;
    // Persisted with the list; a factory registered under kind() reads it back.
    virtual QString kind() const = 0;
    virtual QByteArray save() const = 0;
};
using ValueFactory = std::function<std::shared_ptr<const ValueSource>(const QByteArray&)>;
void registerValueSource(const QString& kind, ValueFactory factory);
std::shared_ptr<const ValueSource> loadValueSource(const QString& kind, const QByteArray& data);

// The outcome of a command.
struct CommandResult {
    enum Outcome { Done, Cancelled, Failed } outcome = Failed;
    long long removed = 0;    // remaining before, excluded after
    long long restored = 0;   // excluded before, remaining after
    long long remaining = 0;  // remaining after (before, when it did not land)
    QString error;            // why it failed: the engine's words
    int dbError = 0;          // plat::dberr number when the database failed
    int sqliteCode = 0;
    bool ok() const { return outcome == Done; }
};

// --- how a filter changes a bet
enum class ReasonOp : std::uint8_t { Keep, Set, Append, Clear };
struct Outcome {
    std::int8_t excluded = 1;  // Excluded afterwards: 1, 0, or -1 to leave it
    ReasonOp reason = ReasonOp::Set;
    bool miss = false;       // adds one to the bet's miss count (Errnum)
    std::int8_t group = -1;  // Group afterwards: 1, 0, or -1 to leave it
};

// A filter's work on one chunk, called once per chunk from any thread. It
// sets in `hits` (zeroed beforehand) the bets of `scope` it acts on; when
// the rule has more than one verdict it also writes the verdict (1 ..
// maxVerdict) of each hit, and of no other bet, into `verdicts`.
using Kernel = std::function<void(const Packed* bets, std::uint32_t n, const std::uint64_t* scope, std::uint64_t* hits,
                                  std::uint32_t* verdicts)>;

// decide() picks the bets in scope the rule acts on: a hit with verdict v
// gets outcome(v) with the reason text(v) (each called once per verdict
// used, from any thread); the other bets are left alone.
struct Rule {
    Kernel decide;
    std::function<Outcome(std::uint32_t)> outcome;
    std::function<QString(std::uint32_t)> text;
    std::uint32_t maxVerdict = 1;
    bool countsMisses = false;  // some outcome has `miss` set
};

// The bits of word w that stand for one of a chunk's `count` bets.
inline std::uint64_t validBits(std::uint32_t count, int w) {
    const std::uint32_t lo = std::uint32_t(w) * 64;
    if (lo + 64 <= count) return ~std::uint64_t{0};
    if (lo >= count) return 0;
    return (std::uint64_t{1} << (count - lo)) - 1;
}

// Bit `bit` of each of 64 bytes (of 0 or 1, by default) as the bits of one
// word, eight bytes at a time by one multiplication each: a loop can write a
// byte a bet with no shift chained from bet to bet, and this packs them.
inline std::uint64_t packBytes(const std::uint8_t* r, int bit = 0) {
    std::uint64_t out = 0;
    for (int k = 0; k < 8; ++k) {
        std::uint64_t v;
        std::memcpy(&v, r + 8 * k, 8);
        v = v >> bit & 0x0101010101010101ULL;
        out |= ((v * 0x0102040810204080ULL) >> 56) << (8 * k);
    }
    return out;
}

// Calls f(i) for every set bit i of the first n bits of `words`.
template <typename F>
inline void forEachBit(const std::uint64_t* words, std::uint32_t n, F&& f) {
    const std::uint32_t nw = (n + 63) / 64;
    for (std::uint32_t w = 0; w < nw; ++w) {
        std::uint64_t x = words[w];
        while (x) {
            const std::uint32_t i = w * 64 + std::uint32_t(__builtin_ctzll(x));
            if (i >= n) return;
            f(i);
            x &= x - 1;
        }
    }
}

// A kernel from a per-bet test f(bet) -> verdict (0: no hit; a bool for
// rules of one verdict). The test is inlined into a loop over 64 bets at a
// time with no branch per bet, so the compiler may vectorise it; a word of
// few bets in scope tests only those.
template <typename F>
Kernel perBet(F f) {
    return [f](const Packed* bets, std::uint32_t n, const std::uint64_t* scope, std::uint64_t* hits,
               std::uint32_t* verdicts) {
        using V = decltype(f(Packed{}));
        constexpr bool oneVerdict = std::is_same_v<V, bool>;
        const std::uint32_t nw = (n + 63) / 64;
        for (std::uint32_t w = 0; w < nw; ++w) {
            const std::uint64_t sc = scope[w];
            if (!sc) continue;
            const Packed* b = bets + std::size_t(w) * 64;
            std::uint64_t hit = 0;
            if (w * 64 + 64 <= n && bitCount(sc) > 16) {
                if constexpr (oneVerdict) {
                    std::uint8_t r[64];
                    for (int i = 0; i < 64; ++i) r[i] = f(b[i]) ? 1 : 0;
                    hits[w] = packBytes(r) & sc;
                } else {
                    std::uint32_t v[64];
                    for (int i = 0; i < 64; ++i) v[i] = std::uint32_t(f(b[i]));
                    for (int i = 0; i < 64; ++i) hit |= std::uint64_t(v[i] != 0) << i;
                    hit &= sc;
                    hits[w] = hit;
                    for (std::uint64_t x = hit; x; x &= x - 1) {
                        const int i = __builtin_ctzll(x);
                        verdicts[w * 64 + std::uint32_t(i)] = v[i];
                    }
                }
                continue;
            }
            for (std::uint64_t x = sc; x; x &= x - 1) {
                const int i = __builtin_ctzll(x);
                if (w * 64 + std::uint32_t(i) >= n) break;
                const auto v = f(b[i]);
                if (!v) continue;
                hit |= std::uint64_t{1} << i;
                if constexpr (!oneVerdict) verdicts[w * 64 + std::uint32_t(i)] = std::uint32_t(v);
            }
            hits[w] = hit;
        }
    };
}

enum class Scope { Remaining, All };
struct RunOptions {
    Scope scope = Scope::Remaining;
    bool undoCopy = true;     // UndoCopy := Excluded before the rule runs
    bool markValued = false;  // Valued := the bets in scope (with setValues)
};

class BetList;
class ChunkCursor;

// The pending change of one list. Passes run on it one after the other; the
// list itself is untouched until BetList::commit.
class Edit {
public:
    explicit Edit(BetList& list);
    ~Edit();
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

    BetList& list() const { return list_; }

    // fn runs once per chunk, on any thread; false when cancelled, and the
    // edit is then half done: drop it, never commit it.
    bool pass(const std::function<void(ChunkCursor&)>& fn, const Progress& progress = {});
    // Applies a rule; false when cancelled (drop the edit as above).
    bool apply(const Rule& rule, const RunOptions& options, const Progress& progress = {});
    // The list's value source after the commit (null: no values).
    void setValues(std::shared_ptr<const ValueSource> values);

    // Miss counts (Errnum) of this edit, one byte a bet, kept only while the
    // edit lives; created on first use, all 0.
    std::vector<std::uint8_t>& misses();
    bool hasMisses() const { return !misses_.empty(); }

    long long remainingBefore() const { return remainingBefore_; }
    long long remaining() const;
    PendingReasons& reasons() { return reasons_; }

private:
    friend class BetList;
    friend class ChunkCursor;
    // Counts what chunk c's Excluded block `now` changes against the list's.
    void countMoved(std::size_t c, const std::shared_ptr<const Block>& now);
    BetList& list_;
    std::vector<ChunkState> chunks_;
    std::vector<std::uint8_t> dirty_;
    PendingReasons reasons_;
    std::shared_ptr<const ValueSource> values_;
    bool valuesChanged_ = false;
    std::vector<std::uint8_t> misses_;
    long long remainingBefore_ = 0;
    // Per chunk, the bets its Excluded block (held here as it was counted)
    // removes and restores against the list's: a pass counts the block it
    // makes while it is at hand, the commit counts only what no pass did.
    struct Moved {
        bool counted = false;
        std::shared_ptr<const Block> block;  // none: no bet excluded
        long long removed = 0, restored = 0;
    };
    std::vector<Moved> moved_;
};

// One chunk of an edit as a pass sees it: the bets, the current flags and
// codes, and writers that copy a block the first time it is written.
class ChunkCursor {
public:
    struct Scratch;  // per-thread buffers of a pass
    std::size_t chunk = 0;
    long long firstIdx = 1;  // idx of bets[0]
    const Packed* bets = nullptr;
    std::uint32_t count = 0;  // bets in this chunk
    int words = 0;            // words that hold them

    const std::uint64_t* get(Flag f) const;
    std::uint64_t* put(Flag f);
    std::uint32_t code(std::uint32_t i) const;
    void setCode(std::uint32_t i, std::uint32_t code);
    // Bits of word w that stand for bets of the chunk.
    std::uint64_t valid(int w) const { return validBits(count, w); }
    PendingReasons& reasons() { return edit_->reasons_; }
    // The code of text(code) + suffix, cached per chunk; the suffix is asked
    // for only when the chunk has not met this code with this key yet.
    std::uint32_t appended(std::uint32_t code, std::uint32_t key, const std::function<QString()>& suffix);
    // Every code 0.
    void clearCodes();
    // Every code of the chunk at once (null: every code 0), packed by a
    // writer that works out all of them in one go; nothing else of this
    // pass may have set codes of the chunk.
    void setAllCodes(std::shared_ptr<const Codes> codes);
    // code := map[code] for every bet.
    void mapCodes(const std::vector<std::uint32_t>& map);
    // code := c for the bets whose bit is set in `which`; only those bets'
    // indexes are written, the chunk's codes stay packed.
    void setCodes(const std::uint64_t* which, std::uint32_t c);
    // code := codes[i] for each bet i whose bit is set in `which`.
    void setCodes(const std::uint64_t* which, const std::uint32_t* codes);

private:
    friend class Edit;
    friend class BetList;
    // The packed codes being written, started from the chunk's codes.
    void startPacked();
    // Moves packed codes being written to where the other writers look.
    void settlePacked();
    // Dictionary index of code c in the packed codes being written, added
    // when new; without `widen` the indexes are left narrow until widenPacked().
    std::uint32_t packedIndex(std::uint32_t c, bool widen = true);
    // Indexes as wide as the dictionary needs, each moved to its new place.
    void widenPacked();
    Edit* edit_ = nullptr;
    Scratch* s_ = nullptr;
    const ChunkState* src_ = nullptr;
};

class BetList {
public:
    // A new list of `bets` (no persistence; see build() for the stored kind).
    // Lists without reasons (the digit lists) keep every code 0.
    static std::shared_ptr<BetList> fromBets(const QString& name, const Shape& shape, const std::vector<Packed>& bets,
                                             bool reasons = true);

    // A copy in memory sharing the bets and the state, attached to no
    // database: what a command would do can be tried on it.
    std::shared_ptr<BetList> copy() const;

    const QString& name() const { return name_; }
    const Shape& shape() const { return shape_; }
    bool keepsReasons() const { return keepsReasons_; }
    long long size() const { return size_; }
    long long remaining() const { return remaining_; }
    std::size_t chunkCount() const { return chunks_.size(); }
    std::uint32_t chunkSize(std::size_t c) const;
    // The bets of chunk c (chunkSize(c) of them).
    const Packed* chunkBets(std::size_t c) const { return numbers_->chunks[c].data(); }
    const ChunkState& chunkState(std::size_t c) const { return chunks_[c]; }

    // --- one bet, idx 1..size()
    Packed bet(long long idx) const;
    bool flag(Flag f, long long idx) const;
    bool excluded(long long idx) const { return flag(Flag::Excluded, idx); }
    std::uint32_t reasonCode(long long idx) const;
    QString reason(long long idx) const { return reasons_.text(reasonCode(idx), bet(idx)); }
    // `canshu`: nullopt before any filter computed values.
    std::optional<int> value(long long idx) const;
    const ReasonTable& reasonTable() const { return reasons_; }
    const std::shared_ptr<const ValueSource>& values() const { return values_; }

    // --- rank and select over the remaining bets
    long long remainingBefore(long long idx) const;  // remaining bets with index < idx
    // idx of the k-th remaining bet (k from 0), or 0 when there is none.
    long long selectRemaining(long long k) const;

    // --- what a grid shows: a page (remaining bets of an idx range), every
    // remaining bet, or every bet. Rows count from 0, in idx order.
    struct IdxRange {
        long long first = 1;
        long long last = 0;
    };
    // Page N covers idx (N-1)*PageSize+1 .. N*PageSize, clamped in 64 bits.
    static IdxRange pageRange(long long page);
    struct View {
        enum Kind { Page, Remaining, All } kind = Remaining;
        long long page = 1;
        static View ofPage(long long n) { return {Page, n}; }
        static View ofRemaining() { return {Remaining, 1}; }
        static View ofAll() { return {All, 1}; }
    };
    long long rowCount(const View& v) const;
    long long rowIdx(const View& v, long long row) const;  // 0 when out of range

    // Every remaining bet in idx order; f returns false to stop.
    void forEachRemaining(const std::function<bool(long long idx, Packed bet)>& f) const;

    // --- commands; each is one commit
    // Excludes bet idx with `reason` or restores it (reason cleared), after
    // the undo copy; the undo copy is taken even when there is no such bet.
    // The new state, nullopt for no such bet (or when the commit failed:
    // see lastResult()).
    std::optional<bool> toggleManual(long long idx, const QString& reason);
    CommandResult takeUndoCopy();
    // Brings back the bets the last filter excluded, reasons cleared.
    CommandResult undoLastFilter();
    // Excluded := UndoCopy (the digit lists' undo).
    CommandResult restoreUndoCopy();
    // Every bet remaining, every reason cleared.
    CommandResult resetAll();
    // Undo copy, then every flag inverted and `prefix` put before every reason.
    CommandResult invertAll(const QString& prefix);
    // Scratch := UndoCopy, UndoCopy := Excluded; the bets remaining before
    // the last filter are inverted with `prefix` before their reason.
    CommandResult invertLast(const QString& prefix);
    // Runs one rule as a command.
    CommandResult run(const Rule& rule, const RunOptions& options, const Progress& progress = {},
                      std::shared_ptr<const ValueSource> values = nullptr, bool setValues = false);
    // Writes an edit; the list takes its state only when that succeeds.
    CommandResult commit(Edit& edit, const Progress& progress = {});
    const CommandResult& lastResult() const { return last_; }

    // --- persistence
    plat::Database* database() const { return db_; }
    // Stores the whole list in `db` (replacing a stored list of the name)
    // and keeps it there from now on. One transaction.
    CommandResult attach(plat::Database& db, const Progress& progress = {});
    std::uint64_t stamp() const { return stamp_; }

    // Bytes held for this list (numbers, flags, codes, indexes, reasons).
    std::size_t memoryBytes() const;

    struct Numbers {
        std::vector<PageArray<Packed>> chunks;
    };
    BetList(QString name, const Shape& shape, bool reasons, std::shared_ptr<const Numbers> numbers, long long size);

private:
    friend class Edit;
    friend class ChunkCursor;
    friend class Store;
    friend struct Builder;
    void adopt(std::vector<ChunkState> chunks, ReasonTable reasons, std::shared_ptr<const ValueSource> values);
    // The codes in use in `edit`, marked by code below `limit`.
    std::vector<bool> usedCodes(Edit& edit, std::uint32_t limit);
    // old code -> code of prefix + its text, for the codes in use; empty
    // when there is no prefix or the list keeps no reasons.
    std::vector<std::uint32_t> prefixMap(Edit& edit, const QString& prefix);
    // Drops reason texts no bet uses once the table has doubled since the last time.
    void compactReasons(Edit& edit, ReasonTable& table);
    void refreshPrefix();

    QString name_;
    Shape shape_;
    bool keepsReasons_ = true;
    std::shared_ptr<const Numbers> numbers_;
    long long size_ = 0;
    std::vector<ChunkState> chunks_;
    std::vector<long long> prefix_;  // remaining bets before each chunk
    long long remaining_ = 0;
    ReasonTable reasons_;
    std::shared_ptr<const ValueSource> values_;
    plat::Database* db_ = nullptr;
    std::uint64_t stamp_ = 0;
    std::vector<std::uint64_t> sums_;  // stored checksum of each chunk part (numbers, state)
    std::uint64_t digest_ = 0;
    std::uint32_t compactMark_ = 0;
    CommandResult last_;
};

// Derived state of one chunk: remaining count and rank index from Excluded.
void indexChunk(ChunkState& s, std::uint32_t count);

}  // namespace common::betlist
