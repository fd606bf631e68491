#include "zonepick/analysis/frmGl.h"

#include "common/base/teardown.h"
#include "common/platform/cellgrid.h"
#include "zonepick/state/loaders.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace zonepick::analysis {

namespace {
constexpr int px(int twips) { return (twips + 7) / 15; }
const QColor kCellBack(128, 128, 255);
}  // namespace

frmGl::frmGl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGl"));
    setWindowTitle(QStringLiteral("高级概率参数"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    model = new plat::CellGridModel(MSFlexGrid1);
    plat::showCellGrid(MSFlexGrid1, model, px(500));
    layout->addWidget(MSFlexGrid1);
}

frmGl::~frmGl() {
    common::dropEventFilters(this);
    // The cells are read from moments_, which goes before the view.
    if (model) model->setGrid(1, 1, {});
}

void frmGl::Form_Load() {
    state::State& s = state::state();
    if (!s.history.HistoryLoaded && s.db.HistoryDb) {
        // A loader that fails leaves its flag off; the figures cover what there is.
        (void)state::LoadFig();
        (void)state::LoadFigQuan();
        (void)state::LoadFigHou();
    }
    moments_ = frontPositionMoments(s.history, s.shape.Bitnum);
    model->setGrid(10, 9, [this](int r, int c) {
        plat::GridCell cell{momentGridText(moments_, r, c), {}, {}};
        if (r > 0 && c > 0) cell.background = kCellBack;
        return cell;
    });
    plat::setCellGridColumnWidthTwips(MSFlexGrid1, 0, 1800);
    for (int c = 1; c <= 5; ++c) plat::setCellGridColumnWidthTwips(MSFlexGrid1, c, 2000);
}

}  // namespace zonepick::analysis
