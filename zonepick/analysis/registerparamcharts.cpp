#include "zonepick/analysis/registerparamcharts.h"

#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "zonepick/analysis/analysiswindows.h"
#include "zonepick/analysis/firCir.h"
#include "zonepick/analysis/frmNh.h"
#include "zonepick/analysis/frmTec.h"
#include "zonepick/analysis/frmTec2.h"
#include "zonepick/analysis/frmTec3.h"
#include "zonepick/analysis/frmTec4.h"
#include "zonepick/analysis/frmTec5.h"
#include "zonepick/analysis/paramsources.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace zonepick::analysis {

namespace {

QPointer<frmTec> tec;
QPointer<frmTec2> tec2;
QPointer<frmTec3> tec3;
QPointer<frmTec4> tec4;
QPointer<frmTec5> tec5;
QPointer<frmNh> nh;
QPointer<common::frm3Dtj> distribution;
QPointer<common::frm3Dtec> trend;
QPointer<firCir> pie;

// Brings the open window to the front (an activation, which the redrawing
// windows draw on), or makes, loads and shows a new one maximised.
template <typename W, typename Make, typename Load>
void showChild(QPointer<W>& slot, const QPointer<QMdiArea>& area, Make make, Load load) {
    if (slot) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(slot->parentWidget()); sub && area) {
            if (sub->isMinimized()) sub->showMaximized();
            // Already the active one: no activation comes, so it is run here.
            if (area->activeSubWindow() == sub)
                slot->Form_Activate();
            else
                area->setActiveSubWindow(sub);
        } else {
            slot->raise();
            slot->activateWindow();
            slot->Form_Activate();
        }
        return;
    }
    W* w = make();
    w->setAttribute(Qt::WA_DeleteOnClose);
    slot = w;
    load(w);
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        sub->showMaximized();
        area->setActiveSubWindow(sub);
    } else {
        w->show();
        w->activateWindow();
    }
}

template <typename W>
W* makeWindow() {
    return new W;
}

}  // namespace

void registerParamChartWindows(QMdiArea* area) {
    const QPointer<QMdiArea> where(area);
    auto loads = [](auto* w) { w->Form_Load(); };
    auto nothing = [](auto*) {};
    setAnalysisWindowOpener(AnalysisWindow::frmTec, [=](ShowHow) { showChild(tec, where, makeWindow<frmTec>, loads); });
    setAnalysisWindowOpener(AnalysisWindow::frmTec2,
                            [=](ShowHow) { showChild(tec2, where, makeWindow<frmTec2>, loads); });
    setAnalysisWindowOpener(AnalysisWindow::frmTec3,
                            [=](ShowHow) { showChild(tec3, where, makeWindow<frmTec3>, loads); });
    setAnalysisWindowOpener(AnalysisWindow::frmTec4,
                            [=](ShowHow) { showChild(tec4, where, makeWindow<frmTec4>, loads); });
    setAnalysisWindowOpener(AnalysisWindow::frmTec5,
                            [=](ShowHow) { showChild(tec5, where, makeWindow<frmTec5>, loads); });
    setAnalysisWindowOpener(AnalysisWindow::frmNh, [=](ShowHow) { showChild(nh, where, makeWindow<frmNh>, loads); });
    setAnalysisWindowOpener(AnalysisWindow::frm3Dtj, [=](ShowHow) {
        showChild(
            distribution, where, [] { return new common::frm3Dtj(distributionSource()); }, nothing);
    });
    setAnalysisWindowOpener(AnalysisWindow::frm3Dtec, [=](ShowHow) {
        showChild(
            trend, where, [] { return new common::frm3Dtec(trendSource()); }, nothing);
    });
    setAnalysisWindowOpener(AnalysisWindow::firCir, [where](ShowHow) {
        QWidget* owner = where ? where->window() : QApplication::activeWindow();
        firCir window(owner);
        pie = &window;
        window.Form_Load();
        window.exec();
    });
}

void unregisterParamChartWindows() {
    for (AnalysisWindow w : {AnalysisWindow::frmTec, AnalysisWindow::frmTec2, AnalysisWindow::frmTec3,
                             AnalysisWindow::frmTec4, AnalysisWindow::frmTec5, AnalysisWindow::frmNh,
                             AnalysisWindow::frm3Dtj, AnalysisWindow::frm3Dtec, AnalysisWindow::firCir})
        setAnalysisWindowOpener(w, {});
}

frmTec* openFrmTec() { return tec.data(); }
frmTec2* openFrmTec2() { return tec2.data(); }
frmTec3* openFrmTec3() { return tec3.data(); }
frmTec4* openFrmTec4() { return tec4.data(); }
frmTec5* openFrmTec5() { return tec5.data(); }
frmNh* openFrmNh() { return nh.data(); }
common::frm3Dtj* openFrm3Dtj() { return distribution.data(); }
common::frm3Dtec* openFrm3Dtec() { return trend.data(); }
firCir* openFirCir() { return pie.data(); }

}  // namespace zonepick::analysis
