#pragma once
// The values of a parameter filter's member for whole words of bets, the
// same as ParamEvaluator::value of each bet, at a few instructions a bet:
// - A value that depends on the front numbers only (every member of the front
//   zone, the largest gap) says so (reads()): the run computes it once per
//   run of bets with the same front, and a generated list changes its front
//   numbers once every few dozen bets. One that depends on the back numbers
//   only is looked up in a table by the two numbers. A sum of one term per
//   number over the whole draw is its front part, computed once per run of
//   one front, plus its back part from the table.
// - The members the evaluator computes by sorting or by pairs (AC value, same
//   last digit, consecutive pairs and the shared back numbers of the whole
//   draw, the omission spread) are computed from masks of the numbers, which
//   need no order: the places taking part give a set M (bit x for number x);
//   the differences of a sorted set are the bits of M >> x over its numbers x
//   (bit 0 only where a number repeats, which the whole draw allows); the
//   consecutive pairs of a sorted multiset are the bits of M & M >> 1.
// A bet with a number of 64 or more, or, where the evaluator takes the
// stored order (AC value of one zone), with its numbers not rising, is
// handed to the evaluator; the other members are ParamChunkValues' own.

#include "common/betlist/betlist.h"
#include "zonepick/lists/paramvalues.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The loader runs the clones' resolver before ThreadSanitizer's runtime is
// up, and the sanitizer instruments it: such builds keep one copy.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZONEPICK_NO_CLONES 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(ZONEPICK_NO_CLONES)
#define ZONEPICK_POPCNT_CLONES
#else
#define ZONEPICK_POPCNT_CLONES __attribute__((target_clones("popcnt", "default")))
#endif

namespace zonepick::filters {

class MemberKernel {
public:
    explicit MemberKernel(std::shared_ptr<const lists::ParamEvaluator> eval);
    void operator()(const betlist::Packed* bets, std::uint32_t n, int* out) const;
    // The bits of a bet its value reads: bets that agree on them have one value.
    betlist::Packed reads() const;
    // Where the two back bytes sit in a bet.
    static constexpr int BackShift = 40;
    // A value of the back numbers alone: the values by the two back bytes
    // (bet >> BackShift & 0xFFFF; INT_MIN where one is 64 or more); else null.
    std::shared_ptr<const std::vector<int>> backValues() const;

private:
    enum class Kind : std::uint8_t { Words, SameTail, AcSorted, AcRising, Consecutive, SharedBack, OmissionSpread };
    // Which numbers the value depends on.
    enum class Deps : std::uint8_t { Front, Back, Both };
    struct Tables {
        // Per place; a place that takes no part gives 0 (shift: 63, which
        // lands on bit 0, never read as a difference).
        std::array<std::array<std::uint64_t, 256>, 7> bit{}, rbit{};  // bit x, bit 63 - x (x < 64)
        std::array<std::array<std::uint8_t, 256>, 7> big{};           // x >= 64
        std::array<std::array<std::uint8_t, 256>, 7> shift{};
        std::array<std::array<std::uint16_t, 256>, 7> tail{};
        std::array<std::array<int, 256>, 7> omission{};
        std::array<std::array<std::uint8_t, 256>, 7> counted{};  // within the omission counters
        std::array<std::uint8_t, 1024> tails{};                  // set bits of a tail mask
        std::array<std::uint64_t, 64 * 64> pair{};               // b1 | b2 << 6: bit |b1 - b2|
        // The numbers below 64 at the places taking part, as a mask; `over`
        // gets a bit when one of them is 64 or more.
        std::uint64_t numbers(betlist::Packed b, unsigned& over) const;
    };
    // The kind's own values, bet by bet. They count bits a few times a bet:
    // a copy of them for processors with the instruction uses it.
    ZONEPICK_POPCNT_CLONES void direct(const betlist::Packed* bets, std::uint32_t n, int* out) const;
    ZONEPICK_POPCNT_CLONES void wholeDraw(const betlist::Packed* bets, std::uint32_t n, int* out) const;
    void fallback(const betlist::Packed* bets, std::uint64_t which, int* out) const;

    std::shared_ptr<const lists::ParamEvaluator> eval_;
    lists::ParamChunkValues words_;
    Kind kind_ = Kind::Words;
    Deps deps_ = Deps::Both;
    bool additive_ = false;   // the whole draw: front part + back part
    bool lastDigit_ = false;  // additive_: the sum's last digit
    int zero_ = 0;            // additive_: the value of a bet of zeros
    std::shared_ptr<const Tables> t_;
    // The values of the back numbers b1 | b2 << 8 (both below 64): what a bet
    // of front zeros has.
    std::shared_ptr<const std::vector<int>> back_;
    int n_ = 0;  // places taking part
    std::array<int, 7> places_{};
    bool back5_ = false, back6_ = false;  // the back places take part
};

}  // namespace zonepick::filters
