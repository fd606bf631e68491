#pragma once
// Where the value distribution chart and the parameter trend chart of
// zonepick read: the zone's history table (AnalysisZone: 1 fig, 2 figHou,
// 3 figQuan) with the fixed list of columns it may give, the column in
// AnalysisColumn and the draws held now.

#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "zonepick/analysis/analysiswindows.h"

#include <optional>

namespace zonepick::analysis {

// The zone's table and the columns a chart may read from it; nullopt for a
// zone other than 1..3. "Qnum" stands for the three interval counts side by
// side in the front and whole-draw tables.
std::optional<common::DistributionTable> distributionTable(int zone);
std::optional<common::TrendTable> trendTable(int zone);

// The menu's name of a column of the distribution or the trend chart for a
// zone ("各位和数统计", "个位和值参数走势"); empty when no item of that
// zone's history window names it.
QString distributionCaption(int zone, const QString& column);
QString trendCaption(int zone, const QString& column);

// Both read the shared state at the moment they are asked; the history is
// loaded first when it is not yet.
common::DistributionSource distributionSource();
common::TrendSource trendSource();

}  // namespace zonepick::analysis
