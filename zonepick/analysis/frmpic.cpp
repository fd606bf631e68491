#include "zonepick/analysis/frmpic.h"

namespace zonepick::analysis {

frmpic::frmpic(Form1::Form1* form, QWidget* parent)
    : HistoryWindowBase(HistoryKind::Combined, form, parent), Label4(parts(GridZone::Front).captions),
      Picture2(parts(GridZone::Front).bars), Label6(parts(GridZone::Front).values),
      Label4H(parts(GridZone::Back).captions), Picture2H(parts(GridZone::Back).bars),
      Label6H(parts(GridZone::Back).values), MSFlexGrid1(parts(GridZone::Front).grid),
      MSFlexGrid2(parts(GridZone::Back).grid), mnuDt(parts(GridZone::Front).popup),
      munDan(parts(GridZone::Front).toggle), mnuDtHou(parts(GridZone::Back).popup),
      munDanHou(parts(GridZone::Back).toggle) {
    setObjectName(QStringLiteral("frmpic"));
    setWindowTitle(QStringLiteral("历史分析(号码走势图及概率分布图)"));
}

}  // namespace zonepick::analysis
