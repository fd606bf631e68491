#pragma once
// What the multiple-document frame of either program is built from: its
// toolbar, one button a row with text under an icon and some with a
// drop-down of entries beside the face, its children, and its own menu bar.

#include <QMainWindow>
#include <QString>
#include <QStyle>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace common {
inline namespace base {
class WindowFitter;
class WindowOwner;
}  // namespace base
}  // namespace common

namespace common {
inline namespace shell {

struct ToolButtonDef {
    const char* key;
    const char* caption;
    QStyle::StandardPixmap icon;
    // Drop-down entries, key and caption; none for a plain button.
    std::vector<std::pair<const char*, const char*>> menu;
};

// Adds the buttons to `bar` in order, icons from `owner`'s style; a click on a
// face calls onButton with its key, an entry onEntry with the entry's key,
// both only while `owner` lives. Buttons and entries are recorded by key.
void addToolButtons(QToolBar* bar, QWidget* owner, const std::vector<ToolButtonDef>& defs,
                    const std::function<void(const QString&)>& onButton,
                    const std::function<void(const QString&)>& onEntry, std::map<QString, QToolButton*>& buttons,
                    std::map<QString, QAction*>& entries);

// The caption of the help menu, one name in both programs.
inline const char* const kHelpMenuCaption = "帮助(&H)";

// The frame's area for its children, its central widget. A child keeps its
// own state when another one is activated: the main window stays maximised
// under a list, and its controls stay where they are. Ctrl+F4 closes the
// active child but the main window.
QMdiArea* addFrameArea(QMainWindow* frame);

// The frame's toolbar Toolbar2: text under the icons, not movable.
QToolBar* addFrameToolbar(QMainWindow* frame);

// Adds the program's main window to the frame as a child that closing only
// hides, titled as the window.
QMdiSubWindow* addMainChild(QMdiArea* area, QWidget* main);
// Shows a child maximised at the front and makes it the active one.
void showMaximizedAtFront(QMdiArea* area, QMdiSubWindow* child);

// Qt frames do not merge child menus: the frame's own bar stands in only
// while the active child has no bar of its own.
void showFrameBarUnlessChildHasOne(QMenuBar* frameBar, QMdiSubWindow* active);

// The title of a frame whose own title is `frameOwn`: "frameOwn - [caption]"
// with the caption of the maximised child the player sees in front, the
// uppermost maximised one that shows (a plain child over it shows its own
// caption on its own title bar); `frameOwn` alone while no child that shows
// is maximised. Which window has the focus does not enter: a window of its
// own (a report, the about box) over the frame leaves the frame's title as
// it was.
QString frameTitle(const QString& frameOwn, const QMdiArea* area);

// The multiple-document frame of either program, MDIForm1: the program's
// main window and its work windows are children of its area; it carries the
// toolbar Toolbar2 and a menu bar of its own that shows only while the
// active child has none. The program adds its menus, its buttons and what a
// click on them runs, and makes its main window.
class MdiFrame : public QMainWindow {
    Q_OBJECT
public:
    MdiFrame(const QString& title, QWidget* parent);
    ~MdiFrame() override;

    virtual void Toolbar2_ButtonClick(const QString& key) = 0;
    virtual void Toolbar2_ButtonMenuClick(const QString& key) = 0;

    QMdiArea* mdiArea = nullptr;
    QToolBar* Toolbar2 = nullptr;
    // Buttons and drop-down entries by key.
    std::map<QString, QToolButton*> buttons;
    std::map<QString, QAction*> buttonMenus;

protected:
    // Adds Toolbar2 with `defs`; a click runs the handlers above.
    void buildToolbar(const std::vector<ToolButtonDef>& defs);
    // Shows the main window as a maximised child at the front. The first call
    // makes it (`make`) and then initialises it; false when that failed
    // (already told to the user).
    bool loadMain(const std::function<QWidget*()>& make, const std::function<bool()>& initialise);
    // Brings the main window, once made, to the front.
    void showMain();

    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMenuBar(QMdiSubWindow* active);
    // Puts frameTitle() up; the frame alone writes its title.
    void showTitle();
    void showTitleSoon();

    QMdiSubWindow* mainChild_ = nullptr;
    // Every window of the program fits its screen while the frame lives.
    std::unique_ptr<base::WindowFitter> fitter_;
    // The dialog windows the program shows stay above the frame.
    std::unique_ptr<base::WindowOwner> owner_;
    QString title_;
    QObject* areaViewport_ = nullptr;
    bool settingTitle_ = false;
};

}  // namespace shell
}  // namespace common
