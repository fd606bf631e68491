/*
 * Charts how often each whole-number value occurs in a table column, or in several columns side by
 * side as a group. readDistribution has the database count the values and passes the tallies to
 * distributionFromCounts or groupDistribution, which lay them out as rows of values and one column
 * per series. Canshutj fetches the table and database of the moment from the source, reads, and
 * hands the result to showDistribution, which builds a new chart each time. When nothing can be
 * read, the chart is left with a title saying so.
 */
#include "common/analysis/frm3Dtj.h"

#include "common/base/rownumbers.h"
#include "common/platform/db.h"

#include <QApplication>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <limits>

namespace common {
inline namespace analysis {

namespace {

// Bounds what reaches the row layout: distributionFromCounts makes a row for every value between
// the smallest and the largest, so this caps it at 65536 rows.
bool fits16(long long v) {
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// A stored value as a whole number; nullopt for NULL, text or a fraction.
std::optional<long long> wholeValue(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d != static_cast<double>(static_cast<long long>(d))) return std::nullopt;
    return static_cast<long long>(d);
}

// How many rows apart the value labels stand: 1, 2, 5, 10, 20, 50, ...
// so that at most about 25 are shown.
int labelStep(int rows) {
    // The first step that fits wins: 120 rows give 120, then 60, then 24, so every fifth row is
    // labelled. The division drops the remainder, so slightly more than 25 labels can appear.
    static const int steps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    for (int s : steps)
        if (rows / s <= 25) return s;
    return 50000;
}

}  // namespace

ValueDistribution distributionFromCounts(const std::map<int, long long>& counts) {
    ValueDistribution d;
    if (counts.empty()) return d;
    // The map is sorted, so its ends are the smallest and largest value. Values between them that
    // never occur keep a row of 0: counts {3: 2, 5: 1} give rows 3, 4, 5 with 2, 0, 1.
    d.minimum = counts.begin()->first;
    const int maximum = counts.rbegin()->first;
    d.columns.assign(1, std::vector<long long>(static_cast<std::size_t>(maximum - d.minimum + 1), 0));
    for (int v = d.minimum; v <= maximum; ++v) d.rowLabels << QString::number(v);
    for (const auto& [v, n] : counts) d.columns[0][static_cast<std::size_t>(v - d.minimum)] = n;
    return d;
}

ValueDistribution groupDistribution(const std::vector<std::map<int, long long>>& counts, int rows) {
    ValueDistribution d;
    if (rows <= 0 || counts.empty()) return d;
    for (int v = 0; v < rows; ++v) d.rowLabels << QString::number(v);
    for (const auto& column : counts) {
        // Every column gets all rows 0..rows - 1, even one without counts, so the series stay
        // aligned with each other and with their names. Values outside those rows are dropped.
        std::vector<long long> c(static_cast<std::size_t>(rows), 0);
        for (const auto& [v, n] : column)
            if (v >= 0 && v < rows) c[static_cast<std::size_t>(v)] += n;
        d.columns.push_back(std::move(c));
    }
    return d;
}

ValueDistribution readDistribution(plat::Database& db, const DistributionTable& t, const QString& column) {
    // The group's name stands in for a column and wins over a real column of the same name.
    const bool group = !t.groupName.isEmpty() && column == t.groupName;
    if (!group && !t.columns.contains(column)) return {};
    if (!db.tableExists(t.table)) return {};
    // A group is charted whole or not at all: one missing column returns an empty result.
    const QStringList wanted = group ? t.groupColumns : QStringList{column};
    for (const QString& c : wanted)
        if (!db.columnExists(t.table, c)) return {};
    const QString table = plat::quoteId(t.table);
    const QString drawsOnly =
        t.olderRows > 0 ? QStringLiteral(" AND ") + common::rowsAfter(t.table, t.olderRows) : QString();
    QStringList parts;
    for (int k = 0; k < wanted.size(); ++k) {
        const QString c = plat::quoteId(wanted[k]);
        // Each part carries its index k, so that the joined rows find their way back: a row (1, 7,
        // 12) says that the second column holds 7 in 12 rows. The names go in by one arg call, so
        // a percent sign in a name is not taken for a placeholder.
        parts << QStringLiteral("SELECT %1, %2, COUNT(*) FROM %3 WHERE %2 IS NOT NULL%4 GROUP BY %2")
                     .arg(k)
                     .arg(c, table, drawsOnly);
    }
    std::vector<std::map<int, long long>> counts(static_cast<std::size_t>(wanted.size()));
    bool any = false;
    for (const QVariantList& row : db.rows(parts.join(QStringLiteral(" UNION ALL ")))) {
        const auto v = wholeValue(row.value(1));
        if (!v || !fits16(*v)) continue;
        const int k = row.value(0).toInt();
        if (k < 0 || k >= wanted.size()) continue;
        // Added, not assigned, because the database may group a number 7 and a text "7" apart
        // while both read as 7 here.
        counts[static_cast<std::size_t>(k)][static_cast<int>(*v)] += row.value(2).toLongLong();
        any = true;
    }
    if (!any) return {};
    ValueDistribution d = group ? groupDistribution(counts, t.groupRows) : distributionFromCounts(counts[0]);
    if (group) {
        // A column without a caption goes by its own name.
        for (int k = 0; k < wanted.size(); ++k) d.seriesNames << t.groupCaptions.value(k, wanted[k]);
    } else {
        d.seriesNames << QStringLiteral("期数");
    }
    return d;
}

frm3Dtj::frm3Dtj(DistributionSource source, const DistributionGeometry& geometry, QWidget* parent)
    : plat::ChartWindow(parent), source_(std::move(source)) {
    setObjectName(QStringLiteral("frm3Dtj"));
    setWindowTitle(QStringLiteral("参数分布统计分析条形图"));
    setDesignSize(geometry.design.width(), geometry.design.height());
    // No menu of its own: nothing pops up over the chart.
    setPrintMenuOnBackground(false);
    auto* c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    c->legend()->setAlignment(Qt::AlignBottom);
    MSChart1 = new QChartView(c, this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setRenderHint(QPainter::Antialiasing);
    // The designed chart runs a little past the client area's right edge; it stops there.
    const QRect chartPlace = geometry.chart & QRect(QPoint(0, 0), geometry.design);
    place(MSChart1, chartPlace.left(), chartPlace.top(), chartPlace.width(), chartPlace.height());
}

QChart* frm3Dtj::chart() const { return MSChart1->chart(); }

// The column is asked for at every activation, so the chart follows what the program has selected
// since.
void frm3Dtj::Form_Activate() { Canshutj(source_.column ? source_.column() : QString()); }

void frm3Dtj::Canshutj(const QString& column) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    column_ = column;
    ValueDistribution d;
    const std::optional<DistributionTable> table = source_.table ? source_.table() : std::nullopt;
    plat::Database* db = source_.database ? source_.database() : nullptr;
    if (table && db) {
        // Caught here so that a database error still reaches the title and the cursor reset below.
        try {
            d = readDistribution(*db, *table, column);
        } catch (const plat::DbError&) {
            d = {};  // an unreadable table charts nothing, as an empty one
        }
    }
    QString title = source_.caption ? source_.caption(column) : QString();
    if (title.isEmpty()) title = column;
    if (d.empty()) title += QStringLiteral("：没有可统计的数据");
    showDistribution(d, title);
    QApplication::restoreOverrideCursor();
}

void frm3Dtj::showDistribution(const ValueDistribution& d, const QString& title) {
    shown_ = d;
    // A chart of its own for every build: nothing of the last one lingers in the scene.
    QChart* previous = chart();
    auto* c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    c->legend()->setAlignment(Qt::AlignBottom);
    // setChart gives the view the new chart and releases the old one to the caller, so the old one
    // is deleted here, and only after the swap.
    MSChart1->setChart(c);
    delete previous;
    c->setTitle(title);
    // Stops before any series or axis is made; only the title remains.
    if (d.empty()) {
        c->legend()->hide();
        return;
    }
    auto* series = new QBarSeries;
    long long top = 0;
    for (int k = 0; k < d.columnCount(); ++k) {
        auto* set = new QBarSet(d.seriesNames.value(k));
        set->setLabelColor(Qt::black);
        for (long long n : d.columns[static_cast<std::size_t>(k)]) {
            set->append(static_cast<qreal>(n));
            // The highest bar over all series sets the value axis below.
            top = std::max(top, n);
        }
        series->append(set);
    }
    series->setBarWidth(0.8);
    // Counts above the bars while they have room to be read.
    series->setLabelsVisible(d.rowCount() * d.columnCount() <= 60);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    // The series has to be in the chart before an axis is attached to it, and each axis is
    // likewise added before its attachAxis.
    c->addSeries(series);

    // The value of a row under its bars; only every few rows when there are many.
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setStartValue(-0.5);
    const int step = labelStep(d.rowCount());
    // The test is on the value, not the row, so labels fall on round numbers: with minimum 3 and
    // 40 rows the step is 2 and the labels read 4, 6, 8 and so on.
    for (int r = 0; r < d.rowCount(); ++r)
        if ((d.minimum + r) % step == 0) x->append(d.rowLabels[r], r);
    // Bars are centred on whole positions, so half a unit at either end shows the first and last
    // group in full.
    x->setRange(-0.5, d.rowCount() - 0.5);
    x->setGridLineVisible(false);
    x->setTitleText(QStringLiteral("参数值"));
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);

    auto* y = new QValueAxis;
    // The extra 8 percent leaves room for the counts above the bars: a top of 50 gives 54 before
    // rounding to nice numbers. At least 1 is used, so that all-zero columns do not collapse the
    // axis.
    y->setRange(0, static_cast<qreal>(std::max<long long>(top, 1)) * 1.08);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("期数"));
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);

    // A single series needs no legend; a group needs it to tell its columns apart.
    if (d.columnCount() > 1)
        c->legend()->show();
    else
        c->legend()->hide();
}

}  // namespace analysis
}  // namespace common
