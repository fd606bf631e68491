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
#include <functional>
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

// Two bitmaps of `bets` bits in one file in `dir`, written over in place (as
// a database's pages are) and synced by each write().
class BitmapsFile {
public:
    BitmapsFile(const QString& dir, long long bets)
        : path_(QDir(dir).filePath(QStringLiteral("bitmaps.bin"))), bits_(std::size_t((bets + 63) / 64) * 2) {
        std::uint64_t x = 88172645463325252ULL;
        for (auto& w : bits_) x ^= x << 13, x ^= x >> 7, x ^= x << 17, w = x;
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT, 0600);
        write();  // the first write allocates the file's blocks; the timed ones overwrite them
    }
    ~BitmapsFile() {
        if (fd_ >= 0) ::close(fd_);
        QFile::remove(path_);
    }
    BitmapsFile(const BitmapsFile&) = delete;
    BitmapsFile& operator=(const BitmapsFile&) = delete;
    bool ok() const { return fd_ >= 0; }
    void write() {
        if (fd_ < 0) return;
        const auto* p = reinterpret_cast<const char*>(bits_.data());
        std::size_t left = bits_.size() * 8;
        off_t at = 0;
        while (left) {
            const ssize_t w = ::pwrite(fd_, p, left, at);
            if (w <= 0) return;
            p += w, left -= std::size_t(w), at += w;
        }
        ::fdatasync(fd_);
    }

private:
    QString path_;
    std::vector<std::uint64_t> bits_;
    int fd_ = -1;
};

// A command's runs beside its ceiling's, and the share of the ceiling.
struct AgainstCeiling {
    Spread engine, scan, store;
    Spread share;  // in %, of the runs' own shares
};

// Times `run` (after `prepare`, untimed) `runs` times, each run followed at
// once by one of the ceiling: `scan`, then the bitmaps written and synced.
// The machine's speed drifts by half within a minute when its neighbours
// are busy; medians taken seconds apart would compare two machines, a run
// and its ceiling taken together compare one.
inline AgainstCeiling againstCeiling(int runs, const std::function<void()>& prepare, const std::function<void()>& run,
                                     const std::function<void()>& scan, const QString& dir, long long bets) {
    BitmapsFile file(dir, bets);
    std::vector<double> te, ts, tw, share;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        te.push_back(seconds(run));
        ts.push_back(seconds(scan));
        tw.push_back(seconds([&] { file.write(); }));
        share.push_back(te.back() > 0 ? 100.0 * (ts.back() + tw.back()) / te.back() : 0);
    }
    AgainstCeiling a;
    a.engine = spreadOf(te);
    a.scan = spreadOf(ts);
    a.store = spreadOf(tw);
    if (!file.ok()) share.assign(share.size(), 0.0);
    a.share = spreadOf(share);
    return a;
}

// The engine's share of the ceiling (scan + storing), printed beside the
// command's figure and, when `judged`, held to one half.
inline void shareOfCeiling(const std::string& what, const AgainstCeiling& a, bool judged = true) {
    char label[200];
    std::snprintf(label, sizeof label, "  share of the ceiling, %s", what.c_str());
    line(label, a.share.median, "%", judged ? ">= 50 %" : "", a.share.median >= 50, &a.share, a.share.min, a.share.max);
    std::printf("      ceiling %.1f ms (scan %.1f + bitmaps written and synced %.1f), engine %.1f ms (medians)\n",
                (a.scan.median + a.store.median) * 1e3, a.scan.median * 1e3, a.store.median * 1e3,
                a.engine.median * 1e3);
}

}  // namespace benchsupport
