#include "common/filters/boxkeys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace common::inline filters {

ShortcutPass editShortcut(const QKeyEvent& key, const std::function<bool(const QString&)>& takes) {
    if (key.matches(QKeySequence::Paste))
        return takes(QGuiApplication::clipboard()->text()) ? ShortcutPass::Passes : ShortcutPass::Refused;
    for (QKeySequence::StandardKey k :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
        if (key.matches(k)) return ShortcutPass::Passes;
    return ShortcutPass::NotAShortcut;
}

}  // namespace common::inline filters
