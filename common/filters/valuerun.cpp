#include "common/filters/valuerun.h"

#include "common/betlist/chunkcodes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace common::inline filters {

namespace {

using betlist::ChunkCursor;
using betlist::Flag;

constexpr std::uint32_t NoCode = ~0u;

std::atomic<std::uint64_t> g_runs{0};

// Per thread: the chunk's new codes, the bets each word changes, and the
// values of each step in the word.
struct Scratch {
    std::vector<std::uint32_t> codes = std::vector<std::uint32_t>(betlist::ChunkBets);
    std::uint64_t changed[betlist::ChunkWords];
    std::uint64_t removed[betlist::ChunkWords];
    std::vector<int> values;
    std::vector<std::uint16_t> entries = std::vector<std::uint16_t>(betlist::ChunkBets);
    // A press of steps of one code each: the bets each step removes.
    std::vector<betlist::Block> byStep;
};
thread_local std::unique_ptr<Scratch> t_scratch;

// Per thread, in front of the run's table of made codes: most bets meet a
// combination met a moment ago. Entries of an earlier run are stale.
struct Front {
    static constexpr std::uint32_t Size = 1u << 14;
    struct Entry {
        std::uint64_t key = ~std::uint64_t{0};
        std::uint32_t old = NoCode;
        std::uint32_t code = 0;
    };
    std::uint64_t run = 0;
    std::vector<Entry> entries = std::vector<Entry>(Size);
    void startRun(std::uint64_t r) {
        if (run == r) return;
        run = r;
        std::fill(entries.begin(), entries.end(), Entry{});
    }
    Entry& slot(std::uint32_t old, std::uint64_t key) {
        return entries[std::uint32_t(((key ^ (std::uint64_t(old) << 29)) * 0x9E3779B97F4A7C15ULL) >> 50)];
    }
};
thread_local Front t_front;
static_assert(Front::Size == (1u << 14), "slot keeps 14 bits");

// A step made ready for the run: its verdicts by value, the codes of its
// reasons, and where its verdict sits in a bet's packed verdicts.
struct Prepared {
    const ValueStep* step = nullptr;
    std::vector<std::uint8_t> fails;                         // by value - min
    std::unique_ptr<std::atomic<std::uint32_t>[]> setCodes;  // by verdict
    std::unique_ptr<ValueReasons> texts;
    int shift = 0, width = 0;
    bool failsZero = false;  // the test fails the value 0
    int slot = -1;           // derived reasons: the slot of its value

    bool keyed() const { return step->keyValues && step->keyValues->size() == (std::size_t{1} << 16); }

    bool inRange(int v) const { return unsigned(v - step->min) < fails.size(); }
    std::uint32_t verdict(int v) const { return step->oneReason ? 0 : std::uint32_t(v - step->min); }
    QString text(int v) const { return inRange(v) ? (*texts)(v) : step->reason(v); }
    bool failsAt(int v) const { return inRange(v) ? fails[std::size_t(v - step->min)] != 0 : step->test->fails(v); }
    // The failing bets among n values.
    std::uint64_t failBits(const int* v, std::uint32_t n) const {
        const std::uint8_t* f = fails.data();
        const unsigned size = unsigned(fails.size());
        const int min = step->min;
        std::uint8_t fail[64], outside[64];
        for (std::uint32_t i = 0; i < n; ++i) {
            const unsigned k = unsigned(v[i] - min);
            const bool in = k < size;
            fail[i] = f[in ? k : 0] & in;
            outside[i] = !in;
        }
        for (std::uint32_t i = n; i < 64; ++i) fail[i] = outside[i] = 0;
        std::uint64_t out = betlist::packBytes(fail), odd = betlist::packBytes(outside);
        for (; odd; odd &= odd - 1) {
            const int i = __builtin_ctzll(odd);
            if (step->test->fails(v[i])) out |= std::uint64_t{1} << i;
        }
        return out;
    }
};

// The codes a counting run makes: the old code's text with the reasons of
// the failed steps appended in step order.
class Appended {
public:
    // `values`: the slots the steps' derived reasons name (null: none does).
    Appended(betlist::PendingReasons& reasons, const std::vector<Prepared>& steps,
             std::shared_ptr<const betlist::ReasonSource> values)
        : reasons_(reasons), steps_(steps), values_(std::move(values)) {}

    // Derived reasons, by the steps failed (bit k: step k) and, bit 62, for a
    // bet excluded before the run (its steps that take the excluded at 0
    // name 0). NoCode when the entry would name more slots than it may.
    static constexpr int ExcludedBit = 62;
    std::uint32_t derived(std::uint32_t old, std::uint64_t key) {
        Front::Entry& f = t_front.slot(old, key);
        if (f.key == key && f.old == old) return f.code;
        const std::uint32_t code = made(old, key, [&] {
            const bool excluded = key >> ExcludedBit & 1;
            betlist::ReasonPattern suffix;
            for (std::uint64_t z = key & ((std::uint64_t{1} << ExcludedBit) - 1); z; z &= z - 1) {
                const Prepared& p = steps_[unsigned(__builtin_ctzll(z))];
                if (p.step->oneReason)
                    suffix.text(p.text(p.step->min));
                else if (excluded && p.step->scope == StepScope::ExcludedAsZero)
                    suffix.text(p.text(0));
                else
                    suffix.text(p.step->around->before).slot(p.slot).text(p.step->around->after);
            }
            const auto c = reasons_.appended(old, suffix, values_);
            return c ? *c : NoCode;
        });
        f = Front::Entry{key, old, code};
        return code;
    }

    // The verdicts of every step packed in one word (0: passed, else
    // verdict + 1).
    std::uint32_t byVerdicts(std::uint32_t old, std::uint64_t packed) {
        Front::Entry& f = t_front.slot(old, packed);
        if (f.key == packed && f.old == old) return f.code;
        const std::uint32_t code = made(old, packed, [&] {
            QString text;
            for (const Prepared& p : steps_) {
                const std::uint64_t field = packed >> p.shift & ((std::uint64_t{1} << p.width) - 1);
                if (field) text += p.text(p.step->min + int(field) - 1);
            }
            return reasons_.affixed(old, QString(), text);
        });
        f = Front::Entry{packed, old, code};
        return code;
    }

    // One step appended to a code (runs whose verdicts do not fit a word,
    // values outside their range).
    std::uint32_t step(std::uint32_t k, std::uint32_t old, int v) {
        const Prepared& p = steps_[k];
        if (!p.inRange(v)) return reasons_.affixed(old, QString(), p.text(v));
        // Apart from the packed keys: their top bit is clear.
        const std::uint64_t key = std::uint64_t{1} << 63 | std::uint64_t(k) << 24 | p.verdict(v);
        Front::Entry& f = t_front.slot(old, key);
        if (f.key == key && f.old == old) return f.code;
        const std::uint32_t code = made(old, key, [&] { return reasons_.affixed(old, QString(), p.text(v)); });
        f = Front::Entry{key, old, code};
        return code;
    }

private:
    struct Key {
        std::uint32_t old;
        std::uint64_t verdicts;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            return std::size_t((k.verdicts ^ (std::uint64_t(k.old) << 29)) * 0x9E3779B97F4A7C15ULL);
        }
    };
    template <typename Make>
    std::uint32_t made(std::uint32_t old, std::uint64_t verdicts, Make make) {
        const Key key{old, verdicts};
        // Every thread of the run asks here when its own table misses: one
        // lock a shard.
        Shard& shard = shards_[Hash{}(key) >> 58];
        {
            std::lock_guard<std::mutex> g(shard.lock);
            if (auto it = shard.made.find(key); it != shard.made.end()) return it->second;
        }
        const std::uint32_t code = make();
        std::lock_guard<std::mutex> g(shard.lock);
        shard.made.emplace(key, code);
        return code;
    }

    struct Shard {
        std::mutex lock;
        std::unordered_map<Key, std::uint32_t, Hash> made;
    };
    betlist::PendingReasons& reasons_;
    const std::vector<Prepared>& steps_;
    std::shared_ptr<const betlist::ReasonSource> values_;
    Shard shards_[64];
};

// The steps a segment's bets failed (one word of step bits), how many, and
// their verdicts packed (0: passed, else verdict + 1) when the run's
// verdicts fit a word (`pack`); `odd` when a value lay outside its range,
// which packs no verdict.
struct Failed {
    bool pack = false;
    int count = 0;
    std::uint64_t steps = 0, key = 0;
    bool odd = false;
    void add(const Prepared& p, std::uint32_t k, int v) {
        ++count;
        steps |= std::uint64_t{1} << k;
        if (!p.inRange(v))
            odd = true;
        else if (pack)
            key |= std::uint64_t(p.step->oneReason ? 1 : std::uint32_t(v - p.step->min) + 1) << p.shift;
    }
};

// The values of every step taking part in a word (those go into `active`):
// the word is cut into segments in which no step's value changes, as the
// bits each step reads say, and each step is valued once a segment, its
// value of segment j at s.values[64 * step + j]. The result: where the
// segments start (every bet when few bets share their values).
std::uint64_t valueWord(const std::vector<Prepared>& steps, const betlist::Packed* bets, std::uint32_t n,
                        std::uint64_t rem, std::uint64_t valid, Scratch& s, std::uint64_t& active) {
    const std::uint64_t every = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    std::uint64_t seg = 1;
    // The masks of read bits met in the word.
    betlist::Packed masks[4];
    int known = 0;
    for (std::uint32_t k = 0; k < steps.size() && seg != every; ++k) {
        const ValueStep& st = *steps[k].step;
        if (!(st.scope == StepScope::Remaining ? rem : valid)) continue;
        const betlist::Packed reads = st.reads;
        if (reads == ~betlist::Packed{0} || known == 4) {
            seg = every;
            break;
        }
        int j = 0;
        while (j < known && masks[j] != reads) ++j;
        if (j < known) continue;
        masks[known++] = reads;
        seg |= startsOf(bets, n, reads, 16);
    }
    seg &= every;
    if (betlist::bitCount(seg) > 16) seg = every;
    betlist::Packed first[64];
    const betlist::Packed* at = bets;
    std::uint32_t m = n;
    if (seg != every) {
        m = 0;
        for (std::uint64_t x = seg; x; x &= x - 1) first[m++] = bets[__builtin_ctzll(x)];
        at = first;
    }
    for (std::uint32_t k = 0; k < steps.size(); ++k) {
        const ValueStep& st = *steps[k].step;
        if (!(st.scope == StepScope::Remaining ? rem : valid)) continue;
        active |= std::uint64_t{1} << k;
        int* out = s.values.data() + std::size_t(k) * 64;
        if (st.sameValues && k > 0 && (active >> (k - 1) & 1))
            std::memcpy(out, out - 64, sizeof(int) * m);
        else
            st.values(at, m, out);
    }
    return seg;
}

// The code of a value's reason the first time a run meets it.
__attribute__((noinline)) std::uint32_t makeCode(const Prepared& p, betlist::PendingReasons& reasons, int v) {
    if (!p.inRange(v)) return reasons.intern(p.text(v));
    const std::uint32_t c = reasons.intern(p.text(v));
    p.setCodes[p.verdict(v)].store(c, std::memory_order_release);
    return c;
}

inline std::uint32_t setCode(const Prepared& p, betlist::PendingReasons& reasons, int v) {
    if (p.inRange(v)) {
        const std::uint32_t c = p.setCodes[p.verdict(v)].load(std::memory_order_acquire);
        if (c != NoCode) return c;
    }
    return makeCode(p, reasons, v);
}

// The chunk's codes packed whole when the pass is the edit's only one: the
// bets in s.changed take s.codes, the others keep the list's. False when the
// chunk would need more entries than an index holds.
bool packCodes(ChunkCursor& cur, const betlist::BetList& list, Scratch& s) {
    thread_local betlist::ChunkCodes codes;
    codes.begin();
    const betlist::Codes* old = list.chunkState(cur.chunk).codes.get();
    bool every = true;
    int changed = 0;
    for (int w = 0; w < cur.words; ++w) {
        every &= (s.changed[w] | ~cur.valid(w)) == ~std::uint64_t{0};
        changed += betlist::bitCount(s.changed[w]);
    }
    // The bets left alone keep one code for them all, entry 0, or each its own.
    const bool oneRest = every || !old || !old->bits;
    const bool sparse = oneRest && std::uint32_t(changed) * 8 < cur.count;
    std::uint16_t* entry = s.entries.data();
    if (!every) {
        if (oneRest) {
            codes.entryOf(old ? old->dict[0] : 0);
            if (!sparse) std::memset(entry, 0, sizeof(std::uint16_t) * cur.count);
        } else {
            codes.keep(*old, cur.count);
            std::memcpy(entry, codes.index(), sizeof(std::uint16_t) * cur.count);
        }
    }
    // The entry of each new code: codes come from few values, so a small
    // table by code stands in front of the chunk's.
    struct Recent {
        std::uint32_t code = NoCode;
        std::uint16_t entry = 0;
    } recent[64];
    for (int w = 0; w < cur.words; ++w)
        for (std::uint64_t y = s.changed[w]; y; y &= y - 1) {
            const std::uint32_t i = std::uint32_t(w) * 64 + unsigned(__builtin_ctzll(y));
            const std::uint32_t c = s.codes[i];
            Recent& r = recent[(c * 0x9E3779B1u) >> 26];
            if (r.code != c) {
                if (codes.size() >= 0xFFFF) return false;
                r = Recent{c, codes.entryOf(c)};
            }
            entry[i] = r.entry;
        }
    if (!oneRest) {
        // An old code whose every bet took a new one leaves the dictionary,
        // as a chunk's dictionary holds only codes in use.
        thread_local std::vector<std::uint8_t> used;
        used.assign(codes.size(), 0);
        for (std::uint32_t i = 0; i < cur.count; ++i) used[entry[i]] = 1;
        if (std::find(used.begin(), used.end(), 0) != used.end()) {
            thread_local std::vector<std::uint16_t> to;
            codes.keepOnly(used, to);
            cur.setAllCodes(codes.pack(cur.count, [&](std::uint32_t i) { return to[entry[i]]; }));
            return true;
        }
    }
    if (sparse)
        cur.setAllCodes(codes.packSparse(cur.count, s.changed, [&](std::uint32_t i) { return entry[i]; }));
    else
        cur.setAllCodes(codes.pack(cur.count, [&](std::uint32_t i) { return entry[i]; }));
    return true;
}

}  // namespace

bool runValues(betlist::Edit& e, const ValueRun& run, const betlist::Progress& progress) {
    const bool reasons = e.list().keepsReasons();
    std::vector<Prepared> steps(run.steps.size());
    int packedBits = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const ValueStep& s = run.steps[k];
        Prepared& p = steps[k];
        p.step = &s;
        const std::size_t range = std::size_t(s.max - s.min + 1);
        // A step's key holds its verdict below bit 24 and its number above;
        // a bet's failed steps are one word.
        if (range >= (std::size_t{1} << 24) || k >= 64) throw std::length_error("value run too wide");
        p.fails.resize(range);
        for (int v = s.min; v <= s.max; ++v) p.fails[std::size_t(v - s.min)] = s.test->fails(v) ? 1 : 0;
        p.texts = std::make_unique<ValueReasons>(s.reason, s.min, s.max);
        p.setCodes = std::make_unique<std::atomic<std::uint32_t>[]>(range);
        for (std::size_t i = 0; i < range; ++i) p.setCodes[i].store(NoCode, std::memory_order_relaxed);
        p.failsZero = s.test->fails(0);
        p.shift = packedBits;
        p.width = s.oneReason ? 1 : betlist::Codes::bitsFor(range + 1);
        packedBits += p.width;
    }
    // The verdicts of a bet fit one word (the top bit kept clear).
    const bool packed = packedBits <= 63;
    // Derived reasons when every step's reason names its value or none.
    bool named = reasons;
    for (const Prepared& p : steps) named &= p.step->oneReason || (p.step->around && p.step->around->values);
    const bool derive = named && run.counting && steps.size() < std::size_t(Appended::ExcludedBit);
    std::vector<std::shared_ptr<const betlist::ValueSource>> slotValues;
    for (Prepared& p : steps) {
        if (!derive || p.step->oneReason) continue;
        p.slot = int(slotValues.size());
        slotValues.push_back(p.step->around->values);
    }
    // A press of such steps gives every bet a step removes one code, the
    // step's (its value a slot): a chunk's codes are set a word at a time.
    const bool press = named && !run.counting;
    // A press of one or two steps keyed alike needs no values (its codes are
    // the steps', its values come back from the list's source).
    bool keyed = press && !steps.empty() && steps.size() <= 2;
    for (const Prepared& p : steps) keyed &= p.keyed() && p.step->keyShift == steps[0].step->keyShift;
    // By the 16 bits of a bet: bit k whether step k fails it, bit 2 whether
    // a step has no value there (the bet is then valued as by any step).
    constexpr int kNoKeyBit = 2;
    std::vector<std::uint8_t> keyBits;
    if (keyed) {
        keyBits.assign(std::size_t{1} << 16, 0);
        for (std::size_t k = 0; k < steps.size(); ++k)
            for (std::size_t key = 0; key < keyBits.size(); ++key) {
                const int v = (*steps[k].step->keyValues)[key];
                if (v == ValueStep::NoKeyValue)
                    keyBits[key] |= std::uint8_t(1u << kNoKeyBit);
                else if (steps[k].failsAt(v))
                    keyBits[key] |= std::uint8_t(1u << k);
            }
    }
    const int keyShift = keyed ? steps[0].step->keyShift : 0;
    std::vector<std::uint32_t> stepCode(steps.size(), 0);
    for (std::size_t k = 0; k < steps.size() && press; ++k) {
        const ValueStep& st = *steps[k].step;
        if (st.oneReason) {
            stepCode[k] = e.reasons().intern(steps[k].text(st.min));
            continue;
        }
        const auto one = std::make_shared<const betlist::ValueSlots>(
            std::vector<std::shared_ptr<const betlist::ValueSource>>{st.around->values});
        stepCode[k] =
            e.reasons().intern(betlist::ReasonPattern().text(st.around->before).slot(0).text(st.around->after), one);
    }
    std::shared_ptr<const betlist::ReasonSource> valueSlots;
    if (derive && !slotValues.empty()) valueSlots = std::make_shared<const betlist::ValueSlots>(std::move(slotValues));
    std::vector<std::uint8_t>* misses = run.counting && !run.decide ? &e.misses() : nullptr;
    const std::uint64_t runId = ++g_runs;
    Appended appended(e.reasons(), steps, std::move(valueSlots));
    const int t = run.tolerance;
    const bool complement = run.complement;
    const std::uint32_t nSteps = std::uint32_t(steps.size());

    // One chunk; with `direct`, the entries of the codes are made as the
    // segments are decided (see below). False when they overflow: the chunk
    // is then done again without, nothing of it written yet but the copies.
    auto chunk = [&](ChunkCursor& cur, bool direct) {
        if (!t_scratch) t_scratch = std::make_unique<Scratch>();
        Scratch& s = *t_scratch;
        if (run.counting && reasons) t_front.startRun(runId);
        s.values.resize(std::size_t(nSteps) * 64);
        const std::uint64_t* ex = cur.get(Flag::Excluded);
        const std::size_t bytes = sizeof(std::uint64_t) * std::size_t(cur.words);
        if (run.undoCopy) std::memcpy(cur.put(Flag::UndoCopy), ex, bytes);
        if (run.valued != ValuedMark::Leave) {
            std::uint64_t* valued = cur.put(Flag::Valued);
            const bool all = run.valued == ValuedMark::All;
            for (int w = 0; w < cur.words; ++w) valued[w] = (all ? ~std::uint64_t{0} : ~ex[w]) & cur.valid(w);
        }
        std::uint8_t* m = misses ? misses->data() + (cur.firstIdx - 1) : nullptr;
        // The bet whose code was worked out last: its old code and verdicts.
        std::uint32_t lastOld = NoCode, lastCode = 0;
        std::uint64_t lastKey = 0;
        // The edit's only pass over a chunk whose bets share one code
        // reads no bet's code: a segment's bets that fail alike take one.
        const betlist::Codes* listCodes = e.list().chunkState(cur.chunk).codes.get();
        const bool oneOld = run.onlyPass && (!listCodes || !listCodes->bits);
        const std::uint32_t sharedOld = listCodes ? listCodes->dict[0] : 0;
        // A decided run with derived reasons over such a chunk makes few
        // codes, each for runs of bets: each segment writes the entry of
        // its code straight into the chunk's indexes, no code a bet.
        direct = direct && oneOld;
        thread_local betlist::ChunkCodes entries;
        std::uint16_t* entry = s.entries.data();
        struct Recent {
            std::uint32_t code = NoCode;
            std::uint16_t entry = 0;
        } recent[2];
        int changedBets = 0;
        bool overflow = false;
        // The entry of code c, the last two kept at hand.
        auto entryOf = [&](std::uint32_t c) -> std::uint16_t {
            if (recent[0].code == c) return recent[0].entry;
            if (recent[1].code != c) {
                if (entries.size() >= 0xFFFF) {
                    overflow = true;
                    return 0;
                }
                recent[1] = Recent{c, entries.entryOf(c)};
            }
            std::swap(recent[0], recent[1]);
            return recent[0].entry;
        };
        if (direct) {
            entries.begin();
            entries.entryOf(sharedOld);
            std::memset(entry, 0, sizeof(std::uint16_t) * cur.count);
        }
        if (press) {
            s.byStep.resize(nSteps);
            for (betlist::Block& b : s.byStep) std::memset(b.w, 0, sizeof(std::uint64_t) * std::size_t(cur.words));
        }
        bool anyRemoved = false, anyChanged = false;
        // Word w's bets removed, and those whose code changes.
        auto settle = [&](int w, std::uint64_t removed, std::uint64_t changed) {
            s.removed[w] = removed;
            s.changed[w] = reasons ? changed : 0;
            anyRemoved |= removed != 0;
            anyChanged |= s.changed[w] != 0;
        };
        for (int w = 0; w < cur.words; ++w) {
            const std::uint64_t valid = cur.valid(w);
            const std::uint64_t rem = ~ex[w] & valid;
            const std::uint32_t first = std::uint32_t(w) * 64;
            const std::uint32_t n = std::min<std::uint32_t>(64, cur.count - first);
            const betlist::Packed* bets = cur.bets + first;
            std::uint64_t removed = 0, changed = 0;
            s.removed[w] = s.changed[w] = 0;
            if (!(run.counting ? valid : rem)) continue;
            if (keyed) {
                // A press of keyed steps: each step's failing bets straight
                // from the table, unless a bet has no value there.
                std::uint8_t t[64];
                for (std::uint32_t i = 0; i < n; ++i) t[i] = keyBits[unsigned(bets[i] >> keyShift) & 0xFFFF];
                std::memset(t + n, 0, 64 - n);
                const std::uint64_t f[2] = {betlist::packBytes(t, 0), nSteps > 1 ? betlist::packBytes(t, 1) : 0};
                const std::uint64_t odd = betlist::packBytes(t, kNoKeyBit);
                if (!odd) {
                    std::uint64_t live = rem, removed = 0;
                    for (std::uint32_t k = 0; k < nSteps; ++k) {
                        const std::uint64_t x = f[k] & live;
                        s.byStep[k].w[w] = x;
                        live &= ~x;
                        removed |= x;
                    }
                    settle(w, removed, removed);
                    continue;
                }
            }
            // Each step's values, and the segments in which every step's
            // value stays the same.
            std::uint64_t active = 0;
            const std::uint64_t seg = valueWord(steps, bets, n, rem, valid, s, active);
            if (!run.counting && betlist::bitCount(seg) > 16) {
                // Few bets share their values: bet by bet, each step's
                // verdicts a word at a time.
                std::uint64_t live = rem;
                for (std::uint32_t k = 0; k < nSteps && live; ++k) {
                    const Prepared& p = steps[k];
                    const int* v = s.values.data() + std::size_t(k) * 64;
                    const std::uint64_t f = p.failBits(v, n) & live;
                    if (press)
                        s.byStep[k].w[w] = f;
                    else if (reasons)
                        for (std::uint64_t y = f; y; y &= y - 1) {
                            const unsigned i = unsigned(__builtin_ctzll(y));
                            s.codes[first + i] = setCode(p, e.reasons(), v[i]);
                        }
                    live &= ~f;
                    removed |= f;
                }
                settle(w, removed, removed);
                continue;
            }
            unsigned segment = 0;
            for (std::uint64_t x = seg; x; ++segment) {
                const unsigned from = unsigned(__builtin_ctzll(x));
                x &= x - 1;
                const unsigned to = x ? unsigned(__builtin_ctzll(x)) : n;
                const std::uint64_t span =
                    (to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1) & ~((std::uint64_t{1} << from) - 1);
                const std::uint64_t remS = span & rem, exS = span & valid & ~rem;
                const int* at = s.values.data() + segment;  // at[k * 64]: step k's value
                if (!run.counting) {
                    if (!remS) continue;
                    for (std::uint32_t k = 0; k < nSteps; ++k) {
                        const Prepared& p = steps[k];
                        const int v = at[k * 64];
                        if (!p.failsAt(v)) continue;
                        removed |= remS;
                        if (press) {
                            s.byStep[k].w[w] |= remS;
                        } else if (reasons) {
                            const std::uint32_t c = setCode(p, e.reasons(), v);
                            for (std::uint64_t y = remS; y; y &= y - 1)
                                s.codes[first + unsigned(__builtin_ctzll(y))] = c;
                        }
                        break;
                    }
                    continue;
                }
                // The failed steps of the remaining bets of the segment and of
                // its removed ones, their count and their verdicts.
                Failed r{packed}, x2{packed};
                for (std::uint32_t k = 0; k < nSteps; ++k) {
                    if (!(active >> k & 1)) continue;
                    const Prepared& p = steps[k];
                    const int v = at[k * 64];
                    const bool fails = p.failsAt(v);
                    switch (p.step->scope) {
                    case StepScope::Remaining:
                        if (remS && fails) r.add(p, k, v);
                        break;
                    case StepScope::All:
                        if (fails) r.add(p, k, v), x2.add(p, k, v);
                        break;
                    case StepScope::ExcludedAsZero:
                        if (remS && fails) r.add(p, k, v);
                        if (exS && p.failsZero) x2.add(p, k, 0);
                        break;
                    }
                }
                if (run.decide) {
                    if ((r.count > t) != complement) removed |= remS;
                } else if (m) {
                    for (std::uint64_t y = remS; y; y &= y - 1) {
                        std::uint8_t& b = m[first + unsigned(__builtin_ctzll(y))];
                        b = std::uint8_t(std::min(255, int(b) + r.count));
                    }
                    for (std::uint64_t y = exS; y; y &= y - 1) {
                        std::uint8_t& b = m[first + unsigned(__builtin_ctzll(y))];
                        b = std::uint8_t(std::min(255, int(b) + x2.count));
                    }
                }
                if (!reasons) continue;
                for (const Failed* f : {&r, &x2}) {
                    if (!f->count) continue;
                    const std::uint64_t bits = f == &r ? remS : exS;
                    changed |= bits;
                    std::uint32_t* codes = s.codes.data() + first;
                    // Bet i's code step by step, each failed step's text appended.
                    auto stepByStep = [&](unsigned i) {
                        std::uint32_t code = cur.code(first + i);
                        for (std::uint64_t z = f->steps; z; z &= z - 1) {
                            const std::uint32_t k = unsigned(__builtin_ctzll(z));
                            const bool zero = f == &x2 && steps[k].step->scope == StepScope::ExcludedAsZero;
                            code = appended.step(k, code, zero ? 0 : at[k * 64]);
                        }
                        return code;
                    };
                    if (derive || (packed && !f->odd)) {
                        // A bet that failed like the bet before it (the
                        // same steps, or at the same verdicts), with the
                        // same old code, takes its code.
                        const std::uint64_t key =
                            derive ? f->steps | std::uint64_t(f == &x2) << Appended::ExcludedBit : f->key;
                        auto codeOf = [&](std::uint32_t old) {
                            return derive ? appended.derived(old, key) : appended.byVerdicts(old, key);
                        };
                        if (key != lastKey) lastOld = NoCode, lastKey = key;
                        if (oneOld) {
                            if (lastOld != sharedOld) {
                                lastOld = sharedOld;
                                lastCode = codeOf(sharedOld);
                            }
                            if (lastCode != NoCode && direct) {
                                const std::uint16_t k = entryOf(lastCode);
                                changedBets += betlist::bitCount(bits);
                                std::uint16_t* dst = entry + first;
                                if (bits == span)
                                    std::fill(dst + from, dst + to, k);
                                else
                                    for (std::uint64_t y = bits; y; y &= y - 1) dst[__builtin_ctzll(y)] = k;
                                continue;
                            }
                            if (lastCode != NoCode) {
                                for (std::uint64_t y = bits; y; y &= y - 1)
                                    codes[unsigned(__builtin_ctzll(y))] = lastCode;
                                continue;
                            }
                        } else {
                            for (std::uint64_t y = bits; y; y &= y - 1) {
                                const unsigned i = unsigned(__builtin_ctzll(y));
                                const std::uint32_t old = cur.code(first + i);
                                if (old != lastOld) {
                                    lastOld = old;
                                    lastCode = codeOf(old);
                                }
                                codes[i] = lastCode != NoCode ? lastCode : stepByStep(i);
                            }
                            continue;
                        }
                    }
                    for (std::uint64_t y = bits; y; y &= y - 1) {
                        const unsigned i = unsigned(__builtin_ctzll(y));
                        codes[i] = stepByStep(i);
                        if (direct) entry[first + i] = entryOf(codes[i]), ++changedBets;
                    }
                }
                if (overflow) return false;
            }
            if (!run.counting) changed = removed;
            settle(w, removed, changed);
        }
        if (anyRemoved) {
            std::uint64_t* out = cur.put(Flag::Excluded);
            for (int w = 0; w < cur.words; ++w) out[w] |= s.removed[w];
        }
        if (anyChanged && press) {
            for (std::uint32_t k = 0; k < nSteps; ++k) {
                std::uint64_t any = 0;
                for (int w = 0; w < cur.words; ++w) any |= s.byStep[k].w[w];
                if (any) cur.setCodes(s.byStep[k].w, stepCode[k]);
            }
        } else if (anyChanged && direct) {
            if (std::uint32_t(changedBets) == cur.count) {
                // The old code has no bet left: it leaves the dictionary
                // (every other entry was made for the bets it names).
                thread_local std::vector<std::uint8_t> used;
                thread_local std::vector<std::uint16_t> to;
                used.assign(entries.size(), 1);
                used[0] = 0;
                entries.keepOnly(used, to);
                for (std::uint32_t i = 0; i < cur.count; ++i) --entry[i];
            }
            cur.setAllCodes(entries.pack(cur.count, [&](std::uint32_t i) { return entry[i]; }));
        } else if (anyChanged && !(run.onlyPass && packCodes(cur, e.list(), s))) {
            cur.setCodes(s.changed, s.codes.data());
        }
        return true;
    };
    const bool direct = run.counting && run.decide && run.onlyPass && derive;
    return e.pass(
        [&](ChunkCursor& cur) {
            if (!chunk(cur, direct)) chunk(cur, false);
        },
        progress);
}

}  // namespace common::inline filters
