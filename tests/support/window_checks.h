#pragma once
// Whether a window, as the player meets it, fits: wholly inside its room (the
// available screen; for a frame's child, the frame's area), its whole title
// in sight, at least as large as its layout needs, every column of its tables
// in sight; as far as the room allows.

#include "tests/support/command_walk.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace testing_support {

// What keeps `window` from fitting, one line a fault; empty when it fits.
inline QStringList unfitOf(const QWidget* window) {
    QStringList faults;
    const auto* sub = qobject_cast<const QMdiSubWindow*>(window);
    const QRect room =
        sub ? QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size())
            : (window->screen() ? window->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect outer = sub ? sub->geometry() : window->frameGeometry();
    const QString name = window->windowTitle() + QStringLiteral(": ");
    auto rect = [](const QRect& r) {
        return QStringLiteral("(%1, %2) %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (window->isMaximized()) return faults;
    if (!room.contains(outer)) faults << name + rect(outer) + QStringLiteral(" outside ") + rect(room);
    const bool roomWide = outer.width() >= room.width(), roomHigh = outer.height() >= room.height();
    const QWidget* content = sub && sub->widget() ? sub->widget() : window;
    const QSize need = content->minimumSizeHint();
    if ((content->width() < need.width() && !roomWide) || (content->height() < need.height() && !roomHigh))
        faults << name + QStringLiteral("%1×%2 below its layout's %3×%4")
                             .arg(content->width())
                             .arg(content->height())
                             .arg(need.width())
                             .arg(need.height());
    const int title = window->fontMetrics().horizontalAdvance(window->windowTitle());
    if (title > outer.width() && !roomWide)
        faults << name + QStringLiteral("title %1 px wide in %2").arg(title).arg(outer.width());
    for (const QTableView* t : content->findChildren<QTableView*>()) {
        if (!t->isVisible() || !t->model()) continue;
        const int columns = t->horizontalHeader()->length();
        if (columns > t->viewport()->width() && !roomWide)
            faults << name + QStringLiteral("table %1 shows %2 of %3 px of its columns")
                                 .arg(t->objectName())
                                 .arg(t->viewport()->width())
                                 .arg(columns);
    }
    return faults;
}

// What keeps a window of its own from staying above `frame` under a window
// manager (on X11: a dialog window that names the frame as the window it
// belongs to); empty for the frame, its children, and a window that stays.
inline QStringList unownedOf(const QWidget* window, const QWidget* frame) {
    if (!frame || window == frame || !window->isWindow() || qobject_cast<const QMdiSubWindow*>(window)) return {};
    const QWindow* handle = window->windowHandle();
    const bool dialog = window->windowType() == Qt::Dialog;
    if (dialog && handle && handle->transientParent() == frame->windowHandle()) return {};
    return {window->windowTitle() + QStringLiteral(": not kept above the frame (") +
            (dialog ? QStringLiteral("belongs to no window") : QStringLiteral("no dialog window")) + u')'};
}

// Every window and frame child the player sees now.
inline QList<QWidget*> visibleWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog)) continue;
        out << w;
        for (QMdiArea* area : w->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->isVisible()) out << sub;
    }
    return out;
}

// The windows a walk through the commands puts up: each look (after a
// moment for them to settle) takes the title and the faults of fit of every
// window on the screen, each fault once, after `alsoLook`; a modal window is
// looked at so before it is closed.
class FitWatch {
public:
    explicit FitWatch(std::function<void()> alsoLook = {}) : alsoLook_(std::move(alsoLook)) {}

    // The windows of their own seen are to stay above `frame` as well.
    void keptAbove(const QWidget* frame) { frame_ = frame; }

    void look() {
        QTest::qWait(20);
        if (alsoLook_) alsoLook_();
        for (QWidget* w : visibleWindows()) {
            seen << w->windowTitle();
            for (const QString& f : unfitOf(w) + unownedOf(w, frame_))
                if (!faults.contains(f)) faults << f;
        }
    }
    // Whether a window whose title holds `part` was seen.
    bool saw(const char* part) const {
        bool found = false;
        for (const QString& s : seen) found = found || s.contains(QString::fromUtf8(part));
        return found;
    }

    QStringList faults;
    QSet<QString> seen;

private:
    std::function<void()> alsoLook_;
    QPointer<const QWidget> frame_;
    ModalCloser closer_{[this](QWidget* m) {
        seen << m->windowTitle();
        faults << unfitOf(m) << unownedOf(m, frame_);
    }};
};

}  // namespace testing_support
