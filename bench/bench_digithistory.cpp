// The digit list window's history and keep/conflict filters on the engine:
// each filter one pass over the 10^7 bets of seven positions of ten digits,
// the median of five runs from every bet remaining. Goals: the number and
// group filters >= 100 M bets/s; each history filter against the whole
// stored history (4096 draws) in <= 0.1 s. The draws are the newest 4096 of
// the real five-digit history, each made seven digits long with the first
// two digits of the draw before it. Every run's removals are checked on a
// sample of the bets against a plain comparison with each draw or each
// group.
#include "bench/benchsupport.h"
#include "common/betlist/digitfilters.h"
#include "common/betlist/generate.h"
#include "tests/support/real_history.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace benchsupport;
using betlist::DigitOrder;
using betlist::NumberKind;
using betlist::Packed;

namespace {

// Every bet and every draw has this many digits; the plain checks below read exactly this many
// places.
constexpr int kPositions = 7;
constexpr int kRuns = 5;
// 997 shares no factor with 10, so successive samples do not keep landing on the same last digits.
// Over 10^7 bets it gives 10031 samples.
constexpr long long kSampleStep = 997;

std::vector<Packed> sevenDigitDraws() {
    const auto& real = testing_support::realDigitHistory();
    // One draw fewer than the history holds, because each draw used needs an older one to borrow
    // digits from. The history must not be empty, or the unsigned subtraction wraps.
    const size_t n = std::min<size_t>(4096, real.size() - 1);
    std::vector<Packed> out;  // latest first
    for (size_t k = 0; k < n; ++k) {
        // k = 0 is the newest draw and before is the one just older. The largest k is real.size()
        // - 2, which puts before at index 0.
        const auto& d = real[real.size() - 1 - k];
        const auto& before = real[real.size() - 2 - k];
        std::vector<int> v(d.digits.begin(), d.digits.begin() + 5);
        v.push_back(before.digits[0]);
        v.push_back(before.digits[1]);
        out.push_back(betlist::pack(v));
    }
    return out;
}

int digitAt(Packed b, int p) { return betlist::place(b, p); }

// Plain readings, one bet at a time.
bool plainHistoryHit(Packed b, const std::vector<Packed>& draws, betlist::DigitHistoryKind kind, int t) {
    // One matching draw is enough for a hit, so the scan stops there. A bet is compared in full
    // with each draw until then.
    for (Packed d : draws) {
        int same = 0, parity = 0;
        for (int p = 0; p < kPositions; ++p) {
            // A comparison adds 1 or 0, so the sums count places with equal digits and places
            // where both digits are odd or both even.
            same += digitAt(b, p) == digitAt(d, p);
            parity += digitAt(b, p) % 2 == digitAt(d, p) % 2;
        }
        if (kind == betlist::DigitHistoryKind::Parity && parity == kPositions) return true;
        if (kind == betlist::DigitHistoryKind::Exact && same == kPositions) return true;
        // Only this kind uses t: with t = 6 a draw sharing six or all seven places removes the
        // bet.
        if (kind == betlist::DigitHistoryKind::Positions && same >= t) return true;
    }
    return false;
}

// Longest common subsequence (bound) or common multiset (free) by tables.
int plainBest(Packed b, std::vector<int> e, DigitOrder order) {
    if (order == DigitOrder::Free) {
        // Counting by digit respects repeats. For the entries 5 5 0, a bet with one 5 and one 0
        // reaches min(1, 2) + min(1, 1) = 2, not 3.
        int have[10] = {}, need[10] = {};
        for (int p = 0; p < kPositions; ++p) ++have[digitAt(b, p)];
        for (int v : e) ++need[v];
        int c = 0;
        for (int d = 0; d < 10; ++d) c += std::min(have[d], need[d]);
        return c;
    }
    // t[i][j] is the longest match of the first i digits with the first j entries, and row and
    // column 0 stay 0. The width of 11 allows at most ten entries. For the entries 3 1, the bet
    // 0130000 gives 1, since its 1 stands before its 3; in any order it gives 2.
    int t[kPositions + 1][11] = {};
    for (int i = 1; i <= kPositions; ++i)
        for (size_t j = 1; j <= e.size(); ++j)
            t[i][j] = digitAt(b, i - 1) == e[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[kPositions][e.size()];
}

// Compares the engine's excluded marks with the plain rule on the list as the last measured run
// left it. Bets are numbered from 1, so the loop includes l.size().
void checkSample(const std::string& what, const betlist::BetList& l, const std::function<bool(Packed)>& removed) {
    long long wrong = 0, seen = 0;
    for (long long i = 1; i <= l.size(); i += kSampleStep, ++seen)
        if (l.excluded(i) != removed(l.bet(i))) ++wrong;
    check(what, wrong == 0, "(" + std::to_string(wrong) + " of " + std::to_string(seen) + " sampled bets differ)");
}

}  // namespace

int main() {
    // The thread count can be set from the environment; without the variable the engine's own
    // setting stays.
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    std::printf("digit history and keep/conflict filters over 10^7 bets of 7 positions (median of %d runs)\n", kRuns);
    // Ten choices in each of seven positions give the full 10^7 bets.
    auto built =
        betlist::build(QStringLiteral("zuhe"), betlist::Shape::digits(kPositions),
                       betlist::digitChoices(std::vector<std::vector<int>>(kPositions, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})),
                       nullptr, {}, false);
    if (!built.ok()) {
        std::printf("the list was not built: %s\n", built.error.toStdString().c_str());
        return 1;
    }
    // A reference into built, which therefore has to live to the end of main.
    betlist::BetList& l = *built.list;
    const long long n = l.size();
    const auto draws = sevenDigitDraws();
    layout.label = 52;

    struct History {
        const char* name;
        betlist::DigitHistoryKind kind;
        int t;
    };
    const History history[] = {
        {"history parity", betlist::DigitHistoryKind::Parity, 0},
        {"history exact", betlist::DigitHistoryKind::Exact, 0},
        {"history 6 places", betlist::DigitHistoryKind::Positions, 6},
        {"history 5 places", betlist::DigitHistoryKind::Positions, 5},
        {"history 4 places", betlist::DigitHistoryKind::Positions, 4},
        {"history 3 places", betlist::DigitHistoryKind::Positions, 3},
        {"history 2 places", betlist::DigitHistoryKind::Positions, 2},
    };
    for (const History& h : history) {
        betlist::CommandResult r;
        // Every run starts from all bets restored; otherwise the second run would find its bets
        // already removed. r keeps the result of the last run, and the sample check reads that
        // same state.
        const Spread s = measure(
            kRuns, [&] { l.resetAll(); }, [&] { r = betlist::runDigitHistoryFilter(l, h.kind, h.t, draws); });
        char name[96];
        std::snprintf(name, sizeof name, "%s, %zu draws (removes %4.1f%%)", h.name, draws.size(),
                      100.0 * double(r.removed) / double(n));
        // The limit is in seconds for one pass over all bets and all draws.
        within(name, s, 0.1);
        check(name, r.ok());
        checkSample(name, l, [&](Packed b) { return plainHistoryHit(b, draws, h.kind, h.t); });
    }

    struct Numbers {
        const char* name;
        NumberKind kind;
        DigitOrder order;
        std::vector<int> entries;
    };
    const Numbers numbers[] = {
        {"conflict 3 1, in order", NumberKind::Conflict, DigitOrder::Bound, {3, 1}},
        {"conflict 3 1, any order", NumberKind::Conflict, DigitOrder::Free, {3, 1}},
        {"companion 1 2 5, in order", NumberKind::Companion, DigitOrder::Bound, {1, 2, 5}},
        {"companion 1 2 5, any order", NumberKind::Companion, DigitOrder::Free, {1, 2, 5}},
        {"keep 5 5, in order", NumberKind::Keep, DigitOrder::Bound, {5, 5}},
        {"keep 5 5 0, any order", NumberKind::Keep, DigitOrder::Free, {5, 5, 0}},
    };
    for (const Numbers& f : numbers) {
        betlist::CommandResult r;
        const Spread s = measure(
            kRuns, [&] { l.resetAll(); }, [&] { r = betlist::runDigitNumberFilter(l, f.kind, f.order, f.entries); });
        char name[96];
        std::snprintf(name, sizeof name, "%s (removes %4.1f%%)", f.name, 100.0 * double(r.removed) / double(n));
        // At 10^7 bets, 100 million bets a second means a pass of at most 0.1 s.
        rate(name, n, s, 100);
        check(name, r.ok());
        checkSample(name, l, [&](Packed b) {
            // all means every entry was matched, in order or as a multiset, while any needs just
            // one entry somewhere. Companion removes bets that have some but not all: for 1 2 5
            // the bet 5210000 goes when order counts, and stays when it does not.
            const bool all = plainBest(b, f.entries, f.order) == int(f.entries.size());
            bool any = false;
            for (int v : f.entries)
                for (int p = 0; p < kPositions; ++p) any = any || digitAt(b, p) == v;
            return f.kind == NumberKind::Conflict ? all : f.kind == NumberKind::Keep ? !all : any && !all;
        });
    }

    struct Groups {
        const char* name;
        bool keep;
        DigitOrder order;
        std::vector<int> entries;
        int k;
    };
    const Groups groups[] = {
        {"conflict groups 2 8 5 3 by 2, in order", false, DigitOrder::Bound, {2, 8, 5, 3}, 2},
        {"conflict groups 2 8 5 3 by 2, any order", false, DigitOrder::Free, {2, 8, 5, 3}, 2},
        {"keep groups of 10 numbers by 5, in order", true, DigitOrder::Bound, {1, 3, 5, 7, 9, 0, 2, 4, 6, 8}, 5},
        {"keep groups of 10 numbers by 5, any order", true, DigitOrder::Free, {1, 3, 5, 7, 9, 0, 2, 4, 6, 8}, 5},
    };
    for (const Groups& g : groups) {
        betlist::CommandResult r;
        const Spread s = measure(
            kRuns, [&] { l.resetAll(); },
            [&] { r = betlist::runDigitGroupFilter(l, g.keep, g.order, g.entries, g.k); });
        char name[96];
        std::snprintf(name, sizeof name, "%s (removes %4.1f%%)", g.name, 100.0 * double(r.removed) / double(n));
        rate(name, n, s, 100);
        check(name, r.ok());
        checkSample(name, l, [&](Packed b) {
            // A group occurs when at least k entries are matched. For 2 8 5 3 by 2, the bet
            // 5020000 matches one entry in order and two in any order, so only the second conflict
            // filter removes it. Keep reverses the test.
            const bool occurs = plainBest(b, g.entries, g.order) >= g.k;
            return g.keep ? !occurs : occurs;
        });
    }
    return printVerdict();
}
