#include "common/base/windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace common {
inline namespace base {

namespace {

QMdiArea* areaOf(const QWidget* window) {
    const auto* sub = qobject_cast<const QMdiSubWindow*>(window);
    return sub ? sub->mdiArea() : nullptr;
}

// Windows of their own that a program opens: not menus, tooltips and the
// like, which place themselves by what they belong to.
bool fits(const QWidget* w) {
    if (qobject_cast<const QMdiSubWindow*>(w)) return true;
    if (!w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// The widest of the tables' columns, beyond what each table has now.
int tablesShortOf(const QWidget* content) {
    int shortOf = 0;
    for (const QTableView* t : content->findChildren<QTableView*>()) {
        if (!t->isVisibleTo(content) || !t->model()) continue;
        const QHeaderView* rows = t->verticalHeader();
        const int need = t->horizontalHeader()->length() +
                         (rows->isVisibleTo(t) ? std::max(rows->width(), rows->sizeHint().width()) : 0) +
                         2 * t->frameWidth() + t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
        shortOf = std::max(shortOf, need - t->width());
    }
    return shortOf;
}

// The whole title beside the icon and the buttons of a title bar.
int titleWidth(const QWidget* window) {
    const QString title = window->windowTitle();
    if (title.isEmpty()) return 0;
    const int button = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return window->fontMetrics().horizontalAdvance(title) + 5 * std::max(button, 16);
}

// The start of a span of `length` from `start`, moved as little as keeps it
// within lo..hi; lo when it is longer than that.
int placedWithin(int start, int length, int lo, int hi) { return std::clamp(start, lo, std::max(lo, hi + 1 - length)); }

}  // namespace

QRect windowRoom(const QWidget* window) {
    if (QMdiArea* area = areaOf(window)) return QRect(QPoint(0, 0), area->viewport()->size());
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize contentSize(const QWidget* window) {
    const auto* sub = qobject_cast<const QMdiSubWindow*>(window);
    const QWidget* content = sub && sub->widget() ? sub->widget() : window;
    QSize need = content->minimumSizeHint().expandedTo(content->minimumSize()).expandedTo(QSize(0, 0));
    need.setWidth(std::max(need.width(), content->width() + tablesShortOf(content)));
    if (sub && content != window) {
        const QMargins m = sub->contentsMargins();
        need += QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    need.setWidth(std::max(need.width(), titleWidth(window)));
    return need;
}

QMargins reportedDecoration(const QWidget* window) {
    const QRect g = window->geometry(), f = window->frameGeometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

namespace {
const char* const kFittedDecoration = "fittedDecoration";

// The decoration a window was last fitted with, as reported then.
QRect asRect(const QMargins& m) { return QRect(m.left(), m.top(), m.right(), m.bottom()); }
}  // namespace

void fitWindow(QWidget* window, const DecorationOf& decorationOf) {
    if (window->isMaximized() || window->isMinimized() || window->isFullScreen()) return;
    const QRect room = windowRoom(window);
    if (room.isEmpty()) return;
    QRect g = window->geometry();
    // A frame's child is placed inside the frame's area; a window of its own
    // with its window manager's frame around it, which the platform reports
    // only once the window manager has taken the window: till then as much
    // as a window manager draws is reserved.
    QMargins frameMargins;
    if (window->isWindow()) {
        const QMargins reported = decorationOf ? decorationOf(window) : reportedDecoration(window);
        window->setProperty(kFittedDecoration, asRect(reported));
        frameMargins = reported.isNull() ? kUnreportedDecoration : reported;
    }
    const QSize decoration(frameMargins.left() + frameMargins.right(), frameMargins.top() + frameMargins.bottom());
    const QPoint offset(frameMargins.left(), frameMargins.top());
    const QRect frame(g.topLeft() - offset, g.size() + decoration);
    const bool fixed = window->minimumSize() == window->maximumSize();
    QSize size = fixed ? g.size() : g.size().expandedTo(contentSize(window));
    size = size.boundedTo(room.size() - decoration).expandedTo(window->minimumSize());
    QRect outer(frame.topLeft(), size + decoration);
    if (window->isWindow() && !window->testAttribute(Qt::WA_Moved)) {
        // Placed by no one yet: a window manager would put it where it finds
        // room, partly off the screen as well. It opens over the window the
        // player works in, else in the middle of the screen.
        const QWidget* over = QApplication::activeWindow();
        const QRect centre = over && over != window && over->isVisible() ? over->frameGeometry() : room;
        outer.moveCenter(centre.center());
    }
    outer.moveLeft(placedWithin(outer.left(), outer.width(), room.left(), room.right()));
    outer.moveTop(placedWithin(outer.top(), outer.height(), room.top(), room.bottom()));
    const QRect fitted(outer.topLeft() + offset, size);
    if (fitted != g) window->setGeometry(fitted);
    // A layout may give a table only part of what the window grew by.
    const auto* sub = qobject_cast<const QMdiSubWindow*>(window);
    const QWidget* content = sub ? sub->widget() : window;
    for (int round = 0; round < 3 && !fixed && content; ++round) {
        const int shortOf = tablesShortOf(content);
        const QRect r = windowRoom(window);
        const int widest = r.width() - decoration.width();
        if (shortOf <= 0 || window->width() >= widest) break;
        const int width = std::min(widest, window->width() + shortOf);
        QRect again = window->geometry().adjusted(-frameMargins.left(), 0, frameMargins.right(), 0);
        again.setWidth(width + decoration.width());
        again.moveLeft(placedWithin(again.left(), again.width(), r.left(), r.right()));
        window->setGeometry(again.left() + frameMargins.left(), window->y(), width, window->height());
    }
}

WindowFitter::WindowFitter(DecorationOf decorationOf) : decorationOf_(std::move(decorationOf)) {
    qApp->installEventFilter(this);
}

WindowFitter::~WindowFitter() { qApp->removeEventFilter(this); }

bool WindowFitter::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Resize) {
        // An area's room shrinks as its scroll bars come: its children stay inside.
        if (auto* area = qobject_cast<QMdiArea*>(w->parentWidget()); area && area->viewport() == w)
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->isVisible()) fitWindow(sub);
        return false;
    }
    if (event->type() == QEvent::Move && w->isWindow() && w->isVisible()) {
        // The window manager has taken the window and reports its frame (or
        // a new one): fitted once more with it. A move by the player leaves
        // the frame as it was, and the window where the player put it.
        const QVariant fitted = w->property(kFittedDecoration);
        const QMargins now = decorationOf_ ? decorationOf_(w) : reportedDecoration(w);
        if (fitted.isValid() && fitted.toRect() != asRect(now)) fitWindow(w, decorationOf_);
        return false;
    }
    if (event->type() != QEvent::Show) return false;
    if (!fits(w)) return false;
    fitWindow(w, decorationOf_);
    // An area may place its child once more as it shows, a window manager a window.
    QTimer::singleShot(0, w, [decorationOf = decorationOf_, p = QPointer<QWidget>(w)] {
        if (p && p->isVisible()) fitWindow(p, decorationOf);
    });
    return false;
}

}  // namespace base
}  // namespace common
