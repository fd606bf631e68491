#include "zonepick/analysis/analysiswindows.h"

#include "zonepick/session/childwindows.h"

#include <map>

namespace zonepick::analysis {

namespace {
std::map<AnalysisWindow, AnalysisOpener>& openers() {
    static std::map<AnalysisWindow, AnalysisOpener> table;
    return table;
}
}  // namespace

void setAnalysisWindowOpener(AnalysisWindow w, AnalysisOpener opener) {
    if (opener)
        openers()[w] = std::move(opener);
    else
        openers().erase(w);
}

bool hasAnalysisWindowOpener(AnalysisWindow w) { return openers().count(w) != 0; }

bool openAnalysisWindow(AnalysisWindow w, ShowHow how) {
    const auto it = openers().find(w);
    if (it == openers().end()) {
        session::tellNotAvailable();
        return false;
    }
    const AnalysisOpener opener = it->second;  // a copy: the opener may replace itself
    opener(how);
    return true;
}

QString analysisWindowName(AnalysisWindow w) {
    switch (w) {
    case AnalysisWindow::FrmJcsarr: return QStringLiteral("FrmJcsarr");
    case AnalysisWindow::FrmJcsarrHou: return QStringLiteral("FrmJcsarrHou");
    case AnalysisWindow::FrmJcsarrQuan: return QStringLiteral("FrmJcsarrQuan");
    case AnalysisWindow::FrmXg: return QStringLiteral("FrmXg");
    case AnalysisWindow::FrmGs: return QStringLiteral("FrmGs");
    case AnalysisWindow::frmGl: return QStringLiteral("frmGl");
    case AnalysisWindow::firCir: return QStringLiteral("firCir");
    case AnalysisWindow::frmNh: return QStringLiteral("frmNh");
    case AnalysisWindow::FrmBigb: return QStringLiteral("FrmBigb");
    case AnalysisWindow::frm3D: return QStringLiteral("frm3D");
    case AnalysisWindow::FrmBigg: return QStringLiteral("FrmBigg");
    case AnalysisWindow::frmBigt: return QStringLiteral("frmBigt");
    case AnalysisWindow::frmTec5: return QStringLiteral("frmTec5");
    case AnalysisWindow::frmTec4: return QStringLiteral("frmTec4");
    case AnalysisWindow::frmTec3: return QStringLiteral("frmTec3");
    case AnalysisWindow::frmTec: return QStringLiteral("frmTec");
    case AnalysisWindow::frmTec2: return QStringLiteral("frmTec2");
    case AnalysisWindow::frm3Dtec: return QStringLiteral("frm3Dtec");
    case AnalysisWindow::frm3Dtj: return QStringLiteral("frm3Dtj");
    case AnalysisWindow::frmPicQj5: return QStringLiteral("frmPicQj5");
    case AnalysisWindow::frmPicBianhao: return QStringLiteral("frmPicBianhao");
    case AnalysisWindow::frmPicChonghao: return QStringLiteral("frmPicChonghao");
    case AnalysisWindow::frmPicLianhao: return QStringLiteral("frmPicLianhao");
    case AnalysisWindow::frmPicJOLianhao: return QStringLiteral("frmPicJOLianhao");
    case AnalysisWindow::frmPicWei: return QStringLiteral("frmPicWei");
    case AnalysisWindow::frmPicJODS: return QStringLiteral("frmPicJODS");
    case AnalysisWindow::frmPicYL: return QStringLiteral("frmPicYL");
    case AnalysisWindow::frmPic10Apper: return QStringLiteral("frmPic10Apper");
    }
    return {};
}

}  // namespace zonepick::analysis
