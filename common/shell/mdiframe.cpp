#include "common/shell/mdiframe.h"

#include <QAction>
#include <QChildEvent>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace common::inline shell {

namespace {
const char* const kMainChildProperty = "mainChild";

// Keeps every child the area shows inside the area: the area places a new
// child where it overlaps the others least, and a child of its own size
// (the size its design gives it) then reaches past the area's right and
// bottom edges, its controls out of sight. A child larger than the area is
// made as large as the area.
class ChildFitter : public QObject {
public:
    explicit ChildFitter(QMdiArea* area) : QObject(area), area_(area), viewport_(area->viewport()) {
        viewport_->installEventFilter(this);
    }

    void fit(QMdiSubWindow* sub) const {
        if (!area_->isVisible() || sub->isMaximized() || sub->isMinimized()) return;
        const QSize room = area_->viewport()->size();
        if (room.isEmpty()) return;
        QRect g = sub->geometry();
        g.setSize(g.size().boundedTo(room).expandedTo(sub->minimumSize()));
        g.moveLeft(std::clamp(g.left(), 0, std::max(0, room.width() - g.width())));
        g.moveTop(std::clamp(g.top(), 0, std::max(0, room.height() - g.height())));
        if (g != sub->geometry()) sub->setGeometry(g);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Compared by address only: the area's children are still sending
        // events while the area itself is being destroyed, when asking it
        // for its viewport would call into a half-gone object.
        if (watched == viewport_) {
            if (event->type() == QEvent::ChildPolished)
                if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                    sub->installEventFilter(this);
            return false;
        }
        if (event->type() == QEvent::Show) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
                fit(sub);
                // The area may place the child once more as it shows.
                QTimer::singleShot(0, sub, [self = QPointer<ChildFitter>(this), sub] {
                    if (self) self->fit(sub);
                });
            }
        }
        return false;
    }

private:
    QMdiArea* area_;
    QObject* viewport_;
};

}  // namespace

void addToolButtons(QToolBar* bar, QWidget* owner, const std::vector<ToolButtonDef>& defs,
                    const std::function<void(const QString&)>& onButton,
                    const std::function<void(const QString&)>& onEntry, std::map<QString, QToolButton*>& buttons,
                    std::map<QString, QAction*>& entries) {
    for (const auto& def : defs) {
        const QString key = QString::fromLatin1(def.key);
        auto* b = new QToolButton(bar);
        b->setObjectName(key);
        b->setText(QString::fromUtf8(def.caption));
        b->setIcon(owner->style()->standardIcon(def.icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QObject::connect(b, &QToolButton::clicked, owner, [onButton, key] { onButton(key); });
        if (!def.menu.empty()) {
            auto* menu = new QMenu(b);
            for (const auto& [entryKey, caption] : def.menu) {
                const QString k = QString::fromLatin1(entryKey);
                QAction* a = menu->addAction(QString::fromUtf8(caption));
                a->setObjectName(k);
                QObject::connect(a, &QAction::triggered, owner, [onEntry, k] { onEntry(k); });
                entries[k] = a;
            }
            b->setMenu(menu);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        bar->addWidget(b);
        buttons[key] = b;
    }
}

QMdiArea* addFrameArea(QMainWindow* frame) {
    auto* area = new QMdiArea(frame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // By default activating a child restores the maximised one it covers
    // (and maximises the new one), so the main window would jump between
    // maximised and normal with every list opened or closed.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    frame->setCentralWidget(area);
    new ChildFitter(area);
    // Ctrl+F4 closes the active child wherever the focus is inside the frame:
    // a child's own system menu sees the key only while its frame has the
    // focus, and not at all once it is maximised (its controls then sit in
    // the frame's menu bar). The main window is not closed this way.
    auto* closeChild = new QAction(frame);
    closeChild->setObjectName(QStringLiteral("closeActiveChild"));
    closeChild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    closeChild->setShortcutContext(Qt::WindowShortcut);
    frame->addAction(closeChild);
    QObject::connect(closeChild, &QAction::triggered, area, [area] {
        QMdiSubWindow* active = area->activeSubWindow();
        if (active && !active->property(kMainChildProperty).toBool()) active->close();
    });
    // The children's own Ctrl+F4 would make the key ambiguous, and then
    // nothing closes: theirs keeps its caption but gives up the key.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
        if (!sub || !sub->systemMenu()) return;
        const QKeySequence key(Qt::CTRL | Qt::Key_F4);
        for (QAction* a : sub->systemMenu()->actions()) {
            if (a->shortcut() != key) continue;
            a->setShortcut({});
            a->setText(a->text() + QLatin1Char('\t') + key.toString(QKeySequence::NativeText));
        }
    });
    return area;
}

QToolBar* addFrameToolbar(QMainWindow* frame) {
    QToolBar* bar = frame->addToolBar(QStringLiteral("Toolbar2"));
    bar->setObjectName(QStringLiteral("Toolbar2"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMovable(false);
    return bar;
}

QMdiSubWindow* addMainChild(QMdiArea* area, QWidget* main) {
    QMdiSubWindow* w = area->addSubWindow(main);
    w->setProperty(kMainChildProperty, true);
    w->setWindowTitle(main->windowTitle());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

void showMaximizedAtFront(QMdiArea* area, QMdiSubWindow* child) {
    child->showMaximized();
    child->raise();
    area->setActiveSubWindow(child);
}

QMdiSubWindow* showChild(QMdiArea* area, QWidget* child) {
    QMdiSubWindow* w = area->addSubWindow(child);
    w->show();
    area->setActiveSubWindow(w);
    return w;
}

void showFrameBarUnlessChildHasOne(QMenuBar* frameBar, QMdiSubWindow* active) {
    const bool childHasMenu = active && active->widget() && active->widget()->findChild<QMenuBar*>() != nullptr;
    frameBar->setVisible(!childHasMenu);
}

MdiFrame::MdiFrame(const QString& title, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(title);
    mdiArea = addFrameArea(this);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &MdiFrame::updateMenuBar);
    resize(1024, 720);
}

MdiFrame::~MdiFrame() {
    // The area outlives this class's part of the object while children go.
    disconnect(mdiArea, nullptr, this, nullptr);
}

QMdiSubWindow* MdiFrame::showChild(QWidget* child) { return common::showChild(mdiArea, child); }

void MdiFrame::buildToolbar(const std::vector<ToolButtonDef>& defs) {
    Toolbar2 = addFrameToolbar(this);
    addToolButtons(
        Toolbar2, this, defs, [this](const QString& key) { Toolbar2_ButtonClick(key); },
        [this](const QString& key) { Toolbar2_ButtonMenuClick(key); }, buttons, buttonMenus);
}

bool MdiFrame::loadMain(const std::function<QWidget*()>& make, const std::function<bool()>& initialise) {
    if (!mainChild_) {
        mainChild_ = addMainChild(mdiArea, make());
        if (!initialise()) return false;
    }
    showMain();
    return true;
}

void MdiFrame::showMain() {
    if (!mainChild_) return;
    showMaximizedAtFront(mdiArea, mainChild_);
    updateMenuBar(mainChild_);
}

void MdiFrame::updateMenuBar(QMdiSubWindow* active) { showFrameBarUnlessChildHasOne(menuBar(), active); }

}  // namespace common::inline shell
