#pragma once
// The chart, table and statistics windows that the history analysis windows'
// menus open. Each window registers how it is opened here when its part of
// the program is built; a menu item whose window has no opener is disabled.

#include <QString>

#include <functional>

namespace zonepick::analysis {

enum class AnalysisWindow {
    FrmJcsarr,        // parameter list of the front table
    FrmJcsarrHou,     // parameter list of the back table
    FrmJcsarrQuan,    // parameter list of the whole-draw table
    FrmXg,            // co-occurrence lists
    FrmGs,            // follow and jump statistics
    frmGl,            // probability parameters of the draw positions
    firCir,           // pie chart of the appearance counts
    frmNh,            // fitted-line reference
    FrmBigb,          // per-position trends
    frm3D,            // three-dimensional trend chart
    FrmBigg,          // deviation trends
    frmBigt,          // sum trend
    frmTec5,          // sum-class parameter trends
    frmTec4,          // distribution trends
    frmTec3,          // difference trends
    frmTec,           // standard parameter trends
    frmTec2,          // advanced parameter trends
    frm3Dtec,         // trend of one parameter column
    frm3Dtj,          // value distribution of one parameter column
    frmPicQj5,        // five-interval table
    frmPicBianhao,    // edge-number table
    frmPicChonghao,   // repeat-number table
    frmPicLianhao,    // consecutive-number table
    frmPicJOLianhao,  // same-parity consecutive-number table
    frmPicWei,        // tail-digit table
    frmPicJODS,       // odd, even, big or small numbers
    frmPicYL,         // omission table
    frmPic10Apper,    // appearances in the ten draws before
};
// How many windows the enum holds: a window added at its end moves this to
// the new last one. The menus' test walks every window by it and fails when
// a window follows the one named here.
inline constexpr int kAnalysisWindowCount = int(AnalysisWindow::frmPic10Apper) + 1;

// Show: a child window of the frame, brought to the front when open (its load
// does not run again). Rebuild: closed first when open, then loaded anew, for
// windows that read their selector only while they load. Modal: a top-level
// window the user closes before going on.
enum class ShowHow { Show, Rebuild, Modal };

using AnalysisOpener = std::function<void(ShowHow)>;

// Replaces the opener of `w`; an empty function removes it.
void setAnalysisWindowOpener(AnalysisWindow w, AnalysisOpener opener);
bool hasAnalysisWindowOpener(AnalysisWindow w);
// Runs the opener; false, after telling the user, when `w` has none.
bool openAnalysisWindow(AnalysisWindow w, ShowHow how);

}  // namespace zonepick::analysis
