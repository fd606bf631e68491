#pragma once
// The value distribution chart of one parameter column: for every value
// from the column's smallest to its largest stored value, the number of
// draws that have it, as a bar chart; a group of columns (the interval
// counts) as series side by side over a fixed range of values. The window
// knows neither program: the program hands it its data source (which table
// the zone of the moment reads, which columns that table may give, the
// column asked for) and its designed geometry. It rebuilds the chart at
// every activation with one grouped query.

#include "common/platform/alias.h"
#include "common/platform/charts/chartwindow.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QChart;
class QChartView;

namespace common::platform {
class Database;
}

namespace common {
inline namespace analysis {

// ---- the distribution as plain data ----

struct ValueDistribution {
    int minimum = 0;
    QStringList rowLabels;                        // the value of each row, in decimal
    QStringList seriesNames;                      // one per column
    std::vector<std::vector<long long>> columns;  // columns[c][row]: draws with that value

    int rowCount() const { return static_cast<int>(rowLabels.size()); }
    int columnCount() const { return static_cast<int>(columns.size()); }
    bool empty() const { return rowLabels.isEmpty(); }
};

// One row per value counted, from the smallest to the largest (gaps counted 0).
ValueDistribution distributionFromCounts(const std::map<int, long long>& counts);
// Rows 0..rows-1, one column per map; values outside the rows are left out.
ValueDistribution groupDistribution(const std::vector<std::map<int, long long>>& counts, int rows);

// ---- where the values come from ----

// One table a chart may read. Identifiers come from these fixed lists only.
struct DistributionTable {
    QString table;
    QStringList columns;  // the single columns the table gives
    // A name standing for several columns drawn side by side over the
    // values 0..groupRows-1 (empty: none in this table).
    QString groupName;
    QStringList groupColumns;
    QStringList groupCaptions;  // the series' names
    int groupRows = 6;
    int olderRows = 0;  // rows before the first draw in the loaders' order, left out
};

// Reads the distribution of `column` (a single column of t, or its group
// name) with one grouped query. Empty for a name the table does not list,
// a table or column the file lacks, or an empty table. Values outside the
// 16-bit range are left out. Raises the engine's error.
ValueDistribution readDistribution(plat::Database& db, const DistributionTable& t, const QString& column);

struct DistributionSource {
    std::function<plat::Database*()> database;
    std::function<QString()> column;  // the column asked for now
    // The table of the zone of now; nullopt when the zone has none.
    std::function<std::optional<DistributionTable>()> table;
    // A reader's name for a column ("各位和数"); the column itself when empty.
    std::function<QString(const QString&)> caption;
};

struct DistributionGeometry {
    QSize design{11880, 8595};       // client area, twips
    QRect chart{0, 0, 12000, 8415};  // MSChart1, twips
};

// ---- the window ----

class frm3Dtj : public plat::ChartWindow {
    Q_OBJECT
public:
    frm3Dtj(DistributionSource source, const DistributionGeometry& geometry = {}, QWidget* parent = nullptr);

    // Every activation: Canshutj with the column asked for now.
    void Form_Activate() override;
    // Builds the chart of `column` for the zone of now. Nothing to read
    // (no zone, a column the zone's table lacks, no draws, a failure)
    // leaves an empty chart that says so; it never fails.
    void Canshutj(const QString& column);

    QChartView* MSChart1 = nullptr;
    QChart* chart() const;
    // What the chart shows now.
    const ValueDistribution& distribution() const { return shown_; }
    const QString& shownColumn() const { return column_; }

private:
    void showDistribution(const ValueDistribution& d, const QString& title);

    DistributionSource source_;
    ValueDistribution shown_;
    QString column_;
};

}  // namespace analysis
}  // namespace common
