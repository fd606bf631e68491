#pragma once
// The pulse charts FrmSumjo, Frmbm and Frmjo: the parity of the digit sum, or
// big/small and odd/even per position, of the latest 100 draws as square
// waves, one strip per position the game has. Redrawn at every activation;
// the right button offers the print.

#include "common/analysis/stripchartwindow.h"
#include "digitpick/analysis/analysisdata.h"

#include <array>

namespace digitpick::analysis {

class PulseChart : public common::StripChartWindow {
    Q_OBJECT
public:
    explicit PulseChart(PulseKind kind, QWidget* parent = nullptr);

    void Form_Activate() override;
    PulseKind kind() const { return kind_; }
    // The strips drawn at the last activation.
    int stripsShown() const { return shown_; }

    // Picture1[0] for the sum, Picture1[1..7] for the positions.
    std::array<plat::ChartCanvas*, 8> Picture1{};
    std::array<QLabel*, 7> lb1{};
    std::array<QLabel*, 14> Label2{};  // upper / lower per strip

private:
    PulseKind kind_;
    int shown_ = 0;
};

}  // namespace digitpick::analysis
