#pragma once
// The part every grid over bets shares: a row is a bet, found by its idx
// only when the grid asks for it, so a list of millions of bets shows at
// once. The idx of the last row asked for is kept, as a grid asks a row's
// cells one after the other. Cells are centred; the headers name the columns.

#include <QAbstractTableModel>
#include <QStringList>

#include "common/betlist/alias.h"

namespace common::betlist {

class IdxRowModel : public QAbstractTableModel {
public:
    // The idx of a shown row, or -1.
    long long keyAt(int row) const;
    // The cell as the grid shows it.
    virtual QVariant value(int row, int column) const = 0;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    explicit IdxRowModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // The idx of row `row` (from 0) of what is shown; 0 for none.
    virtual long long rowIdx(int row) const = 0;
    // Roles other than the text and its alignment.
    virtual QVariant otherData(const QModelIndex&, int) const { return {}; }
    // Inside a reset: `rows` rows from now on, none of them asked for yet.
    void setRows(long long rows);

    QStringList headers_;

private:
    int rows_ = 0;
    mutable int lastRow_ = -1;
    mutable long long lastIdx_ = -1;
};

}  // namespace common::betlist
