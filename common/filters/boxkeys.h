#pragma once
// The editing shortcuts in the key-guarded boxes of both programs: the guards
// let through only the characters a box takes, and these keys type none.

#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QKeyEvent;
class QLineEdit;

namespace common {
inline namespace filters {

// How a box's key guard takes an editing shortcut: nullopt for any other key.
// Select all, copy, cut, undo and redo pass (false: not eaten), and a paste
// when `takes` takes the clipboard's text; a paste of anything else is eaten
// with a beep (true), so that a box holds what a player could have typed.
std::optional<bool> eatsShortcut(const QKeyEvent& key, const std::function<bool(const QString&)>& takes);

// What reaches a guarded box other than by its keys: the paste of its
// right-click menu, a dropped text and the text an input method commits.
// Each goes through `takes` as a typed paste does, and what it does not take
// is refused with a beep (true: the event is handled). nullopt for any other
// event; false lets a taken one go on as usual.
std::optional<bool> eatsOtherInput(QLineEdit& box, QEvent& event, const std::function<bool(const QString&)>& takes);

}  // namespace filters
}  // namespace common
