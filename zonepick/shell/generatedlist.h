#pragma once
// The generated-list window (GAgan): one per process, a child of the frame's
// area when there is one, a window of its own otherwise.

#include "zonepick/shell/childwindows.h"

class QMdiArea;

namespace zonepick::shell {

// Show brings an open list forward (building it when closed); Rebuild
// closes it first, so that the list follows the current picks.
void showGeneratedList(QMdiArea* area, OpenMode mode);

}  // namespace zonepick::shell
