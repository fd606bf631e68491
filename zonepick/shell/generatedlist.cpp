#include "zonepick/shell/generatedlist.h"

#include "zonepick/combos/GAgan.h"
#include "zonepick/combos/runprogress.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace zonepick::shell {

void showGeneratedList(QMdiArea* area, OpenMode mode) {
    static QPointer<GAgan> window;
    if (RunProgress::running()) {
        // A list run is pumping events (the simulated draw's timers fire
        // meanwhile): the window is opened or rebuilt once the run has ended.
        QTimer::singleShot(100, [area = QPointer<QMdiArea>(area), mode] { showGeneratedList(area, mode); });
        return;
    }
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
