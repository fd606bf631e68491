#pragma once
// Reading a large file the user asked for (a history text of tens of
// megabytes takes a second or two): the work runs on a thread of its own
// while this thread keeps the windows painted under the wait cursor, and
// past a second the monitor's progress dialog offers Cancel.

#include "common/history/fetchmonitor.h"

#include <QString>

#include <functional>

namespace common {
inline namespace history {

// Runs `work` aside, showing `label` in the monitor's dialog, and returns
// once it has ended, the dialog closed and the cursor back. `work` must touch
// nothing but what it owns (no window, no database of this thread). False
// when the user cancelled: what the work made is then not to be used. An
// exception of the work comes out of here.
bool runAside(FetchMonitor& monitor, const QString& label, const std::function<void()>& work);

}  // namespace history
}  // namespace common
