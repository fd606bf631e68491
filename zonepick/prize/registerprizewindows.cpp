/*
 * Registers an opener for each of the five prize windows and takes them out again. The three child
 * windows exist at most once through these openers: a slot per window remembers the open one, and
 * an opener either brings it forward or builds a new one and places it in the area. The rule
 * editor and the profit report keep no slot here; their openers just call the function that shows
 * them.
 */
#include "zonepick/prize/registerprizewindows.h"

#include "common/prize/frmYk.h"
#include "zonepick/prize/GAganDj.h"
#include "zonepick/prize/GAganfDj.h"
#include "zonepick/prize/aganFRote.h"
#include "zonepick/prize/frmPrize.h"
#include "zonepick/session/childframe.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/state/state.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace zonepick::prize {

namespace {

// The QPointer turns null by itself when the window is destroyed, so a closed window leaves no
// dangling slot. It is returned by reference because the openers fill it.
QPointer<GAganDj>& checkSlot() {
    static QPointer<GAganDj> w;
    return w;
}
QPointer<GAganfDj>& sixSlot() {
    static QPointer<GAganfDj> w;
    return w;
}
QPointer<aganFRote>& wheelSlot() {
    static QPointer<aganFRote> w;
    return w;
}

using zonepick::session::bringForward;
using zonepick::session::frameOf;

void place(QWidget* w, QMdiArea* area, bool maximized) {
    // Closing has to destroy the window, not just hide it: only then does its slot empty and the
    // next opening build a fresh one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        if (maximized)
            sub->showMaximized();
        else
            sub->show();
        area->setActiveSubWindow(sub);
    } else {
        w->show();
    }
}

// Opens a window whose load may find nothing to show: then it never appears.
template <typename W>
void openLoaded(QPointer<W>& slot, QMdiArea* area, common::OpenMode mode, bool maximized) {
    // Deleting the frame takes the window inside with it and empties the slot, so the test below
    // falls through to building a new one.
    if (slot && mode == common::OpenMode::Rebuild) delete frameOf(slot);
    if (slot) {
        bringForward(slot);
        return;
    }
    auto* w = new W;
    if (!w->Form_Load()) {
        delete w;
        return;
    }
    // Set only after the load succeeded; a window that found nothing to show is deleted without
    // ever being in the slot.
    slot = w;
    place(w, area, maximized);
}

}  // namespace

GAganDj* prizeCheckWindow() { return checkSlot().data(); }

void registerPrizeWindows(QMdiArea* area) {
    using zonepick::session::ChildWindow;
    // The openers may outlive the area. The guarded pointer is then null, and place shows the
    // window on its own.
    const QPointer<QMdiArea> where(area);
    session::setWindowOpener(session::ChildWindow::GAganDj,
                             [where](common::OpenMode m) { openLoaded(checkSlot(), where, m, true); });
    session::setWindowOpener(session::ChildWindow::GAganfDj,
                             [where](common::OpenMode m) { openLoaded(sixSlot(), where, m, true); });
    session::setWindowOpener(session::ChildWindow::aganFRote, [where](common::OpenMode m) {
        QPointer<aganFRote>& slot = wheelSlot();
        if (slot && m == common::OpenMode::Rebuild) delete frameOf(slot);
        if (slot) {
            bringForward(slot);
            return;
        }
        auto* w = new aganFRote;
        slot = w;
        // No result is asked for here, so unlike the windows of openLoaded this one appears
        // whatever its load finds.
        w->Form_Load();
        place(w, where, false);
    });
    session::setWindowOpener(session::ChildWindow::frmPrize, [](common::OpenMode) { showPrizeRules(); });
    session::setWindowOpener(session::ChildWindow::frmYk, [](common::OpenMode) {
        // The folder is looked up at each opening, so the report follows the user of that moment.
        common::showProfitReport(state::state().user.userFolder(), true);
    });
}

void unregisterPrizeWindows() {
    using zonepick::session::ChildWindow;
    for (session::ChildWindow w :
         {session::ChildWindow::GAganDj, session::ChildWindow::GAganfDj, session::ChildWindow::aganFRote,
          session::ChildWindow::frmPrize, session::ChildWindow::frmYk})
        session::setWindowOpener(w, {});
}

}  // namespace zonepick::prize
