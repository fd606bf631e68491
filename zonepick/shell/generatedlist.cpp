#include "zonepick/shell/generatedlist.h"

#include "zonepick/combos/GAgan.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace zonepick::shell {

void showGeneratedList(QMdiArea* area, OpenMode mode) {
    static QPointer<GAgan> window;
    if (window && mode == OpenMode::Rebuild) {
        QWidget* top = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window.data();
        delete top;
    }
    if (window) {
        window->open();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->show();
        return;
    }
    window = new GAgan();
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        window->open();
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        window->open();
    }
}

}  // namespace zonepick::shell
