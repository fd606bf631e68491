#pragma once
// The interval distribution window: six strips of the latest 101 draws of
// the zone, the counts of the draw's numbers in 1..10, 11..20 and from 21
// up, and the pairs odd/even, small/big and small/big units digit. Drawn
// once, when it loads. A click on an interval strip shows the range pie;
// the right button offers to print.

#include "common/analysis/stripchartwindow.h"

#include <QString>

#include <array>
#include <map>

class QLabel;

namespace zonepick::analysis {

class frmTec4 : public common::StripChartWindow {
    Q_OBJECT
public:
    explicit frmTec4(QWidget* parent = nullptr);

    void Form_Load();
    // Picture1..3: the range pie, modal.
    void Picture_Click(int index);

    std::array<plat::ChartCanvas*, 7> Picture{};  // 1..6
    std::array<QLabel*, 3> intervalCaption{};     // beside Picture1..3
    std::array<QLabel*, 7> topLabel{};            // the scale's top beside Picture1..6
    std::map<QString, plat::ChartCanvas*> pictures() const;
};

// The pointer over the interval strips: a small pie.
QCursor pieCursor();

}  // namespace zonepick::analysis
