/*
 * Keeps one window per analysis kind and opens, raises, rebuilds or closes it on request. An
 * opening first looks in a map of guarded pointers: a live window is brought forward, otherwise a
 * new one is made, recorded and shown. With a registered area the window gets an MDI frame there;
 * without one it stands alone. Destroying a window nulls its map entry, so nothing has to be
 * erased on closing.
 */
#include "digitpick/analysis/analysiswindows.h"

#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "common/base/waitcursor.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/analysis/Frmpic.h"
#include "digitpick/analysis/analysisdata.h"
#include "digitpick/analysis/pulsecharts.h"
#include "digitpick/analysis/tablewindows.h"
#include "digitpick/session/childwindows.h"
#include "digitpick/session/shellmenus.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <map>

namespace digitpick::analysis {

namespace {

// The guarded pointer turns null if the area is destroyed, and windows opened after that stand on
// their own.
QPointer<QMdiArea>& theArea() {
    static QPointer<QMdiArea> area;
    return area;
}

std::map<AnalysisWindow, QPointer<QWidget>>& openWindows() {
    static std::map<AnalysisWindow, QPointer<QWidget>> windows;
    return windows;
}

// Adding a window to the area makes the frame its parent. Deleting the frame takes the window with
// it, whereas deleting only the window would leave the frame behind.
QWidget* frameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w; }

// The chart windows draw at every activation.
void activate(QWidget* w) {
    if (auto* chart = qobject_cast<plat::ChartWindow*>(w)) chart->Form_Activate();
}

void bringForward(QWidget* w) {
    QMdiArea* area = theArea().data();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && area) {
        // Only a minimised frame is restored; showNormal on a maximised one would shrink it.
        if (sub->isMinimized()) sub->showNormal();
        // Already the active one: no activation comes, so it is run here.
        if (area->activeSubWindow() == sub)
            activate(w);
        else
            area->setActiveSubWindow(sub);
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
    activate(w);
}

bool opensMaximised(AnalysisWindow w) {
    // The trend chart and the two tables open at their designed size.
    return w != AnalysisWindow::frm3Dtec && w != AnalysisWindow::FrmXg && w != AnalysisWindow::FrmGs;
}

// The four forms with a Form_Load are loaded here, before they are shown; the chart windows are
// complete once constructed. The caller takes over the new widget.
QWidget* make(AnalysisWindow w) {
    switch (w) {
    case AnalysisWindow::Frmpic: {
        // The cast gives null when the main window is absent or of another class, and Frmpic is
        // then constructed with null.
        auto* form = qobject_cast<Frmmain::Frmmain*>(session::mainWindow());
        auto* b = new Frmpic(form);
        b->Form_Load();
        return b;
    }
    case AnalysisWindow::FrmJcsarr: {
        auto* l = new FrmJcsarr;
        l->Form_Load();
        return l;
    }
    case AnalysisWindow::FrmXg: {
        auto* x = new FrmXg;
        x->Form_Load();
        return x;
    }
    case AnalysisWindow::FrmGs: {
        auto* g = new FrmGs;
        g->Form_Load();
        return g;
    }
    case AnalysisWindow::Frmjo: return new PulseChart(PulseKind::OddEven);
    case AnalysisWindow::Frmbm: return new PulseChart(PulseKind::BigSmall);
    case AnalysisWindow::FrmSumjo: return new PulseChart(PulseKind::SumParity);
    case AnalysisWindow::frm3Dtj: return new common::frm3Dtj(distributionSource(), distributionGeometry());
    case AnalysisWindow::frm3Dtec: return new common::frm3Dtec(trendSource(), trendGeometry());
    }
    // Reached only by a value outside the enum; openAnalysisWindow passes the null on to its
    // caller.
    return nullptr;
}

}  // namespace

// Looks up with find, so that asking for a window never opened adds no entry. A window already
// destroyed also gives null.
QWidget* analysisWindow(AnalysisWindow w) {
    const auto it = openWindows().find(w);
    return it == openWindows().end() ? nullptr : it->second.data();
}

// Deletes at once rather than closing, so the map entry is null on return. A rebuild relies on
// that, because its next lookup must find nothing. Pointers to the old window are invalid
// afterwards.
void closeAnalysisWindow(AnalysisWindow w) {
    if (QWidget* open = analysisWindow(w)) delete frameOf(open);
}

QWidget* openAnalysisWindow(AnalysisWindow w, OpenHow how) {
    if (how == OpenHow::Rebuild) closeAnalysisWindow(w);
    if (QWidget* open = analysisWindow(w)) {
        bringForward(open);
        return open;
    }
    common::WaitCursor wait;
    QWidget* win = make(w);
    if (!win) return nullptr;
    win->setAttribute(Qt::WA_DeleteOnClose);
    // Recorded before it is shown, so code that runs during showing or activation already finds it
    // through analysisWindow.
    openWindows()[w] = win;
    QMdiArea* area = theArea().data();
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(win);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The title is copied once here, so it must be set by the time make returns.
        sub->setWindowTitle(win->windowTitle());
        if (opensMaximised(w))
            sub->showMaximized();
        else
            sub->show();
        area->setActiveSubWindow(sub);
    } else {
        win->show();
        win->activateWindow();
    }
    // A window shown outside a frame may not be activated offscreen: draw it once here.
    if (!area) activate(win);
    return win;
}

// The openers capture nothing and find the area at each opening, so a null area is allowed here
// and simply gives free-standing windows.
void registerAnalysisWindows(QMdiArea* area) {
    theArea() = area;
    session::setWindowOpener(session::ChildWindow::Frmpic, [](session::OpenMode) {
        // Every opening builds the board afresh from the shared state.
        openAnalysisWindow(AnalysisWindow::Frmpic, OpenHow::Rebuild);
    });
    session::setWindowOpener(session::ChildWindow::FrmJcsarr, [](session::OpenMode m) {
        openAnalysisWindow(AnalysisWindow::FrmJcsarr,
                           m == session::OpenMode::Rebuild ? OpenHow::Rebuild : OpenHow::Show);
    });
}

// Windows already open stay open and in the map; only the two commands and the area are dropped.
void unregisterAnalysisWindows() {
    session::setWindowOpener(session::ChildWindow::Frmpic, {});
    session::setWindowOpener(session::ChildWindow::FrmJcsarr, {});
    theArea() = nullptr;
}

}  // namespace digitpick::analysis
