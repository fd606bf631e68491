#pragma once
// The front-and-back history analysis window: both zones' probability panels
// and history grids; picks, bankers, recount and issue lookup on the grids.

#include "zonepick/analysis/historywindow.h"

namespace zonepick::analysis {

class frmpic : public HistoryWindowBase {
    Q_OBJECT
public:
    explicit frmpic(Form1::Form1* form, QWidget* parent = nullptr);

    std::array<QLabel*, 37>& Label4;
    std::array<common::ProbabilityBar*, 37>& Picture2;
    std::array<QLabel*, 37>& Label6;
    std::array<QLabel*, 37>& Label4H;
    std::array<common::ProbabilityBar*, 37>& Picture2H;
    std::array<QLabel*, 37>& Label6H;
    QTableView* MSFlexGrid1;
    QTableView* MSFlexGrid2;
    QMenu* mnuDt;
    QAction* munDan;
    QMenu* mnuDtHou;
    QAction* munDanHou;
};

}  // namespace zonepick::analysis
