#include "digitpick/listwindows/listwindows.h"

#include "common/lists/runprogress.h"
#include "digitpick/listwindows/GAgan.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <map>

namespace digitpick::listwindows {

namespace {

QPointer<GAgan>& theWindow(lists::ListSource source) {
    static std::map<lists::ListSource, QPointer<GAgan>> windows;
    return windows[source];
}

QWidget* topOf(GAgan* window) {
    return qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
}

// An open list keeps what it shows: only its frame is raised.
void bringForward(GAgan* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        // The list windows work maximised; a window found in another state
        // comes back so.
        if (!sub->isMaximized()) sub->showMaximized();
        sub->show();
        sub->raise();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

GAgan* listWindow(lists::ListSource source) { return theWindow(source).data(); }

void showListWindow(QMdiArea* area, lists::ListSource source, common::OpenMode mode) {
    if (common::RunProgress::running()) {
        // A list run is pumping events: the window opens once it has ended.
        QTimer::singleShot(100,
                           [area = QPointer<QMdiArea>(area), source, mode] { showListWindow(area, source, mode); });
        return;
    }
    QPointer<GAgan>& window = theWindow(source);
    if (window && mode == common::OpenMode::Rebuild) closeListWindow(source);
    if (window) {
        bringForward(window);
        return;
    }
    auto* w = new GAgan(source);
    if (!w->initialized()) {
        // The working database could not be opened; the user has been told.
        delete w;
        return;
    }
    window = w;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = nullptr;
    if (area) {
        sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Restored from maximised, the window fills the area with its title
        // bar in view.
        sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
    }
    w->Form_Load();
    if (!window) return;
    if (!w->hasListToShow()) {
        closeListWindow(source);
        return;
    }
    if (sub) {
        sub->showMaximized();
        area->setActiveSubWindow(sub);
    } else {
        w->show();
    }
}

void closeListWindow(lists::ListSource source) {
    QPointer<GAgan>& window = theWindow(source);
    if (!window) return;
    GAgan* w = window;
    w->Form_Unload();
    delete topOf(w);
}

void registerListWindows(QMdiArea* area) {
    QPointer<QMdiArea> where(area);
    for (lists::ListSource s : lists::kListSources) {
        common::setWindowOpener(lists::formName(s), [where, s](common::OpenMode m) { showListWindow(where, s, m); });
        common::setWindowCloser(lists::formName(s), [s] { closeListWindow(s); });
    }
}

void unregisterListWindows() {
    for (lists::ListSource s : lists::kListSources) {
        common::setWindowOpener(lists::formName(s), {});
        common::setWindowCloser(lists::formName(s), {});
    }
}

}  // namespace digitpick::listwindows
