// The list sources that build their list as the window loads, each figure
// beside its goal: the largest banker/drag list (one front banker, 35 front
// and 24 back drags: 14,451,360 bets), built and stored as the window's
// list, >= 10 M bets/s; the largest rotation list the shipped wheels give
// (中4保4 of 20 picks with 24 back picks, about 300,000 bets) in <= 0.1 s.
#include "bench/benchsupport.h"
#include "bench/benchzonelists.h"
#include "common/betlist/betlist.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "zonepick/lists/listsources.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/state/rotationnames.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace zonepick::lists;
using namespace zonepick::state;
using namespace benchsupport;

namespace {

// Built five times, each into a fresh file, as the window builds it; every
// build must hold every bet of the source.
void build(const char* what, const QString& table, const betlist::Source& source, bool rate) {
    const FreshBuilds f = freshBuilds(5, table, source, source.total, [](long long, long long) { return true; });
    check(std::string(what) + ": every bet built", f.whole, f.error.toStdString());
    if (rate)
        benchsupport::rate(what, source.total, f.spread, 10);
    else
        within(what, f.spread, 0.1);
}

}  // namespace

int main() {
    if (const char* t = std::getenv("BETLIST_THREADS")) betlist::setThreadCount(std::atoi(t));
    std::printf("list sources built as their windows load\n");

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
        check("the wheel 2044 is shipped", false, ZONEPICK_BUILD_DIR);
    } else {
        build("rotation, 中4保4 of 20 picks, 24 back picks", QStringLiteral("zuheRote"),
              sources::rotationSource(fronts.fronts, sources::backPairs(back, 24)), false);
    }
    return printVerdict();
}
