#include "zonepick/analysis/stripload.h"

#include "common/platform/charts/chartcanvas.h"
#include "zonepick/state/loaders.h"

#include <QApplication>

namespace zonepick::analysis {

void loadFiguresIfNeeded() {
    if (state::state().history.HistoryLoaded) return;
    (void)state::LoadFig();
    (void)state::LoadFigQuan();
    (void)state::LoadFigHou();
}

void loadStripPictures(const std::map<QString, plat::ChartCanvas*>& pictures,
                       const std::function<StripViews(const state::State&)>& views) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const auto& [name, p] : pictures) p->Cls();
    loadFiguresIfNeeded();
    const StripViews drawn = views(state::state());
    for (const auto& [name, p] : pictures) p->addMarks(drawn.at(name).marks);
    QApplication::restoreOverrideCursor();
}

}  // namespace zonepick::analysis
