#pragma once
// The advanced parameter trend window: the complexity and the fitted line's
// straightness and intercept of the latest 101 draws (the whole draw has
// the complexity only, the back zone none). Drawn once, when it loads; the
// right button offers to print.

#include "common/analysis/stripchartwindow.h"

#include <QString>

#include <map>

namespace zonepick::analysis {

class frmTec2 : public common::StripChartWindow {
    Q_OBJECT
public:
    explicit frmTec2(QWidget* parent = nullptr);

    void Form_Load();

    plat::ChartCanvas* Picture4 = nullptr;  // complexity, 0..15
    plat::ChartCanvas* Picture2 = nullptr;  // straightness, 0..1
    plat::ChartCanvas* Picture3 = nullptr;  // intercept, -10..10
    std::map<QString, plat::ChartCanvas*> pictures() const;
};

}  // namespace zonepick::analysis
