#pragma once
// A two-zone history for the zonepick window benches: stored with every
// parameter in a fresh user database and loaded into the process state, as
// the main window leaves it.

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "tests/support/real_history.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdlib>

namespace benchsupport {

// Stores `draws` (each with `issue` and seven `numbers`) as the 35 + 12 game
// of user "u" in the program folder `folder`; stops the bench when the store
// fails. False when a loader failed.
template <class Draws>
bool storeZoneHistory(const QString& folder, const Draws& draws) {
    using namespace zonepick::history;
    using namespace zonepick::state;
    plat::setAppFolder(folder);
    plat::setShippedFolder(QStringLiteral(ZONEPICK_BUILD_DIR));
    resetState();
    State& s = state();
    s.shape.Bitnum = 35;
    s.shape.BitnumHou = 12;
    s.shape.computeIdealMean();
    QDir(folder).mkpath(QStringLiteral("u"));
    const QString path = QDir(folder).filePath(QStringLiteral("u/u.mdb"));
    if (!plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), path)) std::abort();
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const int r = int(i) + 1;
        s.history.HistoryDraws(r, 0) = draws[i].issue;
        for (int k = 0; k < 7; ++k) s.history.HistoryDraws(r, k + 1) = draws[i].numbers[std::size_t(k)];
    }
    {
        auto db = plat::Database::open(path);
        if (!ParaBatchAll(s, *db, 1, int(draws.size()))) std::abort();
    }
    s.db.HistoryDb = plat::Database::open(path);
    const bool fig = bool(LoadFig());
    const bool hou = bool(LoadFigHou());
    const bool quan = bool(LoadFigQuan());
    return fig && hou && quan;
}

// The real history stored with every parameter and loaded into the process
// state, as the main window leaves it, analysed over the whole draw.
class RealZoneHistory {
public:
    RealZoneHistory() {
        if (!storeZoneHistory(dir.path(), testing_support::realTwoZoneHistory())) std::abort();
        zonepick::state::state().analysis.AnalysisZone = zonepick::state::WholeZone;
    }
    ~RealZoneHistory() { zonepick::state::resetState(); }
    QTemporaryDir dir;
};

}  // namespace benchsupport
