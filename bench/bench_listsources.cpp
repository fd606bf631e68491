// The list sources that build their list as the window loads, each figure
// beside its goal: the largest banker/drag list (one front banker, 35 front
// and 24 back drags: 14,451,360 bets), built and stored as the window's
// list, >= 10 M bets/s; the largest rotation list the shipped wheels give
// (中4保4 of 20 picks with 24 back picks, about 300,000 bets) in <= 0.1 s.
#include "common/betlist/betlist.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "zonepick/lists/listsources.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/state/rotationnames.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

using namespace zonepick;
using Clock = std::chrono::steady_clock;

namespace {

int failures = 0;

double seconds(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void line(const std::string& what, long long n, double s, bool rate) {
    const bool ok = rate ? double(n) / s >= 10e6 : s <= 0.1;
    if (rate)
        std::printf("  %-52s %10lld bets %8.3f M bets/s  goal >= 10 M/s %s\n", what.c_str(), n, double(n) / s / 1e6,
                    ok ? "ok" : "BELOW GOAL");
    else
        std::printf("  %-52s %10lld bets %8.3f s          goal <= 0.1 s   %s\n", what.c_str(), n, s,
                    ok ? "ok" : "BELOW GOAL");
    if (!ok) ++failures;
}

void build(const char* what, const QString& table, const betlist::Source& source, bool rate) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
    plat::Database::create(path);
    auto stored = list::openList(path, table);
    betlist::BuildResult r;
    const double s = seconds([&] { r = stored->build(source, [](long long, long long) { return true; }); });
    if (!r.ok() || r.count != source.total) {
        std::printf("  %s: build failed: %s\n", what, qPrintable(r.error));
        ++failures;
        return;
    }
    line(what, r.count, s, rate);
}

}  // namespace

int main() {
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    std::printf("list sources built as their windows load (one run)\n");

    sources::BankerDragPicks p;
    p.bankers = {36};
    for (int n = 1; n <= 35; ++n) p.drags.push_back(n);
    for (int n = 1; n <= 24; ++n) p.backDrags.push_back(n);
    build("banker/drag, 1 banker + 35 drags, 24 back drags", QStringLiteral("zuhe"), sources::bankerDragSource(p),
          true);

    plat::setShippedFolder(QStringLiteral(ZONEPICK_BUILD_DIR));
    std::vector<sources::MatrixRow> rows;
    if (const QString file = plat::shippedFile(QLatin1String(kSuperRotationDb)); !file.isEmpty()) {
        auto db = plat::Database::open(file, plat::Database::Mode::ReadOnly);
        auto rs = plat::Recordset::openTable(*db, superRotationTable(20, 44));
        rows = sources::readMatrixRows(rs.get());
    }
    std::vector<int> pool;
    for (int n = 1; n <= 20; ++n) pool.push_back(n);
    std::vector<int> back;
    for (int n = 1; n <= 24; ++n) back.push_back(n);
    const auto fronts = sources::rotationFronts(rows, pool);
    if (fronts.fronts.empty()) {
        std::printf("  no wheel 2044 beside %s\n", ZONEPICK_BUILD_DIR);
        ++failures;
    } else {
        build("rotation, 中4保4 of 20 picks, 24 back picks", QStringLiteral("zuheRote"),
              sources::rotationSource(fronts.fronts, sources::backPairs(back, 24)), false);
    }
    std::printf("\n%s\n", failures ? "some figures are below their goals" : "every figure meets its goal");
    return failures ? 1 : 0;
}
