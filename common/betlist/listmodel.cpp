/*
 * Feeds the grid from a BetList: rowIdx turns a row into an idx through the list and its view, and
 * value reads the bet by that idx. setList and clear swap the list inside a model reset, while
 * mark only recolours idx cells. The colours come from two sets of idxs, greyed_ and black_, which
 * both of the former empty.
 */
#include "common/betlist/listmodel.h"

#include <QColor>

#include <algorithm>

namespace common::betlist {

ListModel::ListModel(QObject* parent) : IdxRowModel(parent) {}

void ListModel::setList(std::shared_ptr<const BetList> list, BetList::View view, Extra extra) {
    beginResetModel();
    list_ = std::move(list);
    view_ = view;
    extra_ = extra;
    greyed_.clear();
    black_.clear();
    // Counts through list_ and view_, so both must be set by now.
    setRows(listRows());
    endResetModel();
}

void ListModel::clear() {
    beginResetModel();
    list_.reset();
    setRows(0);
    greyed_.clear();
    black_.clear();
    endResetModel();
}

void ListModel::setHeaders(const QStringList& headers) {
    headers_ = headers;
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

// An idx sits in at most one of the two sets, so the latest mark wins.
void ListModel::mark(long long idx, bool excluded) {
    (excluded ? greyed_ : black_).insert(idx);
    (excluded ? black_ : greyed_).erase(idx);
    // The row of idx is not known here, so the whole first column is repainted.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::ForegroundRole});
}

void ListModel::clearMarks() {
    greyed_.clear();
    black_.clear();
}

long long ListModel::rowIdx(int row) const { return list_ ? list_->rowIdx(view_, row) : 0; }

QVariant ListModel::value(int row, int column) const {
    const long long idx = keyAt(row);
    if (idx < 0) return {};
    const int places = list_->shape().places;
    if (column == 0) return idx;
    if (column <= places) return place(list_->bet(idx), column - 1);
    if (extra_ == Extra::None) return {};
    if (column == places + 1) {
        if (extra_ == Extra::Excluded) return list_->excluded(idx) ? 1 : 0;
        const auto v = list_->value(idx);
        return v ? QVariant(*v) : QVariant();
    }
    if (column == places + 2 && extra_ == Extra::ValueAndReason) return list_->reason(idx);
    return {};
}

int ListModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const int places = list_ ? list_->shape().places : 0;
    const int extra = extra_ == Extra::None ? 0 : extra_ == Extra::ValueAndReason ? 2 : 1;
    // With 5 places, ValueAndReason needs 1 + 5 + 2 = 8 columns; a longer header list widens the
    // grid, and value leaves the added cells empty.
    return std::max<int>(int(headers_.size()), 1 + places + extra);
}

QVariant ListModel::otherData(const QModelIndex& index, int role) const {
    if (role != Qt::ForegroundRole || index.column() != 0) return {};
    const long long idx = keyAt(index.row());
    if (greyed_.count(idx)) return QColor(178, 178, 178);
    if (black_.count(idx)) return QColor(Qt::black);
    return {};
}

}  // namespace common::betlist
