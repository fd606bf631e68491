#pragma once
// The deviation trend window: how far the number at one position stood from
// the position's ideal mean over the latest 41 draws, with its KLine. Empty
// until a position button is pressed; each press draws that position afresh.
// The right button on the window's background offers to print it.

#include "common/platform/charts/chartcanvas.h"
#include "common/platform/charts/chartwindow.h"

#include <array>

class QLabel;
class QPushButton;

namespace zonepick::analysis {

class FrmBigg : public plat::ChartWindow {
    Q_OBJECT
public:
    explicit FrmBigg(QWidget* parent = nullptr);

    // Loads the front and back history tables when they are not in memory.
    void Form_Load();
    void Form_Activate() override;
    // Draws position Index (1..7).
    void cmdbzc_Click(int Index);

    plat::ChartCanvas* Picture1 = nullptr;
    QLabel* Label1 = nullptr;              // "+20"
    QLabel* Label2 = nullptr;              // "-20"
    std::array<QPushButton*, 8> cmdbzc{};  // 1..7
};

}  // namespace zonepick::analysis
