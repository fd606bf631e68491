#include "zonepick/analysis/childplacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace zonepick::analysis {

QWidget* frameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w; }

void bringToFront(QWidget* w, QMdiArea* area) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && area) {
        area->setActiveSubWindow(sub);
        return;
    }
    w->raise();
    w->activateWindow();
}

void placeMaximized(QWidget* w, QMdiArea* area) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        sub->showMaximized();
        area->setActiveSubWindow(sub);
    } else {
        w->show();
    }
}

}  // namespace zonepick::analysis
