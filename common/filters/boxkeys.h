#pragma once
// The editing shortcuts in the key-guarded boxes of both programs: the guards
// let through only the characters a box takes, and these keys type none.

#include <QString>

#include <functional>

class QKeyEvent;

namespace common::inline filters {

enum class ShortcutPass { NotAShortcut, Passes, Refused };

// Select all, copy, cut, paste, undo and redo work as in any field; a paste
// only when `takes` takes the clipboard's text, so that a box holds what a
// player could have typed into it.
ShortcutPass editShortcut(const QKeyEvent& key, const std::function<bool(const QString&)>& takes);

}  // namespace common::inline filters
