#pragma once
// Building a list: a source yields the bets in list order, the build packs
// them into chunks and, given a database, stores the new list in one
// transaction that replaces the stored list of the same name. Cancel or
// failure anywhere leaves the previous list (in memory and stored) whole.
//
// The sources keep the generation order of the programs' list loads:
// - combinations: every k-choice of the first pool with every m-choice of
//   the second, by pool places; the last place of the second zone changes
//   fastest, the first place of the first zone slowest;
// - digits: one chosen digit per position, position 1 slowest;
// - given bets, in the order given.

#include "common/betlist/alias.h"
#include "common/betlist/betlist.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace common::betlist {

// Receives bets in list order; returns false to stop the source.
using BetSink = std::function<bool(const Packed* bets, std::size_t n)>;
struct Source {
    long long total = -1;  // bets the source yields, -1 when not known
    std::function<void(const BetSink&)> run;
    // Set by a source that stopped on a bet it must not yield: the build
    // then fails with this text and leaves the previous list whole.
    std::shared_ptr<QString> refusal;
};

struct BuildResult {
    enum Outcome { Built, Cancelled, Failed } outcome = Failed;
    long long count = 0;
    QString error;
    int dbError = 0;
    int sqliteCode = 0;
    std::shared_ptr<BetList> list;  // the new list when built
    bool ok() const { return outcome == Built; }
};

// Builds `name` from `source`. With `db` the list is stored (and kept
// attached); progress runs over twice the total: generation, then storing.
BuildResult build(const QString& name, const Shape& shape, const Source& source, plat::Database* db,
                  const Progress& progress = {}, bool reasons = true);

// C(n, k); 0 when n < k or k < 0.
long long choose(int n, int k);

// Every k-choice of pool a (its first P numbers) with every m-choice of pool
// b (its first H); m may be 0 (one-zone lists such as the six-number list).
Source combinations(const std::vector<int>& a, int P, int k, const std::vector<int>& b, int H, int m);
long long combinationCount(int P, int k, int H, int m);

// One digit per position from each position's chosen digits, in the order
// chosen; position 1 changes slowest.
Source digitChoices(const std::vector<std::vector<int>>& perPosition);
long long digitCount(const std::vector<std::vector<int>>& perPosition);

Source given(std::vector<Packed> bets);

// `source` with every bet checked against `game` (Shape::plays): the first
// bet outside it stops the source, and the build fails naming that bet by
// its place in the list and its numbers.
Source playable(Source source, const Shape& game);

// A list table of the SQL layout (idx, fig1..figN, the flags and Fliter),
// read in idx order into a list of the same name, with its exclusions, undo
// copy, scratch, group flags and reasons, then stored in `db` (replacing a
// stored list of the name). `table` must come from the program's fixed list
// of table names. Parameter values (`canshu`) are not carried over; a list
// without reasons (a digit list) drops `Fliter` too.
BuildResult importTable(plat::Database& db, const QString& table, const Shape& shape, const Progress& progress = {},
                        bool reasons = true);

// The bets of `first` (all of them), then the remaining bets of `second`,
// each distinct bet once, first come first kept: the group template after an
// add. Either may be null.
Source distinctOf(std::shared_ptr<const BetList> first, std::shared_ptr<const BetList> second);

}  // namespace common::betlist
