#include "common/shell/mdiframe.h"

#include "common/base/ownedwindows.h"
#include "common/base/windowfit.h"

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

namespace common {
inline namespace shell {

namespace {
const char* const kMainChildProperty = "mainChild";

const QMdiSubWindow* frontMaximisedChild(const QMdiArea* area) {
    // The maximised child the player sees: the uppermost one that shows. A
    // plain child over it has a title bar of its own and leaves it in sight.
    const QList<QMdiSubWindow*> children = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if ((*it)->isVisible() && (*it)->isMaximized()) return *it;
    return nullptr;
}

QString childCaption(const QMdiSubWindow* child) {
    const QString own = child->widget() ? child->widget()->windowTitle() : QString();
    return own.isEmpty() ? child->windowTitle() : own;
}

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
    // A child that closes hands the front to the one the player had active
    // before it; by default the area activates, and raises, the next one in
    // the order they were made, the main window after the newest child.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    frame->setCentralWidget(area);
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

void showFrameBarUnlessChildHasOne(QMenuBar* frameBar, QMdiSubWindow* active) {
    const bool childHasMenu = active && active->widget() && active->widget()->findChild<QMenuBar*>() != nullptr;
    frameBar->setVisible(!childHasMenu);
}

MdiFrame::MdiFrame(const QString& title, QWidget* parent)
    : QMainWindow(parent), fitter_(std::make_unique<WindowFitter>()), owner_(std::make_unique<WindowOwner>(this)),
      title_(title) {
    setWindowTitle(title);
    mdiArea = addFrameArea(this);
    areaViewport_ = mdiArea->viewport();
    areaViewport_->installEventFilter(this);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        updateMenuBar(active);
        showTitle();
    });
    resize(1024, 720);
}

MdiFrame::~MdiFrame() {
    // The area outlives this class's part of the object while children go.
    disconnect(mdiArea, nullptr, this, nullptr);
    areaViewport_->removeEventFilter(this);
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        sub->removeEventFilter(this);
        if (sub->widget()) sub->widget()->removeEventFilter(this);
    }
}

QString frameTitle(const QString& frameOwn, const QMdiArea* area) {
    const QMdiSubWindow* front = area ? frontMaximisedChild(area) : nullptr;
    const QString caption = front ? childCaption(front) : QString();
    return caption.isEmpty() ? frameOwn : QStringLiteral("%1 - [%2]").arg(frameOwn, caption);
}

void MdiFrame::showTitle() {
    // A maximised child whose controls sit in the frame's menu bar watches the
    // frame's title and writes its own caption into it, after whatever the
    // frame's title is at that moment, and keeps doing so when it is no
    // longer the one in front: the frame alone writes its title.
    if (!mdiArea) return;  // still being built
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) removeEventFilter(sub);
    const QString wanted = frameTitle(title_, mdiArea);
    if (windowTitle() == wanted) return;
    settingTitle_ = true;
    setWindowTitle(wanted);
    settingTitle_ = false;
}

void MdiFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Any other writer (a child as it maximises or its caption changes) is
    // answered at once.
    if (event->type() == QEvent::WindowTitleChange && !settingTitle_) showTitle();
}

bool MdiFrame::eventFilter(QObject* watched, QEvent* event) {
    // Compared by address: the area's children still send events while the
    // area itself is being destroyed.
    if (watched == areaViewport_) {
        if (event->type() == QEvent::ChildPolished)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child())) {
                sub->installEventFilter(this);
                if (sub->widget()) sub->widget()->installEventFilter(this);
            }
        if (event->type() == QEvent::ChildRemoved) showTitleSoon();
        return false;
    }
    switch (event->type()) {
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::WindowTitleChange: showTitleSoon(); break;
    default: break;
    }
    return false;
}

void MdiFrame::showTitleSoon() {
    // After the area has made its own change (activated another child, say).
    QTimer::singleShot(0, this, [self = QPointer<MdiFrame>(this)] {
        if (self) self->showTitle();
    });
}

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

}  // namespace shell
}  // namespace common
