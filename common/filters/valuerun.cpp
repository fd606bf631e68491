#include "common/filters/valuerun.h"

#include "common/betlist/chunkcodes.h"
#include "common/filters/integrated.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace common {
inline namespace filters {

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

// What a run works out from its steps once, before any chunk.
class Plan {
public:
    Plan(betlist::Edit& edit, const ValueRun& valueRun) : e(edit), run(valueRun), reasons(edit.list().keepsReasons()) {
        prepareSteps();
        chooseReasons();
        makeKeyBits();
        makeStepCodes();
        misses = run.counting && !run.decide ? &e.misses() : nullptr;
        runId = ++g_runs;
        appended = std::make_unique<Appended>(e.reasons(), steps, std::move(valueSlots_));
        nSteps = std::uint32_t(steps.size());
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    betlist::Edit& e;
    const ValueRun& run;
    const bool reasons;
    std::vector<Prepared> steps;
    std::uint32_t nSteps = 0;
    bool packed = false;  // the verdicts of a bet fit one word (the top bit kept clear)
    bool derive = false;  // a counting run's derived reasons
    bool press = false;   // one code a removed bet, its step's
    bool keyed = false;   // a press decided by a table of bits, valuing no bet
    // By the 16 bits of a bet: bit k whether step k fails it, bit kNoKeyBit
    // whether a step has no value there (the bet is then valued as by any step).
    static constexpr int kNoKeyBit = 2;
    std::vector<std::uint8_t> keyBits;
    int keyShift = 0;
    std::vector<std::uint32_t> stepCode;  // a press: each step's code
    std::vector<std::uint8_t>* misses = nullptr;
    std::uint64_t runId = 0;
    std::unique_ptr<Appended> appended;

private:
    void prepareSteps() {
        steps.resize(run.steps.size());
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
        packed = packedBits <= 63;
    }

    // Derived reasons when every step's reason names its value or none.
    void chooseReasons() {
        bool named = reasons;
        for (const Prepared& p : steps) named &= p.step->oneReason || (p.step->around && p.step->around->values);
        derive = named && run.counting && steps.size() < std::size_t(Appended::ExcludedBit);
        std::vector<std::shared_ptr<const betlist::ValueSource>> slotValues;
        for (Prepared& p : steps) {
            if (!derive || p.step->oneReason) continue;
            p.slot = int(slotValues.size());
            slotValues.push_back(p.step->around->values);
        }
        // A press of such steps gives every bet a step removes one code, the
        // step's (its value a slot): a chunk's codes are set a word at a time.
        press = named && !run.counting;
        if (derive && !slotValues.empty())
            valueSlots_ = std::make_shared<const betlist::ValueSlots>(std::move(slotValues));
    }

    // A press of one or two steps keyed alike needs no values (its codes are
    // the steps', its values come back from the list's source).
    void makeKeyBits() {
        keyed = press && !steps.empty() && steps.size() <= 2;
        for (const Prepared& p : steps) keyed &= p.keyed() && p.step->keyShift == steps[0].step->keyShift;
        if (!keyed) return;
        keyBits.assign(std::size_t{1} << 16, 0);
        for (std::size_t k = 0; k < steps.size(); ++k)
            for (std::size_t key = 0; key < keyBits.size(); ++key) {
                const int v = (*steps[k].step->keyValues)[key];
                if (v == ValueStep::NoKeyValue)
                    keyBits[key] |= std::uint8_t(1u << kNoKeyBit);
                else if (steps[k].failsAt(v))
                    keyBits[key] |= std::uint8_t(1u << k);
            }
        keyShift = steps[0].step->keyShift;
    }

    void makeStepCodes() {
        stepCode.assign(steps.size(), 0);
        for (std::size_t k = 0; k < steps.size() && press; ++k) {
            const ValueStep& st = *steps[k].step;
            if (st.oneReason) {
                stepCode[k] = e.reasons().intern(steps[k].text(st.min));
                continue;
            }
            const auto one = std::make_shared<const betlist::ValueSlots>(
                std::vector<std::shared_ptr<const betlist::ValueSource>>{st.around->values});
            stepCode[k] = e.reasons().intern(
                betlist::ReasonPattern().text(st.around->before).slot(0).text(st.around->after), one);
        }
    }

    std::shared_ptr<const betlist::ReasonSource> valueSlots_;
};

Scratch& scratch() {
    if (!t_scratch) t_scratch = std::make_unique<Scratch>();
    return *t_scratch;
}

thread_local betlist::ChunkCodes t_entries;

// One chunk of a run. With `direct` (a decided run with derived reasons),
// over a chunk whose bets share one code, each segment writes the entry of
// its code straight into the chunk's indexes, no code a bet. run() is false
// when the entries overflow: the chunk is then done again without, nothing
// of it written yet but the copies.
class ChunkRun {
public:
    ChunkRun(const Plan& plan, ChunkCursor& cur, bool direct)
        : p_(plan), run_(plan.run), cur_(cur), s_(scratch()), ex_(cur.get(Flag::Excluded)), direct_(direct) {}

    bool run() {
        start();
        for (int w = 0; w < cur_.words; ++w) {
            Word wd;
            wd.w = w;
            wd.valid = cur_.valid(w);
            wd.rem = ~ex_[w] & wd.valid;
            wd.first = std::uint32_t(w) * 64;
            wd.n = std::min<std::uint32_t>(64, cur_.count - wd.first);
            wd.bets = cur_.bets + wd.first;
            s_.removed[w] = s_.changed[w] = 0;
            if (!(run_.counting ? wd.valid : wd.rem)) continue;
            if (p_.keyed && keyedWord(wd)) continue;
            // Each step's values, and the segments in which every step's
            // value stays the same.
            std::uint64_t active = 0;
            const std::uint64_t seg = valueWord(p_.steps, wd.bets, wd.n, wd.rem, wd.valid, s_, active);
            if (!run_.counting && betlist::bitCount(seg) > 16) {
                betByBet(wd);
                continue;
            }
            if (!segments(wd, seg, active)) return false;
            if (!run_.counting) wd.changed = wd.removed;
            settle(w, wd.removed, wd.changed);
        }
        finish();
        return true;
    }

private:
    struct Word {
        int w = 0;
        std::uint64_t valid = 0, rem = 0;
        std::uint32_t first = 0, n = 0;
        const betlist::Packed* bets = nullptr;
        std::uint64_t removed = 0, changed = 0;
    };
    struct Segment {
        unsigned from = 0, to = 0;
        std::uint64_t span = 0, remS = 0, exS = 0;
        const int* at = nullptr;  // at[k * 64]: step k's value
    };

    // The copies, the valued marks, the direct entries and the press's blocks.
    void start() {
        if (run_.counting && p_.reasons) t_front.startRun(p_.runId);
        s_.values.resize(std::size_t(p_.nSteps) * 64);
        const std::size_t bytes = sizeof(std::uint64_t) * std::size_t(cur_.words);
        if (run_.undoCopy) std::memcpy(cur_.put(Flag::UndoCopy), ex_, bytes);
        if (run_.valued != ValuedMark::Leave) {
            std::uint64_t* valued = cur_.put(Flag::Valued);
            const bool all = run_.valued == ValuedMark::All;
            for (int w = 0; w < cur_.words; ++w) valued[w] = (all ? ~std::uint64_t{0} : ~ex_[w]) & cur_.valid(w);
        }
        m_ = p_.misses ? p_.misses->data() + (cur_.firstIdx - 1) : nullptr;
        // The edit's only pass over a chunk whose bets share one code
        // reads no bet's code: a segment's bets that fail alike take one.
        const betlist::Codes* listCodes = p_.e.list().chunkState(cur_.chunk).codes.get();
        oneOld_ = run_.onlyPass && (!listCodes || !listCodes->bits);
        sharedOld_ = listCodes ? listCodes->dict[0] : 0;
        direct_ = direct_ && oneOld_;
        entry_ = s_.entries.data();
        if (direct_) {
            entries_.begin();
            entries_.entryOf(sharedOld_);
            std::memset(entry_, 0, sizeof(std::uint16_t) * cur_.count);
        }
        if (p_.press) {
            s_.byStep.resize(p_.nSteps);
            for (betlist::Block& b : s_.byStep) std::memset(b.w, 0, sizeof(std::uint64_t) * std::size_t(cur_.words));
        }
    }

    // Word w's bets removed, and those whose code changes.
    [[gnu::always_inline]] void settle(int w, std::uint64_t removed, std::uint64_t changed) {
        s_.removed[w] = removed;
        s_.changed[w] = p_.reasons ? changed : 0;
        anyRemoved_ |= removed != 0;
        anyChanged_ |= s_.changed[w] != 0;
    }

    // A press of keyed steps: each step's failing bets straight from the
    // table. False when a bet has no value there: the word is then valued.
    [[gnu::always_inline]] bool keyedWord(const Word& wd) {
        std::uint8_t t[64];
        for (std::uint32_t i = 0; i < wd.n; ++i) t[i] = p_.keyBits[unsigned(wd.bets[i] >> p_.keyShift) & 0xFFFF];
        std::memset(t + wd.n, 0, 64 - wd.n);
        const std::uint64_t f[2] = {betlist::packBytes(t, 0), p_.nSteps > 1 ? betlist::packBytes(t, 1) : 0};
        if (betlist::packBytes(t, Plan::kNoKeyBit)) return false;
        std::uint64_t live = wd.rem, removed = 0;
        for (std::uint32_t k = 0; k < p_.nSteps; ++k) {
            const std::uint64_t x = f[k] & live;
            s_.byStep[k].w[wd.w] = x;
            live &= ~x;
            removed |= x;
        }
        settle(wd.w, removed, removed);
        return true;
    }

    // Few bets share their values: bet by bet, each step's verdicts a word
    // at a time.
    void betByBet(const Word& wd) {
        std::uint64_t live = wd.rem, removed = 0;
        for (std::uint32_t k = 0; k < p_.nSteps && live; ++k) {
            const Prepared& p = p_.steps[k];
            const int* v = s_.values.data() + std::size_t(k) * 64;
            const std::uint64_t f = p.failBits(v, wd.n) & live;
            if (p_.press)
                s_.byStep[k].w[wd.w] = f;
            else if (p_.reasons)
                for (std::uint64_t y = f; y; y &= y - 1) {
                    const unsigned i = unsigned(__builtin_ctzll(y));
                    s_.codes[wd.first + i] = setCode(p, p_.e.reasons(), v[i]);
                }
            live &= ~f;
            removed |= f;
        }
        settle(wd.w, removed, removed);
    }

    // The segments of a word, each valued and decided once; false when the
    // direct entries overflow.
    [[gnu::always_inline]] bool segments(Word& wd, std::uint64_t seg, std::uint64_t active) {
        unsigned segment = 0;
        for (std::uint64_t x = seg; x; ++segment) {
            Segment sg;
            sg.from = unsigned(__builtin_ctzll(x));
            x &= x - 1;
            sg.to = x ? unsigned(__builtin_ctzll(x)) : wd.n;
            sg.span = (sg.to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << sg.to) - 1) &
                      ~((std::uint64_t{1} << sg.from) - 1);
            sg.remS = sg.span & wd.rem;
            sg.exS = sg.span & wd.valid & ~wd.rem;
            sg.at = s_.values.data() + segment;
            if (!run_.counting) {
                if (sg.remS) pressSegment(wd, sg);
                continue;
            }
            countSegment(wd, sg, active);
            if (overflow_) return false;
        }
        return true;
    }

    // The first step the segment's remaining bets fail removes them.
    [[gnu::always_inline]] void pressSegment(Word& wd, const Segment& sg) {
        for (std::uint32_t k = 0; k < p_.nSteps; ++k) {
            const Prepared& p = p_.steps[k];
            const int v = sg.at[k * 64];
            if (!p.failsAt(v)) continue;
            wd.removed |= sg.remS;
            if (p_.press) {
                s_.byStep[k].w[wd.w] |= sg.remS;
            } else if (p_.reasons) {
                const std::uint32_t c = setCode(p, p_.e.reasons(), v);
                for (std::uint64_t y = sg.remS; y; y &= y - 1) s_.codes[wd.first + unsigned(__builtin_ctzll(y))] = c;
            }
            break;
        }
    }

    // The failed steps of the remaining bets of the segment and of its
    // removed ones, their count and their verdicts; the bets decided or
    // their misses counted, and their codes.
    [[gnu::always_inline]] void countSegment(Word& wd, const Segment& sg, std::uint64_t active) {
        Failed r{p_.packed}, x2{p_.packed};
        for (std::uint32_t k = 0; k < p_.nSteps; ++k) {
            if (!(active >> k & 1)) continue;
            const Prepared& p = p_.steps[k];
            const int v = sg.at[k * 64];
            const bool fails = p.failsAt(v);
            switch (p.step->scope) {
            case StepScope::Remaining:
                if (sg.remS && fails) r.add(p, k, v);
                break;
            case StepScope::All:
                if (fails) r.add(p, k, v), x2.add(p, k, v);
                break;
            case StepScope::ExcludedAsZero:
                if (sg.remS && fails) r.add(p, k, v);
                if (sg.exS && p.failsZero) x2.add(p, k, 0);
                break;
            }
        }
        if (run_.decide) {
            if (integratedRemoves(r.count, run_.tolerance, run_.complement)) wd.removed |= sg.remS;
        } else if (m_) {
            for (std::uint64_t y = sg.remS; y; y &= y - 1) {
                std::uint8_t& b = m_[wd.first + unsigned(__builtin_ctzll(y))];
                b = std::uint8_t(std::min(255, int(b) + r.count));
            }
            for (std::uint64_t y = sg.exS; y; y &= y - 1) {
                std::uint8_t& b = m_[wd.first + unsigned(__builtin_ctzll(y))];
                b = std::uint8_t(std::min(255, int(b) + x2.count));
            }
        }
        if (!p_.reasons) return;
        codesOf(r, false, wd, sg);
        codesOf(x2, true, wd, sg);
    }

    // The codes of the bets that failed as `f` says: the remaining bets of
    // the segment, or (`excluded`) its removed ones.
    [[gnu::always_inline]] void codesOf(const Failed& f, bool excluded, Word& wd, const Segment& sg) {
        if (!f.count) return;
        const std::uint64_t bits = excluded ? sg.exS : sg.remS;
        wd.changed |= bits;
        std::uint32_t* codes = s_.codes.data() + wd.first;
        // Bet i's code step by step, each failed step's text appended.
        auto stepByStep = [&](unsigned i) {
            std::uint32_t code = cur_.code(wd.first + i);
            for (std::uint64_t z = f.steps; z; z &= z - 1) {
                const std::uint32_t k = unsigned(__builtin_ctzll(z));
                const bool zero = excluded && p_.steps[k].step->scope == StepScope::ExcludedAsZero;
                code = p_.appended->step(k, code, zero ? 0 : sg.at[k * 64]);
            }
            return code;
        };
        if (p_.derive || (p_.packed && !f.odd)) {
            // A bet that failed like the bet before it (the same steps, or
            // at the same verdicts), with the same old code, takes its code.
            const std::uint64_t key = p_.derive ? f.steps | std::uint64_t(excluded) << Appended::ExcludedBit : f.key;
            auto codeOf = [&](std::uint32_t old) {
                return p_.derive ? p_.appended->derived(old, key) : p_.appended->byVerdicts(old, key);
            };
            if (key != lastKey_) lastOld_ = NoCode, lastKey_ = key;
            if (oneOld_) {
                if (lastOld_ != sharedOld_) {
                    lastOld_ = sharedOld_;
                    lastCode_ = codeOf(sharedOld_);
                }
                if (lastCode_ != NoCode && direct_) {
                    const std::uint16_t k = entryOf(lastCode_);
                    changedBets_ += betlist::bitCount(bits);
                    std::uint16_t* dst = entry_ + wd.first;
                    if (bits == sg.span)
                        std::fill(dst + sg.from, dst + sg.to, k);
                    else
                        for (std::uint64_t y = bits; y; y &= y - 1) dst[__builtin_ctzll(y)] = k;
                    return;
                }
                if (lastCode_ != NoCode) {
                    for (std::uint64_t y = bits; y; y &= y - 1) codes[unsigned(__builtin_ctzll(y))] = lastCode_;
                    return;
                }
            } else {
                for (std::uint64_t y = bits; y; y &= y - 1) {
                    const unsigned i = unsigned(__builtin_ctzll(y));
                    const std::uint32_t old = cur_.code(wd.first + i);
                    if (old != lastOld_) {
                        lastOld_ = old;
                        lastCode_ = codeOf(old);
                    }
                    codes[i] = lastCode_ != NoCode ? lastCode_ : stepByStep(i);
                }
                return;
            }
        }
        for (std::uint64_t y = bits; y; y &= y - 1) {
            const unsigned i = unsigned(__builtin_ctzll(y));
            codes[i] = stepByStep(i);
            if (direct_) entry_[wd.first + i] = entryOf(codes[i]), ++changedBets_;
        }
    }

    // The entry of code c, the last two kept at hand.
    [[gnu::always_inline]] std::uint16_t entryOf(std::uint32_t c) {
        if (recent_[0].code == c) return recent_[0].entry;
        if (recent_[1].code != c) {
            if (entries_.size() >= 0xFFFF) {
                overflow_ = true;
                return 0;
            }
            recent_[1] = Recent{c, entries_.entryOf(c)};
        }
        std::swap(recent_[0], recent_[1]);
        return recent_[0].entry;
    }

    // The chunk's Excluded bits and codes written.
    void finish() {
        if (anyRemoved_) {
            std::uint64_t* out = cur_.put(Flag::Excluded);
            for (int w = 0; w < cur_.words; ++w) out[w] |= s_.removed[w];
        }
        if (anyChanged_ && p_.press) {
            for (std::uint32_t k = 0; k < p_.nSteps; ++k) {
                std::uint64_t any = 0;
                for (int w = 0; w < cur_.words; ++w) any |= s_.byStep[k].w[w];
                if (any) cur_.setCodes(s_.byStep[k].w, p_.stepCode[k]);
            }
        } else if (anyChanged_ && direct_) {
            if (std::uint32_t(changedBets_) == cur_.count) {
                // The old code has no bet left: it leaves the dictionary
                // (every other entry was made for the bets it names).
                thread_local std::vector<std::uint8_t> used;
                thread_local std::vector<std::uint16_t> to;
                used.assign(entries_.size(), 1);
                used[0] = 0;
                entries_.keepOnly(used, to);
                for (std::uint32_t i = 0; i < cur_.count; ++i) --entry_[i];
            }
            cur_.setAllCodes(entries_.pack(cur_.count, [&](std::uint32_t i) { return entry_[i]; }));
        } else if (anyChanged_ && !(run_.onlyPass && packCodes(cur_, p_.e.list(), s_))) {
            cur_.setCodes(s_.changed, s_.codes.data());
        }
    }

    const Plan& p_;
    const ValueRun& run_;
    ChunkCursor& cur_;
    Scratch& s_;
    const std::uint64_t* ex_;
    bool direct_;
    std::uint8_t* m_ = nullptr;  // the misses of the chunk's bets
    // The bet whose code was worked out last: its old code and verdicts.
    std::uint32_t lastOld_ = NoCode, lastCode_ = 0;
    std::uint64_t lastKey_ = 0;
    bool oneOld_ = false;
    std::uint32_t sharedOld_ = 0;
    betlist::ChunkCodes& entries_ = t_entries;
    std::uint16_t* entry_ = nullptr;
    struct Recent {
        std::uint32_t code = NoCode;
        std::uint16_t entry = 0;
    } recent_[2];
    int changedBets_ = 0;
    bool overflow_ = false;
    bool anyRemoved_ = false, anyChanged_ = false;
};

}  // namespace

bool runValues(betlist::Edit& e, const ValueRun& run, const betlist::Progress& progress) {
    const Plan plan(e, run);
    const bool direct = run.counting && run.decide && run.onlyPass && plan.derive;
    return e.pass(
        [&](ChunkCursor& cur) {
            if (!ChunkRun(plan, cur, direct).run()) ChunkRun(plan, cur, false).run();
        },
        progress);
}

}  // namespace filters
}  // namespace common
