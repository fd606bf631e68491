// wheelgen: searches every wheel of the rotation databases and writes them as
// text, one file per database, for wheelpack to turn into SQLite at build time.
//
//   wheelgen [--out DIR] [--seed N] [--threads N] [--effort F] [--tries N] [--only NAME]...
//
// The result depends only on the seed and the effort, not on the thread count.
#include "tools/wheelgen/bounds.h"
#include "tools/wheelgen/catalog.h"
#include "tools/wheelgen/search.h"
#include "tools/wheelgen/verify.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace wheelgen;

namespace {

struct Job {
    WheelTable table;
    std::vector<Mask> blocks;
    SearchStats stats;
    double seconds = 0;
};

std::uint64_t tableSeed(std::uint64_t seed, const WheelTable& t) {
    std::uint64_t h = 1469598103934665603ULL ^ seed;
    for (char c : t.db + "/" + t.name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

// Steps scale with the number of t-sets, which is what the annealing has to
// keep covered; small designs still get enough to settle.
Effort effortFor(const WheelTable& t, double factor) {
    double targets = static_cast<double>(binomial(t.freeV(), t.freeX()));
    Effort e;
    // A step reads the t-sets of two blocks; big lotto blocks make steps
    // dear, so those tables are held to a fixed amount of such reads.
    double cover = 0;
    for (int i = t.freeY(); i <= std::min(t.freeK(), t.freeX()); ++i)
        cover += static_cast<double>(binomial(t.freeK(), i) * binomial(t.freeV() - t.freeK(), t.freeX() - i));
    double steps = std::min(std::max(4e5, 300.0 * targets), 4e8 / (2 * cover + 16));
    e.steps = static_cast<std::uint64_t>(factor * steps);
    e.cycleSteps = static_cast<std::uint64_t>(std::max(2e4, 20.0 * targets));
    e.stopAt = lowerBound(t.freeV(), t.freeK(), t.freeX(), t.freeY());
    return e;
}

void usage() {
    std::fprintf(stderr, "usage: wheelgen [--out DIR] [--seed N] [--threads N] [--effort F] [--tries N] [--only NAME]...\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::uint64_t seed = 20240609;
    int threads = 4;
    double factor = 1.0;
    int tries = 1;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out")
            outDir = value();
        else if (a == "--seed")
            seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--threads")
            threads = std::max(1, std::atoi(value().c_str()));
        else if (a == "--effort")
            factor = std::atof(value().c_str());
        else if (a == "--tries")
            tries = std::max(1, std::atoi(value().c_str()));
        else if (a == "--only")
            only.push_back(value());
        else {
            usage();
            return 2;
        }
    }

    std::vector<Job> jobs;
    for (const CatalogEntry& e : fullCatalog()) {
        if (!e.shipped) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), e.table.name) == only.end()) continue;
        jobs.push_back({e.table, {}, {}, 0});
    }
    // Largest first, so the long searches do not end up alone at the tail.
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return binomial(jobs[a].table.freeV(), jobs[a].table.freeX()) >
               binomial(jobs[b].table.freeV(), jobs[b].table.freeX());
    });

    std::atomic<std::size_t> next{0};
    std::mutex logMutex;
    auto worker = [&]() {
        for (;;) {
            std::size_t n = next++;
            if (n >= order.size()) return;
            Job& j = jobs[order[n]];
            const WheelTable& t = j.table;
            auto t0 = std::chrono::steady_clock::now();
            // Independent runs from different seeds; the smallest wheel wins.
            for (int r = 0; r < tries; ++r) {
                SearchStats st;
                auto blocks = searchWheel({t.freeV(), t.freeK(), t.freeX(), t.freeY()},
                                          tableSeed(seed + static_cast<std::uint64_t>(r), t), effortFor(t, factor), &st);
                if (r == 0 || blocks.size() < j.blocks.size()) {
                    j.blocks = std::move(blocks);
                    j.stats = st;
                }
            }
            j.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::lock_guard<std::mutex> lock(logMutex);
            std::fprintf(stderr, "%-12s %-7s greedy %5zu -> %5zu  bound %5llu  %7.1fs\n", t.db.c_str(),
                         t.name.c_str(), j.stats.greedyBlocks, j.blocks.size(),
                         static_cast<unsigned long long>(lowerBound(t.freeV(), t.freeK(), t.freeX(), t.freeY())),
                         j.seconds);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
    for (auto& th : pool) th.join();

    int bad = 0;
    for (const Job& j : jobs) {
        const WheelTable& t = j.table;
        VerifyResult r = verifyWheel(t.pool, t.k, t.x, t.y, t.bankers, blocksToRows(j.blocks, t.bankers));
        if (!r.ok) {
            std::fprintf(stderr, "%s %s fails: %s\n", t.db.c_str(), t.name.c_str(), r.error.c_str());
            ++bad;
        }
    }
    if (bad) return 1;

    if (!outDir.empty()) {
        for (const std::string& db : wheelDatabases()) {
            std::string path = outDir + "/" + db + ".txt";
            std::ofstream out(path, std::ios::binary);
            if (!out) {
                std::fprintf(stderr, "wheelgen: cannot write %s\n", path.c_str());
                return 1;
            }
            out << "# " << db << ": wheels made by wheelgen --seed " << seed << " --effort " << factor << " --tries " << tries << "\n"
                << "# table NAME pool=P k=K x=X y=Y bankers=B, then one row of positions a line\n";
            for (const Job& j : jobs) {
                const WheelTable& t = j.table;
                if (t.db != db) continue;
                out << "table " << t.name << " pool=" << t.pool << " k=" << t.k << " x=" << t.x << " y=" << t.y
                    << " bankers=" << t.bankers << "\n";
                for (const auto& row : blocksToRows(j.blocks, t.bankers)) {
                    for (std::size_t c = 0; c < row.size(); ++c) out << (c ? " " : "") << row[c];
                    out << "\n";
                }
            }
        }
    }
    return 0;
}
