#pragma once
// What the goal benches share: timing a step, the resident size, a fresh
// working database, and the report of figures beside their goals with its
// closing line.

#include "common/platform/db.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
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

// The process's resident size in bytes, 4 KiB pages.
inline long long residentBytes() {
    std::ifstream f("/proc/self/statm");
    long long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * 4096;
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

// A figure with its goal; an empty goal: a figure without one.
inline void line(const std::string& what, double figure, const char* unit, const std::string& goal, bool ok) {
    if (goal.empty()) {
        std::printf("  %-*s %10.3f %s\n", layout.label, what.c_str(), figure, unit);
        return;
    }
    std::printf("  %-*s %10.3f %-9s goal %-*s %s\n", layout.label, what.c_str(), figure, unit, layout.goal,
                goal.c_str(), ok ? "ok" : "BELOW GOAL");
    if (!ok) ++failures;
}

// Bets a second, in millions, against a whole number of millions (0: no goal).
inline void rate(const std::string& what, long long bets, double s, double goalMillions) {
    line(what, double(bets) / s / 1e6, "M bets/s",
         goalMillions > 0 ? ">= " + std::to_string(int(goalMillions)) + " M/s" : "",
         double(bets) / s >= goalMillions * 1e6);
}

// Seconds against a most (0: no goal).
inline void within(const std::string& what, double s, double goal) {
    char g[32] = "";
    if (goal > 0) std::snprintf(g, sizeof g, "<= %g s", goal);
    line(what, s, "s", g, s <= goal);
}

// The closing line of a report.
inline void printVerdict() {
    std::printf("\n%s\n", failures ? "some figures are below their goals" : "every figure meets its goal");
}

}  // namespace benchsupport
