#pragma once
// The windows digitpick's frame, toolbar and main window open, through the
// shared registry (common/base/childwindows.h). The frame registers the
// openers of every window when it is made, the main window that of the pick
// templates.

#include "common/base/childwindows.h"

#include <QString>

namespace digitpick::session {

enum class ChildWindow {
    Frmmain,
    GAgan,      // the list built from the chosen digits
    GAganMb,    // the last list, reopened
    GAganZhMb,  // the group-number template
    GAganRead,  // bets read from a text file
    GAganDj,    // prize check of the list
    GAganDjMb,  // prize check of the group template
    Frmpic,     // history analysis board
    FrmJcsarr,  // sortable parameter list
    frmYk,      // profit report
    frmPrize,   // prize rules with a special number
    frmPrize1,  // prize rules without one
    frmSltnum,  // pick templates
};
// How many windows the enum holds: a window added at its end moves this to
// the new last one. The windows' tests walk every window by it and fail when
// a window follows the one named here (windowName names every one).
inline constexpr int kChildWindowCount = int(ChildWindow::frmSltnum) + 1;

using common::OpenMode;
using common::WindowOpener;

QString windowName(ChildWindow w);

inline void setWindowOpener(ChildWindow w, WindowOpener opener) {
    common::setWindowOpener(windowName(w), std::move(opener));
}
inline bool openWindow(ChildWindow w, OpenMode mode) { return common::openWindow(windowName(w), mode); }
inline bool closeWindow(ChildWindow w) { return common::closeWindow(windowName(w)); }

}  // namespace digitpick::session
