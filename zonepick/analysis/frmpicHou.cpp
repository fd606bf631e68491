#include "zonepick/analysis/frmpicHou.h"

namespace zonepick::analysis {

frmpicHou::frmpicHou(Form1::Form1* form, QWidget* parent)
    : HistoryWindowBase(HistoryKind::Back, form, parent), Label4H(parts(GridZone::Back).captions),
      Picture2H(parts(GridZone::Back).bars), Label6H(parts(GridZone::Back).values),
      MSFlexGrid2(parts(GridZone::Back).grid), mnuDtHou(parts(GridZone::Back).popup),
      munDanHou(parts(GridZone::Back).toggle) {
    setObjectName(QStringLiteral("frmpicHou"));
    setWindowTitle(QStringLiteral("后区历史分析(号码走势图及概率分布图)"));
}

}  // namespace zonepick::analysis
