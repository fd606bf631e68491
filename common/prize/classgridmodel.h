#pragma once
// A grid model over one view of a class check: rows are found in the check
// when the view asks for them, so a list of millions of bets shows at once.

#include "common/betlist/idxrowmodel.h"
#include "common/prize/classcheck.h"

#include <functional>
#include <memory>

namespace common {
inline namespace prize {

class ClassGridModel : public betlist::IdxRowModel {
    Q_OBJECT
public:
    // The cell of column `column` (from 0) of the bet idx.
    using Cell = std::function<QVariant(long long idx, betlist::Packed bet, int column)>;

    explicit ClassGridModel(QObject* parent = nullptr);

    void setView(std::shared_ptr<const ClassCheck> check, ClassCheck::View view, Cell cell);
    void setHeaders(const QStringList& headers);
    const ClassCheck::View& view() const { return view_; }

    QVariant value(int row, int column) const override;
    int columnCount(const QModelIndex& parent = {}) const override;

private:
    long long rowIdx(int row) const override;

    std::shared_ptr<const ClassCheck> check_;
    ClassCheck::View view_;
    Cell cell_;
};

}  // namespace prize
}  // namespace common
