/*
 * Keeps one window slot for each history kind and installs the openers that fill them. An opener
 * leads to openHistoryWindow(), which removes a window still open, builds and loads a new one and
 * places it in the MDI area. Registering and unregistering here also does the same for the trend
 * windows.
 */
#include "zonepick/analysis/registerhistorywindows.h"

#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/childplacement.h"
#include "zonepick/analysis/frmpic.h"
#include "zonepick/analysis/frmpicHou.h"
#include "zonepick/analysis/frmpicQian.h"
#include "zonepick/analysis/registertrendwindows.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/shellmenus.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>

namespace zonepick::analysis {

namespace {

// The enum value is the index, so the kinds must number 0 to 2. A QPointer clears itself when its
// window is deleted, so a closed window reads as null.
QPointer<HistoryWindowBase>& slot(HistoryKind kind) {
    static QPointer<HistoryWindowBase> windows[3];
    return windows[static_cast<int>(kind)];
}

HistoryWindowBase* create(HistoryKind kind, Form1::Form1* form) {
    switch (kind) {
    case HistoryKind::Combined: return new frmpic(form);
    case HistoryKind::Back: return new frmpicHou(form);
    case HistoryKind::Front: return new frmpicQian(form);
    }
    return nullptr;
}

session::ChildWindow childWindow(HistoryKind kind) {
    switch (kind) {
    case HistoryKind::Combined: return session::ChildWindow::frmpic;
    case HistoryKind::Back: return session::ChildWindow::frmpicHou;
    case HistoryKind::Front: return session::ChildWindow::frmpicQian;
    }
    return session::ChildWindow::frmpic;
}

}  // namespace

HistoryWindowBase* historyWindow(HistoryKind kind) { return slot(kind).data(); }

HistoryWindowBase* openHistoryWindow(HistoryKind kind, QMdiArea* area) {
    QPointer<HistoryWindowBase>& window = slot(kind);
    if (window) delete frameOf(window);
    // Qt stacks override cursors, so this needs the matching restore at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window = create(kind, qobject_cast<Form1::Form1*>(session::mainWindow()));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Both steps run before the window is placed, so it is already loaded when it enters the area.
    window->Form_Initialize();
    window->Form_Load();
    placeMaximized(window, area);
    QApplication::restoreOverrideCursor();
    return window;
}

void registerHistoryWindows(QMdiArea* area) {
    // The openers outlive this call and may outlive the area; the QPointer then gives them null
    // instead of a dangling pointer.
    const QPointer<QMdiArea> where(area);
    for (HistoryKind kind : {HistoryKind::Combined, HistoryKind::Back, HistoryKind::Front})
        session::setWindowOpener(childWindow(kind),
                                 [kind, where](session::OpenMode) { openHistoryWindow(kind, where); });
    registerTrendWindows(area);
}

void unregisterHistoryWindows() {
    for (HistoryKind kind : {HistoryKind::Combined, HistoryKind::Back, HistoryKind::Front})
        session::setWindowOpener(childWindow(kind), {});
    unregisterTrendWindows();
}

}  // namespace zonepick::analysis
