#pragma once
// The ceiling of a stored command on one machine in one session: a plain
// parallel scan of the same packed bets doing the command's test, plus
// writing the two flag bitmaps a command changes (excluded, undo copy) into
// a file beside the working database and syncing it. A command's figure is
// judged by its share of that ceiling (ceiling time / engine time), which
// must be at least one half.

#include "bench/benchsupport.h"
#include "common/betlist/betlist.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace benchsupport {

// f(bets, n) over every chunk of the list on plain threads of their own (as
// many as the engine uses), the results added up.
template <typename F>
long long overChunks(const betlist::BetList& l, F f) {
    const int t = std::max(1, betlist::threadCount());
    std::vector<long long> part(size_t(t), 0);
    std::vector<std::thread> th;
    for (int k = 0; k < t; ++k)
        th.emplace_back([&, k] {
            long long c = 0;
            for (std::size_t ch = size_t(k); ch < l.chunkCount(); ch += size_t(t))
                c += f(l.chunkBets(ch), l.chunkSize(ch));
            part[size_t(k)] = c;
        });
    for (auto& x : th) x.join();
    long long sum = 0;
    for (long long c : part) sum += c;
    return sum;
}

// The sum of test(bet) (a bool or a count) over every bet of the list, the
// test inlined into a plain loop.
template <typename F>
long long scanBets(const betlist::BetList& l, F test) {
    return overChunks(l, [&test](const betlist::Packed* b, std::uint32_t n) {
        long long c = 0;
        for (std::uint32_t i = 0; i < n; ++i) c += (long long)test(b[i]);
        return c;
    });
}

// Writing and syncing two bitmaps of `bets` bits into one file in `dir`
// (overwritten in place, as a database's pages are), `runs` times.
inline Spread bitmapsWrite(const QString& dir, long long bets, int runs) {
    const QString path = QDir(dir).filePath(QStringLiteral("bitmaps.bin"));
    const std::size_t bytes = std::size_t((bets + 63) / 64) * 8;
    std::vector<std::uint64_t> bits(bytes / 8 * 2);
    std::uint64_t x = 88172645463325252ULL;
    for (auto& w : bits) x ^= x << 13, x ^= x >> 7, x ^= x << 17, w = x;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) return Spread{};
    auto write = [&] {
        const auto* p = reinterpret_cast<const char*>(bits.data());
        std::size_t left = bits.size() * 8;
        off_t at = 0;
        while (left) {
            const ssize_t w = ::pwrite(fd, p, left, at);
            if (w <= 0) return;
            p += w, left -= std::size_t(w), at += w;
        }
        ::fdatasync(fd);
    };
    write();
    const Spread s = measure(runs, {}, write);
    ::close(fd);
    QFile::remove(path);
    return s;
}

// The engine's share of the ceiling (scan + storing), printed beside the
// command's figure and, when `judged`, held to one half.
inline void shareOfCeiling(const std::string& what, const Spread& engine, const Spread& scan, const Spread& store,
                           bool judged = true) {
    const double ceiling = scan.median + store.median;
    const double share = engine.median > 0 ? 100.0 * ceiling / engine.median : 0;
    char label[200];
    std::snprintf(label, sizeof label, "  share of the ceiling, %s", what.c_str());
    line(label, share, "%", judged ? ">= 50 %" : "", share >= 50);
    std::printf("      ceiling %.1f ms (scan %.1f + bitmaps written and synced %.1f), engine %.1f ms\n", ceiling * 1e3,
                scan.median * 1e3, store.median * 1e3, engine.median * 1e3);
}

}  // namespace benchsupport
