#pragma once
// The reason a bet removed by a history filter should carry, spelled out
// plainly: what the tests check the run's reasons against.

#include "zonepick/filters/filters_history.h"

#include <QString>

#include <cstdint>

namespace zonepick_test {

// "历史同4号滤 检索前 100 期2004001期 有4码相同".
inline QString historyReason(zonepick::filters::HistoryLevel level, zonepick::filters::Zone zone, long long searched,
                             std::int32_t issue, int count) {
    return zonepick::filters::historyCaption(level, zone) + QStringLiteral(" 检索前 ") + QString::number(searched) +
           QStringLiteral(" 期") + QString::number(issue) + QStringLiteral("期 有") + QString::number(count) +
           QStringLiteral("码相同");
}

}  // namespace zonepick_test
