#pragma once
// The integrated filter of the digit list windows: the members ticked (tick
// value 1; a greyed tick, 2, does not run) test every remaining bet at once,
// in one pass over the list, and the bets are kept or removed by the run
// both programs share (common/filters/integrated.h) with no tolerance:
//   AND + keep    : the bets that pass every ticked member stay
//   AND + exclude : those that fail at least one stay
//   OR  + keep    : those that pass at least one stay
//   OR  + exclude : those that pass none stay
// Bets removed before the run never come back; the run is one step of undo.
// Each member tests as its own button would (bounds, or the value list in the
// most-probable mode), in the keep mode the shared run gives it.
//
// The members' values of a bet are built up position by position from
// per-position tables (sums, counts, neighbour pairs) and digit sets (the
// distinct digits, the repeated ones, the span and the AC value's signed
// differences). A list that covers much of the game's digit space is judged
// through a verdict table over that space, filled once per run by walking
// the digits as a tree, so each bet costs one lookup; a smaller list has
// each remaining bet judged on its own.

#include "common/betlist/betlist.h"
#include "common/lists/listtable.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/filters/paramfilter.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace digitpick::filters {

// The members a run tests: those ticked 1, in the order of the table.
std::vector<DigitParam> tickedMembers(const FilterSettings& s);
// Member m as the panel sets it, testing in `keep`.
DigitParamRun memberRun(const FilterSettings& s, DigitParam m, bool keep, const DigitParamContext& ctx);
// Why the run cannot go: the first ticked member's refusal; nullopt when it can.
std::optional<QString> integratedRefusal(const FilterSettings& s, const DigitParamContext& ctx);
// The member whose values the list shows after the run: the last ticked one
// that has a value column; nullopt when none has.
std::optional<DigitParam> shownMember(const FilterSettings& s);

// The ticked members' tests of one bet, all at once.
class DigitMemberTests {
public:
    // `runs` must not be refused; their positions are ctx.positions.
    DigitMemberTests(const std::vector<DigitParamRun>& runs, const DigitParamContext& ctx);
    // Whether the bet fails at least one member.
    bool fails(betlist::Packed bet) const;
    // counts[i] = 1 for each bet i not marked in `excluded` that fails a
    // member, 0 otherwise (the verdict table when `table` holds one).
    void count(const betlist::Packed* bets, std::uint32_t n, const std::uint64_t* excluded, std::uint8_t* counts,
               const std::vector<std::uint8_t>* table) const;
    // The verdict of every bet of the digit space, indexed by its digits read
    // as a number (position 1 the highest digit); built on the list's threads.
    std::vector<std::uint8_t> verdictTable() const;
    // Whether judging `remaining` bets goes faster through the table.
    bool tablePays(long long remaining) const;

    struct State;

private:
    // Position p (0-based) with digit d after `s`; the last position gives the verdict.
    void step(State& s, int p, int d) const;
    bool failsAt(const State& s, int p, int d) const;
    void walk(const State& s, int p, std::size_t index, std::uint8_t* out) const;
    // The verdicts of the ten bets that end in digits 0..9 at the last
    // position p after `s`, each member's ten at once.
    void leaves(const State& s, int p, std::uint8_t* out) const;

    struct Member {
        ValueKind kind = ValueKind::Summed;
        int min = 0, max = 0;
        common::filters::ValueTest test;
        std::vector<std::uint8_t> fails;  // by value - min
        std::vector<std::int32_t> add;    // Summed: [p][prev][d], the contribution of position p
        // For the leaves: the ten last digits' verdicts as bits 0..9, by the
        // row [p][prev] and the sum so far - min (Summed, when the range is
        // small), or by the digits seen (Span); empty: judged digit by digit.
        std::vector<std::uint16_t> failBits;
    };
    bool failsValue(const Member& m, int v) const {
        return v >= m.min && v <= m.max ? m.fails[std::size_t(v - m.min)] : m.test.fails(v);
    }
    int positions_ = 0;
    std::vector<Member> members_;
};

// The run as one command of the list: refused runs change nothing and fail
// with the refusal as their error.
betlist::CommandResult runDigitIntegratedFilter(betlist::BetList& list, const FilterSettings& s,
                                                const DigitParamContext& ctx, const betlist::Progress& progress = {});
betlist::CommandResult runDigitIntegratedFilter(common::StoredList& list, const FilterSettings& s,
                                                const DigitParamContext& ctx, const betlist::Progress& progress = {});

}  // namespace digitpick::filters
