#pragma once
// A grid model over one view of a class check: rows are found in the check
// when the view asks for them, so a list of millions of bets shows at once.

#include "common/prize/classcheck.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <memory>

namespace common::prize {

class ClassGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell of column `column` (from 0) of the bet idx.
    using Cell = std::function<QVariant(long long idx, betlist::Packed bet, int column)>;

    explicit ClassGridModel(QObject* parent = nullptr);

    void setView(std::shared_ptr<const ClassCheck> check, ClassCheck::View view, Cell cell);
    void setHeaders(const QStringList& headers);
    const ClassCheck::View& view() const { return view_; }

    // The idx of a shown row, or -1.
    long long keyAt(int row) const;
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const ClassCheck> check_;
    ClassCheck::View view_;
    Cell cell_;
    QStringList headers_;
    int rows_ = 0;
    mutable int lastRow_ = -1;
    mutable long long lastIdx_ = -1;
};

}  // namespace common::prize
