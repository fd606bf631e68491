#pragma once
// The modal picker of saved picks that both programs share: it lists table
// SAVE of the user's numsave.mdb on a connection of its own, so the list is
// read afresh each time a picker is made. A double click on a row hands the
// set's idx back in SelectedSaveRow and hides the picker; a double click
// that hits no row (the headings, an empty list) chooses nothing. The
// right-button menu deletes or renames every set named as the current row,
// the names passed as bound values; Cancel or an empty answer renames nothing.
// What a program shows and how its sets are deleted and renamed (one table
// or several) comes with the SavedPicksGrid it passes.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "common/platform/alias.h"

class QAction;
class QMenu;
class QTableView;

namespace common::platform {
class Database;
class SqlGridModel;
}  // namespace common::platform

namespace common {
inline namespace shell {

// head + "yy-m-d日h.m.s秒": the two-digit year, then month, day, hour, minute
// and second without leading zeros ("选号保存于16-8-10日21.5.3秒").
QString timestampName(const QString& head, const QDateTime& when);

struct SavedPicksGrid {
    QStringList columns;  // columns of SAVE shown, in order; column 0 is Name
    QStringList headings;
    std::vector<double> widthShares;  // per column, of the grid's width (missing: the last share)
    std::set<int> hiddenColumns;
    // Every set named `name` removed / renamed; the sets touched. Throw plat::DbError.
    std::function<int(plat::Database&, const QString& name)> deleteByName;
    std::function<int(plat::Database&, const QString& from, const QString& to)> renameByName;
};

class frmnmFind : public QDialog {
    Q_OBJECT
public:
    // `path`: the user's numsave.mdb.
    frmnmFind(const QString& path, SavedPicksGrid grid, QWidget* parent = nullptr);
    ~frmnmFind() override;

    // Chooses the set in grid row `row` (0-based): SelectedSaveRow, then hide.
    // A row that is not there chooses nothing.
    void chooseRow(int row);
    // The name of the set in the current row; empty without one.
    QString currentName() const;

    // The idx of the set chosen; 0 while none is.
    int SelectedSaveRow = 0;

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
    // Called with the idx of a chosen set before the picker hides.
    virtual void chosen(int idx);

private:
    void loadList();
    void layoutColumns();
    SavedPicksGrid grid_;
    std::unique_ptr<plat::Database> db_;
    plat::SqlGridModel* model_ = nullptr;
};

}  // namespace shell
}  // namespace common
