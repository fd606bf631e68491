#include "zonepick/analysis/registertrendwindows.h"

#include "zonepick/analysis/FrmBigb.h"
#include "zonepick/analysis/FrmBigg.h"
#include "zonepick/analysis/analysiswindows.h"
#include "zonepick/analysis/frm3D.h"
#include "zonepick/analysis/frmBigt.h"
#include "zonepick/analysis/registerparamcharts.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace zonepick::analysis {

namespace {

QPointer<FrmBigb> bigb;
QPointer<FrmBigg> bigg;
QPointer<frmBigt> bigt;
QPointer<frm3D> chart3d;

// Brings the open window to the front, or makes, loads and shows a new one.
template <typename W, typename Load>
void showChild(QPointer<W>& slot, const QPointer<QMdiArea>& area, Load load) {
    if (slot) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(slot->parentWidget()); sub && area) {
            if (sub->isMinimized()) sub->showMaximized();
            area->setActiveSubWindow(sub);
        } else {
            slot->raise();
            slot->activateWindow();
        }
        return;
    }
    auto* w = new W;
    w->setAttribute(Qt::WA_DeleteOnClose);
    slot = w;
    load(w);
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        area->setActiveSubWindow(sub);
    } else {
        w->show();
        w->activateWindow();
    }
}

}  // namespace

void registerTrendWindows(QMdiArea* area) {
    const QPointer<QMdiArea> where(area);
    setAnalysisWindowOpener(AnalysisWindow::FrmBigb,
                            [where](ShowHow) { showChild(bigb, where, [](FrmBigb* w) { w->Form_Load(); }); });
    setAnalysisWindowOpener(AnalysisWindow::FrmBigg,
                            [where](ShowHow) { showChild(bigg, where, [](FrmBigg* w) { w->Form_Load(); }); });
    setAnalysisWindowOpener(AnalysisWindow::frmBigt, [where](ShowHow) { showChild(bigt, where, [](frmBigt*) {}); });
    setAnalysisWindowOpener(AnalysisWindow::frm3D, [where](ShowHow) {
        QWidget* owner = where ? where->window() : QApplication::activeWindow();
        frm3D window(owner);
        chart3d = &window;
        window.Form_Load();
        window.exec();
    });
    registerParamChartWindows(area);
}

void unregisterTrendWindows() {
    for (AnalysisWindow w :
         {AnalysisWindow::FrmBigb, AnalysisWindow::FrmBigg, AnalysisWindow::frmBigt, AnalysisWindow::frm3D})
        setAnalysisWindowOpener(w, {});
    unregisterParamChartWindows();
}

FrmBigb* openFrmBigb() { return bigb.data(); }
FrmBigg* openFrmBigg() { return bigg.data(); }
frmBigt* openFrmBigt() { return bigt.data(); }
frm3D* openFrm3D() { return chart3d.data(); }

}  // namespace zonepick::analysis
