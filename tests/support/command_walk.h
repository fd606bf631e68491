#pragma once
// Every command a player can give a window: the entries of its menu bars
// (submenus opened), the buttons of its toolbars; run one after another with
// whatever they open answered as a player leaving it would (a modal window
// closed, a question cancelled).

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace testing_support {

inline void addCommands(const QList<QAction*>& actions, QList<QPointer<QAction>>& out) {
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        if (a->menu())
            addCommands(a->menu()->actions(), out);
        else
            out << a;
    }
}

// The menu entries of `window` (its menu bars and its toolbar buttons' menus).
inline QList<QPointer<QAction>> commandsOf(const QWidget* window) {
    QList<QPointer<QAction>> out;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) addCommands(bar->actions(), out);
    for (const QToolButton* b : window->findChildren<QToolButton*>())
        if (b->menu()) addCommands(b->menu()->actions(), out);
    return out;
}

// Gives the command as a player does: its menu opened first (a menu that
// fills or enables its entries as it opens does so), then the entry chosen.
inline void give(QAction* a) {
    for (QObject* o : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o)) emit m->aboutToShow();
    if (a->isEnabled()) a->trigger();
}

// Gives every command of `window`, then calls `after` each time; the
// buttons of its toolbars too. Stops once `window` is gone or
// `frameGone` says the frame it lives in is.
inline void runCommands(QWidget* window, const std::function<bool()>& frameGone, const std::function<void()>& after) {
    const QPointer<QWidget> alive(window);
    for (const QPointer<QAction>& a : commandsOf(window)) {
        if (!alive || frameGone()) return;
        if (!a) continue;
        give(a);
        after();
    }
    for (QToolButton* b : window->findChildren<QToolButton*>()) {
        if (!alive || frameGone()) return;
        if (qobject_cast<QToolBar*>(b->parentWidget()) && b->isEnabled()) {
            b->click();
            after();
        }
    }
}

// Closes every modal window as soon as it is up, while it lives: `seen`, when
// given, is shown each one first.
class ModalCloser {
public:
    explicit ModalCloser(std::function<void(QWidget*)> seen = {}) : seen_(std::move(seen)) {
        timer_.setInterval(30);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                if (seen_) seen_(m);
                m->close();
            }
        });
        timer_.start();
    }

private:
    std::function<void(QWidget*)> seen_;
    QTimer timer_;
};

// Every window of a program's list of `count` windows (named by `nameOf`
// of its number) is among `opened`; and the count is the list's: a window
// added after the last one counted would be walked by nothing.
inline void expectEveryWindowOpened(const QSet<QString>& opened, int count, const std::function<QString(int)>& nameOf) {
    QStringList missing;
    for (int w = 0; w < count; ++w)
        if (!opened.contains(nameOf(w))) missing << nameOf(w);
    EXPECT_TRUE(missing.isEmpty()) << "no command opens " << missing.join(u' ').toStdString();
    EXPECT_TRUE(nameOf(count).isEmpty()) << "the count of windows stops before " << nameOf(count).toStdString();
}

}  // namespace testing_support
