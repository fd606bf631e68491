#pragma once
// The trend chart of one parameter column over the latest 240 draws, on a
// value axis whose top follows the largest value shown, with the issues of
// every twentieth draw under the plot. The window knows neither program: the
// program hands it its data source (the table of the zone of the moment, the
// columns that table may give, the column asked for, the draw count) and its
// designed geometry. It redraws at every activation from one range query.

#include "common/platform/alias.h"
#include "common/platform/charts/chartcanvas.h"
#include "common/platform/charts/chartpicture.h"
#include "common/platform/charts/chartwindow.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;

namespace common::platform {
class Database;
}

namespace common {
inline namespace analysis {

inline constexpr int kTrendSpan = 240;  // draws shown, at x = 1..240
inline constexpr int kTrendIssueLabels = 13;
inline constexpr int kTrendValueLabels = 31;

// ---- the value axis ----

// The row of the axis table that a largest value picks: the axis top, the
// number of value labels n, the caption step, the grid step g and the first
// white line w (green lines at 0, g, 2g, ..., white at w, w + g, ...).
struct TrendAxis {
    int top = 5;
    int labels = 5;
    int step = 1;
    int grid = 2;
    int whiteStart = 1;
    bool operator==(const TrendAxis&) const = default;
};
TrendAxis axisForMax(int largest);

// The grid: horizontal lines over x = 0..240, green then white, then
// vertical lines over the whole height, white at 5, 15, .. 235, then green
// at 10, 20, .. 240.
plat::ChartPicture trendGrid(const TrendAxis& axis);

// ---- the draws ----

// The draws shown: Idx = base + x for x = 1..240 at most.
inline int trendBase(int drawCount) { return drawCount >= kTrendSpan ? drawCount - kTrendSpan : 0; }

struct TrendData {
    int base = 0;
    int drawCount = 0;
    // values[x] for x = 0..drawCount - base: x = 0 the start (draw base's
    // value, or 0 without it); a draw without a readable value repeats the
    // value before it.
    std::vector<double> values;
    // The issue of draw base + 20 i under x = 20 i; blank outside 1..drawCount.
    std::array<QString, kTrendIssueLabels> issues;
    // The largest value of draws base + 1 .. drawCount; none without a value.
    std::optional<int> largest;
};

// One query over draws base .. drawCount of `table` (columns Idx, fig0 and
// `column`); draw r is row olderRows + r in the loaders' order (Idx, then
// rowid), after the older rows the table keeps unread, whatever numbers Idx
// gives them. Raises the engine's error.
TrendData readTrend(plat::Database& db, const QString& table, const QString& column, int drawCount, int olderRows = 0);

// The line: from (x - 1, top - previous) to (x, top - value) in blue at
// width 1, then a blue dot of width 3 at (x, top - value), for x = 1, 2, ...
plat::ChartPicture trendLine(const TrendData& data, int axisTop);

// ---- where the values come from ----

struct TrendTable {
    QString table;
    QStringList columns;  // the columns a chart may read (fixed in code)
};

struct TrendSource {
    std::function<plat::Database*()> database;
    std::function<QString()> column;  // the column asked for now
    std::function<int()> drawCount;
    // Rows of the table before the first draw (none when unset).
    std::function<int()> olderRows;
    // The table of the zone of now; nullopt when the zone has none.
    std::function<std::optional<TrendTable>()> table;
    // A reader's name for a column, added to the window's caption; none when empty.
    std::function<QString(const QString&)> caption;
};

// The designed places, in twips.
struct TrendGeometry {
    QSize design{11880, 8595};
    QRect plot{0, 0, 11655, 8025};
    QRect valueLabel0{11640, 7920, 375, 255};  // Label7(0), "0"
    int valueLabelLeft = 11640;                // Label7(1..30)
    // Label7(i) stands K x i above Label7(0); K by label count.
    std::map<int, double> valueLabelPitch{{5, 1592}, {10, 796}, {16, 497.5}, {20, 398}, {30, 265}};
    QRect issueLabel0{0, 8040, 900, 255};  // Label8(0), from the plot's left edge
    int issueLabelTop = 8040;              // Label8(1..12), each centred under x = 20 i
    int issueLabelWidth = 900;
};

// ---- the window ----

class frm3Dtec : public plat::ChartWindow {
    Q_OBJECT
public:
    frm3Dtec(TrendSource source, const TrendGeometry& geometry = {}, QWidget* parent = nullptr);

    // Every activation: the largest value, the grid, then the trend of the
    // column asked for now. Nothing to read (no zone, a column the table
    // lacks, no draws, a failure) leaves the empty grid of axis top 5.
    void Form_Activate() override;
    void DrawTrendGrid();
    void Canshutj(const QString& column);

    plat::ChartCanvas* Picture1 = nullptr;
    std::array<QLabel*, kTrendValueLabels> Label7{};
    std::array<QLabel*, kTrendIssueLabels> Label8{};

    int intMaxValue = 0;
    int intAxisTop = 5;
    const TrendData& shown() const { return data_; }
    // The top of Label7(i) in twips for the axis of now.
    double valueLabelTop(int i) const;
    // Where a value label or issue label i stands, in twips.
    QRect valueLabelPlace(int i) const;
    QRect issueLabelPlace(int i) const;

protected:
    void laidOut() override;

private:
    // Reads the draws of `column` for the zone and draw count of now.
    void load(const QString& column);

    TrendSource source_;
    TrendGeometry geometry_;
    TrendAxis axis_;
    TrendData data_;
    QString loadedColumn_;
};

}  // namespace analysis
}  // namespace common
