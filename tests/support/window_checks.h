#pragma once
// Whether a window, as the player meets it, fits: wholly inside its room (the
// available screen; for a frame's child, the frame's area), its whole title
// in sight, at least as large as its layout needs, every column of its tables
// in sight; as far as the room allows. Whether its buttons and labels show
// their whole captions, and a window of its own stays above the frame.

#include "tests/support/command_walk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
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

// The caption a button or label shows, its mnemonic marks taken out.
inline QString shownCaption(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// How wide the longest line of `text` is in `w`'s font.
inline int captionWidth(const QWidget* w, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The window or frame child `w` shows in.
inline const QWidget* shownIn(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<const QMdiSubWindow*>(p)) return p;
    return w;
}

// Every button and label of `window` (its own, not those of a frame child
// inside it) that shows only part of its caption, one line a fault.
inline QStringList cutCaptionsOf(const QWidget* window) {
    QStringList faults;
    const QString name = window->windowTitle() + QStringLiteral(": ");
    const auto cut = [&](const QWidget* w, const QString& caption, const QRect& room, int need) {
        const int lines = int(caption.count(u'\n')) + 1;
        const int high = lines * w->fontMetrics().height() - (lines - 1) * w->fontMetrics().leading();
        if (room.width() >= need && room.height() >= std::min(high, w->height())) return;
        faults << name + QStringLiteral("%1 “%2” shows %3×%4 of %5×%6 px")
                             .arg(w->objectName(), caption)
                             .arg(room.width())
                             .arg(room.height())
                             .arg(need)
                             .arg(high);
    };
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || shownIn(b) != window) continue;
        const QString caption = shownCaption(b->text());
        if (caption.isEmpty()) continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = caption;
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(b))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(b))
            contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<const QPushButton*>(b))
            continue;
        const QRect room = b->style()->subElementRect(contents, &opt, b);
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        cut(b, caption, room, captionWidth(b, caption) + icon);
    }
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisible() || shownIn(l) != window || l->wordWrap() || l->textFormat() == Qt::RichText) continue;
        if (Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText) continue;
        const QString caption = l->buddy() ? shownCaption(l->text()) : l->text();
        if (caption.trimmed().isEmpty()) continue;
        const QRect room = l->contentsRect().adjusted(l->indent() > 0 ? l->indent() : 0, 0, 0, 0);
        cut(l, caption, room, captionWidth(l, caption));
    }
    return faults;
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
            for (const QString& f : unfitOf(w) + unownedOf(w, frame_) + cutCaptionsOf(w))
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
        faults << unfitOf(m) << unownedOf(m, frame_) << cutCaptionsOf(m);
    }};
};

}  // namespace testing_support
