#pragma once
// The wait cursor for the life of a piece of work, restored on every path,
// and the normal cursor for a message or input box shown meanwhile.
// Without a GUI application (plain tests) they do nothing.

#include <QCursor>
#include <QGuiApplication>

namespace common {
inline namespace base {

// Sets an override cursor for its life; nothing without a GUI application.
class ScopedOverrideCursor {
public:
    explicit ScopedOverrideCursor(Qt::CursorShape shape)
        : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (on_) QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~ScopedOverrideCursor() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    ScopedOverrideCursor(const ScopedOverrideCursor&) = delete;
    ScopedOverrideCursor& operator=(const ScopedOverrideCursor&) = delete;

private:
    bool on_;
};

class WaitCursor : public ScopedOverrideCursor {
public:
    WaitCursor() : ScopedOverrideCursor(Qt::WaitCursor) {}
};

class NormalCursorWhile : public ScopedOverrideCursor {
public:
    NormalCursorWhile() : ScopedOverrideCursor(Qt::ArrowCursor) {}
};

}  // namespace base
}  // namespace common
