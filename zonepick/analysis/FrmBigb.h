#pragma once
// The position trend window: the seven draw positions of the latest 41 draws
// laid over each other, or one position with its KLine, sample mean and
// ideal mean, chosen by TrendPosition and the seven position buttons. It
// redraws on every activation; the right button offers to print it.

#include "common/platform/charts/chartcanvas.h"
#include "common/platform/charts/chartwindow.h"

#include <array>

class QLabel;
class QPushButton;

namespace zonepick::analysis {

class FrmBigb : public plat::ChartWindow {
    Q_OBJECT
public:
    explicit FrmBigb(QWidget* parent = nullptr);

    // The means of the history loaded now, at the zone sizes of now.
    void Form_Load();
    // The redraw frame for the current TrendPosition.
    void Form_Activate() override;
    // Shows position Index (1..7) from now on.
    void Command1_Click(int Index);
    void Redraw();

    plat::ChartCanvas* Picture1 = nullptr;
    std::array<QLabel*, 19> Label8{};        // the value axis, "0" .. "36"
    std::array<QPushButton*, 8> Command1{};  // 1..7

    std::array<double, 8> SampleMean{};  // positions 1..7
    std::array<float, 8> IdealMean{};

protected:
    // The axis numbers stand level with their grid lines.
    void laidOut() override;
};

}  // namespace zonepick::analysis
