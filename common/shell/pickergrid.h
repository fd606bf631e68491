#pragma once
// What the two pickers of saved names share: the read-only grid with its
// right-button menu, the question of a rename and the report of a delete or
// rename that failed.

#include <QAbstractItemView>
#include <QString>

#include <optional>

#include "common/platform/alias.h"

class QAbstractItemModel;
class QAction;
class QMenu;
class QTableView;
class QWidget;

namespace common::platform {
class DbError;
}  // namespace common::platform

namespace common {
inline namespace shell {

// Grid MSFlexGrid1 on `model`: read-only, one selection, no row numbers, and
// a menu of the picker's own on the right button.
QTableView* makeGrid(QWidget* parent, QAbstractItemModel* model, QAbstractItemView::SelectionBehavior selecting);

struct Menu {
    QMenu* menu = nullptr;
    QAction* del = nullptr;     // mnuDel
    QAction* rename = nullptr;  // mnuName
};
// The right-button menu named `name`, its delete item first.
Menu makeMenu(const QString& name, QWidget* parent);

// The new name of a rename, a time-stamped one offered; none for Cancel or
// an empty answer.
std::optional<QString> askNewName();

// Tells that `what` did not happen, then why.
void tellFailure(const QString& what, const plat::DbError& e, const QString& title);

}  // namespace shell
}  // namespace common
