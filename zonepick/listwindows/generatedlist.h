#pragma once
// The list windows (GAgan and its sibling forms, one per list source): one
// window per form and process, a child of the frame's area when there is
// one, a window of its own otherwise.

#include "zonepick/lists/listsources.h"
#include "zonepick/session/childwindows.h"

#include <optional>

class QMdiArea;

namespace zonepick::listwindows {
class GAgan;
}

namespace zonepick::listwindows {

// Show brings an open list forward with its list and its exclusions (a
// minimised one is restored first) and loads the window only when it is
// closed; Rebuild closes it first, so that the list follows the current
// state.
void showListWindow(QMdiArea* area, lists::ListSource source, common::OpenMode mode);
// The open window of a source; nullptr when it is closed.
GAgan* listWindow(lists::ListSource source);

// The source a child window shows, for the list windows.
std::optional<lists::ListSource> listSourceOf(session::ChildWindow w);

// Makes every list window open in `area` through the window registry;
// unregister takes them off again.
void registerListWindows(QMdiArea* area);
void unregisterListWindows();

// The generated list (GAgan).
GAgan* generatedList();

}  // namespace zonepick::listwindows
