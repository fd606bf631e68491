/*
 * Draws one table column as a line over the latest 240 draws, with an axis chosen to suit the
 * largest value. The free functions do the work without the window: readTrend turns rows into one
 * value per x, axisForMax picks the axis, and trendGrid and trendLine return marks to paint. At
 * each activation the window loads the data, derives the axis from it, draws the grid and then
 * lays the line on top. That order matters, because the line and the value labels are placed by
 * the axis last set. Labels are designed in twips and scaled to the window's size.
 */
#include "common/analysis/frm3Dtec.h"

#include "common/base/rownumbers.h"
#include "common/platform/db.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace common {
inline namespace analysis {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);

// NULL, text that is no number, infinity and NaN all give nullopt, which readTrend treats as a
// gap.
std::optional<double> number(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace

// Takes the first row whose bound reaches the largest value: 45 passes 40 and gets the row of 60,
// with 30 labels in steps of 2. Anything above 160 gets a top of 200, and a negative value the top
// of 5.
TrendAxis axisForMax(int largest) {
    struct Row {
        int upTo;
        TrendAxis axis;
    };
    // Rows must ascend by upTo, since the first match wins. In each row labels * step equals top,
    // so the last label names the axis top, and the label count must have a pitch in
    // TrendGeometry::valueLabelPitch.
    static const Row rows[] = {
        {5, {5, 5, 1, 2, 1}},      {10, {10, 10, 1, 2, 1}},     {20, {20, 20, 1, 2, 1}}, {30, {30, 30, 1, 2, 1}},
        {40, {40, 20, 2, 2, 1}},   {60, {60, 30, 2, 2, 1}},     {80, {80, 20, 4, 4, 2}}, {100, {100, 20, 5, 4, 2}},
        {120, {120, 30, 4, 4, 2}}, {160, {160, 16, 10, 10, 5}},
    };
    for (const Row& r : rows)
        if (largest <= r.upTo) return r.axis;
    return {200, 20, 10, 10, 5};
}

plat::ChartPicture trendGrid(const TrendAxis& axis) {
    plat::ChartPicture pic;
    const double width = kTrendSpan;
    // y runs down from the axis top. With top 5 and grid 2, green lies at y = 0, 2, 4, the values
    // 5, 3 and 1, and white at y = 1, 3, 5.
    for (int y = 0; y <= axis.top; y += axis.grid) pic.line({0, double(y)}, {width, double(y)}, kGreen);
    for (int y = axis.whiteStart; y <= axis.top; y += axis.grid) pic.line({0, double(y)}, {width, double(y)}, kWhite);
    for (int x = 5; x <= 235; x += 10) pic.line({double(x), 0}, {double(x), double(axis.top)}, kWhite);
    for (int x = 10; x <= 240; x += 10) pic.line({double(x), 0}, {double(x), double(axis.top)}, kGreen);
    return pic;
}

TrendData readTrend(plat::Database& db, const QString& table, const QString& column, int drawCount, int olderRows) {
    TrendData d;
    d.drawCount = std::max(0, drawCount);
    d.base = trendBase(d.drawCount);
    const int n = d.drawCount - d.base;
    const long long older = std::max(0, olderRows);
    // Slot x belongs to draw base + x. With 300 draws base is 60, so slot 0 holds draw 60, where
    // the line starts, and slots 1..240 the draws shown.
    std::vector<std::optional<double>> read(static_cast<std::size_t>(n + 1));
    // Rows are taken by their place in the loaders' order, whatever Idx numbers them.
    const QString sql = QStringLiteral("SELECT * FROM (%1) WHERE [place] >= ? AND [place] <= ?")
                            .arg(common::selectWithPlace(table, QStringLiteral("[fig0], ") + plat::quoteId(column)));
    for (const QVariantList& row : db.rows(sql, {older + d.base, older + d.drawCount})) {
        bool ok = false;
        // Turns the place in the table back into a draw number: with 1000 older rows, place 1061
        // is draw 61.
        const long long idx = row.value(0).toLongLong(&ok) - older;
        // The row before the first draw is no draw of them.
        if (!ok || idx < d.base || idx > d.drawCount || (older > 0 && idx < 1)) continue;
        const int x = static_cast<int>(idx - d.base);
        read[static_cast<std::size_t>(x)] = number(row.value(2));
        // Slot x / 20 runs from 0 to 12, one for each issue label. A place of 0 names no draw and
        // so gives no issue.
        if ((idx - d.base) % 20 == 0 && idx >= 1 && !row.value(1).isNull())
            d.issues[static_cast<std::size_t>(x / 20)] = row.value(1).toString();
    }
    d.values.assign(static_cast<std::size_t>(n + 1), 0.0);
    // The start value only anchors the first segment; it does not count towards `largest`.
    double previous = read[0].value_or(0.0);
    d.values[0] = previous;
    for (int x = 1; x <= n; ++x) {
        if (const auto& v = read[static_cast<std::size_t>(x)]) {
            previous = *v;
            // Clamped before the cast, because converting a double outside int's range is
            // undefined. The floor lets 5.8 count as 5 when the axis is picked.
            const int whole = static_cast<int>(std::clamp(std::floor(*v), -1e9, 1e9));
            d.largest = d.largest ? std::max(*d.largest, whole) : whole;
        }
        // A gap repeats the last value: 4, none, 6 is drawn as 4, 4, 6.
        d.values[static_cast<std::size_t>(x)] = previous;
    }
    return d;
}

plat::ChartPicture trendLine(const TrendData& data, int axisTop) {
    plat::ChartPicture pic;
    const double top = axisTop;
    // Values are flipped, as y grows downwards: under a top of 5 the value 3 stands at y = 2.
    // Starting at 1 draws nothing for an empty or single-entry list.
    for (std::size_t x = 1; x < data.values.size(); ++x) {
        pic.line({double(x - 1), top - data.values[x - 1]}, {double(x), top - data.values[x]}, kBlue, 1);
        pic.dot({double(x), top - data.values[x]}, kBlue, 3);
    }
    return pic;
}

frm3Dtec::frm3Dtec(TrendSource source, const TrendGeometry& geometry, QWidget* parent)
    : plat::ChartWindow(parent), source_(std::move(source)), geometry_(geometry) {
    setObjectName(QStringLiteral("frm3Dtec"));
    setWindowTitle(QStringLiteral("参数走势"));
    setDesignSize(geometry_.design.width(), geometry_.design.height());
    // Only its activation: no menu pops up over it.
    setPrintMenuOnBackground(false);

    Picture1 = new plat::ChartCanvas(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // One unit wider than the span, so that the dot at x = 240 does not sit on the canvas edge.
    // The height of 5 holds until DrawTrendGrid sets the real one.
    Picture1->setScale({0, 0, kTrendSpan + 1, 5});
    const QRect& p = geometry_.plot;
    place(Picture1, p.left(), p.top(), p.width(), p.height());

    // Seven-digit issues and three-digit values in a slightly small face, so that neighbours never touch.
    QFont small = font();
    small.setPixelSize(11);
    QFont smaller = font();
    smaller.setPixelSize(10);
    for (int i = 0; i < kTrendValueLabels; ++i) {
        auto* l = new QLabel(i == 0 ? QStringLiteral("0") : QString(), this);
        l->setObjectName(QStringLiteral("Label7_%1").arg(i));
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(small);
        Label7[static_cast<std::size_t>(i)] = l;
        if (i > 0) l->hide();
    }
    // Only label 0 has a fixed place. The others move with the axis and are positioned by laidOut.
    const QRect z = valueLabelPlace(0);
    place(Label7[0], z.left(), z.top(), z.width(), z.height());
    for (int i = 0; i < kTrendIssueLabels; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label8_%1").arg(i));
        l->setAttribute(Qt::WA_TranslucentBackground);
        // The first from the plot's left edge, the last up to the window's right edge.
        const Qt::Alignment across = i == 0                       ? Qt::AlignLeft
                                     : i == kTrendIssueLabels - 1 ? Qt::AlignRight
                                                                  : Qt::AlignHCenter;
        l->setAlignment(across | Qt::AlignTop);
        l->setFont(smaller);
        Label8[static_cast<std::size_t>(i)] = l;
        const QRect r = issueLabelPlace(i);
        place(l, r.left(), r.top(), r.width(), r.height());
    }
    laidOut();
}

QRect frm3Dtec::valueLabelPlace(int i) const {
    // Right-aligned and kept inside the window, so that "200" is read whole.
    const QRect& z = geometry_.valueLabel0;
    const int designed = i == 0 ? z.left() : geometry_.valueLabelLeft;
    // With the default geometry 11640 + 375 would pass the window width of 11880, so the label
    // moves left to 11505.
    const int left = std::min(designed, geometry_.design.width() - z.width());
    const int top = i == 0 ? z.top() : int(std::lround(valueLabelTop(i)));
    return {left, top, z.width(), z.height()};
}

QRect frm3Dtec::issueLabelPlace(int i) const {
    if (i == 0) return geometry_.issueLabel0;
    const QRect& p = geometry_.plot;
    // Uses the canvas scale of 241 units, so a label sits under its draw. By default i = 6 has its
    // centre near 5803 and its left edge at 5353; i = 12 would start at 11157 and is held at
    // 10980.
    const double centre = p.left() + p.width() * (20.0 * i) / (kTrendSpan + 1);
    const int w = geometry_.issueLabelWidth;
    const int left = std::min(int(std::lround(centre - w / 2.0)), geometry_.design.width() - w);
    return {left, geometry_.issueLabelTop, w, 255};
}

double frm3Dtec::valueLabelTop(int i) const {
    const auto it = geometry_.valueLabelPitch.find(axis_.labels);
    // A label count without a pitch gives 0, which stacks all labels on label 0; a new axis row
    // therefore needs its pitch entry.
    const double k = it == geometry_.valueLabelPitch.end() ? 0.0 : it->second;
    return geometry_.valueLabel0.top() - k * i;
}

void frm3Dtec::laidOut() {
    // The last label is created last, so once it exists all of them do; a layout call before that
    // returns here.
    if (!Label7[kTrendValueLabels - 1]) return;
    const double sx = width() / double(geometry_.design.width());
    const double sy = height() / double(geometry_.design.height());
    for (int i = 1; i < kTrendValueLabels; ++i) {
        const QRect r = valueLabelPlace(i);
        // The top is held at 0 because the highest label can come out above the window: with 5
        // labels, 7920 - 5 * 1592 = -40 twips.
        Label7[static_cast<std::size_t>(i)]->setGeometry(
            int(std::lround(r.left() * sx)), std::max(0, int(std::lround(r.top() * sy))),
            std::max(1, int(std::lround(r.width() * sx))), std::max(1, int(std::lround(r.height() * sy))));
    }
}

void frm3Dtec::load(const QString& column) {
    const int drawCount = source_.drawCount ? std::max(0, source_.drawCount()) : 0;
    // Cleared before anything can return early, so a failed load leaves no values of the previous
    // column, and `largest` stays empty.
    data_ = {};
    data_.drawCount = drawCount;
    data_.base = trendBase(drawCount);
    loadedColumn_ = column;
    const std::optional<TrendTable> table = source_.table ? source_.table() : std::nullopt;
    plat::Database* db = source_.database ? source_.database() : nullptr;
    // The column has to be in the table's fixed list before its name goes into a query.
    if (!table || !db || !table->columns.contains(column)) return;
    try {
        if (db->tableExists(table->table) && db->columnExists(table->table, column))
            data_ = readTrend(*db, table->table, column, drawCount, source_.olderRows ? source_.olderRows() : 0);
    } catch (const plat::DbError&) {
        // An unreadable table shows the empty grid, as an empty one does.
        data_ = {};
        // The counts are set again because the reset above wiped them too.
        data_.drawCount = drawCount;
        data_.base = trendBase(drawCount);
    }
}

void frm3Dtec::Form_Activate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString column = source_.column ? source_.column() : QString();
    const QString name = source_.caption ? source_.caption(column) : QString();
    setWindowTitle(name.isEmpty() ? QStringLiteral("参数走势") : QStringLiteral("参数走势 - ") + name);
    // Inside an MDI area the visible caption belongs to the frame, so it gets the same title.
    if (auto* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow")) frame->setWindowTitle(windowTitle());
    load(column);
    // Has to follow load and precede DrawTrendGrid, which picks the axis from it. No value gives 0
    // and so the axis of top 5.
    intMaxValue = data_.largest.value_or(0);
    DrawTrendGrid();
    Canshutj(column);
    QApplication::restoreOverrideCursor();
}

void frm3Dtec::DrawTrendGrid() {
    Picture1->Cls();
    axis_ = axisForMax(intMaxValue);
    intAxisTop = axis_.top;
    // One scale unit is one value, which lets the grid and the line use values as coordinates.
    Picture1->setScaleHeight(intAxisTop);
    Picture1->addMarks(trendGrid(axis_).marks);
    for (int i = 1; i < kTrendValueLabels; ++i) {
        QLabel* l = Label7[static_cast<std::size_t>(i)];
        // Label i names step * i: on the axis of 60, label 3 reads 6. Labels beyond the axis's
        // count are hidden, not removed.
        l->setText(QString::number(axis_.step * i));
        l->setVisible(i <= axis_.labels);
    }
    // The pitch depends on axis_, so the labels must be placed again after it changes.
    laidOut();
}

void frm3Dtec::Canshutj(const QString& column) {
    // Form_Activate has just loaded this column, so its call reads nothing twice. Marks are added
    // to what the canvas holds, and only DrawTrendGrid clears it, so the grid has to be drawn
    // first.
    if (column != loadedColumn_) load(column);
    // A column without a value draws no line and names no issue.
    const bool any = data_.largest.has_value();
    for (int i = 0; i < kTrendIssueLabels; ++i)
        Label8[static_cast<std::size_t>(i)]->setText(any ? data_.issues[static_cast<std::size_t>(i)] : QString());
    if (any) Picture1->addMarks(trendLine(data_, intAxisTop).marks);
}

}  // namespace analysis
}  // namespace common
