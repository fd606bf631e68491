#include "zonepick/analysis/frmpicQian.h"

namespace zonepick::analysis {

frmpicQian::frmpicQian(Form1::Form1* form, QWidget* parent)
    : HistoryWindowBase(HistoryKind::Front, form, parent), Label4(parts(GridZone::Front).captions),
      Picture2(parts(GridZone::Front).bars), Label6(parts(GridZone::Front).values),
      MSFlexGrid1(parts(GridZone::Front).grid), mnuDt(parts(GridZone::Front).popup),
      munDan(parts(GridZone::Front).toggle) {
    setObjectName(QStringLiteral("frmpicQian"));
    setWindowTitle(QStringLiteral("前区历史分析(号码走势图及概率分布图)"));
}

}  // namespace zonepick::analysis
