/*
 * Feeds a Qt table from value(), otherData() and a header list, and maps a row to its key through
 * a one-row cache that setRows() empties.
 */
#include "common/betlist/idxrowmodel.h"

#include <algorithm>
#include <climits>

namespace common::betlist {

void IdxRowModel::setRows(long long rows) {
    // Qt counts rows in int, so a larger total is cut to INT_MAX and a negative one becomes 0.
    rows_ = int(std::clamp<long long>(rows, 0, INT_MAX));
    lastRow_ = -1;
}

long long IdxRowModel::keyAt(int row) const {
    if (row < 0 || row >= rows_) return -1;
    // rowIdx() runs again when the row changes or after setRows().
    if (row != lastRow_) {
        lastRow_ = row;
        lastIdx_ = rowIdx(row);
    }
    return lastIdx_ > 0 ? lastIdx_ : -1;
}

int IdxRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant IdxRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return value(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return otherData(index, role);
}

QVariant IdxRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace common::betlist
