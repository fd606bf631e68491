#pragma once
// What the digit analysis windows show, as plain code: the board's column
// menus as a table, where the distribution and trend charts read, the
// parameter list's columns, the co-occurrence and follow tables over the
// in-memory history, and the pulse strips. Windows only show these.

#include "common/analysis/cooccurrencewindow.h"
#include "common/analysis/drawcounts.h"
#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "common/analysis/parameterlist.h"
#include "common/platform/cellgrid.h"
#include "common/platform/charts/chartpicture.h"
#include "digitpick/state/state.h"

#include <QString>

#include <vector>

namespace digitpick::analysis {

// ---- the column menus ----

// One column of fig the trend menu (mnuZs) and the distribution menu
// (mnuTongji) offer, with both items.
struct ColumnItem {
    QString column;     // as the table spells it
    QString trendItem;  // object name; array members carry their index ("mnuZswei3")
    QString trendCaption;
    QString distributionItem;
    QString distributionCaption;
    QString submenu;   // "" or the family's submenu: "haoma", "chusan", "chuwu"
    int position = 0;  // 1..7 for the digit columns fig1..fig7, else 0
};
const std::vector<ColumnItem>& columnItems();

// The column of the fixed list that `name` names, matched without regard to
// case ("intzfnum" gives "intZfnum"); empty for any other name.
QString analysisColumn(const QString& name);
// The item caption of a column for the trend or distribution window, without its access key.
QString columnCaption(const QString& column, bool trend);

// ---- the two charts ----

common::DistributionTable distributionTable();
common::DistributionSource distributionSource();
common::DistributionGeometry distributionGeometry();
common::TrendSource trendSource();
common::TrendGeometry trendGeometry();

// ---- the parameter list ----

// 2P + 32 columns for P positions (3..7): the issue, the P digits, the
// parameters (Thsnum twice) and the P deviations.
common::ParameterListSetup digitParameterList(int positions);

// ---- co-occurrence and follow ----

// Draws 1..DrawCount at positions 1..positions; a digit outside 0..9 is never counted.
common::DrawValues digitDraws(const state::DrawHistory& h, int positions);
common::CooccurrenceSource cooccurrenceSource(const state::DrawHistory& h, int positions);

// The follow table of 21 rows and 11 columns: 0 "前期\下期" and the later
// digits, 1..10 the counts of the earlier digit r - 1, 12 the follow caption,
// 13..12 + P the key draw's digits with their counts rows, 20 the totals.
struct FollowGrid {
    int positions = 5;
    common::FollowTable table;
    int rows() const { return 21; }
    int cols() const { return 11; }
    plat::GridCell cell(int row, int col) const;
};
FollowGrid buildFollowGrid(const state::DrawHistory& h, int positions, int step);

// ---- pulse strips ----

enum class PulseKind { SumParity, BigSmall, OddEven };
inline constexpr int kPulseSpan = 100;
// Per shown draw (the latest 100 at most, oldest first) whether it lies on
// the lower level of strip `position` (1..7; ignored for the sum parity):
// an odd sum, a small digit, an odd digit.
std::vector<bool> pulseLevels(const state::DrawHistory& h, PulseKind kind, int position);
// The square wave on a picture 100 x 1.2: draw j (1..n) a blue line from
// (j, level) to (j - 1, level), levels 0.1 upper and 1.1 lower; a vertical
// at x = j (1..n - 1) from 0.1 to 1.1 where draws j and j + 1 differ.
plat::ChartPicture pulseSegments(const std::vector<bool>& lower);
// How many strips a pulse window draws: one, or the game's positions.
int pulseStrips(PulseKind kind, int positions);

}  // namespace digitpick::analysis
