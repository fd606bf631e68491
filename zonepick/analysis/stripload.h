#pragma once
// The load of the parameter trend windows frmTec .. frmTec5: the figures
// they draw from, and their pictures filled from a StripViews.

#include "common/platform/alias.h"
#include "zonepick/analysis/paramstrips.h"

#include <QString>

#include <functional>
#include <map>

namespace common::platform {
class ChartCanvas;
}

namespace zonepick::analysis {

// Loads the front, whole and back figures when the history has not been
// loaded yet (a window opened before the main window loaded them).
void loadFiguresIfNeeded();

// Under the wait cursor: clears every picture, loads the figures if needed,
// then adds to each picture the marks `views` gives for its name.
void loadStripPictures(const std::map<QString, plat::ChartCanvas*>& pictures,
                       const std::function<StripViews(const state::State&)>& views);

}  // namespace zonepick::analysis
