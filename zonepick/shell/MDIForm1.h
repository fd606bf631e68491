#pragma once
// The multiple-document frame: the main window and the work windows are its
// children; it carries the toolbar and a menu bar of its own that shows only
// while the active child has none.

#include "common/shell/mdiframe.h"

class QAction;
class QMenu;

namespace zonepick::Form1 {
class Form1;
}

namespace zonepick::shell {

class MDIForm1 : public common::MdiFrame {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The open frame, or nullptr.
    static MDIForm1* current();

    // Shows the main window as a child and brings it to the front; false when
    // it could not open the user's databases (already told to the user).
    bool Form_Load();
    Form1::Form1* form1() const { return form1_; }

    void mnuSetDay_Click();
    void Toolbar2_ButtonClick(const QString& key) override;
    void Toolbar2_ButtonMenuClick(const QString& key) override;

    QMenu* mnuUser = nullptr;
    QAction* mnuSetDay = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Form1::Form1* form1_ = nullptr;
};

// What main() runs once the event loop has ended: the frame with every window
// in it is destroyed without its own close handling, so each window's own
// connections close; then the process state's recordsets and databases. The
// databases are whole files again (no write-ahead log beside them), and a
// rename of this session is completed.
void closeSession();

}  // namespace zonepick::shell
