#include "zonepick/analysis/registerstatisticswindows.h"

#include "common/base/waitcursor.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/FrmGs.h"
#include "zonepick/analysis/FrmXg.h"
#include "zonepick/analysis/analysiswindows.h"
#include "zonepick/analysis/childplacement.h"
#include "zonepick/analysis/frmGl.h"
#include "zonepick/session/shellmenus.h"

#include <QMdiArea>
#include <QPointer>

namespace zonepick::analysis {

namespace {

QPointer<FrmGs>& followSlot() {
    static QPointer<FrmGs> w;
    return w;
}
QPointer<frmGl>& probabilitySlot() {
    static QPointer<frmGl> w;
    return w;
}
QPointer<FrmXg>& cooccurrenceSlot() {
    static QPointer<FrmXg> w;
    return w;
}

void close(QWidget* w) {
    if (w) delete frameOf(w);
}

Form1::Form1* mainForm() { return qobject_cast<Form1::Form1*>(session::mainWindow()); }

}  // namespace

FrmGs* followWindow() { return followSlot().data(); }
frmGl* probabilityWindow() { return probabilitySlot().data(); }
FrmXg* cooccurrenceWindow() { return cooccurrenceSlot().data(); }

FrmGs* openFollowWindow(QMdiArea* area) {
    // The table holds the zone and step of its opening: every opening builds it anew.
    close(followSlot());
    common::WaitCursor wait;
    auto* w = new FrmGs(mainForm());
    followSlot() = w;
    w->Form_Load();
    placeMaximized(w, area);
    w->Form_Activate();
    return w;
}

frmGl* openProbabilityWindow(QMdiArea* area) {
    if (frmGl* open = probabilitySlot()) {
        bringToFront(open, area);
        return open;
    }
    common::WaitCursor wait;
    auto* w = new frmGl;
    probabilitySlot() = w;
    w->Form_Load();
    placeMaximized(w, area);
    return w;
}

FrmXg* openCooccurrenceWindow(QMdiArea* area) {
    const int zone = state::state().analysis.AnalysisZone;
    if (FrmXg* open = cooccurrenceSlot()) {
        if (open->zone() == zone) {
            bringToFront(open, area);
            return open;
        }
        close(open);
    }
    common::WaitCursor wait;
    auto* w = new FrmXg(zone);
    cooccurrenceSlot() = w;
    w->Form_Load();
    placeMaximized(w, area);
    return w;
}

void registerStatisticsWindows(QMdiArea* area) {
    const QPointer<QMdiArea> where(area);
    setAnalysisWindowOpener(AnalysisWindow::FrmGs, [where](ShowHow) { openFollowWindow(where); });
    setAnalysisWindowOpener(AnalysisWindow::frmGl, [where](ShowHow) { openProbabilityWindow(where); });
    setAnalysisWindowOpener(AnalysisWindow::FrmXg, [where](ShowHow) { openCooccurrenceWindow(where); });
}

void unregisterStatisticsWindows() {
    for (AnalysisWindow w : {AnalysisWindow::FrmGs, AnalysisWindow::frmGl, AnalysisWindow::FrmXg})
        setAnalysisWindowOpener(w, {});
}

}  // namespace zonepick::analysis
