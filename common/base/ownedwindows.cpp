#include "common/base/ownedwindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace common {
inline namespace base {

void makeOwnedWindow(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint);
}

WindowOwner::WindowOwner(QWidget* owner) : owner_(owner) { qApp->installEventFilter(this); }

WindowOwner::~WindowOwner() { qApp->removeEventFilter(this); }

void WindowOwner::own(QWidget* w) const {
    if (w == owner_ || !w->isWindow() || w->parentWidget() || w->windowType() != Qt::Dialog) return;
    QWindow* window = w->windowHandle();
    QWindow* frame = owner_->windowHandle();
    if (window && frame && !window->transientParent()) window->setTransientParent(frame);
}

bool WindowOwner::eventFilter(QObject* watched, QEvent* event) {
    // Named as it shows, before the window manager is asked to map it; the
    // ones already up when the frame shows, as it does.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    if (watched == owner_) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) own(w);
    } else {
        own(static_cast<QWidget*>(watched));
    }
    return false;
}

}  // namespace base
}  // namespace common
