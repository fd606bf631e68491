#pragma once
// The parts the list windows of both programs share: the grid of the list,
// the scrolling panel of filter controls beside it, and what they tell the
// user about a list: a big build asked first, a notice, a failed command.

#include <QAbstractItemView>

#include <QString>

#include "common/betlist/alias.h"

class QAbstractItemModel;
class QBoxLayout;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace common::betlist {
struct CommandResult;
}  // namespace common::betlist

namespace common {
inline namespace lists {

class StoredList;

// Grid MSFlexGrid1 on `model`: read-only, no row numbers, selecting as
// `selection` says.
QTableView* makeListGrid(QWidget* parent, QAbstractItemModel* model,
                         QAbstractItemView::SelectionMode selection = QAbstractItemView::SingleSelection);

struct ControlPanel {
    QWidget* panel = nullptr;
    QVBoxLayout* layout = nullptr;
};
// A panel for controls in a scroll area that sizes it, added to `row` with
// `stretch`.
ControlPanel addScrollingPanel(QWidget* window, QBoxLayout* row, int stretch);

// Asks whether to build a list of `total` bets, one past the confirm
// limit; true for Yes.
bool confirmBigList(long long total);

// Tells the list's notice (damaged, unreadable), if it has one, once.
void tellListNotice(lists::StoredList& l);

// Reads the stored list when it is not in memory yet, as the window's own
// command (counted in `ownCommands`) under a progress dialog, then tells
// its notice.
void readStoredList(lists::StoredList& l, int& ownCommands, const QString& title, const QString& label,
                    QWidget* parent);

// True when the command landed; a failed one is told, `what` first, and a
// cancelled one tells nothing.
bool commandLanded(const betlist::CommandResult& r, const QString& what);

}  // namespace lists
}  // namespace common
