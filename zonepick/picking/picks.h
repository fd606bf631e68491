#pragma once
// The rules of the number panels as plain code: toggles, bankers, select all,
// invert and reset on one zone's PickSet, the readiness of the simulated draw,
// the bet count and the menu enabling that follows the picks. Every operation
// keeps the PickSet invariants (state.h).

#include "zonepick/state/state.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zonepick::picking {

enum class Zone { Front, Back };

// Numbers a bet takes from the zone: 5 front, 2 back.
constexpr int betSize(Zone z) { return z == Zone::Front ? 5 : 2; }
// Largest prediction size a zone offers: 16 front, 8 back.
constexpr int maxPrediction(Zone z) { return z == Zone::Front ? 16 : 8; }
constexpr int boxCount(Zone z) { return z == Zone::Front ? state::cap::MaxNumber : state::cap::MaxNumberHou; }

// A left click (cmdClk): a banker becomes a chosen number, a chosen number is
// unpicked, any other number is chosen. Numbers outside the zone's boxes are ignored.
void toggleNumber(state::PickSet& p, Zone z, int n);
// The banker toggle (mnuDan) of n: a chosen number leaves the chosen list,
// then the banker mark flips.
void toggleBanker(state::PickSet& p, Zone z, int n);
// Every number 1..zoneSize chosen in ascending order; bankers cleared.
void selectAll(state::PickSet& p, Zone z, int zoneSize);
// The numbers of 1..zoneSize that are neither chosen nor banker become the
// chosen list, ascending; bankers stay.
void invert(state::PickSet& p, Zone z, int zoneSize);
// Nothing chosen, no banker.
void resetZone(state::PickSet& p);
// The chosen numbers in ascending order; the picks keep their own order.
std::vector<int> picksAscending(const state::PickSet& p);

// Front: C + B >= 6 and B <= 4; back: C + B >= 3 and B <= 1.
bool zoneReady(Zone z, const state::PickSet& p);
// StartReady and HasBankers of both zones from the counts.
void refreshFlags(state::PickState& s);

// C(a, b) * C(c, d) as the running product of exact divisions; a fill count
// of 0 counts one way, a negative one (more bankers than the bet holds) or a
// fill larger than its pool gives 0.
long long betCount(int a, int b, int c, int d);
// "前区：码8 后区：码3 共计：168注"; a zone with bankers reads "拖<a>胆<bet size - fill>".
QString betCountText(int a, int b, int c, int d, bool frontBankers, bool backBankers);
// The picks make at least one full bet: F >= 5 and B >= 2.
bool betCountDue(const state::PickState& s);
struct BetArgs {
    int a, b, c, d;
};
// (ChosenCount, 5 - BankerCount, ChosenCountHou, 2 - BankerCountHou).
BetArgs betArgs(const state::PickState& s);
// The status text after a change of the picks: the bet count, or "" when the
// picks make no full bet (a stale count is never left standing).
QString betStatusAfterChange(const state::PickState& s);
// The bet-count refresh after a prediction-size or drag choice, from the sizes
// last chosen in the two menus (F, B) and the current prediction sizes.
bool sizeRefreshDue(int frontMultiple, int backMultiple, int predictionSize, int predictionSizeHou);

// The list commands under "组号方式(&M)".
struct ListEnabling {
    bool mnuLst = false, mnuDtlst = false, mnu8Lst = false, mnuDt8lst = false;
};
ListEnabling listEnabling(const state::PickState& s);

// What Dantuomnu / DantuomnuHou do for the current picks.
struct SizeMenuPlan {
    int sizeItemsTo = 0;           // prediction-size items first..sizeItemsTo enabled (0: none)
    bool stop = false;             // no picks: nothing more
    bool bankers = false;          // banker mode
    int predictionSize = 0;        // the new size
    int dragFrom = 0, dragTo = 0;  // drag items enabled (inclusive; empty when from > to)
    bool runDrag = false;          // run the drag choice with predictionSize
};
SizeMenuPlan sizeMenuPlan(Zone z, const state::PickSet& p, int currentPredictionSize);

// The stability items: meuSpd1..12 and their values (meuSpd8 is 30000, "无穷大").
int speedValue(int item);
// The item whose value is v; 0 when none.
int speedItemFor(int value);

// The bets-per-series answer: half-to-even rounded; nullopt when it is not a number.
std::optional<int> parseSimBetCount(const QString& answer);

}  // namespace zonepick::picking
