#pragma once
// Registers the nine table windows and the three parameter lists with the
// history windows' menus, and the front list with the frame's toolbar. Each
// is one per process, a child of `area` (a window of its own without one). A
// table that is open comes to the front when asked for the zone it shows and
// is built anew for another zone, or when its opener rebuilds it (the parity
// table, whose kind is read while it loads); an open list comes to the front
// as it is.

#include "zonepick/analysis/analysiswindows.h"

#include <vector>

class QMdiArea;

namespace common {
inline namespace analysis {
class ParameterListWindow;
}  // namespace analysis
}  // namespace common

namespace zonepick::analysis {

class DrawTableWindow;

void registerTableWindows(QMdiArea* area);
void unregisterTableWindows();

// What the openers run; nullptr for a window that is not a table or a list.
DrawTableWindow* openTableWindow(AnalysisWindow w, ShowHow how, QMdiArea* area);
common::ParameterListWindow* openParameterList(AnalysisWindow w, QMdiArea* area);

// The open window, or nullptr.
DrawTableWindow* tableWindow(AnalysisWindow w);
common::ParameterListWindow* parameterList(AnalysisWindow w);

// The windows this file opens.
const std::vector<AnalysisWindow>& tableWindowKinds();
const std::vector<AnalysisWindow>& parameterListKinds();

}  // namespace zonepick::analysis
