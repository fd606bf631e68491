#pragma once
// The front-zone history analysis window: the front panel and grid, the
// front-zone frequency and omission picks, and the front-zone chart menus.

#include "zonepick/analysis/historywindow.h"

namespace zonepick::analysis {

class frmpicQian : public HistoryWindowBase {
    Q_OBJECT
public:
    explicit frmpicQian(Form1::Form1* form, QWidget* parent = nullptr);

    std::array<QLabel*, 37>& Label4;
    std::array<common::ProbabilityBar*, 37>& Picture2;
    std::array<QLabel*, 37>& Label6;
    QTableView* MSFlexGrid1;
    QMenu* mnuDt;
    QAction* munDan;
};

}  // namespace zonepick::analysis
