#pragma once
// The five-plus-two lists of the list windows: the bets of the picks in list
// order and the list object of a working database (common/lists/listtable.h) with
// the two-zone shape.

#include "common/lists/listtable.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace zonepick::lists {

// fig1..fig5 front numbers, fig6, fig7 back numbers.
using Bet = std::array<int, 7>;

using common::clampPage;
using common::ConfirmAbove;
using common::InvertAllPrefix;
using common::InvertLastPrefix;
using common::isListTable;
using common::lastPage;
using common::listName;
using common::ManualReason;
using common::openingPage;
using common::PageSize;
using common::parsePage;
using common::Progress;
using common::StoredList;

// The shape of every five-plus-two list: numbers up to the largest zones.
const betlist::Shape& shape();
betlist::Packed pack(const Bet& bet);
Bet unpack(betlist::Packed bet);

// C(P,5) * C(H,2); 0 when a pool is smaller than a bet.
long long betCount(int P, int H);

// Calls f(idx, bet) for every bet of the first P numbers of `front` and the
// first H of `back` in list order: the back pair changes fastest, then the
// fifth front place, the first front place slowest. f returns false to stop;
// the result is the number of bets visited.
long long forEachBet(const std::vector<int>& front, int P, const std::vector<int>& back, int H,
                     const std::function<bool(long long, const Bet&)>& f);
// All the bets at once (small lists: tests, previews).
std::vector<Bet> generateBets(const std::vector<int>& front, int P, const std::vector<int>& back, int H);

// The game the lists are built for: the zone sizes of the state, the
// largest zones before a user has set them. A list build checks every bet
// against it (betlist::playable).
betlist::Shape game();

// The bets of the generated list in list order, and given bets in their order.
betlist::Source generatedSource(const std::vector<int>& front, int P, const std::vector<int>& back, int H);
betlist::Source betsSource(const std::vector<Bet>& bets);

// The list `name` (a five-plus-two list) of the working database at `databasePath`.
std::shared_ptr<StoredList> openList(const QString& databasePath, const QString& name);
}  // namespace zonepick::lists
