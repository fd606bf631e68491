#include "zonepick/analysis/registertablewindows.h"

#include "common/base/waitcursor.h"
#include "zonepick/analysis/FrmJcsarr.h"
#include "zonepick/analysis/FrmJcsarrHou.h"
#include "zonepick/analysis/FrmJcsarrQuan.h"
#include "zonepick/analysis/childplacement.h"
#include "zonepick/analysis/frmPic10Apper.h"
#include "zonepick/analysis/frmPicBianhao.h"
#include "zonepick/analysis/frmPicChonghao.h"
#include "zonepick/analysis/frmPicJODS.h"
#include "zonepick/analysis/frmPicJOLianhao.h"
#include "zonepick/analysis/frmPicLianhao.h"
#include "zonepick/analysis/frmPicQj5.h"
#include "zonepick/analysis/frmPicWei.h"
#include "zonepick/analysis/frmPicYL.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/state/state.h"

#include <QMdiArea>
#include <QPointer>

#include <map>

namespace zonepick::analysis {

namespace {

using W = AnalysisWindow;

std::map<W, QPointer<QWidget>>& openWindows() {
    static std::map<W, QPointer<QWidget>> open;
    return open;
}

DrawTableWindow* makeTable(W w) {
    switch (w) {
    case W::frmPic10Apper: return new frmPic10Apper;
    case W::frmPicBianhao: return new frmPicBianhao;
    case W::frmPicChonghao: return new frmPicChonghao;
    case W::frmPicLianhao: return new frmPicLianhao;
    case W::frmPicJOLianhao: return new frmPicJOLianhao;
    case W::frmPicJODS: return new frmPicJODS;
    case W::frmPicQj5: return new frmPicQj5;
    case W::frmPicWei: return new frmPicWei;
    case W::frmPicYL: return new frmPicYL;
    default: return nullptr;
    }
}

common::ParameterListWindow* makeList(W w) {
    switch (w) {
    case W::FrmJcsarr: return new FrmJcsarr;
    case W::FrmJcsarrHou: return new FrmJcsarrHou;
    case W::FrmJcsarrQuan: return new FrmJcsarrQuan;
    default: return nullptr;
    }
}

}  // namespace

const std::vector<AnalysisWindow>& tableWindowKinds() {
    static const std::vector<W> kinds = {W::frmPic10Apper, W::frmPicBianhao,   W::frmPicChonghao,
                                         W::frmPicLianhao, W::frmPicJOLianhao, W::frmPicJODS,
                                         W::frmPicQj5,     W::frmPicWei,       W::frmPicYL};
    return kinds;
}

const std::vector<AnalysisWindow>& parameterListKinds() {
    static const std::vector<W> kinds = {W::FrmJcsarr, W::FrmJcsarrHou, W::FrmJcsarrQuan};
    return kinds;
}

DrawTableWindow* tableWindow(AnalysisWindow w) {
    const auto it = openWindows().find(w);
    return it == openWindows().end() ? nullptr : qobject_cast<DrawTableWindow*>(it->second.data());
}

common::ParameterListWindow* parameterList(AnalysisWindow w) {
    const auto it = openWindows().find(w);
    return it == openWindows().end() ? nullptr : qobject_cast<common::ParameterListWindow*>(it->second.data());
}

DrawTableWindow* openTableWindow(AnalysisWindow w, ShowHow how, QMdiArea* area) {
    if (DrawTableWindow* open = tableWindow(w)) {
        // An open table shows the zone it was built for: another zone builds it anew.
        if (how == ShowHow::Show && open->zone() == state::state().analysis.AnalysisZone) {
            bringToFront(open, area);
            return open;
        }
        delete frameOf(open);
    }
    DrawTableWindow* t = makeTable(w);
    if (!t) return nullptr;
    common::WaitCursor wait;
    openWindows()[w] = t;
    t->Form_Load();
    placeMaximized(t, area);
    return t;
}

common::ParameterListWindow* openParameterList(AnalysisWindow w, QMdiArea* area) {
    if (common::ParameterListWindow* open = parameterList(w)) {
        bringToFront(open, area);
        return open;
    }
    common::ParameterListWindow* l = makeList(w);
    if (!l) return nullptr;
    openWindows()[w] = l;
    l->Form_Load();
    placeMaximized(l, area);
    return l;
}

void registerTableWindows(QMdiArea* area) {
    const QPointer<QMdiArea> where(area);
    for (W w : tableWindowKinds())
        setAnalysisWindowOpener(w, [w, where](ShowHow how) { openTableWindow(w, how, where); });
    for (W w : parameterListKinds()) setAnalysisWindowOpener(w, [w, where](ShowHow) { openParameterList(w, where); });
    session::setWindowOpener(session::ChildWindow::FrmJcsarr,
                             [where](session::OpenMode) { openParameterList(W::FrmJcsarr, where); });
}

void unregisterTableWindows() {
    for (W w : tableWindowKinds()) setAnalysisWindowOpener(w, {});
    for (W w : parameterListKinds()) setAnalysisWindowOpener(w, {});
    session::setWindowOpener(session::ChildWindow::FrmJcsarr, {});
}

}  // namespace zonepick::analysis
