#include "zonepick/analysis/frmBigt.h"

#include "zonepick/analysis/trendviews.h"
#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <QApplication>

#include <algorithm>

namespace zonepick::analysis {

frmBigt::frmBigt(QWidget* parent) : plat::ChartWindow(parent) {
    setObjectName(QStringLiteral("frmBigt"));
    setWindowTitle(sumCaption());
    setDesignSize(11880, 8505);

    Picture1 = new plat::ChartCanvas(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setScale({0, 0, 41, 224});
    Picture1->setChartCursor(plat::chartCursor());
    Picture1->setToolTip(QStringLiteral("鼠标右键可以选择打印"));
    place(Picture1, 0, 0, 11655, 8415);
    connect(Picture1, &plat::ChartCanvas::mouseMoved, this, &frmBigt::Picture1_MouseMove);
    connect(Picture1, &plat::ChartCanvas::mouseReleased, this, &frmBigt::PopupPrintMenu);
}

void frmBigt::Form_Activate() { Redraw(); }

void frmBigt::Redraw() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    state::State& s = state::state();
    Picture1->Cls();
    Picture1->hideLabels();
    zone_ = sumZone(s.analysis.AnalysisZone);
    const int height = std::max(1, sumHeight(zone_, s.shape.Bitnum, s.shape.BitnumHou));
    Picture1->setScaleHeight(height);
    state::DrawHistory& h = s.history;
    if (!h.HistoryLoaded) (void)state::LoadFig();
    if (!h.HistoryLoadedHou) (void)state::LoadFigHou();
    if (!h.HistoryLoadedQuan) (void)state::LoadFigQuan();
    const double frontHeight = sumHeight(state::FrontZone, s.shape.Bitnum, s.shape.BitnumHou);
    Picture1->draw(sumView(zoneSums(h, zone_), height, frontHeight > 0 ? height / frontHeight : 1.0));
    QApplication::restoreOverrideCursor();
}

}  // namespace zonepick::analysis
