#pragma once
// The sum-class trend window: the omission, odd, even and units-digit sums
// of the latest 101 draws of the zone on fixed scales (the back zone has
// the first and the last). Drawn once, when it loads; no print command.

#include "common/analysis/stripchartwindow.h"

#include <QString>

#include <map>

namespace zonepick::analysis {

class frmTec5 : public common::StripChartWindow {
    Q_OBJECT
public:
    explicit frmTec5(QWidget* parent = nullptr);

    void Form_Load();

    plat::ChartCanvas* Picture1 = nullptr;  // omission sums, 0..80
    plat::ChartCanvas* Picture2 = nullptr;  // odd sums, 0..150
    plat::ChartCanvas* Picture3 = nullptr;  // even sums, 0..150
    plat::ChartCanvas* Picture4 = nullptr;  // units-digit sums, 0..50
    std::map<QString, plat::ChartCanvas*> pictures() const;
};

}  // namespace zonepick::analysis
