#pragma once
// Where the analysis windows stand: maximised children of the frame when
// there is one, windows of their own otherwise.

class QMdiArea;
class QWidget;

namespace zonepick::analysis {

// The frame's child that holds `w`, or `w` itself when it stands alone:
// what to delete to close it.
QWidget* frameOf(QWidget* w);

// Brings an open window to the front.
void bringToFront(QWidget* w, QMdiArea* area);

// Shows a loaded window maximised in `area`, or as a window of its own
// without one; either way it is deleted when closed.
void placeMaximized(QWidget* w, QMdiArea* area);

}  // namespace zonepick::analysis
