/*
 * Shows the names stored in table Canshu in a one-column grid and returns the one chosen, or
 * deletes or renames all rows of a name. The dialog owns the database connection and the model
 * reads through a plain pointer to it, so the model is cleared before the connection is replaced
 * or destroyed. Activation reopens the file, reloads the list and restores the current name, while
 * edits reload over the open connection. Database errors end in a message to the user.
 */
#include "common/shell/frmFind.h"

#include "common/platform/db.h"
#include "common/platform/gridmodel.h"
#include "common/platform/prompter.h"
#include "common/shell/pickergrid.h"

#include <QEvent>
#include <QMenu>
#include <QTableView>

#include <cmath>

namespace common {
inline namespace shell {

frmFind::frmFind(const QString& path, QWidget* parent) : QDialog(parent), path_(path) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("过滤设置保存（双击指定调用该期）"));
    resize(400, 300);
    model_ = new plat::SqlGridModel(this);
    model_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MSFlexGrid1 = shell::makeGrid(this, model_, QAbstractItemView::SelectRows);

    const shell::Menu menu = shell::makeMenu(QStringLiteral("mnu"), this);
    mnu = menu.menu;
    mnuDel = menu.del;
    mnuName = menu.rename;
    connect(mnuDel, &QAction::triggered, this, &frmFind::mnuDel_Click);
    connect(mnuName, &QAction::triggered, this, &frmFind::mnuName_Click);
    connect(MSFlexGrid1, &QTableView::doubleClicked, this, &frmFind::MSFlexGrid1_DblClick);
    connect(MSFlexGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The menu acts on the name under the pointer.
        const QModelIndex at = MSFlexGrid1->indexAt(p);
        // A click below the last row hits no index and opens no menu, so the actions cannot fall
        // on a row the user did not point at.
        if (!at.isValid()) return;
        MSFlexGrid1->setCurrentIndex(at);
        mnu->popup(MSFlexGrid1->viewport()->mapToGlobal(p));
    });
    Form_Activate();
}

// The model is a child object, destroyed by the base class only after db_ is gone. Clearing it
// here detaches it while the connection still exists.
frmFind::~frmFind() { model_->clear(); }

bool frmFind::event(QEvent* e) {
    // Every time the picker becomes active the names are read again.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

void frmFind::Form_Activate() {
    // A null string means there was no current row. A row whose name is NULL gives an empty but
    // non-null string through nameAt, so it can still be found again below.
    const QString current = hasCurrent() ? currentName() : QString();
    // The model lets go of the old connection before reset() destroys it. If opening then fails,
    // db_ stays null and loadList shows an empty grid.
    model_->clear();
    db_.reset();
    try {
        db_ = plat::Database::open(path_);
    } catch (const plat::DbError& e) {
        tellUnreadable(e);
    }
    loadList();
    // The name that was current stays so where it still stands.
    for (int r = 0; !current.isNull() && r < model_->rowCount(); ++r)
        if (model_->value(r, 0).toString() == current) {
            MSFlexGrid1->setCurrentIndex(model_->index(r, 0));
            break;
        }
}

void frmFind::tellUnreadable(const plat::DbError& e) {
    // An unreadable file lists nothing; the user hears why once.
    if (told_) return;
    // Set before the message is shown, because closing the message can activate the picker again
    // and lead back here. It is not reset, so one dialog object reports this once.
    told_ = true;
    shell::tellFailure(QStringLiteral("无法读取保存的过滤设置。"), e, QStringLiteral("数据库错误"));
}

void frmFind::loadList() {
    if (!db_) {
        model_->clear();
        layoutGrid();
        return;
    }
    try {
        model_->setSource(db_.get(), QStringLiteral("Canshu"), {QStringLiteral("Name")});
        model_->setHeaders({QStringLiteral("Name")});
    } catch (const plat::DbError& e) {
        model_->clear();
        tellUnreadable(e);
    }
    layoutGrid();
}

void frmFind::layoutGrid() {
    MSFlexGrid1->setGeometry(0, 0, width(), height());
    // The single column takes 80% of the grid: 400 pixels wide gives 320. A cleared model may have
    // no column to size.
    if (model_->columnCount() > 0) MSFlexGrid1->setColumnWidth(0, int(std::lround(MSFlexGrid1->width() * 0.8)));
}

void frmFind::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layoutGrid();
}

QString frmFind::nameAt(int row) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    const QVariant v = model_->value(row, 0);
    return v.isNull() ? QStringLiteral("") : v.toString();
}

bool frmFind::hasCurrent() const {
    const QModelIndex i = MSFlexGrid1->currentIndex();
    return i.isValid() && i.row() < model_->rowCount();
}

QString frmFind::currentName() const { return hasCurrent() ? nameAt(MSFlexGrid1->currentIndex().row()) : QString(); }

void frmFind::chooseRow(int row) {
    // Rows outside the grid are refused here as well as in the double-click handler, since the
    // method is public.
    if (row < 0 || row >= model_->rowCount()) return;
    SelectedFilterName = nameAt(row);
    SelectedRow = model_->keyAt(row);
    // The results are filled in before accept() ends the modal loop, so the caller finds them
    // ready.
    picked_ = true;
    accept();
}

void frmFind::MSFlexGrid1_DblClick() {
    if (!hasCurrent()) return;
    chooseRow(MSFlexGrid1->currentIndex().row());
}

void frmFind::mnuDel_Click() {
    if (!db_ || !hasCurrent()) return;
    // The name is copied before the question, since closing the message may activate the picker
    // and rebuild the grid. No is the default button, so pressing Enter deletes nothing.
    const QString name = currentName();
    // Every row of the name goes at once and cannot come back: asked first.
    if (plat::prompter().message(
            QStringLiteral("是否删除过滤设置“%1”？同名的设置将一起删除，删除后不能恢复。").arg(name),
            plat::mb::YesNo | plat::mb::Question | plat::mb::DefaultButton2,
            QStringLiteral("删除过滤设置")) != plat::mb::Yes)
        return;
    try {
        db_->execute(QStringLiteral("DELETE FROM Canshu WHERE Name = ?1"), {name});
    } catch (const plat::DbError& e) {
        shell::tellFailure(QStringLiteral("过滤设置没有删除。"), e, QStringLiteral("删除失败"));
    }
    // Reloading after a failure too makes the grid show what the table really holds.
    model_->reload();
    layoutGrid();
}

void frmFind::mnuName_Click() {
    if (!db_ || !hasCurrent()) return;
    const QString name = currentName();
    const auto answer = shell::askNewName();
    if (!answer) return;
    try {
        // ?1 is the new name and ?2 the old one. Renaming "A" to an existing "B" puts both groups
        // under "B", and a later delete of "B" removes them together.
        db_->execute(QStringLiteral("UPDATE Canshu SET Name = ?1 WHERE Name = ?2"), {*answer, name});
    } catch (const plat::DbError& e) {
        shell::tellFailure(QStringLiteral("过滤设置没有改名。"), e, QStringLiteral("改名失败"));
    }
    model_->reload();
    layoutGrid();
}

}  // namespace shell
}  // namespace common
