#pragma once
// The probability parameters window: per front position the mean, variance,
// standard deviation and moments of the number drawn there, around the
// sample mean and around the ideal mean. Computed once, while it loads.

#include "common/platform/alias.h"
#include "zonepick/analysis/positionmoments.h"

#include <QWidget>

class QTableView;

namespace common::platform {
class CellGridModel;
}

namespace zonepick::analysis {

class frmGl : public QWidget {
    Q_OBJECT
public:
    explicit frmGl(QWidget* parent = nullptr);
    ~frmGl() override;

    // Loads the history when it is not loaded, then computes and fills the grid.
    void Form_Load();

    const std::array<PositionMoments, 5>& moments() const { return moments_; }

    QTableView* MSFlexGrid1 = nullptr;
    plat::CellGridModel* model = nullptr;

private:
    std::array<PositionMoments, 5> moments_{};
};

}  // namespace zonepick::analysis
