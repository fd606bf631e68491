#pragma once
// The three forms of the six-number list window, opened through the shared
// registry by the main window's menus and the frame's toolbar.

class QMdiArea;

namespace zonepick::listwindows {

class Gdanaganf;
enum class SixSource;

void registerSixNumberWindows(QMdiArea* area);
void unregisterSixNumberWindows();
// The open form of a source; null when it is not open.
Gdanaganf* sixNumberWindow(SixSource source);

}  // namespace zonepick::listwindows
