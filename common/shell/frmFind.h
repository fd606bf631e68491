#pragma once
// The modal picker of named filter settings that both programs share: it
// lists the names of table Canshu of the user's working database on a
// connection of its own, read afresh each time the picker becomes active. A
// double click on a name hands it back in SelectedFilterName and hides the
// picker; closing it picks nothing. The right-button menu deletes (once the
// user confirms) or renames every row of the name under the pointer, the
// names passed as bound values; Cancel or an empty answer renames nothing.

#include <QDialog>
#include <QString>

#include <memory>

#include "common/platform/alias.h"

class QAction;
class QMenu;
class QTableView;

namespace common::platform {
class Database;
class DbError;
class SqlGridModel;
}  // namespace common::platform

namespace common {
inline namespace shell {

class frmFind : public QDialog {
    Q_OBJECT
public:
    // `path`: the user's working database (filnum.mdb).
    explicit frmFind(const QString& path, QWidget* parent = nullptr);
    ~frmFind() override;

    // The name picked by a double click in this showing; empty until one is.
    QString SelectedFilterName;
    // The row picked (its rowid): several rows may bear one name.
    long long SelectedRow = -1;
    bool picked() const { return picked_; }

    // Picks the name in grid row `row` (0-based) and hides; a row that is
    // not there picks nothing.
    void chooseRow(int row);
    // The name of the current row; empty without one.
    QString currentName() const;
    bool hasCurrent() const;
    // The name in grid row `row`.
    QString nameAt(int row) const;

    QTableView* MSFlexGrid1 = nullptr;
    QMenu* mnu = nullptr;
    QAction* mnuDel = nullptr;
    QAction* mnuName = nullptr;

public slots:
    void Form_Activate();
    void MSFlexGrid1_DblClick();
    void mnuDel_Click();
    void mnuName_Click();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void loadList();
    void layoutGrid();
    void tellUnreadable(const plat::DbError& e);
    QString path_;
    std::unique_ptr<plat::Database> db_;
    plat::SqlGridModel* model_ = nullptr;
    bool picked_ = false;
    bool told_ = false;
};

}  // namespace shell
}  // namespace common
