#pragma once
// The multiple-document frame of digitpick: the main window and the work
// windows are its children; it carries the toolbar Toolbar2 and a menu bar of
// its own that shows only while the active child has none.

#include "common/shell/mdiframe.h"

class QAction;
class QMenu;

namespace digitpick::Frmmain {
class Frmmain;
}  // namespace digitpick::Frmmain

namespace digitpick::shell {

class MDIForm1 : public common::MdiFrame {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The open frame, or nullptr.
    static MDIForm1* current();

    // Shows the main window as a maximised child and brings it to the front;
    // false when it could not open the user's databases (already told).
    bool Form_Load();
    Frmmain::Frmmain* frmmain() const { return frmmain_; }

    void Toolbar2_ButtonClick(const QString& key) override;
    void Toolbar2_ButtonMenuClick(const QString& key) override;

    // Menus of the frame.
    QMenu* mnuWindows = nullptr;
    QAction* mnuSy = nullptr;
    QAction* meuYk = nullptr;
    QAction* mnuzhInq = nullptr;
    QAction* mnuCallfd = nullptr;
    QAction* mnuCallZhmb = nullptr;
    QMenu* mnuUser = nullptr;
    QAction* mnuName = nullptr;
    QAction* meuReg = nullptr;
    QAction* mnuSetDay = nullptr;
    QAction* mnuPtset = nullptr;
    QMenu* mnuHelpMenu = nullptr;
    QAction* meuHelp = nullptr;
    QAction* mnuCont = nullptr;
    QAction* mnuMsg = nullptr;
    QAction* mnuPage = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();

    Frmmain::Frmmain* frmmain_ = nullptr;
};

// What main() runs once the event loop has ended: the windows go, then every
// connection closes (no write-ahead log stays beside a file), and a rename of
// this session is completed.
void closeSession();

}  // namespace digitpick::shell
