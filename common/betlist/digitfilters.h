#pragma once
// The digit lists' history and keep/conflict filters, beside the order-free
// ones of filters.h: here a digit's place matters and a digit may repeat.
// Each test is built once per run from the draws or the entered numbers and
// then asked once per remaining bet, in parallel over the chunks.
//
// A digit bet holds one digit per place in places [0, places); a value above
// 9 (a list read from text) is a digit no entry and no draw matches.

#include "common/betlist/alias.h"
#include "common/betlist/betlist.h"
#include "common/betlist/filters.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace common::betlist {

// How entered numbers must stand in a bet: Bound, at increasing places in
// the order entered; Free, anywhere (the bet's digits as a multiset).
enum class DigitOrder { Bound, Free };

// --- the texts the rules are defined on (and the slow path of odd entries)

// Bound: the digits in place order joined by single blanks ("3 0 7"); Free:
// the digits sorted ascending with nothing between them ("037").
QByteArray digitBetText(Packed bet, int places, DigitOrder order);
// An entered number as the number filters match it: a digit as itself, a
// number of more digits as its digits joined by blanks (12 -> "1 2": in the
// bound order, adjacent places), a negative number with its sign (never found).
QByteArray digitEntryToken(int value);
// A group's number as the group filters match it: its decimal text (12 ->
// "12", found only inside the sorted text of the free order).
QByteArray digitGroupToken(int value);
// True when the tokens stand in `text` one after the other, none overlapping
// the one before (the pattern "*t1*t2*...*").
bool tokensOccur(const QByteArray& text, const std::vector<QByteArray>& tokens);
// The patterns a list window keeps of its last number or group filter:
// every entry's token between asterisks, side by side ("*3**1 2*"); and the
// last group a group filter applies, its numbers joined by asterisks
// ("*3*7*"). The groups are taken in order from `entries` as given, so the
// last is their last `groupSize`; empty when the filter applies no group.
QByteArray digitNumberPattern(const std::vector<int>& entries);
QByteArray digitLastGroupPattern(const std::vector<int>& entries, int groupSize);

// --- conflict, companion and keep numbers
class DigitEntryTest {
public:
    // Entries in the order entered; the free order sorts them.
    DigitEntryTest(int places, DigitOrder order, std::vector<int> entries);
    bool holdsAll(Packed bet) const;
    bool holdsAny(Packed bet) const;
    bool removes(NumberKind kind, Packed bet) const;

private:
    bool slowAll(Packed bet) const;
    bool slowAny(Packed bet) const;

    int places_;
    DigitOrder order_;
    std::vector<int> entries_;
    std::vector<QByteArray> tokens_;
    bool slow_ = false;          // an entry the fast tests do not model
    bool never_ = false;         // an entry no bet holds
    int count_ = 0;              // entries that are digits
    std::uint64_t layers_[8]{};  // free: nibble high bits of digits entered > j times
    std::uint16_t match_[10]{};  // bound: entries equal to each digit, bit per entry
    std::uint16_t anyDigits_ = 0;
    bool distinct_ = false;  // free, each digit entered once: a bit test
};

// Undo copy, then the remaining bets the kind removes are removed. Refused
// without entries or with more than ten.
CommandResult runDigitNumberFilter(BetList& list, NumberKind kind, DigitOrder order, const std::vector<int>& entries,
                                   const Progress& progress = {});

// --- keep and conflict groups
// A group is a choice of `groupSize` of the entries (an entry typed twice
// counts twice), in entry order for Bound, ascending for Free; it occurs in a
// bet when its numbers stand there in that order. More than seven a group,
// or more than there are entries: no group.
class DigitGroupTest {
public:
    DigitGroupTest(int places, DigitOrder order, std::vector<int> entries, int groupSize);
    bool occurs(Packed bet) const;  // some group occurs
    // Entries placed at once: the longest common subsequence (Bound) or the
    // common multiset (Free) of the bet's digits and the digit entries.
    int bestMatch(Packed bet) const;

private:
    int places_;
    DigitOrder order_;
    int k_;
    bool none_ = false;
    bool slow_ = false;
    std::vector<std::vector<QByteArray>> groups_;  // slow path only
    int n_ = 0;
    std::uint64_t layers_[8]{};
    std::uint16_t match_[10]{};
};

// Undo copy; conflict removes the remaining bets in which a group occurs,
// keep those in which none does. Refused without entries, with more than ten
// or with a group size below 1.
CommandResult runDigitGroupFilter(BetList& list, bool keep, DigitOrder order, const std::vector<int>& entries,
                                  int groupSize, const Progress& progress = {});

// --- history filters (draws packed like the list's bets)
// A bet's odd digits, bit p for place p.
int digitParity(Packed bet, int places);

class DigitParitySet {
public:
    DigitParitySet(int places, const std::vector<Packed>& draws);
    bool contains(Packed bet) const {
        const unsigned p = unsigned(digitParity(bet, places_));
        return (seen_[p >> 6] >> (p & 63)) & 1;
    }

private:
    int places_;
    std::uint64_t seen_[4]{};
};

class DigitExactSet {
public:
    DigitExactSet(int places, const std::vector<Packed>& draws);
    bool contains(Packed bet) const;

private:
    static std::uint32_t hash(Packed p) { return std::uint32_t((p * 0x9E3779B97F4A7C15ULL) >> 48); }
    std::uint64_t mask_;
    std::vector<std::uint64_t> filter_;  // 2^16 bits over the hash
    std::vector<Packed> sorted_;
};

// A bet equal to one draw at `threshold` places or more. Each choice of that
// many places makes keys of the draws' bytes there (the others masked out,
// the choice's number above them) in one hash set behind a bit filter. The
// choices holding the last place key on their other places and keep the
// last digits that complete them, so the bets of a generated list, whose
// last place runs fastest, look up each of their prefixes once per thread.
class DigitPositionIndex {
public:
    DigitPositionIndex(int places, int threshold, const std::vector<Packed>& draws);
    bool matches(Packed bet) const;
    // Most places one draw shares with the bet, by comparing with each draw.
    static int mostShared(Packed bet, int places, const std::vector<Packed>& draws);

private:
    static constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    // The last digits completing some choice at this prefix (bit 15: a
    // choice without the last place matches whatever it is).
    std::uint16_t lastDigits(Packed prefix) const;
    void insert(std::uint64_t key, std::uint16_t bits);
    bool none_ = false;
    int lastShift_ = 0;
    Packed prefixMask_ = 0;
    std::uint64_t id_ = 0;
    std::vector<std::uint64_t> masks_, tags_;
    std::vector<bool> withLast_;
    std::vector<std::uint64_t> filter_;
    int filterShift_ = 63;
    std::vector<std::uint64_t> keys_;  // 0: empty (every key has a tag)
    std::vector<std::uint16_t> values_;
    int slotShift_ = 63;
    std::size_t slotMask_ = 0;
};

enum class DigitHistoryKind { Parity, Exact, Positions };

// Undo copy, then every remaining bet matching one of `draws` is removed:
// the same odd/even pattern (Parity), the same digits place by place
// (Exact), or the same digit at `threshold` places or more (Positions; a
// threshold above the places removes nothing). No draws: nothing removed.
CommandResult runDigitHistoryFilter(BetList& list, DigitHistoryKind kind, int threshold,
                                    const std::vector<Packed>& draws, const Progress& progress = {});

}  // namespace common::betlist
