#include "common/filters/boxkeys.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>

namespace common::inline filters {

std::optional<bool> eatsShortcut(const QKeyEvent& key, const std::function<bool(const QString&)>& takes) {
    if (key.matches(QKeySequence::Paste)) {
        if (takes(QApplication::clipboard()->text())) return false;
        QApplication::beep();
        return true;
    }
    for (QKeySequence::StandardKey k :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
        if (key.matches(k)) return false;
    return std::nullopt;
}

}  // namespace common::inline filters
