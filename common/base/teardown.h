#pragma once
// What a window's destructor body undoes before its members go: while
// ~QWidget deletes the children, they still get events (focus moves, hides,
// header repaints), and a filter or a hook that reads the window would then
// read a half-destroyed object.

class QObject;

namespace common {
inline namespace base {

// Removes, from `window` and every object below it, the event filters that
// are `window` itself or an object below it that is not a widget (the hooks
// a window makes for its boxes and grids). Call it first in the destructor
// body; it is cheap (a few hundred objects) and harmless when nothing was
// installed.
void dropEventFilters(QObject* window);

}  // namespace base
}  // namespace common
