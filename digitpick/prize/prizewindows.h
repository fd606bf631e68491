#pragma once
// How the frame and the main window open the prize windows of digitpick:
// the two checks (a child of the frame, maximised; showing an open one only
// brings it forward, rebuilding checks anew), the profit report and the
// rule editor of the game.

class QMdiArea;

namespace digitpick::prize {

class GAganDj;

// The open check of the list (`mb` false) or of the group template.
GAganDj* prizeCheckWindow(bool mb = false);

void registerPrizeWindows(QMdiArea* area);
void unregisterPrizeWindows();

}  // namespace digitpick::prize
