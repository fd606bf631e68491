#pragma once
// The back-zone history analysis window: the back panel and grid, with the
// back-zone frequency and omission picks in its menu.

#include "zonepick/analysis/historywindow.h"

namespace zonepick::analysis {

class frmpicHou : public HistoryWindowBase {
    Q_OBJECT
public:
    explicit frmpicHou(Form1::Form1* form, QWidget* parent = nullptr);

    std::array<QLabel*, 37>& Label4H;
    std::array<common::ProbabilityBar*, 37>& Picture2H;
    std::array<QLabel*, 37>& Label6H;
    QTableView* MSFlexGrid2;
    QMenu* mnuDtHou;
    QAction* munDanHou;
};

}  // namespace zonepick::analysis
