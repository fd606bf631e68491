#pragma once
// The wait cursor for the life of a piece of work, restored on every path,
// and the normal cursor for a message or input box shown meanwhile.
// Without a GUI application (plain tests) they do nothing.

#include <QCursor>
#include <QGuiApplication>

namespace common {

class WaitCursor {
public:
    WaitCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (on_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool on_;
};

class NormalCursorWhile {
public:
    NormalCursorWhile() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (on_) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalCursorWhile() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    NormalCursorWhile(const NormalCursorWhile&) = delete;
    NormalCursorWhile& operator=(const NormalCursorWhile&) = delete;

private:
    bool on_;
};

}  // namespace common
