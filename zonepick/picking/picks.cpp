/*
 * Changes the picks of one zone and works out what follows from them. The toggles, selectAll,
 * invert and resetZone edit a PickSet through its own choose, unchoose and banker methods; the
 * later functions read the counts to decide readiness, menu enabling and bet numbers. For the
 * status text, betStatusAfterChange asks betCountDue first, then passes the result of betArgs to
 * betCountText.
 */
#include "zonepick/picking/picks.h"

#include "common/platform/numbers.h"

#include <algorithm>

namespace zonepick::picking {

namespace {
bool inZone(Zone z, int n) { return n >= 1 && n <= boxCount(z); }
}  // namespace

void toggleNumber(state::PickSet& p, Zone z, int n) {
    // n indexes the flag arrays below, so it is checked before they are read.
    if (!inZone(z, n)) return;
    if (p.ChosenFlags[n])
        p.unchoose(n);
    else
        (void)p.choose(n);  // choose() clears a banker mark first
    p.LastClickedNumber = n;
    // Choosing a banker removes its mark, so a plain click can change the banker count too.
    p.HasBankers = p.BankerCount != 0;
}

void toggleBanker(state::PickSet& p, Zone z, int n) {
    if (!inZone(z, n)) return;
    if (p.BankerFlags[n])
        p.unmarkBanker(n);
    else
        (void)p.markBanker(n);  // markBanker() takes n off the chosen list first
    p.HasBankers = p.BankerCount != 0;
}

void selectAll(state::PickSet& p, Zone z, int zoneSize) {
    const int size = std::clamp(zoneSize, 0, boxCount(z));
    // The last clicked number is put back at the end, so that filling the zone does not count as a
    // click.
    const int last = p.LastClickedNumber;
    p.clear();
    for (int n = 1; n <= size; ++n) (void)p.choose(n);
    p.LastClickedNumber = last;
}

void invert(state::PickSet& p, Zone z, int zoneSize) {
    const int size = std::clamp(zoneSize, 0, boxCount(z));
    // The new list is gathered before the old one is emptied, or the old picks would look free as
    // well. In a zone of 5 with 2 and 4 chosen and 5 a banker, it is 1, 3.
    std::vector<int> fresh;
    for (int n = 1; n <= size; ++n)
        if (!p.ChosenFlags[n] && !p.BankerFlags[n]) fresh.push_back(n);
    while (p.ChosenCount > 0) p.unchoose(p.ChosenNumbers[p.ChosenCount]);
    for (int n : fresh) (void)p.choose(n);
}

void resetZone(state::PickSet& p) {
    const int last = p.LastClickedNumber;
    p.clear();
    p.LastClickedNumber = last;
}

std::vector<int> picksAscending(const state::PickSet& p) {
    std::vector<int> out;
    // ChosenNumbers is filled from index 1, so the highest valid index is size() - 1.
    for (int k = 1; k <= std::clamp(p.ChosenCount, 0, p.ChosenNumbers.size() - 1); ++k)
        out.push_back(p.ChosenNumbers[k]);
    std::sort(out.begin(), out.end());
    return out;
}

bool zoneReady(Zone z, const state::PickSet& p) {
    // The minimum is one number more than a bet takes, and the bankers must leave at least one
    // place of the bet open.
    if (z == Zone::Front) return p.ChosenCount + p.BankerCount >= 6 && p.BankerCount <= 4;
    return p.ChosenCount + p.BankerCount >= 3 && p.BankerCount <= 1;
}

void refreshFlags(state::PickState& s) {
    s.StartReady[0] = zoneReady(Zone::Front, s.front);
    s.StartReady[1] = zoneReady(Zone::Back, s.back);
    s.front.HasBankers = s.front.BankerCount != 0;
    s.back.HasBankers = s.back.BankerCount != 0;
}

long long betCount(int a, int b, int c, int d) {
    // More bankers than a bet holds make no bet at all.
    if (b < 0 || d < 0) return 0;
    long long v = 1;
    // After step i the product is C(a, i), so each division is exact: C(8, 5) runs 8, 28, 56, 70,
    // 56. When b is larger than a, the factor reaches 0 and the product stays 0.
    for (int i = 1; i <= b; ++i) v = v * (a - i + 1) / i;
    // This goes on from the front result, and the divisions stay exact: 56 with C(3, 2) runs 168,
    // 168.
    for (int i = 1; i <= d; ++i) v = v * (c - i + 1) / i;
    return v;
}

QString betCountText(int a, int b, int c, int d, bool frontBankers, bool backBankers) {
    const QString front = frontBankers ? QStringLiteral("拖%1胆%2").arg(a).arg(5 - b) : QStringLiteral("码%1").arg(a);
    const QString back = backBankers ? QStringLiteral("拖%1胆%2").arg(c).arg(2 - d) : QStringLiteral("码%1").arg(c);
    return QStringLiteral("前区：") + front + QStringLiteral(" 后区：") + back + QStringLiteral(" 共计：") +
           QString::number(betCount(a, b, c, d)) + QStringLiteral("注");
}

bool betCountDue(const state::PickState& s) {
    const int f = s.front.ChosenCount + s.front.BankerCount;
    const int b = s.back.ChosenCount + s.back.BankerCount;
    return f >= 5 && b >= 2;
}

BetArgs betArgs(const state::PickState& s) {
    return {s.front.ChosenCount, 5 - s.front.BankerCount, s.back.ChosenCount, 2 - s.back.BankerCount};
}

bool sizeRefreshDue(int f, int b, int ps, int psh) {
    // Refreshes when the sums reach 5 in front and 2 in back and at least one of them is above
    // that: 6 and 2 or 5 and 3 refresh, 5 and 2 do not.
    const bool skip = (psh + b < 2 || f + ps <= 5) && (psh + b <= 2 || f + ps < 5);
    return !skip;
}

QString betStatusAfterChange(const state::PickState& s) {
    if (!betCountDue(s)) return {};
    const BetArgs a = betArgs(s);
    return betCountText(a.a, a.b, a.c, a.d, s.front.BankerCount != 0, s.back.BankerCount != 0);
}

ListEnabling listEnabling(const state::PickState& s) {
    const state::PickSet& f = s.front;
    const state::PickSet& b = s.back;
    const int ft = f.ChosenCount + f.BankerCount;
    const int bt = b.ChosenCount + b.BankerCount;
    ListEnabling e;
    // mnuLst and mnu8Lst count chosen front numbers alone, while the two Dt entries count bankers
    // in the total and need at least one in front.
    e.mnuLst = f.ChosenCount >= 6 && bt >= 2;
    e.mnuDtlst = ft >= 6 && f.BankerCount >= 1 && bt >= 2;
    e.mnu8Lst = f.ChosenCount >= 7 && b.ChosenCount >= 2;
    e.mnuDt8lst = ft >= 7 && f.BankerCount >= 1 && bt >= 2;
    return e;
}

SizeMenuPlan sizeMenuPlan(Zone z, const state::PickSet& p, int currentPredictionSize) {
    SizeMenuPlan plan;
    const int first = betSize(z);
    const int cc = p.ChosenCount;
    if (cc >= first) plan.sizeItemsTo = std::min(cc, maxPrediction(z));
    plan.predictionSize = currentPredictionSize;
    // With nothing chosen the plan ends here, keeping the current prediction size.
    if (cc == 0) {
        plan.stop = true;
        return plan;
    }
    if (p.BankerCount == 0) {
        // A size of 0 is replaced by the bet size; a size already set stays.
        if (plan.predictionSize == 0) plan.predictionSize = first;
        return plan;
    }
    plan.bankers = true;
    // The bankers take places of the bet: in front, 2 bankers and 8 chosen give size 3 and drag
    // items 3..8. With 5 bankers the size is 0 and runDrag stays false.
    plan.predictionSize = first - p.BankerCount;
    plan.dragFrom = std::max(1, first - p.BankerCount);
    plan.dragTo = std::min(cc, maxPrediction(z));
    plan.runDrag = plan.predictionSize > 0;
    return plan;
}

namespace {
// The position is the item number, so the values must not be sorted; entry 0 only fills the unused
// place.
constexpr std::array<int, 13> kSpeedValues{0, 50, 100, 200, 400, 600, 800, 1000, 30000, 1500, 2500, 4000, 6000};
}

int speedValue(int item) { return item >= 1 && item <= 12 ? kSpeedValues[static_cast<std::size_t>(item)] : 0; }

int speedItemFor(int value) {
    for (int k = 1; k <= 12; ++k)
        if (kSpeedValues[static_cast<std::size_t>(k)] == value) return k;
    return 0;
}

std::optional<int> parseSimBetCount(const QString& answer) {
    if (!plat::isNumeric(answer)) return std::nullopt;
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return plat::roundHalfEven(plat::leadingNumber(answer.trimmed()));
}

}  // namespace zonepick::picking
