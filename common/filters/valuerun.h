#pragma once
// One pass of value tests over a list, what the parameter filters and the
// integrated filter run: each step gives the values of a word of bets (64 at
// a time), its verdicts are a table by value made once, and its reason is a
// text by value; a chunk is read once and its flags and reason codes are
// written once, so a bet costs its values and a look-up.
//
// A step also says which bits of a bet its value reads (`reads`): bets next
// to each other that agree on them (a generated list keeps its front numbers
// for dozens of bets) are one segment, valued and decided once.
//
// - Exclude (a filter's press): a bet remaining before the run that fails a
//   step is excluded with that step's reason in place of its old one; a later
//   step tests only the bets still remaining (a step's scope is not read).
// - Count (the integrated filter): every step tests its scope, and each bet
//   that fails gets a miss and the step's reason appended, in step order
//   (derived from the bet where the steps allow: ValueStep::around).
//   The counts either decide at once (among the bets remaining before the
//   run, a bet goes as integratedRemoves(count, tolerance, complement) says)
//   or are added to the edit's misses (Edit::misses).
//
// A step's values lie within [min, max]; its reason texts are asked for once
// per value used, from any thread.

#include "common/betlist/betlist.h"
#include "common/filters/paramfilter.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace common {
inline namespace filters {

// The bets a step of a counting run tests: the remaining ones, every bet, or
// every bet with the excluded ones taken at the value 0.
enum class StepScope { Remaining, All, ExcludedAsZero };

struct ValueStep {
    // The values of n <= 64 bets.
    std::function<void(const betlist::Packed* bets, std::uint32_t n, int* out)> values;
    // The bits of a bet the value depends on.
    betlist::Packed reads = ~betlist::Packed{0};
    // When given, the value depends on the 16 bits (bet >> keyShift) &
    // 0xFFFF alone and is keyValues[those bits] (NoKeyValue: the bet is
    // valued by `values`). A press then decides a word of bets by a table of
    // bits made once, valuing none of them.
    static constexpr int NoKeyValue = INT_MIN;
    int keyShift = 0;
    std::shared_ptr<const std::vector<int>> keyValues;
    std::shared_ptr<const ValueTest> test;
    int min = 0, max = 0;
    std::function<QString(int)> reason;
    bool oneReason = false;                  // the reason is the same for every value
    bool sameValues = false;                 // its values are the step before's (of the same scope)
    StepScope scope = StepScope::Remaining;  // Exclude runs test the remaining bets only
    // When given, reason(v) is before + v + after for every v, and `values`
    // (persisted with the list) gives back the value of a bet. A counting
    // run whose every step names its value so gives a bet one derived
    // reason per combination of the steps it failed, the values worked out
    // when it is shown, in place of a text per combination of values.
    struct AroundValue {
        QString before, after;
        std::shared_ptr<const betlist::ValueSource> values;
    };
    std::optional<AroundValue> around;
};

// Valued afterwards: left as it is, every bet, or the bets remaining before the run.
enum class ValuedMark { Leave, All, Remaining };

struct ValueRun {
    std::vector<ValueStep> steps;
    bool counting = false;
    bool undoCopy = true;  // UndoCopy := Excluded before the run
    // The edit's only pass (its chunks' codes are still the list's): each
    // chunk's codes are packed whole.
    bool onlyPass = false;
    ValuedMark valued = ValuedMark::Leave;
    // Counting: decide by the counts at once, or add them to Edit::misses.
    bool decide = false;
    int tolerance = 0;
    bool complement = false;
};

// False when cancelled; the edit is then half done: drop it.
bool runValues(betlist::Edit& e, const ValueRun& run, const betlist::Progress& progress = {});

// Where a bet differs from the one before it in the bits `reads`, bit 0 set:
// blocks of bets that agree are passed over a block at a time. Past `most`
// starts the rest does not matter: every bet then starts one.
inline std::uint64_t startsOf(const betlist::Packed* bets, std::uint32_t n, betlist::Packed reads, int most = 64) {
    std::uint64_t b = 1;
    for (std::uint32_t from = 1; from < n; from += 8) {
        const std::uint32_t to = std::min(n, from + 8);
        betlist::Packed any = 0;
        for (std::uint32_t i = from; i < to; ++i) any |= bets[i] ^ bets[i - 1];
        if (!(any & reads)) continue;
        for (std::uint32_t i = from; i < to; ++i) b |= std::uint64_t(((bets[i] ^ bets[i - 1]) & reads) != 0) << i;
        if (betlist::bitCount(b) > most) return ~std::uint64_t{0};
    }
    return b;
}

}  // namespace filters
}  // namespace common
