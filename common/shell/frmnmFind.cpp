/*
 * Lists the rows of table SAVE in a grid whose columns, headings, widths, delete and rename
 * functions come from the SavedPicksGrid, and returns the idx of the chosen row. The connection is
 * opened once, in the constructor, and the model reads through a pointer to it. A double click
 * passes through chooseRow, which looks up idx, calls chosen and accepts. Delete and rename work
 * by the name in the first column and then reload the grid.
 */
#include "common/shell/frmnmFind.h"

#include "common/platform/db.h"
#include "common/platform/gridmodel.h"
#include "common/shell/pickergrid.h"

#include <QMenu>
#include <QTableView>

#include <cmath>

namespace common {
inline namespace shell {

// Only the year is padded: 5 March 2024, 14:07:09 gives the head followed by "24-3-5日14.7.9秒", and
// 2005 gives "05". The arguments are filled in before the head is joined on, so a percent sign in
// the head is left alone.
QString timestampName(const QString& head, const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    return head + QStringLiteral("%1-%2-%3日%4.%5.%6秒")
                      .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                      .arg(d.month())
                      .arg(d.day())
                      .arg(t.hour())
                      .arg(t.minute())
                      .arg(t.second());
}

frmnmFind::frmnmFind(const QString& path, SavedPicksGrid grid, QWidget* parent)
    : QDialog(parent), grid_(std::move(grid)) {
    setObjectName(QStringLiteral("frmnmFind"));
    setWindowTitle(QStringLiteral("历史选号设置保存（双击指定调用该期）"));
    resize(525, 373);  // 7875 x 5595 twips
    model_ = new plat::SqlGridModel(this);
    MSFlexGrid1 = shell::makeGrid(this, model_, QAbstractItemView::SelectItems);

    const shell::Menu menu = shell::makeMenu(QStringLiteral("Mnu"), this);
    Mnu = menu.menu;
    mnuDel = menu.del;
    mnuName = menu.rename;
    connect(mnuDel, &QAction::triggered, this, &frmnmFind::mnuDel_Click);
    connect(mnuName, &QAction::triggered, this, &frmnmFind::mnuName_Click);
    connect(MSFlexGrid1, &QTableView::doubleClicked, this, &frmnmFind::MSFlexGrid1_DblClick);
    connect(MSFlexGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Mnu->exec(MSFlexGrid1->viewport()->mapToGlobal(p)); });

    try {
        db_ = plat::Database::open(path);
    } catch (const plat::DbError&) {
        db_.reset();  // an unreadable file lists nothing, and nothing can be chosen
    }
    loadList();
}

// Detaches the model while db_ still exists; the model itself is destroyed later, with the other
// children.
frmnmFind::~frmnmFind() { model_->clear(); }

void frmnmFind::loadList() {
    if (!db_) {
        model_->clear();
        return;
    }
    try {
        model_->setSource(db_.get(), QStringLiteral("SAVE"), grid_.columns);
        model_->setHeaders(grid_.headings);
    } catch (const plat::DbError&) {
        // A failed read leaves an empty grid without a message.
        model_->clear();
    }
    layoutColumns();
}

void frmnmFind::layoutColumns() {
    MSFlexGrid1->setGeometry(0, 0, width(), height());
    const int w = MSFlexGrid1->width();
    const int cols = model_->columnCount();
    // Hiding is applied even when no widths are given. Columns beyond the list of shares reuse the
    // last one: shares 0.5 and 0.2 on a grid 500 wide give three columns 250, 100 and 100. A share
    // of 0 leaves the width as it is.
    for (int c = 0; c < cols; ++c) {
        MSFlexGrid1->setColumnHidden(c, grid_.hiddenColumns.count(c) != 0);
        if (grid_.widthShares.empty()) continue;
        const double share = c < static_cast<int>(grid_.widthShares.size())
                                 ? grid_.widthShares[static_cast<std::size_t>(c)]
                                 : grid_.widthShares.back();
        if (share > 0) MSFlexGrid1->setColumnWidth(c, static_cast<int>(std::lround(w * share)));
    }
}

void frmnmFind::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layoutColumns();
}

// Does nothing here; chooseRow calls it with the idx just before the dialog is accepted.
void frmnmFind::chosen(int) {}

void frmnmFind::chooseRow(int row) {
    if (!db_ || row < 0 || row >= model_->rowCount()) return;
    QVariant idx;
    try {
        // The grid identifies a row by its rowid, while the caller needs the idx column, so it is
        // looked up at the moment of choosing.
        idx = db_->scalar(QStringLiteral("SELECT idx FROM SAVE WHERE rowid = ?"), {model_->keyAt(row)});
    } catch (const plat::DbError&) {
        return;
    }
    // A missing, NULL, zero or non-numeric idx picks nothing, and the dialog stays open.
    // SelectedSaveRow therefore changes only for a usable row.
    if (idx.isNull() || idx.toInt() == 0) return;
    SelectedSaveRow = idx.toInt();
    chosen(SelectedSaveRow);
    accept();
}

void frmnmFind::MSFlexGrid1_DblClick() {
    const QModelIndex i = MSFlexGrid1->currentIndex();
    if (!i.isValid()) return;
    chooseRow(i.row());
}

QString frmnmFind::currentName() const {
    const QModelIndex i = MSFlexGrid1->currentIndex();
    if (!i.isValid()) return {};
    // Cells are selected singly, so the current one may lie in another column; the name is still
    // taken from column 0 of its row.
    return model_->value(i.row(), 0).toString();
}

void frmnmFind::mnuDel_Click() {
    const QString name = currentName();
    // An empty name covers both no current row and a row without a name. A grid description
    // without a delete function makes the menu entry do nothing.
    if (!db_ || name.isEmpty() || !grid_.deleteByName) return;
    try {
        grid_.deleteByName(*db_, name);
    } catch (const plat::DbError& e) {
        shell::tellFailure(QStringLiteral("选号没有删除。"), e, QStringLiteral("删除失败"));
    }
    // Done after a failure as well, so the grid matches the table; the reload is followed by a new
    // layout of the columns.
    model_->reload();
    layoutColumns();
}

void frmnmFind::mnuName_Click() {
    const QString name = currentName();
    if (!db_ || name.isEmpty() || !grid_.renameByName) return;
    // The old name was read before this question, so the rename does not depend on which cell is
    // current afterwards. No answer leaves the table as it was.
    const auto answer = shell::askNewName();
    if (!answer) return;
    try {
        grid_.renameByName(*db_, name, *answer);
    } catch (const plat::DbError& e) {
        shell::tellFailure(QStringLiteral("选号没有改名。"), e, QStringLiteral("改名失败"));
    }
    model_->reload();
    layoutColumns();
}

}  // namespace shell
}  // namespace common
