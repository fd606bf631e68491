/*
 * Opens, raises and rebuilds the list windows, holding one guarded pointer per list source. The
 * registry reaches them through the openers that registerListWindows installs from the kPairs
 * table, and each opener ends in showListWindow. That waits out a running list, destroys an open
 * window when a rebuild is asked for, brings forward one that is still there, and otherwise builds
 * a new one. A destroyed window clears its own pointer, so an empty pointer is what marks a source
 * as closed.
 */
#include "zonepick/listwindows/generatedlist.h"

#include "zonepick/lists/runprogress.h"
#include "zonepick/listwindows/GAgan.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <map>

namespace zonepick::listwindows {

namespace {
// The first request for a source inserts an empty pointer. Map entries don't move, so the returned
// reference stays good while other sources are added.
QPointer<GAgan>& theWindow(lists::ListSource source) {
    static std::map<lists::ListSource, QPointer<GAgan>> windows;
    return windows[source];
}

// An open list keeps what it shows: only its frame is restored and raised.
void bringForward(GAgan* window) {
    // The cast succeeds only for a window inside the area; a window of its own skips this block
    // and is raised directly below.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        // A minimised child hides its widget; restored, the list is visible
        // again and the window's open does not build it anew.
        if (sub->isMinimized()) sub->showNormal();
        sub->show();
        sub->raise();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
    if (window->isHidden()) {
        window->open();
        return;
    }
    window->raise();
    window->activateWindow();
}

struct Pair {
    session::ChildWindow window;
    lists::ListSource source;
};
constexpr Pair kPairs[] = {
    {session::ChildWindow::GAgan, lists::ListSource::Generated},
    {session::ChildWindow::GAganMb, lists::ListSource::Recalled},
    {session::ChildWindow::GAganRead, lists::ListSource::ReadFromText},
    {session::ChildWindow::GAganRote, lists::ListSource::RotationMatrix},
    {session::ChildWindow::GAganRoteMb, lists::ListSource::RotationRecalled},
    {session::ChildWindow::GAganZhMb, lists::ListSource::GroupTemplate},
    {session::ChildWindow::Gdanagan, lists::ListSource::BankerDrag},
};
}  // namespace

std::optional<lists::ListSource> listSourceOf(session::ChildWindow w) {
    for (const Pair& p : kPairs)
        if (p.window == w) return p.source;
    return std::nullopt;
}

GAgan* listWindow(lists::ListSource source) { return theWindow(source).data(); }
GAgan* generatedList() { return listWindow(lists::ListSource::Generated); }

void showListWindow(QMdiArea* area, lists::ListSource source, common::OpenMode mode) {
    QPointer<GAgan>& window = theWindow(source);
    // The retry goes through this same test, so it re-arms every 100 ms until the run is over. If
    // the area is destroyed meanwhile, its guarded pointer turns null and the window opens on its
    // own.
    if (common::RunProgress::running()) {
        // A list run is pumping events (the simulated draw's timers fire
        // meanwhile): the window is opened or rebuilt once the run has ended.
        QTimer::singleShot(100,
                           [area = QPointer<QMdiArea>(area), source, mode] { showListWindow(area, source, mode); });
        return;
    }
    if (window && mode == common::OpenMode::Rebuild) {
        // Deleting the subwindow takes the list with it as its child. The delete is immediate, so
        // `window` is already null at the next test and a new list gets built.
        QWidget* top = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window.data();
        delete top;
    }
    if (window) {
        bringForward(window);
        return;
    }
    window = new GAgan(source);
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

void registerListWindows(QMdiArea* area) {
    QPointer<QMdiArea> where(area);
    for (const Pair& p : kPairs)
        session::setWindowOpener(p.window,
                                 [where, source = p.source](common::OpenMode m) { showListWindow(where, source, m); });
}

void unregisterListWindows() {
    for (const Pair& p : kPairs) session::setWindowOpener(p.window, {});
}

}  // namespace zonepick::listwindows
