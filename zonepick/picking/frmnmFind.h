#pragma once
// The modal picker of saved picks: lists SAVE on its own connection; a double
// click hands the set's Idx back in SelectedSaveRow and hides the picker.

#include <QDialog>

#include <memory>

class QAction;
class QMenu;
class QTableView;

namespace plat {
class Database;
class SqlGridModel;
}  // namespace plat

namespace zonepick {

class frmnmFind : public QDialog {
    Q_OBJECT
public:
    // `path`: the user's numsave.mdb.
    explicit frmnmFind(const QString& path, QWidget* parent = nullptr);
    ~frmnmFind() override;

    // Chooses the set in grid row `row` (0-based): SelectedSaveRow and hide.
    void chooseRow(int row);
    // The name of the set in the current row; empty without one.
    QString currentName() const;
    int rowCount() const;

    QTableView* MSFlexGrid1 = nullptr;
    QMenu* Mnu = nullptr;
    QAction* mnuDel = nullptr;
    QAction* mnuName = nullptr;

public slots:
    void MSFlexGrid1_DblClick();
    void mnuDel_Click();
    void mnuName_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void loadList();
    void layoutColumns();
    std::unique_ptr<plat::Database> db_;
    plat::SqlGridModel* model_ = nullptr;
};

}  // namespace zonepick
