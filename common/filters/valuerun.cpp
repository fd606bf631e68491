#include "common/filters/valuerun.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace common::filters {

namespace {

using betlist::ChunkCursor;
using betlist::Flag;

constexpr std::uint32_t NoCode = ~0u;

std::atomic<std::uint64_t> g_runs{0};

// Per thread: the chunk's new codes, the bets each word changes, and for a
// counting run the failing bets of each step in the word, their values and
// the bets' verdicts packed into one word.
struct Scratch {
    std::vector<std::uint32_t> codes = std::vector<std::uint32_t>(betlist::ChunkBets);
    std::uint64_t changed[betlist::ChunkWords];
    std::uint64_t removed[betlist::ChunkWords];
    std::vector<std::uint64_t> fails;
    std::vector<int> values;
    std::uint64_t verdicts[64];
};
thread_local std::unique_ptr<Scratch> t_scratch;

// Per thread, in front of the run's table of made codes: most bets meet a
// combination met a moment ago. Entries of an earlier run are stale.
struct Front {
    static constexpr std::uint32_t Size = 1u << 12;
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
        return entries[std::uint32_t(((key ^ (std::uint64_t(old) << 29)) * 0x9E3779B97F4A7C15ULL) >> 52)];
    }
};
thread_local Front t_front;
static_assert(Front::Size == (1u << 12), "slot keeps 12 bits");

// A step made ready for the run: its verdicts by value, the codes of its
// reasons, and where its verdict sits in a bet's packed verdicts.
struct Prepared {
    const ValueStep* step = nullptr;
    std::vector<std::uint8_t> fails;  // by value - min
    std::unique_ptr<std::atomic<std::uint32_t>[]> setCodes;  // by verdict
    std::unique_ptr<ValueReasons> texts;
    int shift = 0, width = 0;

    bool inRange(int v) const { return unsigned(v - step->min) < fails.size(); }
    std::uint32_t verdict(int v) const { return step->oneReason ? 0 : std::uint32_t(v - step->min); }
    QString text(int v) const { return inRange(v) ? (*texts)(v) : step->reason(v); }
    // The failing bets among n values.
    std::uint64_t failBits(const int* v, std::uint32_t n) const {
        const std::uint8_t* f = fails.data();
        const unsigned size = unsigned(fails.size());
        const int min = step->min;
        std::uint64_t out = 0, odd = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const unsigned k = unsigned(v[i] - min);
            const bool in = k < size;
            out |= std::uint64_t(f[in ? k : 0] & in) << i;
            odd |= std::uint64_t(!in) << i;
        }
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
    Appended(betlist::PendingReasons& reasons, const std::vector<Prepared>& steps) : reasons_(reasons), steps_(steps) {}

    // The verdicts of every step packed in one word (0: passed, else
    // verdict + 1).
    std::uint32_t byVerdicts(std::uint32_t old, std::uint64_t packed) {
        Front::Entry& f = t_front.slot(old, packed);
        if (f.key == packed && f.old == old) return f.code;
        const std::uint32_t code = made(old, packed, [&] {
            QString text = reasons_.text(old);
            for (const Prepared& p : steps_) {
                const std::uint64_t field = packed >> p.shift & ((std::uint64_t{1} << p.width) - 1);
                if (field) text += p.text(p.step->min + int(field) - 1);
            }
            return text;
        });
        f = Front::Entry{packed, old, code};
        return code;
    }

    // One step appended to a code (runs whose verdicts do not fit a word,
    // values outside their range).
    std::uint32_t step(std::uint32_t k, std::uint32_t old, int v) {
        const Prepared& p = steps_[k];
        if (!p.inRange(v)) return reasons_.intern(reasons_.text(old) + p.text(v));
        // Apart from the packed keys: their top bit is clear.
        const std::uint64_t key = std::uint64_t{1} << 63 | std::uint64_t(k) << 24 | p.verdict(v);
        Front::Entry& f = t_front.slot(old, key);
        if (f.key == key && f.old == old) return f.code;
        const std::uint32_t code = made(old, key, [&] { return reasons_.text(old) + p.text(v); });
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
        std::size_t operator()(const Key& k) const { return std::size_t((k.verdicts ^ (std::uint64_t(k.old) << 29)) * 0x9E3779B97F4A7C15ULL); }
    };
    template <typename Text>
    std::uint32_t made(std::uint32_t old, std::uint64_t verdicts, Text text) {
        const Key key{old, verdicts};
        {
            std::lock_guard<std::mutex> g(lock_);
            if (auto it = made_.find(key); it != made_.end()) return it->second;
        }
        const std::uint32_t code = reasons_.intern(text());
        std::lock_guard<std::mutex> g(lock_);
        made_.emplace(key, code);
        return code;
    }

    betlist::PendingReasons& reasons_;
    const std::vector<Prepared>& steps_;
    std::mutex lock_;
    std::unordered_map<Key, std::uint32_t, Hash> made_;
};

std::uint32_t setCode(const Prepared& p, betlist::PendingReasons& reasons, int v) {
    if (!p.inRange(v)) return reasons.intern(p.text(v));
    std::atomic<std::uint32_t>& slot = p.setCodes[p.verdict(v)];
    std::uint32_t c = slot.load(std::memory_order_acquire);
    if (c != NoCode) return c;
    c = reasons.intern(p.text(v));
    slot.store(c, std::memory_order_release);
    return c;
}

int bitsFor(std::size_t n) {
    int b = 0;
    while ((std::size_t{1} << b) < n) ++b;
    return b;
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
        p.shift = packedBits;
        p.width = s.oneReason ? 1 : bitsFor(range + 1);
        packedBits += p.width;
    }
    // The verdicts of a bet fit one word (the top bit kept clear).
    const bool packed = packedBits <= 63;
    std::vector<std::uint8_t>* misses = run.counting && !run.decide ? &e.misses() : nullptr;
    const std::uint64_t runId = ++g_runs;
    Appended appended(e.reasons(), steps);
    const int t = run.tolerance;
    const bool complement = run.complement;
    const std::uint32_t nSteps = std::uint32_t(steps.size());

    return e.pass(
        [&](ChunkCursor& cur) {
            if (!t_scratch) t_scratch = std::make_unique<Scratch>();
            Scratch& s = *t_scratch;
            t_front.startRun(runId);
            s.fails.resize(nSteps);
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
            std::uint64_t lastVerdicts = 0;
            bool anyRemoved = false, anyChanged = false;
            int v[64];
            for (int w = 0; w < cur.words; ++w) {
                const std::uint64_t valid = cur.valid(w);
                const std::uint64_t rem = ~ex[w] & valid;
                const std::uint32_t first = std::uint32_t(w) * 64;
                const std::uint32_t n = std::min<std::uint32_t>(64, cur.count - first);
                const betlist::Packed* bets = cur.bets + first;
                std::uint64_t removed = 0, changed = 0;
                if (!run.counting) {
                    std::uint64_t live = rem;
                    for (const Prepared& p : steps) {
                        if (!live) break;
                        p.step->values(bets, n, v);
                        const std::uint64_t f = p.failBits(v, n) & live;
                        if (reasons)
                            for (std::uint64_t x = f; x; x &= x - 1) {
                                const int i = __builtin_ctzll(x);
                                s.codes[first + std::uint32_t(i)] = setCode(p, e.reasons(), v[i]);
                            }
                        live &= ~f;
                        removed |= f;
                    }
                    changed = removed;
                } else {
                    std::uint8_t count[64] = {};
                    std::uint64_t touched = 0, unpacked = packed ? 0 : ~std::uint64_t{0};
                    std::memset(s.verdicts, 0, sizeof s.verdicts);
                    for (std::uint32_t k = 0; k < nSteps; ++k) {
                        const Prepared& p = steps[k];
                        const std::uint64_t scope = p.step->scope == StepScope::Remaining ? rem : valid;
                        s.fails[k] = 0;
                        if (!scope) continue;
                        int* vk = s.values.data() + std::size_t(k) * 64;
                        p.step->values(bets, n, vk);
                        if (p.step->scope == StepScope::ExcludedAsZero)
                            for (std::uint32_t i = 0; i < n; ++i) vk[i] = (rem >> i & 1) ? vk[i] : 0;
                        const std::uint64_t f = p.failBits(vk, n) & scope;
                        s.fails[k] = f;
                        touched |= f;
                        for (std::uint32_t i = 0; i < n; ++i) count[i] += std::uint8_t(f >> i & 1);
                        if (!reasons || !packed) continue;
                        const int min = p.step->min;
                        const unsigned size = unsigned(p.fails.size());
                        const bool one = p.step->oneReason;
                        for (std::uint32_t i = 0; i < n; ++i) {
                            const unsigned d = unsigned(vk[i] - min);
                            const std::uint64_t failed = f >> i & 1;
                            s.verdicts[i] |= (failed * (one ? 1 : std::uint64_t(d) + 1)) << p.shift;
                            unpacked |= std::uint64_t(failed & (d >= size)) << i;
                        }
                    }
                    if (!reasons) touched = 0;
                    // A bet that failed at the same verdicts as the bet before
                    // it, with the same old code, takes that bet's code.
                    for (std::uint64_t x = touched; x; x &= x - 1) {
                        const int i = __builtin_ctzll(x);
                        const std::uint32_t at = first + std::uint32_t(i);
                        const std::uint32_t old = cur.code(at);
                        if (!(unpacked >> i & 1)) {
                            if (old != lastOld || s.verdicts[i] != lastVerdicts) {
                                lastOld = old;
                                lastVerdicts = s.verdicts[i];
                                lastCode = appended.byVerdicts(old, lastVerdicts);
                            }
                            s.codes[at] = lastCode;
                            continue;
                        }
                        std::uint32_t code = old;
                        for (std::uint32_t k = 0; k < nSteps; ++k)
                            if (s.fails[k] >> i & 1) code = appended.step(k, code, s.values[std::size_t(k) * 64 + std::uint32_t(i)]);
                        s.codes[at] = code;
                    }
                    changed = touched;
                    if (run.decide) {
                        std::uint64_t out = 0;
                        for (std::uint32_t i = 0; i < n; ++i) out |= std::uint64_t((int(count[i]) > t) != complement) << i;
                        removed = out & rem;
                    } else if (m) {
                        for (std::uint32_t i = 0; i < n; ++i) {
                            std::uint8_t& b = m[first + i];
                            b = std::uint8_t(std::min(255, int(b) + count[i]));
                        }
                    }
                }
                s.removed[w] = removed;
                s.changed[w] = changed;
                anyRemoved |= removed != 0;
                anyChanged |= changed != 0;
            }
            if (anyRemoved) {
                std::uint64_t* out = cur.put(Flag::Excluded);
                for (int w = 0; w < cur.words; ++w) out[w] |= s.removed[w];
            }
            if (anyChanged && reasons) cur.setCodes(s.changed, s.codes.data());
        },
        progress);
}

}  // namespace common::filters
