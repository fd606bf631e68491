#pragma once
// Where the time of a stored command goes, through the store's write hook:
// working out the change (up to its first row), writing its rows, the
// commit, copying the log into the file, and what follows (the first page).

#include "bench/benchsupport.h"
#include "common/betlist/store.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace benchsupport {

struct Split {
    Clock::time_point start, firstRow, beforeCommit, committed, copied, paged;
    bool wrote = false;
};
inline Split lastSplit;
// Per run of the figure being measured, in ms.
inline std::vector<std::array<double, 5>> splits;

inline void watchWrites() {
    betlist::Store::setWriteHook([](int row) {
        const auto now = Clock::now();
        if (row > 0 && !lastSplit.wrote) {
            lastSplit.firstRow = now;
            lastSplit.wrote = true;
        } else if (row == -1) {
            if (!lastSplit.wrote) lastSplit.firstRow = now, lastSplit.wrote = true;
            lastSplit.beforeCommit = now;
        } else if (row == -2) {
            lastSplit.committed = now;
        } else if (row == -3) {
            lastSplit.copied = now;
        }
    });
}

// What the user waits for after pressing a command: the command, storing
// included (every stored command copies its log into the file before it
// returns), and then `page` (the first page of the window, or nothing).
inline void waitFor(const std::function<void()>& command, const std::function<void()>& page = {}) {
    lastSplit = Split{};
    lastSplit.start = Clock::now();
    command();
    const auto done = Clock::now();
    if (page) page();
    lastSplit.paged = Clock::now();
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count() * 1e3;
    };
    if (!lastSplit.wrote) {
        splits.push_back({ms(lastSplit.start, done), 0, 0, 0, ms(done, lastSplit.paged)});
        return;
    }
    splits.push_back({ms(lastSplit.start, lastSplit.firstRow), ms(lastSplit.firstRow, lastSplit.beforeCommit),
                      ms(lastSplit.beforeCommit, lastSplit.committed), ms(lastSplit.committed, lastSplit.copied),
                      ms(lastSplit.copied, lastSplit.paged)});
}

// The median of each part of the runs measured since the last call.
inline void printSplit() {
    if (splits.empty()) return;
    double med[5];
    for (int k = 0; k < 5; ++k) {
        std::vector<double> v;
        for (const auto& s : splits) v.push_back(s[size_t(k)]);
        std::sort(v.begin(), v.end());
        med[k] = v[v.size() / 2];
    }
    std::printf("    ms: compute %.1f, rows %.1f, commit %.1f, log copy %.1f, first page %.1f\n", med[0], med[1],
                med[2], med[3], med[4]);
    splits.clear();
}

}  // namespace benchsupport
