#pragma once
// The integrated filter of either program's list window: the ticked
// parameter filters count, per bet, the conditions it misses (or meets), and
// the bets that were remaining are kept or removed by that count with
// keep/exclude and AND/OR, under a tolerance (0 where a program has none).
// The whole run is one command of the list: the undo copy is taken first, so
// undo and invert-last act on it whole.
//
// The members count in integratedKeepMode(keep, andLogic): keep under AND,
// exclude under OR (then a "miss" is a hit). Among the bets remaining before
// the run, with e the count and t the tolerance:
//   keep    + AND : e counts misses, e <= t stays
//   exclude + AND : e counts misses, e >  t stays
//   keep    + OR  : e counts hits,   e >  t stays
//   exclude + OR  : e counts hits,   e <= t stays
// Bets removed before the run stay removed in all four. With no member
// every count is 0: keep + AND and exclude + OR change nothing, the other
// two remove every remaining bet.

#include "common/betlist/betlist.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace common {
inline namespace filters {

// The keep mode the counting members run with: keep when the two switches
// agree, the opposite of keep otherwise.
bool integratedKeepMode(bool keep, bool andLogic);
// Whether the count's verdict is turned over within the bets that were
// remaining (the two combinations in which the switches differ).
bool integratedComplements(bool keep, bool andLogic);
// Whether a bet that was remaining before the run goes, by its count, with
// `complement` integratedComplements(keep, andLogic): the one rule every run
// of either program decides by, bet by bet in its kernels.
inline bool integratedRemoves(int count, int tolerance, bool complement) { return (count > tolerance) != complement; }

// The members count into the edit's misses one after another, each its own
// pass over the list (Edit::misses); false when cancelled.
using CountAll = std::function<bool(betlist::Edit&, const betlist::Progress&)>;
betlist::CommandResult runIntegrated(betlist::BetList& list, bool keep, bool andLogic, int tolerance,
                                     const CountAll& countAll, const betlist::Progress& progress = {});

// The members count all at once, chunk by chunk, in the one pass that also
// takes the undo copy and removes: counts[i] for every bet i of the chunk
// whose bit in `excluded` is clear (the others are not read). A count may
// stop at tolerance + 1. Called on any thread.
using CountChunk = std::function<void(const betlist::Packed* bets, std::uint32_t count, const std::uint64_t* excluded,
                                      std::uint8_t* counts)>;
// `values`, when given, is what the list shows beside the bets afterwards.
betlist::CommandResult runIntegratedOnePass(betlist::BetList& list, bool keep, bool andLogic, int tolerance,
                                            const CountChunk& count,
                                            std::shared_ptr<const betlist::ValueSource> values = nullptr,
                                            const betlist::Progress& progress = {});

}  // namespace filters
}  // namespace common
