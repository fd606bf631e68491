#pragma once
// The pick-template window: the steps of Xhmb on the window's own connection
// to the user's filnum.mdb; add, delete and run them on the main window.

#include <QWidget>

#include <memory>

#include "common/platform/alias.h"

class QListWidget;
class QPushButton;
class QTableWidget;

namespace common::platform {
class Database;
}

namespace zonepick::Form1 {

class Form1;

class frmSltnum : public QWidget {
    Q_OBJECT
public:
    explicit frmSltnum(Form1& main, QWidget* parent = nullptr);
    ~frmSltnum() override;

    // Opens the database and fills the grid; false (after a message) when the
    // step table cannot be opened.
    bool Form_Load();
    // The number last entered for a new step, kept for the whole process.
    static int intSelect;

    QListWidget* List1 = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void fillSteps();
    Form1& main_;
    std::unique_ptr<plat::Database> db_;
};

}  // namespace zonepick::Form1
