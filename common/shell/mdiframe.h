#pragma once
// What the multiple-document frame of either program is built from: its
// toolbar, one button a row with text under an icon and some with a
// drop-down of entries beside the face, its children, and its own menu bar.

#include <QString>
#include <QStyle>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAction;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace common {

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
                    const std::function<void(const QString&)>& onEntry,
                    std::map<QString, QToolButton*>& buttons,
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
// Adds a work window as a child of the frame, shows it and makes it active.
QMdiSubWindow* showChild(QMdiArea* area, QWidget* child);

// Qt frames do not merge child menus: the frame's own bar stands in only
// while the active child has no bar of its own.
void showFrameBarUnlessChildHasOne(QMenuBar* frameBar, QMdiSubWindow* active);

}  // namespace common
