#pragma once
// What the goal benches share: timing a step, the resident size, a list with
// every third bet excluded, a fresh working database, and the report of
// figures beside their goals with its closing line.

#include "common/betlist/betlist.h"
#include "common/platform/db.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

// Wall-clock seconds `f` takes.
inline double seconds(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// BENCH_ONLY=text: only the figures whose names hold the text (to profile one).
inline bool wanted(const std::string& name) {
    const char* only = std::getenv("BENCH_ONLY");
    return !only || name.find(only) != std::string::npos;
}

// The process's resident size in bytes, 4 KiB pages.
inline long long residentBytes() {
    std::ifstream f("/proc/self/statm");
    long long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * 4096;
}

// Excludes every third bet, as a filter leaves a list.
inline void excludeEveryThird(betlist::BetList& list) {
    betlist::Edit e(list);
    e.pass([](betlist::ChunkCursor& cur) {
        std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
        for (std::uint32_t i = 0; i < cur.count; ++i)
            if ((cur.firstIdx + i) % 3 == 0) ex[i / 64] |= std::uint64_t{1} << (i % 64);
    });
    list.commit(e);
}

// The numbers 1..n.
inline std::vector<int> pool(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

// A fresh working database, as a user's filnum.mdb.
struct TempDb {
    QTemporaryDir dir;
    QString path;
    TempDb() {
        path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
        plat::Database::create(path);
    }
};

// A list of 20 front and 6 back picks, the mid-sized list of the two-zone benches.
inline const std::vector<int> kFront20 = {1, 2, 4, 5, 7, 9, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 31, 33, 35};
inline const std::vector<int> kBack6 = {1, 3, 5, 7, 9, 12};

// The widths of the label and goal columns of a bench's report.
struct ReportLayout {
    int label = 58;
    int goal = 12;
};
inline ReportLayout layout;

// Figures below their goals so far.
inline int failures = 0;

// The machine's load average over the last minute.
inline double loadAverage() {
    std::ifstream f("/proc/loadavg");
    double l = 0;
    f >> l;
    return l;
}

// Seconds of several runs of one step.
struct Spread {
    double median = 0, min = 0, max = 0;
    int runs = 0;
    double load = 0;  // load average when the runs ended
};

// The figures of several runs, one a run: median, lowest and highest, and
// the load as they ended.
inline Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    Spread s;
    s.runs = int(v.size());
    if (v.empty()) return s;
    s.min = v.front();
    s.max = v.back();
    const std::size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.load = loadAverage();
    return s;
}

// Runs `prepare` (untimed) then times `run`, `runs` times; a goal is judged on the median.
inline Spread measure(int runs, const std::function<void()>& prepare, const std::function<void()>& run) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        t.push_back(seconds(run));
    }
    return spreadOf(std::move(t));
}
inline Spread once(double s) { return Spread{s, s, s, 1, loadAverage()}; }

// Every figure of this program, for the table that ends its report.
struct Figure {
    std::string what;
    double median = 0, low = 0, high = 0;  // in `unit`; low/high the worst and best runs
    int runs = 1;
    double load = 0;
    std::string unit, goal;
    bool ok = true;
};
inline std::vector<Figure> figures;

// The name of the running program, for the table shared by every bench.
inline std::string& programName() {
    static std::string n = [] {
        std::ifstream f("/proc/self/comm");
        std::string s;
        std::getline(f, s);
        return s;
    }();
    return n;
}

// A figure with its goal; an empty goal: a figure without one.
inline void line(const std::string& what, double figure, const char* unit, const std::string& goal, bool ok,
                 const Spread* spread = nullptr, double low = 0, double high = 0) {
    Figure f{what,
             figure,
             spread ? low : figure,
             spread ? high : figure,
             spread ? spread->runs : 1,
             spread ? spread->load : loadAverage(),
             unit,
             goal,
             goal.empty() || ok};
    figures.push_back(f);
    if (spread && spread->runs > 1)
        std::printf("  %-*s %10.3f %-9s [%.3f .. %.3f, %d runs, load %.1f]", layout.label, what.c_str(), figure, unit,
                    low, high, spread->runs, spread->load);
    else
        std::printf("  %-*s %10.3f %-9s", layout.label, what.c_str(), figure, unit);
    if (goal.empty()) {
        std::printf("\n");
        return;
    }
    std::printf(" goal %-*s %s\n", layout.goal, goal.c_str(), ok ? "ok" : "BELOW GOAL");
    if (!ok) ++failures;
}

// Bets a second, in millions, against a whole number of millions (0: no goal).
inline void rate(const std::string& what, long long bets, double s, double goalMillions) {
    line(what, double(bets) / s / 1e6, "M bets/s",
         goalMillions > 0 ? ">= " + std::to_string(int(goalMillions)) + " M/s" : "",
         double(bets) / s >= goalMillions * 1e6);
}
inline void rate(const std::string& what, long long bets, const Spread& s, double goalMillions) {
    const double m = double(bets) / s.median / 1e6;
    line(what, m, "M bets/s", goalMillions > 0 ? ">= " + std::to_string(int(goalMillions)) + " M/s" : "",
         m >= goalMillions, &s, double(bets) / s.max / 1e6, double(bets) / s.min / 1e6);
}

// Seconds against a most (0: no goal).
inline void within(const std::string& what, double s, double goal) {
    char g[32] = "";
    if (goal > 0) std::snprintf(g, sizeof g, "<= %g s", goal);
    line(what, s, "s", g, s <= goal);
}
inline void within(const std::string& what, const Spread& s, double goal) {
    char g[32] = "";
    if (goal > 0) std::snprintf(g, sizeof g, "<= %g s", goal);
    line(what, s.median, "s", g, s.median <= goal, &s, s.max, s.min);
}

// A check that must hold (a result against its independent count): failing it fails the bench.
inline void check(const std::string& what, bool ok, const std::string& detail = {}) {
    if (ok) return;
    std::printf("  WRONG RESULT: %s %s\n", what.c_str(), detail.c_str());
    figures.push_back(Figure{"wrong result: " + what, 0, 0, 0, 1, loadAverage(), "", "right", false});
    ++failures;
}

// The table of every figure against its goal, then the closing line; the
// program's exit status (non-zero when a figure missed its goal). With
// BENCH_FIGURES set, the figures are also appended to that file for the
// table of the whole `make bench`.
inline int printVerdict() {
    std::printf("\n%-*s %12s %12s %12s %5s %6s  %-9s %-12s\n", layout.label, "figure", "median", "worst", "best",
                "runs", "load", "unit", "goal");
    for (const Figure& f : figures)
        std::printf("%-*s %12.3f %12.3f %12.3f %5d %6.1f  %-9s %-12s %s\n", layout.label, f.what.c_str(), f.median,
                    f.low, f.high, f.runs, f.load, f.unit.c_str(), f.goal.c_str(),
                    f.goal.empty() ? ""
                    : f.ok         ? "ok"
                                   : "MISSED");
    if (const char* path = std::getenv("BENCH_FIGURES")) {
        std::ofstream out(path, std::ios::app);
        for (const Figure& f : figures)
            out << programName() << '\t' << f.what << '\t' << f.median << '\t' << f.low << '\t' << f.high << '\t'
                << f.runs << '\t' << f.load << '\t' << f.unit << '\t' << f.goal << '\t'
                << (f.goal.empty() ? ""
                    : f.ok         ? "ok"
                                   : "MISSED")
                << '\n';
    }
    std::printf("\n%s\n", failures ? "some figures are below their goals" : "every figure meets its goal");
    return failures ? 1 : 0;
}

}  // namespace benchsupport
