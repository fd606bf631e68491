#pragma once
// The object name each analysis window carries, by the enum the menus open
// it by: the window tests find an opened window by it and name a window the
// menus miss.

#include "zonepick/analysis/analysiswindows.h"

#include <QString>

namespace zonepick_test {

inline QString analysisWindowName(zonepick::analysis::AnalysisWindow w) {
    using zonepick::analysis::AnalysisWindow;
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

}  // namespace zonepick_test
