// The parameter filters of a list window as the window runs them: every
// member in every zone where it computes, pressed as RunFilter (one command
// of the stored list, persisted in the working database), over the
// 232,560-bet list of 20 front and 6 back picks and over the whole 35 + 12
// game (21,425,712 bets); the counting call of the integrated filter on a
// pending edit; one value-list run per zone. Each figure beside its goal:
// every filter <= 0.1 s (>= 215 M bets/s) on the whole game, the median of
// five runs, and the integrated filter's worst run too. The bounds are the middle half of the member's values over the
// list, so a run removes about half; each run's removals are checked against
// a plain loop over the bets. Beside each figure, the engine's share of the
// ceiling, a plain parallel scan of the member's values by its value kernel
// with the same test plus two bitmaps written and synced, held to one half
// on the whole game. BENCH_ONLY=text measures only the figures whose names
// hold the text.
#include "bench/benchceiling.h"
#include "bench/benchsplit.h"
#include "bench/benchsupport.h"
#include "common/betlist/betlist.h"
#include "tests/support/real_history.h"
#include "zonepick/filters/integrated.h"
#include "zonepick/filters/paramfilter.h"
#include "zonepick/filters/paramkernels.h"
#include "zonepick/history/params.h"
#include "zonepick/lists/listtable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zonepick;
using namespace zonepick::history;
using namespace common::filters;
using namespace zonepick::filters;
using namespace zonepick::lists;
using namespace benchsupport;

namespace {

// The context of the real history: its last draw and the omissions after it.
ParamContext realContext() {
    const auto& draws = testing_support::realTwoZoneHistory();
    ZoneTally front = ZoneTally::front(), back = ZoneTally::back(), whole = ZoneTally::whole();
    for (const auto& d : draws) {
        front.countDraw(std::span<const int>(d.numbers.data(), 5));
        back.countDraw(std::span<const int>(d.numbers.data() + 5, 2));
        whole.countDraw(d.numbers);
    }
    ParamContext c;
    c.lastDraw.assign(draws.back().numbers.begin(), draws.back().numbers.end());
    c.omission.assign(front.omission.begin(), front.omission.end());
    c.omissionHou.assign(back.omission.begin(), back.omission.begin() + 25);
    c.omissionQuan.assign(whole.omission.begin(), whole.omission.end());
    c.customLow = 5;
    c.customHigh = 20;
    c.customList = QStringLiteral("3 8 12 19 25 33");
    return c;
}

ParamFilterSpec specOf(ParamMember m, int zone, const betlist::BetList& list, const ParamContext& ctx) {
    ParamFilterSpec s;
    s.value.member = m;
    s.value.zone = zone;
    s.value.ctx = ctx;
    s.caption = QString::fromUtf8(paramInfo(m).caption);
    s.intervalLow = QStringLiteral("5");
    s.intervalHigh = QStringLiteral("20");
    // The middle half of the values of a sample of the list.
    const ParamEvaluator e(s.value);
    std::vector<int> v;
    const long long step = std::max<long long>(1, list.size() / 4096);
    for (long long i = 1; i <= list.size(); i += step) v.push_back(e.value(list.bet(i)));
    std::sort(v.begin(), v.end());
    s.low = QString::number(v[v.size() / 4]);
    s.high = QString::number(v[v.size() * 3 / 4]);
    if (m == ParamMember::CustomInterval) s.low = QStringLiteral("1"), s.high = QStringLiteral("2");
    return s;
}

// Whether value v fails the filter, as a run from every bet remaining tests it.
struct PlainTest {
    explicit PlainTest(const ParamFilterSpec& f)
        : f(f), byList(f.value.mostProbable && f.value.member != ParamMember::CustomInterval), lo(boxNumber(f.low)),
          hi(boxNumber(f.high)), position(isPosition(f.value.member) && !byList),
          listed(common::readValueList(f.list).numbers) {}
    bool fails(int v) const {
        if (byList) return f.keep != (std::find(listed.begin(), listed.end(), v) != listed.end());
        if (keepFails(v, lo, hi, f.keep)) return true;
        return position && v % 2 != (f.odd ? 1 : 0) && v % 2 == (f.even ? 1 : 0);
    }
    const ParamFilterSpec& f;
    bool byList;
    double lo, hi;
    bool position;
    std::vector<int> listed;  // the list as the filter reads it
};

// The bets a run from every bet remaining removes, by a plain loop over the bets.
long long plainRemovals(const betlist::BetList& l, const ParamFilterSpec& f) {
    const ParamEvaluator e(f.value);
    const PlainTest test(f);
    long long removed = 0;
    for (long long i = 1; i <= l.size(); ++i) removed += test.fails(e.value(l.bet(i)));
    return removed;
}

// The members' values of every bet, 64 bets at a time by their value
// kernels, each member's failing values a table; `count(fails)` of each bet
// (fails: one byte a member) is added up.
template <typename Count>
long long kernelScan(const betlist::BetList& l, const std::vector<ParamFilterSpec>& filters, Count count) {
    struct Member {
        std::shared_ptr<const ParamEvaluator> ev;
        MemberKernel values;
        int min;
        std::vector<std::uint8_t> fails;
    };
    std::vector<Member> ms;
    for (const ParamFilterSpec& f : filters) {
        auto ev = std::make_shared<const ParamEvaluator>(f.value);
        Member m{ev, MemberKernel(ev), ev->minValue(), {}};
        const PlainTest test(f);
        for (int v = ev->minValue(); v <= ev->maxValue(); ++v) m.fails.push_back(test.fails(v));
        ms.push_back(std::move(m));
    }
    return overChunks(l, [&](const betlist::Packed* b, std::uint32_t n) {
        long long c = 0;
        int v[4][64];
        std::uint8_t f[4];
        for (std::uint32_t at = 0; at < n; at += 64) {
            const std::uint32_t k = std::min<std::uint32_t>(64, n - at);
            for (std::size_t j = 0; j < ms.size(); ++j) ms[j].values(b + at, k, v[j]);
            for (std::uint32_t i = 0; i < k; ++i) {
                for (std::size_t j = 0; j < ms.size(); ++j) f[j] = ms[j].fails[std::size_t(v[j][i] - ms[j].min)];
                c += count(f);
            }
        }
        return c;
    });
}

void run(const char* label, const std::vector<int>& front, const std::vector<int>& back, bool whole) {
    std::printf("\n%s (%d threads)\n", label, betlist::threadCount());
    const TempDb db;
    auto stored = lists::openList(db.path, QStringLiteral("zuhe"));
    const auto built = stored->build(lists::generatedSource(front, int(front.size()), back, int(back.size())));
    if (!built.ok()) {
        std::printf("  build failed: %s\n", qPrintable(built.error));
        ++failures;
        return;
    }
    const long long n = stored->size();
    std::printf("  %lld bets\n", n);
    const ParamContext ctx = realContext();
    const double goal = whole ? 215 : 0;
    const int runs = 5;
    // The engine's runs, each beside a run of its ceiling: a scan of the
    // filters' values by kernelScan plus two bitmaps written and synced.
    long long sink = 0;
    auto timed = [&](const std::function<void()>& prepare, const std::function<void()>& command,
                     const std::vector<ParamFilterSpec>& filters, auto count) {
        auto l = stored->get();
        return againstCeiling(
            runs, prepare, command, [&] { sink += kernelScan(*l, filters, count); }, db.dir.path(), n);
    };
    const auto hook = [](long long, long long) { return true; };
    double slowest = 1e30;
    std::string slowestName;
    for (int zone : {1, 2, 3}) {
        for (int i = 0; i < ParamMemberCount; ++i) {
            const auto m = ParamMember(i);
            if (!memberComputes(m, zone)) continue;
            if (!wanted(std::string(paramInfo(m).routine) + ", zone " + std::to_string(zone))) continue;
            stored->resetAll();
            const ParamFilterSpec filter = specOf(m, zone, *stored->get(), ctx);
            RunResult r;
            const AgainstCeiling a =
                timed([&] { stored->resetAll(); }, [&] { waitFor([&] { r = runParamFilter(*stored, filter, hook); }); },
                      {filter}, [](const std::uint8_t* f) { return f[0]; });
            const Spread& s = a.engine;
            if (!r.ok()) {
                std::printf("  %s zone %d failed: %s\n", paramInfo(m).routine, zone, qPrintable(r.error));
                ++failures;
                continue;
            }
            char name[96];
            std::snprintf(name, sizeof name, "%s, zone %d (removes %4.1f%%)", paramInfo(m).routine, zone,
                          100.0 * double(r.removed) / double(n));
            rate(name, n, s, goal);
            printSplit();
            const long long plain = plainRemovals(*stored->get(), filter);
            check(name, r.removed == plain,
                  "(engine " + std::to_string(r.removed) + ", plain count " + std::to_string(plain) + ")");
            shareOfCeiling(name, a, whole);
            if (double(n) / s.median < slowest) slowest = double(n) / s.median, slowestName = name;
        }
        // The value-list mode of the lookup, on one member of the zone.
        if (!wanted("FilterSum value list, zone " + std::to_string(zone))) continue;
        stored->resetAll();
        ParamFilterSpec list = specOf(ParamMember::Sum, zone, *stored->get(), ctx);
        list.value.mostProbable = true;
        list.list = QStringLiteral(" 88 96 89 83 97 91 99 8 15 ");
        RunResult r;
        const AgainstCeiling a = timed([&] { stored->resetAll(); }, [&] { r = runParamFilter(*stored, list, hook); },
                                       {list}, [](const std::uint8_t* f) { return f[0]; });
        if (!r.ok()) ++failures;
        rate("FilterSum value list, zone " + std::to_string(zone), n, a.engine, goal);
        check("FilterSum value list", r.removed == plainRemovals(*stored->get(), list));
        shareOfCeiling("FilterSum value list, zone " + std::to_string(zone), a, whole);
    }
    if (!wanted("integrated run")) return;
    // The counting call of the integrated filter: a few members on one pending edit.
    stored->resetAll();
    const std::vector<ParamMember> members{ParamMember::Sum, ParamMember::AcValue, ParamMember::OmissionSum,
                                           ParamMember::RepeatCount};
    const std::string few = std::to_string(members.size()) + " members";
    std::vector<ParamFilterSpec> specs;
    for (ParamMember m : members) specs.push_back(specOf(m, 1, *stored->get(), ctx));
    {
        auto l = stored->get();
        const Spread s = measure(runs, {}, [&] {
            betlist::Edit edit(*l);
            for (const ParamFilterSpec& filter : specs) countParamMisses(edit, filter, hook);
        });
        rate("counting, " + few + " on one edit (each)", n * long(specs.size()), s, goal);
    }
    // The whole integrated run: the members counted, the tolerance applied, landed as one command.
    // The members count in the keep mode the window gives them (under OR with keep they
    // count hits), so the run's outcome is the one a user gets.
    stored->resetAll();
    IntegratedSpec integrated;
    integrated.keep = true;
    integrated.andLogic = false;
    integrated.tolerance = 1;
    integrated.members = members;
    const bool memberKeep = integratedKeepMode(integrated.keep, integrated.andLogic);
    std::vector<ParamFilterSpec> counted = specs;
    for (ParamFilterSpec& f : counted) f.keep = memberKeep;
    RunResult ir;
    const AgainstCeiling ai =
        timed([&] { stored->resetAll(); },
              [&] {
                  waitFor([&] {
                      ir = runIntegratedFilter(
                          *stored, integrated,
                          [&](ParamMember m) {
                              for (const ParamFilterSpec& f : counted)
                                  if (f.value.member == m) return f;
                              return ParamFilterSpec{};
                          },
                          hook);
                  });
              },
              counted,
              [&](const std::uint8_t* f) {
                  return integratedRemoves(f[0] + f[1] + f[2] + f[3], integrated.tolerance,
                                           integratedComplements(integrated.keep, integrated.andLogic));
              });
    const Spread& si = ai.engine;
    if (!ir.ok()) ++failures;
    rate("integrated run, " + few + ", one command", n, si, goal);
    // Its goal holds for every run, the worst too.
    const double worst = double(n) / si.max / 1e6;
    line("integrated run, " + few + ", its worst run", worst, "M bets/s", whole ? ">= 215 M/s" : "", worst >= goal);
    printSplit();
    shareOfCeiling("integrated run, " + few, ai, whole);
    {
        // Plain count of the same rule, bet by bet.
        std::vector<ParamEvaluator> ev;
        for (const ParamFilterSpec& f : counted) ev.emplace_back(f.value);
        long long removed = 0;
        auto l = stored->get();
        for (long long i = 1; i <= l->size(); ++i) {
            int count = 0;
            for (std::size_t k = 0; k < counted.size(); ++k)
                count += keepFails(ev[k].value(l->bet(i)), boxNumber(counted[k].low), boxNumber(counted[k].high),
                                   memberKeep);
            removed += integratedRemoves(count, integrated.tolerance,
                                         integratedComplements(integrated.keep, integrated.andLogic));
        }
        check("integrated run", ir.removed == removed,
              "(engine " + std::to_string(ir.removed) + ", plain count " + std::to_string(removed) + ")");
    }
    if (whole) std::printf("  slowest: %s, %.1f M bets/s\n", slowestName.c_str(), slowest / 1e6);
    if (sink == 42) std::printf(" ");
}

}  // namespace

int main() {
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    watchWrites();
    std::printf("parameter filters of the list window; figures beside their goals (one run each)\n");
    run("20 + 6", kFront20, kBack6, false);
    run("35 + 12, the whole game", pool(35), pool(12), true);
    return printVerdict();
}
