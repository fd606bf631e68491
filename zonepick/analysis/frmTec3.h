#pragma once
// The axis distance trend window: the largest gap between neighbouring
// front numbers above; below, the span of the front zone or, for the whole
// draw, the back numbers that repeat a front number; both on 0..Bitnum over
// the latest 101 draws. Drawn once, when it loads; the right button offers
// to print.

#include "common/analysis/stripchartwindow.h"

class QLabel;

namespace zonepick::analysis {

class frmTec3 : public common::StripChartWindow {
    Q_OBJECT
public:
    explicit frmTec3(QWidget* parent = nullptr);

    void Form_Load();

    plat::ChartCanvas* Picture1 = nullptr;  // largest gap
    plat::ChartCanvas* Picture2 = nullptr;  // span, or repeats in the whole draw
    QLabel* Label9 = nullptr;               // the lower chart's caption
    QLabel* Label7_5 = nullptr;             // top of Picture1
    QLabel* Label7_2 = nullptr;             // top of Picture2
};

}  // namespace zonepick::analysis
