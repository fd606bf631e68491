/*
 * Presents a view of a class check as table rows. setView() swaps check, view and cell function
 * within one model reset; value() then looks up the bet behind a row and lets the cell function
 * produce the content.
 */
#include "common/prize/classgridmodel.h"

#include <algorithm>

namespace common {
inline namespace prize {

ClassGridModel::ClassGridModel(QObject* parent) : IdxRowModel(parent) {}

void ClassGridModel::setView(std::shared_ptr<const ClassCheck> check, ClassCheck::View view, Cell cell) {
    beginResetModel();
    check_ = std::move(check);
    view_ = view;
    cell_ = std::move(cell);
    // The row count is taken from the new check and view, so both are assigned first; a null check
    // gives an empty grid.
    setRows(check_ ? check_->rowCount(view_) : 0);
    endResetModel();
}

void ClassGridModel::setHeaders(const QStringList& headers) {
    // Other names over as many columns keep the rows and the current cell.
    const int before = columnCount();
    if (headers.size() != before) beginResetModel();
    headers_ = headers;
    if (headers.size() != before)
        endResetModel();
    else
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, before - 1));
}

long long ClassGridModel::rowIdx(int row) const { return check_ ? check_->rowIdx(view_, row) : 0; }

QVariant ClassGridModel::value(int row, int column) const {
    const long long idx = keyAt(row);
    if (idx < 0 || !cell_) return {};
    return cell_(idx, check_->list().bet(idx), column);
}

int ClassGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

}  // namespace prize
}  // namespace common
