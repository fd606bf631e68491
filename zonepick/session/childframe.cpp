/*
 * Treats a window alike whether a QMdiSubWindow holds it or it stands alone, judging by its
 * parent; the window passed in must not be null.
 */
#include "zonepick/session/childframe.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace zonepick::session {

QWidget* frameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w; }

void bringForward(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        // Only a minimised child is reset, so a maximised one keeps its size.
        if (sub->isMinimized()) sub->showNormal();
        sub->show();
        sub->raise();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace zonepick::session
