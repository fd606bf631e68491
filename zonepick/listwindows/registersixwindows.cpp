/*
 * Registers the openers of the three six-number forms and keeps at most one open form per source.
 * A request is put off while a list run is active; after that it raises the open form, or builds
 * one, runs its Form_Load and shows it. Guarded pointers tell whether a form is still open.
 */
#include "zonepick/listwindows/registersixwindows.h"

#include "zonepick/lists/runprogress.h"
#include "zonepick/listwindows/Gdanaganf.h"
#include "zonepick/session/childframe.h"
#include "zonepick/session/childwindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace zonepick::listwindows {

namespace {

QPointer<Gdanaganf>& slot(SixSource source) {
    // Indexed by the enum's value, so the values of SixSource must stay within 0 to 2; a further
    // source needs a larger array.
    static QPointer<Gdanaganf> forms[3];
    return forms[int(source)];
}

using zonepick::session::bringForward;
using zonepick::session::frameOf;

// An open form only comes forward; Rebuild (the toolbar) closes it first so
// that its load runs again.
void open(QMdiArea* area, SixSource source, common::OpenMode mode) {
    if (common::RunProgress::running()) {
        // A list run is pumping events: the form opens once it has ended.
        QTimer::singleShot(100, [where = QPointer<QMdiArea>(area), source, mode] { open(where, source, mode); });
        return;
    }
    QPointer<Gdanaganf>& w = slot(source);
    // Once the form is destroyed w reads null, so control passes the next test and builds a new
    // form.
    if (w && mode == common::OpenMode::Rebuild) delete frameOf(w);
    if (w) {
        bringForward(w);
        return;
    }
    auto* win = new Gdanaganf(source);
    // Closing deletes the form, which empties its slot; the next request then loads afresh instead
    // of raising a hidden form.
    win->setAttribute(Qt::WA_DeleteOnClose);
    w = win;
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(win);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(win->windowTitle());
        win->Form_Load();
        sub->showMaximized();
        area->setActiveSubWindow(sub);
    } else {
        win->Form_Load();
        win->show();
    }
}

struct Pair {
    session::ChildWindow window;
    SixSource source;
};
constexpr Pair kPairs[] = {
    {session::ChildWindow::Gdanaganf, SixSource::BankerDrag},
    {session::ChildWindow::GAganf, SixSource::Generated},
    {session::ChildWindow::GAganfMb, SixSource::Recalled},
};

}  // namespace

void registerSixNumberWindows(QMdiArea* area) {
    // Each opener holds a copy of this guarded pointer. If the area is gone when an opener runs,
    // the form opens as a window of its own.
    const QPointer<QMdiArea> where(area);
    for (const Pair& p : kPairs)
        session::setWindowOpener(p.window, [where, s = p.source](common::OpenMode m) { open(where, s, m); });
}

void unregisterSixNumberWindows() {
    for (const Pair& p : kPairs) session::setWindowOpener(p.window, {});
}

}  // namespace zonepick::listwindows
