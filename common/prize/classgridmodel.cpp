#include "common/prize/classgridmodel.h"

#include <algorithm>
#include <climits>

namespace common::prize {

ClassGridModel::ClassGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void ClassGridModel::setView(std::shared_ptr<const ClassCheck> check, ClassCheck::View view, Cell cell) {
    beginResetModel();
    check_ = std::move(check);
    view_ = view;
    cell_ = std::move(cell);
    rows_ = check_ ? int(std::min<long long>(check_->rowCount(view_), INT_MAX)) : 0;
    lastRow_ = -1;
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

long long ClassGridModel::keyAt(int row) const {
    if (!check_ || row < 0 || row >= rows_) return -1;
    if (row != lastRow_) {
        lastRow_ = row;
        lastIdx_ = check_->rowIdx(view_, row);
    }
    return lastIdx_ > 0 ? lastIdx_ : -1;
}

QVariant ClassGridModel::value(int row, int column) const {
    const long long idx = keyAt(row);
    if (idx < 0 || !cell_) return {};
    return cell_(idx, check_->list().bet(idx), column);
}

int ClassGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ClassGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant ClassGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return value(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QVariant ClassGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace common::prize
