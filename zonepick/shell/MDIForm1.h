#pragma once
// The multiple-document frame: the main window and the work windows are its
// children; it carries the toolbar and a menu bar of its own that shows only
// while the active child has none.

#include <QMainWindow>

#include <map>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace zonepick {
class Form1;
}

namespace zonepick::shell {

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The open frame, or nullptr.
    static MDIForm1* current();

    // Shows the main window as a child and brings it to the front; false when
    // it could not open the user's databases (already told to the user).
    bool Form_Load();
    Form1* form1() const { return form1_; }
    // Adds a work window as a child of the frame and shows it.
    QMdiSubWindow* showChild(QWidget* child);

    void mnuSetDay_Click();
    void Toolbar2_ButtonClick(const QString& key);
    void Toolbar2_ButtonMenuClick(const QString& key);

    QMdiArea* mdiArea = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QMenu* mnuUser = nullptr;
    QAction* mnuSetDay = nullptr;
    // Buttons and menu entries by key.
    std::map<QString, QToolButton*> buttons;
    std::map<QString, QAction*> buttonMenus;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildToolbar();
    void updateMenuBar(QMdiSubWindow* active);
    void showForm1();

    Form1* form1_ = nullptr;
    QMdiSubWindow* form1Window_ = nullptr;
};

// What main() runs once the event loop has ended: the frame with every window
// in it is destroyed without its own close handling, so each window's own
// connections close; then the process state's recordsets and databases. The
// databases are whole files again (no write-ahead log beside them), and a
// rename of this session is completed.
void closeSession();

}  // namespace zonepick::shell
