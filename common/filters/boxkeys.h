#pragma once
// The editing shortcuts in the key-guarded boxes of both programs: the guards
// let through only the characters a box takes, and these keys type none.

#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;

namespace common::inline filters {

// How a box's key guard takes an editing shortcut: nullopt for any other key.
// Select all, copy, cut, undo and redo pass (false: not eaten), and a paste
// when `takes` takes the clipboard's text; a paste of anything else is eaten
// with a beep (true), so that a box holds what a player could have typed.
std::optional<bool> eatsShortcut(const QKeyEvent& key, const std::function<bool(const QString&)>& takes);

}  // namespace common::inline filters
