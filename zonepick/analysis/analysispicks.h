#pragma once
// Picking from an analysis window: a left click toggles a number as chosen,
// the banker item toggles the last clicked number as a banker. The picks go
// through the main window's own pick members when there is a main window, so
// that its boxes, counts, bet count and drag sizes follow exactly as after a
// click on its own panel; without one, the process picks alone change.

#include "zonepick/analysis/historyfigures.h"

#include <Qt>

namespace zonepick::Form1 {
class Form1;
}

namespace zonepick::analysis {

// Number n (1..zone size) of zone z clicked with `button`: the left button
// toggles it as chosen; every button makes it the last clicked number.
void clickNumber(Form1::Form1* form, GridZone z, int n, Qt::MouseButton button);
// The banker toggle of the zone's last clicked number.
void toggleLastClickedBanker(Form1::Form1* form, GridZone z);

// The marks and caption colours of zone z in the open history windows that
// show it, redrawn from the picks (their order untouched).
void showPicksInHistoryWindows(GridZone z);

}  // namespace zonepick::analysis
