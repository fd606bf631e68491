#pragma once
// How the frame, the toolbar and the main window open and close the four
// digit list windows (GAgan, GAganMb, GAganRead, GAganZhMb): one window per
// list source, a maximised child of the frame. Opening a window that is open
// only brings it forward; rebuilding closes it first.

#include "common/base/childwindows.h"
#include "digitpick/lists/digitlist.h"

class QMdiArea;

namespace digitpick::listwindows {

class GAgan;

// The open window of `source`, or null.
GAgan* listWindow(lists::ListSource source);
// Shows the window of `source` in `area` (a top-level window without one).
void showListWindow(QMdiArea* area, lists::ListSource source, common::OpenMode mode);
// Closes the window of `source` when it is open.
void closeListWindow(lists::ListSource source);

// Registers the openers and closers of the four windows with the shared
// registry (common/base/childwindows.h), and removes them again.
void registerListWindows(QMdiArea* area);
void unregisterListWindows();

}  // namespace digitpick::listwindows
