#pragma once
// The pick-template window: the steps of Xhmb on the window's own connection
// to the user's filnum.mdb (the shared connection stays as it is, and no
// failure ever replaces the user's file); add, delete and run them on the
// selection board. Top-level and modeless beside the main window.

#include <QWidget>

#include <functional>
#include <memory>

#include "common/platform/alias.h"

class QListWidget;
class QTableWidget;
class QToolButton;

namespace common::platform {
class Database;
}

namespace digitpick::picking {

class frmSltnum : public QWidget {
    Q_OBJECT
public:
    // `selectionChanged` runs after a run changed the selection (the board
    // shows it again).
    explicit frmSltnum(std::function<void()> selectionChanged, QWidget* parent = nullptr);
    ~frmSltnum() override;

    // Opens the database and fills the grid; false (after a message) when the
    // step table cannot be opened.
    bool Form_Load();
    // The number last entered for a new step, kept for the whole process.
    static int intSelect;

    QListWidget* List1 = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    QToolButton* Command1 = nullptr;
    QToolButton* Command2 = nullptr;
    QToolButton* Command3 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // Lists the step kinds of the game's positions (again after the main
    // window changed the game's shape).
    void ShowStepKinds();

private:
    void ShowPickSteps();
    std::function<void()> selectionChanged_;
    std::unique_ptr<plat::Database> db_;
};

}  // namespace digitpick::picking
