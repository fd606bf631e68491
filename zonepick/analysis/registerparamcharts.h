#pragma once
// Registers the parameter trend and distribution charts with the analysis
// menus: frmTec .. frmTec5 and frmNh draw once when they load; frm3Dtj and
// frm3Dtec redraw at every activation; all are children of `area` (windows
// of their own without one), one of each per process, and opening one that
// is open brings it to the front. firCir is modal and built anew at every
// opening.

class QMdiArea;

namespace common {
inline namespace analysis {
class frm3Dtec;
class frm3Dtj;
}  // namespace analysis
}  // namespace common

namespace zonepick::analysis {

class frmTec;
class frmTec2;
class frmTec3;
class frmTec4;
class frmTec5;
class frmNh;
class firCir;

void registerParamChartWindows(QMdiArea* area);
void unregisterParamChartWindows();

// The open window, or nullptr.
frmTec* openFrmTec();
frmTec2* openFrmTec2();
frmTec3* openFrmTec3();
frmTec4* openFrmTec4();
frmTec5* openFrmTec5();
frmNh* openFrmNh();
common::frm3Dtj* openFrm3Dtj();
common::frm3Dtec* openFrm3Dtec();
firCir* openFirCir();

}  // namespace zonepick::analysis
