#pragma once
// The three forms of the six-number list window, opened through the shared
// registry by the main window's menus and the frame's toolbar.

class QMdiArea;

namespace zonepick::listwindows {

void registerSixNumberWindows(QMdiArea* area);
void unregisterSixNumberWindows();

}  // namespace zonepick::listwindows
