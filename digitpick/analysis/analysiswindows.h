#pragma once
// The digit analysis windows and how they open: the board (rebuilt at every
// opening), the parameter list (the toolbar rebuilds it, the board's menu
// only brings it forward), the co-occurrence tables, the follow table (closed
// and rebuilt for every choice of its step), the three pulse charts and the
// two parameter charts (redrawn at every activation). One of each per
// process, children of the frame's area (windows of their own without one).

#include <QString>

class QMdiArea;
class QWidget;

namespace digitpick::analysis {

enum class AnalysisWindow { Frmpic, FrmJcsarr, FrmXg, FrmGs, Frmjo, Frmbm, FrmSumjo, frm3Dtj, frm3Dtec };
// How many windows the enum holds: a window added at its end moves this to
// the new last one, or the windows' test, which opens each from the board,
// does not reach it.
inline constexpr int kAnalysisWindowCount = int(AnalysisWindow::frm3Dtec) + 1;

enum class OpenHow { Show, Rebuild };

// Opens `w`, or brings it forward; returns the window (nullptr when it could not open).
QWidget* openAnalysisWindow(AnalysisWindow w, OpenHow how = OpenHow::Show);
// The open window, or nullptr.
QWidget* analysisWindow(AnalysisWindow w);
void closeAnalysisWindow(AnalysisWindow w);

// Registers the board and the parameter list with the frame's and main
// window's commands, and the area the windows open in.
void registerAnalysisWindows(QMdiArea* area);
void unregisterAnalysisWindows();

}  // namespace digitpick::analysis
