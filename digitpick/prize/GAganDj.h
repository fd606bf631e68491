#pragma once
// The prize check window of a digit list: `GAganDj` checks the list
// (`zuhe`), `GAganDjMb` the group template (`zuheMoban`). Its load checks
// every bet against the last stored draw under the user's rules; the window
// shows the remaining bets with their run, special hit, level and prize,
// the winners per level, and the cost, income and balance. Its return
// button writes the prize record the profit report lists.

#include "common/platform/alias.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/prize/prizecheck.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace common {
inline namespace prize {
class ClassGridModel;
}  // namespace prize
}  // namespace common
namespace common::platform {
class CellGridModel;
}

namespace digitpick::prize {

class GAganDj : public QWidget {
    Q_OBJECT
public:
    // `source` GroupTemplate makes GAganDjMb; any other source checks `zuhe`.
    explicit GAganDj(lists::ListSource source = lists::ListSource::Generated, QWidget* parent = nullptr);
    ~GAganDj() override;

    // CheckPrizes. False when there is nothing to check (the user was told
    // why): a game without levels, no draw, no list, or a cancelled check.
    bool Form_Load();

    const std::shared_ptr<const DigitPrizeCheck>& check() const { return check_; }

    QTableView* MSFlexGrid1 = nullptr;
    QTableView* MSFlexGrid2 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command111 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdQut = nullptr;
    QLabel* Label6 = nullptr;  // cost
    QLabel* Label1 = nullptr;  // income
    QLabel* Label8 = nullptr;  // balance

    common::prize::ClassGridModel* betModel() const { return bets_; }
    plat::CellGridModel* levelModel() const { return levels_; }

    void SortByPrize();        // Command1
    void ShowRemainingPage();  // Command111
    // cmdQut: writes the record, closes the window and shows the main
    // window. False when no record was written (the window stays open).
    bool WritePrizeRecord();

    // The headers of the bets grid for a game shape.
    static QStringList betHeaders(int positions, bool hasSpecialNumber);

private:
    void buildUi();
    void bind(ClassCheck::View view);
    void showFigures();
    void closeWindow();

    lists::ListSource source_;
    std::shared_ptr<const DigitPrizeCheck> check_;
    Order order_ = Order::List;
    common::prize::ClassGridModel* bets_ = nullptr;
    plat::CellGridModel* levels_ = nullptr;
};

}  // namespace digitpick::prize
