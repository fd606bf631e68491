#pragma once
// A table model over one view of a bet list (a page, every remaining bet, or
// every bet) for the list window's grid: rows come straight from the engine
// by rank and select, so a list of millions of bets shows at once. Column 0
// is idx, then one column per place of the bet, then optionally the value
// (`canshu`) and the reason (`Fliter`), or the exclusion flag (`unslt`, 1 or 0).

#include "common/betlist/alias.h"
#include "common/betlist/betlist.h"
#include "common/betlist/idxrowmodel.h"

#include <memory>
#include <unordered_set>

namespace common::betlist {

class ListModel : public IdxRowModel {
    Q_OBJECT
public:
    enum class Extra { None, Value, ValueAndReason, Excluded };

    explicit ListModel(QObject* parent = nullptr);

    // Shows `view` of `list`; the model keeps the list alive. Give it a copy
    // (BetList::copy) to keep the rows as they are while the list changes.
    void setList(std::shared_ptr<const BetList> list, BetList::View view, Extra extra = Extra::None);
    void clear();
    const std::shared_ptr<const BetList>& list() const { return list_; }
    const BetList::View& view() const { return view_; }

    void setHeaders(const QStringList& headers);
    // A bet excluded or restored by hand keeps its row until the next
    // setList; its idx cell is grey (excluded) or black (restored).
    void mark(long long idx, bool excluded);
    void clearMarks();
    bool isGreyed(long long idx) const { return greyed_.count(idx) != 0; }

    // The cell as the grid shows it: idx, the numbers, the value, the reason.
    QVariant value(int row, int column) const override;
    int columnCount(const QModelIndex& parent = {}) const override;

private:
    long long rowIdx(int row) const override;
    // The idx cell's colour of a bet excluded or restored by hand.
    QVariant otherData(const QModelIndex& index, int role) const override;
    long long listRows() const { return list_ ? list_->rowCount(view_) : 0; }

    std::shared_ptr<const BetList> list_;
    BetList::View view_;
    Extra extra_ = Extra::None;
    std::unordered_set<long long> greyed_, black_;
};

}  // namespace common::betlist
