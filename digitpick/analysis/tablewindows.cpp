/*
 * Fills the digit analysis tables from the shared state. The parameter list and the co-occurrence
 * window hand their base classes callables, while the follow table is built here. Both tables
 * drawn from the history go through loadedHistory, which loads it on first need. The FrmGs
 * constructor only sets up the view and its model; Form_Load computes grid_, and the model then
 * reads its cells through a callback.
 */
#include "digitpick/analysis/tablewindows.h"

#include "common/base/gridcorner.h"
#include "common/base/teardown.h"
#include "common/platform/cellgrid.h"
#include "digitpick/state/loaders.h"
#include "digitpick/state/state.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace digitpick::analysis {

namespace {
// With no database open, or after a load that did not succeed, the history comes back as it
// stands, so callers must cope with one that has no draws.
const state::DrawHistory& loadedHistory() {
    state::State& s = state::state();
    if (!s.history.HistoryLoaded && s.db.HistoryDb) (void)state::LoadFig();
    return s.history;
}
}  // namespace

FrmJcsarr::FrmJcsarr(QWidget* parent)
    : common::ParameterListWindow(
          digitParameterList(state::state().shape.PositionCount), [] { return state::state().db.HistoryDb.get(); },
          parent) {
    exportFolder = [] { return state::state().user.userFolder(); };
}

FrmXg::FrmXg(QWidget* parent)
    : common::CooccurrenceWindow(
          [] {
              return std::optional<common::CooccurrenceSource>(
                  cooccurrenceSource(loadedHistory(), state::state().shape.PositionCount));
          },
          parent) {}

FrmGs::FrmGs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmGs"));
    setWindowTitle(QStringLiteral("历史变换统计"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    model = new plat::CellGridModel(MSFlexGrid1);
    plat::showCellGrid(MSFlexGrid1, model);
    layout->addWidget(MSFlexGrid1);
    // Twips at 15 to the pixel, which gives 792 by 504.
    resize(11880 / 15, 7560 / 15);
}

FrmGs::~FrmGs() {
    common::dropEventFilters(this);
    // The cells are read from grid_, which goes before the view.
    if (model) model->setGrid(1, 1, {});
}

void FrmGs::Form_Load() {
    const state::State& s = state::state();
    grid_ = buildFollowGrid(loadedHistory(), s.shape.PositionCount, s.analysis.FollowStep);
    // The callback holds this and reads grid_ on demand, so grid_ is filled first and must stay in
    // place while the model uses it.
    model->setGrid(grid_.rows(), grid_.cols(), [this](int r, int c) { return grid_.cell(r, c); });
    for (int c = 1; c < grid_.cols(); ++c) plat::setCellGridColumnWidthTwips(MSFlexGrid1, c, 800);
    // Wide enough for the largest total.
    long long largest = 0;
    for (int v = 0; v <= 9; ++v) largest = std::max<long long>(largest, grid_.table.total(v));
    const int need = plat::cellGridTextWidth(MSFlexGrid1, QString::number(largest));
    // The standard column is 800 / 15 = 53 whole pixels; only a total wider than that changes the
    // section size.
    if (need > 800 / 15) MSFlexGrid1->horizontalHeader()->setDefaultSectionSize(need);
    const QFontMetrics fm(MSFlexGrid1->font());
    MSFlexGrid1->verticalHeader()->setFixedWidth(fm.horizontalAdvance(grid_.cell(20, 0).text) + 12);
    common::showGridCorner(MSFlexGrid1, grid_.cell(0, 0).text, {});
}

}  // namespace digitpick::analysis
