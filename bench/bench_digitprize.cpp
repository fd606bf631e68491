// The digit prize check as its window runs it: one parallel pass over a list
// of every bet of seven positions of ten digits (10^7 bets, a third of them
// excluded as a filter leaves them) against a draw made of the last real
// draw and two digits of the one before it, graded under the default rules
// with and without a special number; then the first screen of the grid in
// list order and ordered by prize, and the last screen of the prize order.
// Goals: the check >= 200 M bets/s; a first screen <= 0.2 s; each figure the
// median of five runs. The counts per level are checked against a plain count.
#include "bench/benchsupport.h"
#include "common/betlist/betlist.h"
#include "common/betlist/generate.h"
#include "common/betlist/parallel.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/prize/prizecheck.h"
#include "tests/support/real_history.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using namespace common::prize;
using namespace digitpick::prize;
using namespace benchsupport;

namespace {

DigitDraw benchDraw() {
    const auto& h = testing_support::realDigitHistory();
    const auto& last = h.back();
    const auto& before = h[h.size() - 2];
    DigitDraw d;
    d.issue = last.issue;
    d.positions = 7;
    for (int p = 0; p < 5; ++p) d.digits[size_t(p)] = last.digits[size_t(p)];
    d.digits[5] = before.digits[0];
    d.digits[6] = before.digits[1];
    return d;
}

// The rows a screen shows: forty, each with all its cells; median of five.
Spread screen(const DigitPrizeCheck& c, const ClassCheck::View& v, long long first) {
    long long sum = 0;
    const Spread s = measure(5, {}, [&] {
        for (long long r = first; r < first + 40; ++r) {
            const long long idx = c.classes().rowIdx(v, r);
            if (idx <= 0) break;
            const betlist::Packed bet = c.classes().list().bet(idx);
            sum += idx + c.runOf(bet) + c.hitOf(bet) + c.moneyOf(bet).value_or(0) +
                   c.levelNameOf(bet).value_or(QString()).size();
        }
    });
    if (sum == 42) std::printf(" ");
    return s;
}

// Remaining winners per level name, counted bet by bet without the pass.
std::map<QString, long long> plainCount(const betlist::BetList& list, const DigitDraw& d, bool special,
                                        const RuleSet& rules) {
    std::map<QString, long long> out;
    const int compared = special ? d.positions - 1 : d.positions;
    for (long long idx = 1; idx <= list.size(); ++idx) {
        if (list.excluded(idx)) continue;
        const betlist::Packed bet = list.bet(idx);
        int best = 0, cur = 0;
        for (int p = 0; p < compared; ++p) {
            cur = betlist::place(bet, p) == d.digits[size_t(p)] ? cur + 1 : 0;
            best = std::max(best, cur);
        }
        const int hit = special && betlist::place(bet, d.positions - 1) == d.digits[size_t(d.positions - 1)];
        if (const int level = gradeOf(rules, best, hit)) ++out[rules.levels[size_t(level - 1)].LevelName];
    }
    return out;
}

}  // namespace

int main() {
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    const DigitDraw draw = benchDraw();
    std::printf("digit prize check; figures beside their goals (%d threads, draw %d)\n", betlist::threadCount(),
                draw.issue);
    const std::vector<std::vector<int>> all(7, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const auto built =
        betlist::build("zuhe", digitpick::lists::digitKind(7).shape, betlist::digitChoices(all), nullptr);
    if (!built.ok()) {
        std::printf("the list could not be built: %s\n", qPrintable(built.error));
        return 1;
    }
    betlist::BetList& list = *built.list;
    excludeEveryThird(list);
    std::printf("7 positions x 10 digits: %lld bets, %lld remaining\n", list.size(), list.remaining());

    for (bool special : {false, true}) {
        const RuleSet& rules = defaultRules(ruleKindOf(special));
        const char* kind = special ? "with a special number" : "without a special number";
        std::shared_ptr<const DigitPrizeCheck> c;
        // The last check is dropped before each run, so that no run times freeing one.
        const Spread t = measure(
            5, [&] { c.reset(); }, [&] { c = DigitPrizeCheck::run(list, draw, special, rules); });
        rate(std::string("check ") + kind + " (median of 5)", list.size(), t, 200);
        const std::map<QString, long long> want = plainCount(list, draw, special, rules);
        bool same = true;
        for (const LevelRow& r : c->summary().rows) {
            const long long w = want.count(r.name) ? want.at(r.name) : 0;
            if (w != r.count) same = false;
            std::printf("    %s: %lld\n", qPrintable(r.name), r.count);
        }
        line(std::string("counts per level equal a plain count, ") + kind, same ? 1 : 0, "", "1", same);
        within(std::string("first screen in list order, ") + kind,
               screen(*c, {Side::Remaining, Order::List, std::nullopt}, 0), 0.2);
        within(std::string("first screen ordered by prize, ") + kind,
               screen(*c, {Side::Remaining, Order::BestFirst, std::nullopt}, 0), 0.2);
        within(std::string("last screen ordered by prize, ") + kind,
               screen(*c, {Side::Remaining, Order::BestFirst, std::nullopt}, c->summary().keptBets - 40), 0.2);
    }
    printVerdict();
    return 0;
}
