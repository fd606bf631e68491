#pragma once
// A registered window as a child of the frame's area or as a window of its own.

class QWidget;

namespace zonepick::session {

// The frame's child that holds `w`, or `w` itself when it stands alone:
// what to delete to close it.
QWidget* frameOf(QWidget* w);

// Brings an open window forward: a minimised child is restored first and
// becomes the area's active child.
void bringForward(QWidget* w);

}  // namespace zonepick::session
