#pragma once
// The six-number wheel view ("旋转排列"): every row of the wheel table the
// wheel menu opened (RotationRecordset) turned into a bet of the chosen front
// numbers, five bets to a grid row, with the cost at 12 yuan a bet; printed
// through the purchase sheet (preview) or straight to a printer, five places
// a line.

#include <QStringList>
#include <QWidget>

#include "common/platform/alias.h"

class QLabel;
class QPrinter;
class QPushButton;
class QTableView;

namespace common::platform {
class CellGridModel;
}

namespace zonepick::prize {

class aganFRote : public QWidget {
    Q_OBJECT
public:
    explicit aganFRote(QWidget* parent = nullptr);

    // ShowWheelBets: reads the wheel, fills RotationBetText, the grid and the
    // cost. A wheel that names a position beyond the chosen numbers, or
    // holds more bets than the bet texts take, is refused with a message
    // (an empty view).
    void Form_Load();

    const QStringList& bets() const { return bets_; }
    long long WheelBetCount() const { return bets_.size(); }

    QTableView* MSFlexGrid1 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* CmdPrint0 = nullptr;  // preview
    QPushButton* CmdPrint1 = nullptr;  // direct print
    QPushButton* cmdQut = nullptr;
    plat::CellGridModel* gridModel() const { return grid_; }

    void CmdPrint_Click(int Index);  // PrintWheelBets
    // The direct print on a given printer: the printer dialog, then the
    // lines in 9 points. False when cancelled or failed (a failure is told).
    bool printDirect(QPrinter& printer);
    void cmdQut_Click();

private:
    void buildUi();
    void showGrid();

    QStringList bets_;
    plat::CellGridModel* grid_ = nullptr;
};

}  // namespace zonepick::prize
