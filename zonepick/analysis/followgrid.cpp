#include "zonepick/analysis/followgrid.h"

#include "zonepick/analysis/historyfigures.h"
#include "zonepick/analysis/zonedraws.h"

namespace zonepick::analysis {

namespace {
const QColor kCellBack(192, 255, 192);
const QColor kCellText(0, 0, 255);
const QColor kFixedText(0, 0, 192);
}  // namespace

bool followShowsBack(int analysisZone) { return analysisZone == state::BackZone; }

FollowGrid buildFollowGrid(const state::DrawHistory& h, const state::GameShape& shape, bool back, int followStep) {
    const ZoneDraws z = zoneDraws(h, shape, back ? CountZone::Back : CountZone::Front);
    FollowGrid g;
    g.front = !back;
    g.numbers = z.range.count();
    g.positions = z.draws.positions();
    g.table = common::followCounts(z.draws, z.range, followStep);
    return g;
}

plat::GridCell FollowGrid::cell(int row, int col) const {
    plat::GridCell c;
    if (row < 0 || col < 0 || row >= rows() || col >= cols()) return c;
    const bool fixed = row == 0 || col == 0;
    c.foreground = fixed ? kFixedText : kCellText;
    if (!fixed) c.background = kCellBack;
    const common::ValueRange r = table.counts.range();
    const QString step = QString::number(table.step + 1);
    if (row == 0) {
        c.text = col == 0 ? QStringLiteral("前期\\下期") : QString::number(col);
        return c;
    }
    if (row <= numbers) {
        c.text = col == 0 ? QString::number(row) : QString::number(table.counts.at(row, col));
        return c;
    }
    if (row == followHeadingRow()) {
        if (col == 0) c.text = QStringLiteral("上%1期跟随").arg(step);
        return c;
    }
    const int k = row - followHeadingRow();
    if (k >= 1 && k <= positions && row < totalRow()) {
        if (k > static_cast<int>(table.keyValues.size())) return c;  // no key draw
        const int x = table.keyValues[static_cast<std::size_t>(k - 1)];
        if (!r.contains(x)) return c;  // a stored number outside the zone shows nothing
        c.text = col == 0 ? QString::number(x) : QString::number(table.counts.at(x, col));
        return c;
    }
    if (row == totalRow()) {
        c.text = col == 0 ? QStringLiteral("上%1期总跟随").arg(step) : QString::number(table.total(col));
        return c;
    }
    if (row == marksRow() && hasMarks()) {
        if (col == 0)
            c.text = QStringLiteral("拖'√'胆'◎'");
        else if (picks)
            c.text = selectionMark(*picks, col);
    }
    return c;
}

}  // namespace zonepick::analysis
