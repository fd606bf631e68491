#pragma once
// The prize check window: the list PrizeCheckTable names, checked against the
// last stored draw under the user's rules. Remaining bets on the left,
// filtered bets with their reasons on the right, winners per level between
// them, and the cost, income and balance of the remaining bets. Its return
// button writes the prize record the profit report lists.

#include "common/platform/alias.h"
#include "zonepick/prize/hitgridmodel.h"
#include "zonepick/prize/prizecheck.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace common::platform {
class CellGridModel;
}

namespace zonepick::prize {

class GAganDj : public QWidget {
    Q_OBJECT
public:
    explicit GAganDj(QWidget* parent = nullptr);
    ~GAganDj() override;

    // CheckPrizes on the table PrizeCheckTable names. False when there is
    // nothing to check (the user was told why): no draw, no such list, a
    // list that cannot be read, or a cancelled check.
    bool Form_Load();

    // Results of the check, read by the prize record.
    const std::shared_ptr<const PrizeCheck>& check() const { return check_; }
    std::vector<long long> LevelWinCounts;
    long long CheckCost = 0;
    long long CheckIncome = 0;

    QTableView* MSFlexGrid1 = nullptr;
    QTableView* MSFlexGrid2 = nullptr;
    QTableView* MSFlexGrid3 = nullptr;
    std::array<QLabel*, 2> Label7{};
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command111 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdQut = nullptr;
    QLabel* Label6 = nullptr;  // cost
    QLabel* Label1 = nullptr;  // income
    QLabel* Label8 = nullptr;  // balance

    HitGridModel* remainingModel() const { return remaining_; }
    HitGridModel* filteredModel() const { return filtered_; }
    plat::CellGridModel* levelModel() const { return levels_; }

    void SortByPrize();        // Command1
    void ShowRemainingPage();  // Command111
    void ShowFilteredPage();   // Command2
    // cmdQut: writes the record, closes the window and shows the main
    // window. False when no record was written (the window stays open).
    bool WritePrizeRecord();

    // The headers of the bet grids.
    static QStringList remainingHeaders();
    static QStringList filteredHeaders();

private:
    void buildUi();
    void bind(HitGridModel* model, HitCheck::View view);
    void showPage(HitGridModel* model, QLineEdit* box, Side side);
    void showFigures();
    void sizeColumns(QTableView* grid);
    void closeWindow();

    std::shared_ptr<const PrizeCheck> check_;
    QString table_;
    Order recordOrder_ = Order::List;
    HitGridModel* remaining_ = nullptr;
    HitGridModel* filtered_ = nullptr;
    plat::CellGridModel* levels_ = nullptr;
    std::vector<std::pair<QString, QString>> levelRows_;
};

// The user's working database (filnum.mdb) as the check opens it.
QString workingDatabasePath();

}  // namespace zonepick::prize
