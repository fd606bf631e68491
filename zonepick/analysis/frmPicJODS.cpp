#include "zonepick/analysis/frmPicJODS.h"

#include "zonepick/state/state.h"

namespace zonepick::analysis {

frmPicJODS::frmPicJODS(QWidget* parent)
    : DrawTableWindow(
          "frmPicJODS", "参数列表", 9,
          [](const TableInput& in) { return parityTable(in, state::state().analysis.ParityKind); }, parent) {}

}  // namespace zonepick::analysis
