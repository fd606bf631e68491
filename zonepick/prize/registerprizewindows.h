#pragma once
// Makes the prize windows open through the window registry: the prize check
// and the six-number check as children of the frame's area, the wheel view
// too, the rule editor and the profit report as windows of their own.

class QMdiArea;

namespace zonepick::prize {

class GAganDj;

void registerPrizeWindows(QMdiArea* area);
void unregisterPrizeWindows();

// The open prize check; nullptr when closed.
GAganDj* prizeCheckWindow();

}  // namespace zonepick::prize
