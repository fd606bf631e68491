#pragma once
// The standard parameter trend window: five strip charts of the latest 101
// draws of the zone (AnalysisZone): sums, repeats of the draw before,
// consecutive pairs, the longest run and same last digits. Drawn once, when
// it loads. A click on the sum chart opens the enlarged sum window; the
// right button offers to print, but for the longest-run chart.

#include "common/analysis/stripchartwindow.h"

#include <QString>

#include <map>

class QLabel;

namespace zonepick::analysis {

class frmTec : public common::StripChartWindow {
    Q_OBJECT
public:
    explicit frmTec(QWidget* parent = nullptr);

    void Form_Load();
    void Picture1_Click();
    void Picture1_MouseMove() { Picture1->ShowChartCursor(); }

    plat::ChartCanvas* Picture1 = nullptr;  // sums
    plat::ChartCanvas* Picture5 = nullptr;  // repeats
    plat::ChartCanvas* Picture4 = nullptr;  // consecutive pairs
    plat::ChartCanvas* Picture6 = nullptr;  // longest run
    plat::ChartCanvas* Picture2 = nullptr;  // same last digits
    QLabel* Label6 = nullptr;               // top of the sum scale

    int SumScaleMax = 0;
    std::map<QString, plat::ChartCanvas*> pictures() const;
};

}  // namespace zonepick::analysis
