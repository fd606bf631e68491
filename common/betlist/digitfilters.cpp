/*
 * Removes bets from a digit list by entered numbers, by groups of them, or by past draws. Each run
 * function checks its arguments, builds a test object from them and passes a predicate to
 * removeWhere, which wraps it in a Rule for BetList::run. The number and group tests have two
 * paths: arithmetic on nibbles and bit masks for the usual lists, and a search in the bet's text
 * for the rest. The history tests turn the draws into bit sets, a sorted array or a hash table.
 * Once built, a test is only read, apart from a per-thread memo in DigitPositionIndex::matches.
 */
#include "common/betlist/digitfilters.h"

#include <algorithm>
#include <atomic>

namespace common::betlist {

namespace {

// Digit d counts in the nibble at 4d; ten nibbles. A bet of at most seven
// places never carries a count into the nibble's top bit.
constexpr std::uint64_t kOnes = 0x1111111111ULL;
constexpr std::uint64_t kTops = 0x8888888888ULL;
// Also the highest count the nibble sums can take: commonCount adds up to 7 to a count of up to 7,
// and 14 still fits in four bits, so no digit spills into the next.
constexpr int kMaxCountedPlaces = 7;

inline bool isDigit(int v) { return v >= 0 && v <= 9; }

// The bet 3 3 7 gives 0x10002000: two in the nibble of 3, one in that of 7. A value above 9 adds
// nothing and must not reach the shift, which it could push past 64 bits.
inline std::uint64_t digitCounts(Packed bet, int places) {
    std::uint64_t c = 0;
    for (int i = 0; i < places; ++i) {
        const unsigned d = unsigned(place(bet, i));
        c += d <= 9 ? std::uint64_t{1} << (4 * d) : 0;
    }
    return c;
}

// Per j, the nibble tops of the digits listed more than j times.
void countLayers(const std::vector<int>& digits, std::uint64_t* layers) {
    // Entries 3 7 7 put the tops of 3 and 7 in layer 0 and the top of 7 in layer 1. A digit in one
    // layer is in all those before it, so the first zero layer ends the list.
    int times[10] = {};
    for (int d : digits) {
        if (!isDigit(d)) continue;
        const int j = times[d]++;
        if (j < kMaxCountedPlaces) layers[j] |= std::uint64_t{8} << (4 * d);
    }
}

// Entries of `layers` the bet holds, as a common multiset.
inline int commonCount(std::uint64_t counts, const std::uint64_t* layers) {
    // Adding 7 - j lifts a nibble to 8 or more just when its count is above j, so layer j counts
    // the digits that both sides hold more than j times. The sum is the smaller of the two counts,
    // over all digits. Bet 3 3 7 against entries 3 7 7: layer 0 gives 2, layer 1 gives 0 because 1
    // + 6 stays below 8, so 2 in common.
    int c = 0;
    for (int j = 0; j < kMaxCountedPlaces && layers[j]; ++j)
        c += bitCount(((counts + std::uint64_t(kMaxCountedPlaces - j) * kOnes) & kTops) & layers[j]);
    return c;
}

// Longest common subsequence of the bet's digits and n entries, bit-parallel
// over the entries (match[d]: the entries equal to d).
inline int commonSubsequence(Packed bet, int places, const std::uint16_t* match, int n) {
    // A bit of v that has turned 0 stands for one more entry matched. Entries 3 7 and bet 7 3: v
    // goes from 11 to 101 to 110 in binary, whose low two bits hold one 0, so the length is 1.
    // Carries run past bit n and are masked off only at the end. n must stay within the 16 bits of
    // a match word.
    const std::uint32_t full = (std::uint32_t{1} << n) - 1;
    std::uint32_t v = full;
    for (int i = 0; i < places; ++i) {
        const unsigned d = unsigned(place(bet, i));
        const std::uint32_t m = d <= 9 ? match[d] : 0;
        const std::uint32_t u = v & m;
        v = (v + u) | (v & ~m);
    }
    return n - bitCount(v & full);
}

std::uint16_t digitBits(Packed bet, int places) {
    std::uint16_t b = 0;
    for (int i = 0; i < places; ++i) {
        const unsigned d = unsigned(place(bet, i));
        if (d <= 9) b |= std::uint16_t(1u << d);
    }
    return b;
}

// The list is not run: the result carries the unchanged remaining count beside the error.
CommandResult refusedRun(const BetList& list, const QString& why) {
    CommandResult r;
    r.remaining = list.remaining();
    r.error = why;
    return r;
}

// Digit lists keep no reasons.
template <typename F>
CommandResult removeWhere(BetList& list, F test, const Progress& progress) {
    Rule rule;
    rule.decide = perBet(std::move(test));
    rule.outcome = [](std::uint32_t) { return Outcome{1, ReasonOp::Keep}; };
    rule.text = [](std::uint32_t) { return QString(); };
    return list.run(rule, RunOptions{}, progress);
}

int listPlaces(const BetList& list) { return std::clamp(list.shape().places, 1, MaxPlaces); }

}  // namespace

// ------------------------------------------------------------------ texts

QByteArray digitBetText(Packed bet, int places, DigitOrder order) {
    // A negative count of places is raised to 0 before the cast, which would otherwise ask for a
    // huge vector.
    std::vector<int> d(size_t(std::max(places, 0)));
    for (int i = 0; i < places; ++i) d[size_t(i)] = place(bet, i);
    QByteArray t;
    if (order == DigitOrder::Free) {
        std::sort(d.begin(), d.end());
        for (int v : d) t += QByteArray::number(v);
        return t;
    }
    for (size_t i = 0; i < d.size(); ++i) {
        if (i) t += ' ';
        t += QByteArray::number(d[i]);
    }
    return t;
}

QByteArray digitEntryToken(int value) {
    if (value < 0) return QByteArray::number(value);
    const QByteArray digits = QByteArray::number(value);
    QByteArray t;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i) t += ' ';
        t += digits[i];
    }
    return t;
}

QByteArray digitGroupToken(int value) { return QByteArray::number(value); }

// Taking the leftmost hit for each token leaves the most text for the next ones, so no other
// position needs trying. No tokens at all counts as found.
bool tokensOccur(const QByteArray& text, const std::vector<QByteArray>& tokens) {
    qsizetype from = 0;
    for (const QByteArray& t : tokens) {
        const qsizetype at = text.indexOf(t, from);
        if (at < 0) return false;
        from = at + t.size();
    }
    return true;
}

QByteArray digitNumberPattern(const std::vector<int>& entries) {
    QByteArray p;
    for (int v : entries) p += '*' + digitEntryToken(v) + '*';
    return p;
}

QByteArray digitLastGroupPattern(const std::vector<int>& entries, int groupSize) {
    const int n = int(entries.size());
    // The same limits that set none_ in DigitGroupTest; the two must change together. Entries 9 3
    // 7 in groups of 2 give "*3*7*".
    if (groupSize < 1 || groupSize > kMaxCountedPlaces || groupSize > n) return {};
    QByteArray p = "*";
    for (int i = n - groupSize; i < n; ++i) p += digitGroupToken(entries[size_t(i)]) + '*';
    return p;
}

// ---------------------------------------------------------------- numbers

DigitEntryTest::DigitEntryTest(int places, DigitOrder order, std::vector<int> entries)
    : places_(std::clamp(places, 1, MaxPlaces)), order_(order), entries_(std::move(entries)) {
    // Must come before the tokens are made: the free text is ascending, and tokensOccur finds
    // tokens only from left to right.
    if (order_ == DigitOrder::Free) std::sort(entries_.begin(), entries_.end());
    for (int v : entries_) tokens_.push_back(digitEntryToken(v));
    const bool wide = std::any_of(entries_.begin(), entries_.end(), [](int v) { return v > 9; });
    // Bound, a number of several digits asks for adjacent places: by the text.
    slow_ = (order_ == DigitOrder::Bound && wide) || places_ > kMaxCountedPlaces;
    std::vector<int> digits;
    for (int v : entries_) {
        if (isDigit(v)) {
            digits.push_back(v);
            anyDigits_ |= std::uint16_t(1u << v);
        } else {
            // A negative number, or one of several digits. In the free order the latter's token
            // has a blank, which the sorted text lacks. The entries that are digits still count
            // for holdsAny.
            never_ = true;
        }
    }
    count_ = int(digits.size());
    // As many different digits as entries means none is repeated, so one bit per digit decides and
    // no counting is needed.
    distinct_ = order_ == DigitOrder::Free && !slow_ && !never_ && bitCount(anyDigits_) == count_;
    countLayers(digits, layers_);
    for (int i = 0; i < count_; ++i) match_[digits[size_t(i)]] |= std::uint16_t(1u << i);
}

bool DigitEntryTest::slowAll(Packed bet) const { return tokensOccur(digitBetText(bet, places_, order_), tokens_); }

bool DigitEntryTest::slowAny(Packed bet) const {
    const QByteArray text = digitBetText(bet, places_, order_);
    return std::any_of(tokens_.begin(), tokens_.end(), [&](const QByteArray& t) { return text.contains(t); });
}

// slow_ has to be asked first: a bound 12 sets never_ as well, yet the text can hold it as "1 2".
// After that, holding all means that the common multiset, or the common subsequence, is as long as
// the entry list.
bool DigitEntryTest::holdsAll(Packed bet) const {
    if (slow_) return slowAll(bet);
    if (never_) return false;
    if (distinct_) return (digitBits(bet, places_) & anyDigits_) == anyDigits_;
    if (order_ == DigitOrder::Free) return commonCount(digitCounts(bet, places_), layers_) == count_;
    return commonSubsequence(bet, places_, match_, count_) == count_;
}

bool DigitEntryTest::holdsAny(Packed bet) const {
    if (slow_) return slowAny(bet);
    return (digitBits(bet, places_) & anyDigits_) != 0;
}

// With entries 3 7 in the bound order, the bet 7 3 holds both digits but not in order: Companion
// and Keep remove it, Conflict does not.
bool DigitEntryTest::removes(NumberKind kind, Packed bet) const {
    switch (kind) {
    case NumberKind::Conflict: return holdsAll(bet);
    case NumberKind::Companion: return holdsAny(bet) && !holdsAll(bet);
    case NumberKind::Keep: return !holdsAll(bet);
    }
    return false;
}

CommandResult runDigitNumberFilter(BetList& list, NumberKind kind, DigitOrder order, const std::vector<int>& entries,
                                   const Progress& progress) {
    // With no entries holdsAll is true of every bet, so Conflict would empty the list. The upper
    // limit also keeps one bit per entry within the 16-bit match words.
    if (entries.empty() || entries.size() > 10) return refusedRun(list, QStringLiteral("no numbers to filter by"));
    const DigitEntryTest test(listPlaces(list), order, entries);
    // The kind is settled once here rather than per bet. The three predicates must stay equal to
    // the cases of DigitEntryTest::removes.
    switch (kind) {
    case NumberKind::Conflict:
        return removeWhere(
            list, [test](Packed b) { return test.holdsAll(b); }, progress);
    case NumberKind::Companion:
        return removeWhere(
            list, [test](Packed b) { return test.holdsAny(b) && !test.holdsAll(b); }, progress);
    case NumberKind::Keep:
        return removeWhere(
            list, [test](Packed b) { return !test.holdsAll(b); }, progress);
    }
    return refusedRun(list, QStringLiteral("no such number filter"));
}

// ----------------------------------------------------------------- groups

DigitGroupTest::DigitGroupTest(int places, DigitOrder order, std::vector<int> entries, int groupSize)
    : places_(std::clamp(places, 1, MaxPlaces)), order_(order), k_(groupSize) {
    const int n = int(entries.size());
    if (k_ < 1 || k_ > kMaxCountedPlaces || k_ > n) {
        none_ = true;
        return;
    }
    if (order_ == DigitOrder::Free) std::sort(entries.begin(), entries.end());
    // In the free order a number of several digits may stand inside the
    // sorted text: those lists go by the text, every group in turn.
    slow_ = (order_ == DigitOrder::Free && std::any_of(entries.begin(), entries.end(), [](int v) { return v > 9; })) ||
            places_ > kMaxCountedPlaces;
    if (slow_) {
        // Lists every choice of k_ positions in ascending order. The rightmost position that can
        // still move goes up by one and those after it follow directly: of 4 entries taken 2 at a
        // time, 0 3 is followed by 1 2. When none can move, the list is complete. Ten entries give
        // at most 252 groups.
        std::vector<int> pick(static_cast<size_t>(k_));
        for (int i = 0; i < k_; ++i) pick[size_t(i)] = i;
        for (;;) {
            std::vector<QByteArray> g;
            for (int i : pick) g.push_back(digitGroupToken(entries[size_t(i)]));
            groups_.push_back(std::move(g));
            int i = k_ - 1;
            while (i >= 0 && pick[size_t(i)] == n - k_ + i) --i;
            if (i < 0) break;
            ++pick[size_t(i)];
            for (int j = i + 1; j < k_; ++j) pick[size_t(j)] = pick[size_t(j - 1)] + 1;
        }
        return;
    }
    // Any other number is held by no bet: the groups that hold it never occur.
    std::vector<int> digits;
    // Entries 3 12 7 in groups of 2 leave only the group 3 7. If fewer than k_ digits remain,
    // bestMatch cannot reach k_ and no group occurs.
    for (int v : entries)
        if (isDigit(v)) digits.push_back(v);
    n_ = int(digits.size());
    countLayers(digits, layers_);
    for (int i = 0; i < n_; ++i) match_[digits[size_t(i)]] |= std::uint16_t(1u << i);
}

// Reads the tables of the fast path only; they stay empty when none_ or slow_ is set, and the
// result is then 0.
int DigitGroupTest::bestMatch(Packed bet) const {
    if (order_ == DigitOrder::Free) return commonCount(digitCounts(bet, places_), layers_);
    return commonSubsequence(bet, places_, match_, n_);
}

bool DigitGroupTest::occurs(Packed bet) const {
    if (none_) return false;
    if (slow_) {
        const QByteArray text = digitBetText(bet, places_, order_);
        return std::any_of(groups_.begin(), groups_.end(), [&](const auto& g) { return tokensOccur(text, g); });
    }
    // The groups need no listing: any k_ of the entries matched together form a group that occurs.
    // Entries 3 7 9 in groups of 2 and bet 3 1 9 match two, the group 3 9.
    return bestMatch(bet) >= k_;
}

CommandResult runDigitGroupFilter(BetList& list, bool keep, DigitOrder order, const std::vector<int>& entries,
                                  int groupSize, const Progress& progress) {
    if (entries.empty() || entries.size() > 10 || groupSize < 1)
        return refusedRun(list, QStringLiteral("no groups to filter by"));
    const DigitGroupTest test(listPlaces(list), order, entries, groupSize);
    // A group size above seven or above the number of entries is not refused. No group occurs
    // then, so keep removes every remaining bet and conflict removes none.
    if (keep)
        return removeWhere(
            list, [test](Packed b) { return !test.occurs(b); }, progress);
    return removeWhere(
        list, [test](Packed b) { return test.occurs(b); }, progress);
}

// ---------------------------------------------------------------- history

int digitParity(Packed bet, int places) {
    // The bet 3 0 7 gives binary 101, which is 5.
    int p = 0;
    for (int i = 0; i < places; ++i) p |= (place(bet, i) & 1) << i;
    return p;
}

// Draws with the same pattern share a bit, so a lookup costs the same for any number of draws. The
// four words cover the 256 patterns of eight places.
DigitParitySet::DigitParitySet(int places, const std::vector<Packed>& draws)
    : places_(std::clamp(places, 1, MaxPlaces)) {
    for (Packed d : draws) {
        const unsigned p = unsigned(digitParity(d, places_));
        seen_[p >> 6] |= std::uint64_t{1} << (p & 63);
    }
}

// The full width is a case of its own because a shift by 64 bits is undefined. Bytes past the
// places are cleared here and in contains, so they never decide a match.
DigitExactSet::DigitExactSet(int places, const std::vector<Packed>& draws)
    : mask_(places >= MaxPlaces ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * std::max(places, 1))) - 1),
      filter_(1024, 0) {
    for (Packed d : draws) {
        const Packed p = d & mask_;
        sorted_.push_back(p);
        // The hash keeps the top 16 bits of the product, so h >> 6 stays within the 1024 filter
        // words.
        const std::uint32_t h = hash(p);
        filter_[h >> 6] |= std::uint64_t{1} << (h & 63);
    }
    std::sort(sorted_.begin(), sorted_.end());
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
}

// A clear filter bit proves the bet absent. A set one may come from another draw with the same
// hash, so the sorted array has the final word.
bool DigitExactSet::contains(Packed bet) const {
    const Packed p = bet & mask_;
    const std::uint32_t h = hash(p);
    if (!((filter_[h >> 6] >> (h & 63)) & 1)) return false;
    return std::binary_search(sorted_.begin(), sorted_.end(), p);
}

DigitPositionIndex::DigitPositionIndex(int places, int threshold, const std::vector<Packed>& draws) {
    static std::atomic<std::uint64_t> ids{0};
    // Numbers start at 1, so a fresh memo with id 0 matches no index.
    id_ = ++ids;
    places = std::clamp(places, 1, MaxPlaces - 1);  // the top byte holds the choice
    if (threshold < 1 || threshold > places || draws.empty()) {
        none_ = true;
        return;
    }
    lastShift_ = 8 * (places - 1);
    prefixMask_ = ((std::uint64_t{1} << lastShift_) - 1);
    std::vector<int> pick(static_cast<size_t>(threshold));
    for (int i = 0; i < threshold; ++i) pick[size_t(i)] = i;
    for (;;) {
        std::uint64_t m = 0;
        for (int i : pick) m |= std::uint64_t{0xFF} << (8 * i);
        const bool last = pick.back() == places - 1;
        // Two choices can mask the same prefix places or none at all, so the tag in the top byte
        // tells them apart. Tags start at 1, which also keeps every key from being 0, the mark of
        // an empty slot.
        masks_.push_back(m & prefixMask_);
        withLast_.push_back(last);
        tags_.push_back(std::uint64_t(masks_.size()) << 56);
        int i = threshold - 1;
        while (i >= 0 && pick[size_t(i)] == places - threshold + i) --i;
        if (i < 0) break;
        ++pick[size_t(i)];
        for (int j = i + 1; j < threshold; ++j) pick[size_t(j)] = pick[size_t(j - 1)] + 1;
    }
    // At least two slots per key leave empty ones, where a probe for an absent key ends. With 100
    // draws and 3 choices there are 300 keys: 4096 filter bits and 1024 slots.
    const std::size_t keys = masks_.size() * draws.size();
    int fb = 10, sb = 4;
    while ((std::size_t{1} << fb) < keys * 8 && fb < 30) ++fb;
    while ((std::size_t{1} << sb) < keys * 2 && sb < 40) ++sb;
    filterShift_ = 64 - fb;
    slotShift_ = 64 - sb;
    slotMask_ = (std::size_t{1} << sb) - 1;
    filter_.assign(std::max<std::size_t>(1, (std::size_t{1} << fb) / 64), 0);
    keys_.assign(std::size_t{1} << sb, 0);
    values_.assign(std::size_t{1} << sb, 0);
    // With 3 places and threshold 2, the draw 3 0 7 stores the prefix 3 0 with bit 15, and the 3
    // alone and the 0 alone each with bit 7. The bet 3 5 7 then matches through the 3 and its last
    // digit.
    for (Packed d : draws) {
        const unsigned lastDigit = unsigned(place(d, places - 1));
        for (std::size_t c = 0; c < masks_.size(); ++c) {
            // A draw's place holding no digit matches no bet there.
            bool digits = !withLast_[c] || lastDigit <= 9;
            for (int i = 0; i < places - 1; ++i)
                if ((masks_[c] >> (8 * i)) & 1) digits = digits && place(d, i) <= 9;
            if (!digits) continue;
            insert((d & masks_[c]) | tags_[c], withLast_[c] ? std::uint16_t(1u << lastDigit) : std::uint16_t(0x8000));
        }
    }
}

// Linear probing. Draws that share a key merge their last digits in one slot. lastDigits must
// derive the filter bit and first slot in the same way.
void DigitPositionIndex::insert(std::uint64_t key, std::uint16_t bits) {
    const std::uint64_t h = key * kMul;
    const std::uint64_t f = h >> filterShift_;
    filter_[f >> 6] |= std::uint64_t{1} << (f & 63);
    for (std::size_t at = std::size_t(h >> slotShift_);; at = (at + 1) & slotMask_) {
        if (keys_[at] == 0) keys_[at] = key;
        if (keys_[at] == key) {
            values_[at] |= bits;
            return;
        }
    }
}

std::uint16_t DigitPositionIndex::lastDigits(Packed prefix) const {
    std::uint16_t out = 0;
    for (std::size_t c = 0; c < masks_.size(); ++c) {
        const std::uint64_t key = (prefix & masks_[c]) | tags_[c];
        const std::uint64_t h = key * kMul;
        const std::uint64_t f = h >> filterShift_;
        if (!((filter_[f >> 6] >> (f & 63)) & 1)) continue;
        for (std::size_t at = std::size_t(h >> slotShift_);; at = (at + 1) & slotMask_) {
            if (keys_[at] == key) {
                out |= values_[at];
                break;
            }
            if (keys_[at] == 0) break;
        }
        // Bit 15 accepts whatever last digit follows, so the other choices cannot change the
        // answer.
        if (out & 0x8000) return out;
    }
    return out;
}

bool DigitPositionIndex::matches(Packed bet) const {
    if (none_) return false;
    struct Memo {
        std::uint64_t id = 0;
        Packed prefix = 0;
        std::uint16_t digits = 0;
    };
    // Shared by all indexes used on this thread, hence the id in the comparison. A prefix alone
    // could return the digits of another index.
    thread_local Memo memo;
    const Packed prefix = bet & prefixMask_;
    if (memo.id != id_ || memo.prefix != prefix) {
        memo.id = id_;
        memo.prefix = prefix;
        memo.digits = lastDigits(prefix);
    }
    const unsigned last = unsigned(bet >> lastShift_) & 0xFF;
    return (memo.digits & 0x8000) || (last <= 9 && ((memo.digits >> last) & 1));
}

// Counts without the tables, draw by draw; 0 when there are no draws.
int DigitPositionIndex::mostShared(Packed bet, int places, const std::vector<Packed>& draws) {
    int best = 0;
    for (Packed d : draws) {
        int same = 0;
        for (int i = 0; i < places; ++i) same += place(bet, i) == place(d, i) && place(d, i) <= 9;
        best = std::max(best, same);
    }
    return best;
}

CommandResult runDigitHistoryFilter(BetList& list, DigitHistoryKind kind, int threshold,
                                    const std::vector<Packed>& draws, const Progress& progress) {
    const int places = listPlaces(list);
    switch (kind) {
    case DigitHistoryKind::Parity: {
        if (draws.empty())
            return removeWhere(
                list, [](Packed) { return false; }, progress);
        const DigitParitySet set(places, draws);
        return removeWhere(
            list, [set](Packed b) { return set.contains(b); }, progress);
    }
    case DigitHistoryKind::Exact: {
        const DigitExactSet set(places, draws);
        // Captured by reference, which spares copying the tables with the predicate. The object
        // must therefore outlive the run, as it does while this function waits for the result.
        return removeWhere(
            list, [&set](Packed b) { return set.contains(b); }, progress);
    }
    case DigitHistoryKind::Positions: {
        const DigitPositionIndex index(places, threshold, draws);
        return removeWhere(
            list, [&index](Packed b) { return index.matches(b); }, progress);
    }
    }
    return refusedRun(list, QStringLiteral("no such history filter"));
}

}  // namespace common::betlist
