#include "common/filters/boxkeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

namespace common {
inline namespace filters {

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

namespace {

// The box's own menu, its paste checked first. The paste is found by the
// shortcut Qt writes after its caption, which no translation changes.
void showGuardedMenu(QLineEdit& box, const QContextMenuEvent& event, const std::function<bool(const QString&)>& takes) {
    // As the box's own menu: it pops up and deletes itself when closed.
    QMenu* menu = box.createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString pasteKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu->actions()) {
        if (!a->text().endsWith(pasteKey)) continue;
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        QObject::connect(a, &QAction::triggered, &box, [box = QPointer<QLineEdit>(&box), takes] {
            if (!box) return;
            if (takes(QApplication::clipboard()->text()))
                box->paste();
            else
                QApplication::beep();
        });
    }
    menu->popup(event.globalPos());
}

}  // namespace

std::optional<bool> eatsOtherInput(QLineEdit& box, QEvent& event, const std::function<bool(const QString&)>& takes) {
    switch (event.type()) {
    case QEvent::ContextMenu: showGuardedMenu(box, static_cast<const QContextMenuEvent&>(event), takes); return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(event);
        const QMimeData* data = drop.mimeData();
        if (data && data->hasText() && takes(data->text())) return false;
        drop.ignore();
        if (event.type() == QEvent::Drop) QApplication::beep();
        return true;
    }
    case QEvent::InputMethod: {
        const QString committed = static_cast<const QInputMethodEvent&>(event).commitString();
        if (committed.isEmpty() || takes(committed)) return false;
        QApplication::beep();
        return true;
    }
    default: return std::nullopt;
    }
}

}  // namespace filters
}  // namespace common
