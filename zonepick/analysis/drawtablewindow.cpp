#include "zonepick/analysis/drawtablewindow.h"

#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

namespace zonepick::analysis {

DrawTableWindow::DrawTableWindow(const char* name, const char* caption, double fontPoints, Builder build,
                                 QWidget* parent)
    : common::TableWindow(parent), build_(std::move(build)) {
    setObjectName(QLatin1String(name));
    setWindowTitle(QString::fromUtf8(caption));
    setGridFontPoints(fontPoints);
    exportFolder = [] { return state::state().user.userFolder(); };
}

void DrawTableWindow::Form_Load() {
    state::State& s = state::state();
    if (s.db.HistoryDb) {
        // A loader that fails leaves its flag off; the table covers what there is.
        if (!s.history.HistoryLoaded) (void)state::LoadFig();
        if (!s.history.HistoryLoadedHou) (void)state::LoadFigHou();
    }
    TableInput in;
    in.draws = tableDraws(s.history);
    in.zone = zone_ = s.analysis.AnalysisZone;
    in.Bitnum = s.shape.Bitnum;
    in.BitnumHou = s.shape.BitnumHou;
    const bool toEnd = int(in.draws.size()) > kDrawsShownFromTop;
    showSheet(build_(in), toEnd);
}

}  // namespace zonepick::analysis
