#pragma once
// The windows the frame's toolbar and the main window's shell commands open,
// through the shared registry (common/base/childwindows.h).

#include "common/base/childwindows.h"

#include <QString>

namespace zonepick::session {

enum class ChildWindow {
    Form1,
    GAgan,
    Gdanagan,
    GAganf,
    Gdanaganf,
    GAganRote,
    GAganMb,
    GAganRead,
    GAganRoteMb,
    GAganZhMb,
    GAganDj,
    GAganfDj,
    FrmJcsarr,
    frmpic,
    frmpicQian,
    frmpicHou,
    frmYk,
    frmPrize,
    aganFRote,
    GAganfMb,
};
// How many windows the enum holds: a window added at its end moves this to
// the new last one. The windows' tests walk every window by it and fail when
// a window follows the one named here (windowName names every one).
inline constexpr int kChildWindowCount = int(ChildWindow::GAganfMb) + 1;

using common::kNotAvailableText;
using common::OpenMode;
using common::tellNotAvailable;
using common::WindowOpener;

QString windowName(ChildWindow w);

inline void setWindowOpener(ChildWindow w, WindowOpener opener) {
    common::setWindowOpener(windowName(w), std::move(opener));
}
inline bool openWindow(ChildWindow w, OpenMode mode) { return common::openWindow(windowName(w), mode); }
inline bool hasWindowOpener(ChildWindow w) { return common::hasWindowOpener(windowName(w)); }

}  // namespace zonepick::session
