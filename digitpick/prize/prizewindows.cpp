/*
 * Registers how each prize window is opened and keeps at most one check window per list kind. An
 * opener either brings the open check forward or builds a new one, which is shown only if its
 * Form_Load succeeds. The two slots are guarded pointers that turn null when their window is
 * destroyed, so closing a window needs no bookkeeping here.
 */
#include "digitpick/prize/prizewindows.h"

#include "common/prize/frmYk.h"
#include "digitpick/prize/GAganDj.h"
#include "digitpick/prize/frmPrize.h"
#include "digitpick/session/childwindows.h"
#include "digitpick/state/state.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace digitpick::prize {

namespace {

QPointer<GAganDj>& slot(bool mb) {
    static QPointer<GAganDj> list, group;
    return mb ? group : list;
}

// Inside an MDI area the widget sits in a sub-window; deleting that frame deletes the widget too,
// whereas deleting the widget alone would leave an empty frame.
QWidget* frameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w; }

void bringForward(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        sub->show();
        sub->raise();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

// A check that finds nothing to check never appears.
void openCheck(QMdiArea* area, bool mb, common::OpenMode mode) {
    QPointer<GAganDj>& open = slot(mb);
    // The delete takes effect at once and clears the guarded pointer, so the test below fails and
    // a new check is built. If that one fails to load, no check is left open.
    if (open && mode == common::OpenMode::Rebuild) delete frameOf(open);
    if (open) {
        bringForward(open);
        return;
    }
    auto* w = new GAganDj(mb ? lists::ListSource::GroupTemplate : lists::ListSource::Generated);
    if (!w->Form_Load()) {
        delete w;
        return;
    }
    // Stored only after a successful load, so the slot never points to a window that was refused.
    open = w;
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        // Closing the sub-window must destroy it and the check inside; if it were merely hidden,
        // the slot would stay set.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        area->setActiveSubWindow(sub);
    } else {
        w->show();
    }
}

}  // namespace

GAganDj* prizeCheckWindow(bool mb) { return slot(mb).data(); }

void registerPrizeWindows(QMdiArea* area) {
    using digitpick::session::ChildWindow;
    // Guarded because the openers can outlive the area; once it is gone, a check opens as a window
    // of its own.
    const QPointer<QMdiArea> where(area);
    session::setWindowOpener(ChildWindow::GAganDj, [where](common::OpenMode m) { openCheck(where, false, m); });
    session::setWindowOpener(ChildWindow::GAganDjMb, [where](common::OpenMode m) { openCheck(where, true, m); });
    // The user folder is looked up at each opening, so it follows the user then signed in.
    session::setWindowOpener(ChildWindow::frmYk, [](common::OpenMode) {
        common::showProfitReport(state::state().user.userFolder(), false);
    });
    session::setWindowOpener(ChildWindow::frmPrize, [](common::OpenMode) { showPrizeRules(RuleKind::Special); });
    session::setWindowOpener(ChildWindow::frmPrize1, [](common::OpenMode) { showPrizeRules(RuleKind::Run); });
}

void unregisterPrizeWindows() {
    using digitpick::session::ChildWindow;
    for (ChildWindow w : {ChildWindow::GAganDj, ChildWindow::GAganDjMb, ChildWindow::frmYk, ChildWindow::frmPrize,
                          ChildWindow::frmPrize1})
        session::setWindowOpener(w, {});
}

}  // namespace digitpick::prize
