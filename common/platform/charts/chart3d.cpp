/*
 * Draws a trend chart into an image and wraps that drawing in a widget. For a 3-D or line chart
 * each series is first reduced to a profile, the heights it reaches per pixel column of the front
 * face. A 3-D profile is then swept back through the depth slice by slice, while a flat one is
 * painted directly. Drawing goes in three passes over one layout: QPainter draws the walls and
 * grid, raw pixel writes add the data, and QPainter returns for axes, labels and legend. Series
 * must be swept front to back, because what is drawn first hides what comes later. The widget
 * keeps the finished image and draws it anew only after a change of data, type, view, legend or
 * size.
 */
#include "common/platform/charts/chart3d.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>

namespace common::platform {

// Every type but the two flat ones counts as three-dimensional, so a new enum value gets depth,
// walls and dragging unless it is added here.
bool isThreeDimensional(ChartType t) { return t != ChartType::Bar2D && t != ChartType::Line2D; }

// The longest series sets the count. Shorter ones share its row spacing and leave the right-hand
// part of the chart empty.
int ChartData::rowCount() const {
    int rows = 0;
    for (const auto& s : series) rows = std::max(rows, static_cast<int>(s.size()));
    return rows;
}

// Starting from 0 means that negative values never lower the result. NaN and infinity are skipped,
// since one of them would make the axis unusable.
double ChartData::largest() const {
    double m = 0;
    for (const auto& s : series)
        for (double v : s)
            if (std::isfinite(v)) m = std::max(m, v);
    return m;
}

// Within these limits the sine of the angle stays above zero, so the depth recedes upwards at any
// setting and the layout in renderChart can rely on it.
ChartView ChartView::clamped() const { return {std::clamp(angle, 10.0, 170.0), std::clamp(depth, 0.15, 0.9)}; }

// Pixel rows count downwards, so dragging up (negative dy) deepens the chart. From the default
// view, 100 pixels right and 50 up give an angle of 35 + 40 = 75 and a depth of 0.5 + 0.2 = 0.7.
ChartView ChartView::dragged(double dx, double dy) const {
    // Dragging right turns the chart so that depth recedes further to the left.
    return ChartView{angle + dx * 0.4, depth - dy * 0.004}.clamped();
}

ValueAxis valueAxis(double largest) {
    // Written as a negation so that NaN, like zero and negatives, also ends here and never reaches
    // the logarithm. The top stays above zero, which valueHeight needs for its division.
    if (!(largest > 0)) return {1, 1};
    const double raw = largest / 6;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * mag;
        if (step >= raw) break;
    }
    // The small subtraction keeps a quotient that rounding left a hair above a whole number from
    // adding an empty step at the top.
    return {std::ceil(largest / step - 1e-9) * step, step};
}

QColor seriesColour(int c) {
    static const QColor colours[] = {QColor(30, 100, 210), QColor(220, 50, 45),  QColor(40, 160, 70),
                                     QColor(245, 160, 0),  QColor(140, 70, 190), QColor(0, 175, 200),
                                     QColor(160, 95, 40),  QColor(230, 90, 170)};
    const int n = static_cast<int>(std::size(colours));
    // The colours repeat after the last one. The second modulo brings a negative index back into
    // range: with eight colours, -1 gives 7.
    return colours[((c % n) + n) % n];
}

// The fallback counts from 1, so index 2 without a name reads "C3". An index outside the name list
// is allowed and gets the fallback too.
QString seriesName(const ChartData& data, int c) {
    if (c >= 0 && c < data.seriesNames.size() && !data.seriesNames[c].isEmpty()) return data.seriesNames[c];
    return QStringLiteral("C%1").arg(c + 1);
}

namespace {

// Where the parts of the chart stand in the image.
struct Frame {
    double x0 = 0, y0 = 0;  // front face, bottom-left corner
    int wp = 0;             // front face width in whole pixels (one profile cell each)
    double hp = 0;          // front face height
    double dx = 0, dy = 0;  // the whole depth, in pixels; dy > 0 recedes upwards
    QRect legend;
};

// Per pixel column of the front face: the heights a series reaches there.
struct Profile {
    // The highest point starts at -1, below any real height, so that even a bar of height 0 claims
    // its columns in barProfile. The painting code therefore has to skip heights of 0 by itself.
    std::vector<float> lo, hi;  // pixels above the base
    std::vector<float> slope;   // rise per pixel (line and area)
    std::vector<int> id;        // the row drawn there, -1 for none
    explicit Profile(int w)
        : lo(std::size_t(w), 0.f), hi(std::size_t(w), -1.f), slope(std::size_t(w), 0.f), id(std::size_t(w), -1) {}
};

// Negative and non-finite values stand at the base, and values above the axis top are cut off
// there. The result lies between 0 and hp.
double valueHeight(double v, const ValueAxis& axis, double hp) {
    if (!std::isfinite(v) || v <= 0) return 0;
    return std::min(v, axis.top) / axis.top * hp;
}

// Bars [start, start + width) in pixels from the front face's left edge;
// a cell keeps the tallest bar that touches it.
Profile barProfile(const std::vector<double>& values, int wp, double pitch, double offset, double width,
                   const ValueAxis& axis, double hp) {
    // A bar claims every pixel column it touches, even in part. With a pitch of 10, an offset of
    // 1.5 and a width of 7, row 0 covers 1.5 to 8.5 and so columns 1 to 8.
    Profile p(wp);
    for (std::size_t r = 0; r < values.size(); ++r) {
        const double h = valueHeight(values[r], axis, hp);
        const double start = double(r) * pitch + offset;
        int c0 = int(std::floor(start));
        // The lower bound of c0 leaves even the thinnest bar one column, so rows do not vanish
        // when there are more of them than pixels.
        int c1 = std::max(c0, int(std::ceil(start + width)) - 1);
        c0 = std::max(c0, 0);
        c1 = std::min(c1, wp - 1);
        for (int c = c0; c <= c1; ++c) {
            const auto i = std::size_t(c);
            // The comparison is strict, so of equally tall bars in one column the first row keeps
            // it.
            if (h > p.hi[i]) {
                p.hi[i] = float(h);
                p.id[i] = int(r);
            }
        }
    }
    return p;
}

// The broken line through the rows' centres: per cell its lowest and
// highest point, and its slope at the cell's centre.
Profile lineProfile(const std::vector<double>& values, int wp, double pitch, const ValueAxis& axis, double hp) {
    Profile p(wp);
    const int n = int(values.size());
    // Widens a column's range to take in one more height. The first touch sets both ends, because
    // the initial 0 and -1 are no real heights; the row kept is the last one to touch the column.
    auto touch = [&](int c, double h, int row) {
        if (c < 0 || c >= wp) return;
        const auto i = std::size_t(c);
        if (p.id[i] < 0) {
            p.lo[i] = p.hi[i] = float(h);
        } else {
            p.lo[i] = std::min(p.lo[i], float(h));
            p.hi[i] = std::max(p.hi[i], float(h));
        }
        p.id[i] = row;
    };
    // A single value has no segment to draw, so it becomes one dot at its row's centre. With no
    // values at all the loop below does not run and every column stays unclaimed.
    if (n == 1) {
        touch(int(std::floor(0.5 * pitch)), valueHeight(values[0], axis, hp), 0);
        return p;
    }
    for (int r = 0; r + 1 < n; ++r) {
        const double xa = (r + 0.5) * pitch, xb = (r + 1.5) * pitch;
        const double ha = valueHeight(values[std::size_t(r)], axis, hp);
        const double hb = valueHeight(values[std::size_t(r + 1)], axis, hp);
        const double k = (hb - ha) / (xb - xa);
        const int c0 = std::max(0, int(std::floor(xa)));
        const int c1 = std::min(wp - 1, int(std::ceil(xb)) - 1);
        for (int c = c0; c <= c1; ++c) {
            // The segment is cut to the part inside this column and both cut ends are recorded.
            // Steep segments thus fill their whole rise, and neighbouring columns meet without
            // gaps.
            const double from = std::max(xa, double(c)), to = std::min(xb, double(c + 1));
            touch(c, ha + k * (from - xa), r);
            touch(c, ha + k * (to - xa), r);
            // Only the segment that crosses the column's centre sets the slope, so a column shared
            // by several segments gets one definite shade in sweepFilled.
            if (c + 0.5 >= xa && c + 0.5 <= xb) p.slope[std::size_t(c)] = float(k);
        }
    }
    return p;
}

// The heights of a filled area: the line's height at each cell's centre.
Profile areaProfile(const std::vector<double>& values, int wp, double pitch, const ValueAxis& axis, double hp) {
    // The line profile decides which columns the area covers, from the first row's centre to the
    // last one's, and supplies the slopes for shading. Only the heights are replaced below.
    Profile p = lineProfile(values, wp, pitch, axis, hp);
    const int n = int(values.size());
    for (int c = 0; c < wp; ++c) {
        const auto i = std::size_t(c);
        if (p.id[i] < 0) continue;
        const double x = c + 0.5;
        // The position in rows, where whole numbers are row centres. With a pitch of 10, column 12
        // has its centre at 12.5, so f is 0.75 and the height lies three quarters of the way from
        // row 0 to row 1.
        const double f = x / pitch - 0.5;
        // The clamps serve the edge columns, whose centre can lie just outside the outermost row
        // centres. Values is not empty here, since a column is claimed only when there is a row.
        const int r = std::clamp(int(std::floor(f)), 0, std::max(0, n - 2));
        const double ha = valueHeight(values[std::size_t(r)], axis, hp);
        const double hb = n > 1 ? valueHeight(values[std::size_t(r + 1)], axis, hp) : ha;
        const double t = std::clamp(f - r, 0.0, 1.0);
        p.hi[i] = float(ha + (hb - ha) * t);
        p.lo[i] = 0;
    }
    return p;
}

// A share of 0 gives a and 1 gives b; anything outside that range is clamped.
QRgb mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return qRgb(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                int(a.blue() + (b.blue() - a.blue()) * t));
}

// Writes pixels straight into an opaque 32-bit image.
class Pixels {
public:
    // Takes the address of the image's own memory, so the image must outlive this object and must
    // not be replaced or reallocated while it is in use. The stride is counted in pixels, not
    // bytes.
    explicit Pixels(QImage& image)
        : bits_(reinterpret_cast<QRgb*>(image.bits())), stride_(int(image.bytesPerLine() / 4)), w_(image.width()),
          h_(image.height()) {}
    int width() const { return w_; }
    int height() const { return h_; }
    // Rows y1..y2 of column x.
    void column(int x, int y1, int y2, QRgb c) {
        if (x < 0 || x >= w_) return;
        y1 = std::max(y1, 0);
        y2 = std::min(y2, h_ - 1);
        QRgb* p = bits_ + std::ptrdiff_t(y1) * stride_ + x;
        for (int y = y1; y <= y2; ++y, p += stride_) *p = c;
    }
    // The same, skipping pixels already written in `mask`, which it marks.
    void columnMasked(int x, int y1, int y2, QRgb c, std::vector<std::uint8_t>& mask) {
        if (x < 0 || x >= w_) return;
        y1 = std::max(y1, 0);
        y2 = std::min(y2, h_ - 1);
        for (int y = y1; y <= y2; ++y) {
            std::uint8_t& m = mask[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
            if (m) continue;
            m = 1;
            bits_[std::ptrdiff_t(y) * stride_ + x] = c;
        }
    }

private:
    QRgb* bits_;
    int stride_, w_, h_;
};

// The first pixel row whose centre is at or below y: 10.5 gives 10 and 10.6 gives 11. Using it for
// both ends of a span, with the lower one reduced by 1, lets stacked spans meet without gap or
// overlap.
int rowOf(double y) { return int(std::ceil(y - 0.5)); }

struct SeriesColours {
    QRgb front, top, side;
    QColor topColour, sideColour;
    explicit SeriesColours(const QColor& c)
        : front(c.rgb()), top(c.lighter(135).rgb()), side(c.darker(150).rgb()), topColour(c.lighter(135)),
          sideColour(c.darker(150)) {}
};

// A filled profile swept from depth t0 to t1, nearest slice first. `horizon`
// holds per image column the highest row drawn so far; what lies below it
// is hidden.
void sweepFilled(Pixels& px, const Frame& f, const Profile& p, double t0, double t1, const SeriesColours& col,
                 bool shadeBySlope, std::vector<int>& horizon, std::vector<int>& lastRow) {
    const double span = std::max(std::abs(f.dx), std::abs(f.dy)) * (t1 - t0);
    // One slice per pixel of the longer shift, so neighbouring slices lie at most a pixel apart in
    // either direction and leave no holes. A dx of 80 over a quarter of the depth gives 20 slices.
    const int slices = std::max(1, int(std::ceil(span)));
    const int xFirst = std::max(0, int(std::floor(f.x0 + std::min(0.0, f.dx) * t1)) - 1);
    const int xLast = std::min(px.width() - 1, int(std::ceil(f.x0 + f.wp + std::max(0.0, f.dx) * t1)) + 1);
    // Row numbers mean something only within one series, so the memory is cleared for each. The
    // horizon is kept, because it is what lets nearer series hide this one.
    std::fill(lastRow.begin(), lastRow.end(), -1);
    for (int k = 0; k <= slices; ++k) {
        const double t = t0 + (t1 - t0) * k / slices;
        const double sx = f.x0 + f.dx * t, base = f.y0 - f.dy * t;
        const int baseRow = rowOf(base) - 1;
        const int cFirst = std::max(xFirst, int(std::floor(sx)));
        const int cLast = std::min(xLast, int(std::ceil(sx + f.wp)));
        for (int x = cFirst; x <= cLast; ++x) {
            // Maps the image column back to a profile column by its centre, with the whole profile
            // shifted sideways by this slice's depth.
            const int c = int(std::floor(x + 0.5 - sx));
            if (c < 0 || c >= f.wp) continue;
            const auto i = std::size_t(c);
            const int row = p.id[i];
            const double h = p.hi[i];
            int& seen = lastRow[std::size_t(x)];
            // Forgetting the row over a gap makes the next bar met in this column start with its
            // side colour, even if it is the same bar again.
            if (row < 0 || h <= 0) {
                seen = -1;
                continue;
            }
            int& hz = horizon[std::size_t(x)];
            const int yTop = rowOf(base - h);
            // Only what rises above everything nearer is painted. If the horizon is at row 80 and
            // this slice reaches from row 76 to row 95, rows 76 to 79 are written and the horizon
            // moves to 76.
            const int yBot = std::min(baseRow, hz - 1);
            if (yTop <= yBot) {
                // For an area, a flat stretch gets an even mix of the side and top colours. A
                // slope of 1 gives 0.5 + 0.5 / 1.414, about 0.85, and so comes close to the top
                // colour.
                QRgb c;
                if (k == 0)
                    c = col.front;
                else if (shadeBySlope)  // lit from the upper left: rising slopes bright, falling ones dark
                    c = mix(col.sideColour, col.topColour,
                            0.5 + 0.5 * p.slope[i] / std::sqrt(1.0 + double(p.slope[i]) * p.slope[i]));
                else
                    c = row == seen ? col.top : col.side;  // a new bar shows its wall first
                px.column(x, yTop, yBot, c);
            }
            hz = std::min(hz, yTop);
            seen = row;
        }
    }
}

// A ribbon along the broken line, from depth t0 to t1: per column the rows
// between its lowest and highest point over the slices; its front edge in
// the series' colour, the rest of it lighter.
void sweepRibbon(Pixels& px, const Frame& f, const Profile& p, double t0, double t1, const SeriesColours& col,
                 std::vector<std::uint8_t>& mask) {
    const double span = std::max(std::abs(f.dx), std::abs(f.dy)) * (t1 - t0);
    const int slices = std::max(1, int(std::ceil(span)));
    const int xFirst = std::max(0, int(std::floor(f.x0 + std::min(0.0, f.dx) * t1)) - 1);
    const int xLast = std::min(px.width() - 1, int(std::ceil(f.x0 + f.wp + std::max(0.0, f.dx) * t1)) + 1);
    // Unlike sweepFilled, columns are the outer loop: the span over all slices must be known
    // before the column is painted. A horizon would not do here, because what lies below a ribbon
    // stays visible.
    for (int x = xFirst; x <= xLast; ++x) {
        int lo = INT_MAX, hi = INT_MIN, frontLo = INT_MAX, frontHi = INT_MIN;
        for (int k = 0; k <= slices; ++k) {
            const double t = t0 + (t1 - t0) * k / slices;
            const double sx = f.x0 + f.dx * t, base = f.y0 - f.dy * t;
            const int c = int(std::floor(x + 0.5 - sx));
            if (c < 0 || c >= f.wp) continue;
            const auto i = std::size_t(c);
            if (p.id[i] < 0) continue;
            // The lower row is at least the upper one, so a level line is still one pixel thick.
            const int a = rowOf(base - p.hi[i]), b = std::max(a, rowOf(base - p.lo[i]));
            lo = std::min(lo, a);
            hi = std::max(hi, b);
            if (k == 0) frontLo = a, frontHi = b;
        }
        // No slice reached this column.
        if (lo > hi) continue;
        // The front edge goes first, so the mask protects it from the lighter colour that then
        // fills the rest of the span.
        if (frontLo <= frontHi) px.columnMasked(x, frontLo, frontHi, col.front, mask);
        px.columnMasked(x, lo, hi, col.top, mask);
    }
}

void drawLegend(QPainter& g, const ChartData& data, const QRect& box, const QFont& font) {
    const QFontMetrics fm(font);
    // The line height must match the one renderChart uses to size the box, which adds 16 pixels
    // for a margin of 8 above and below the entries.
    const int line = fm.height() + 6;
    g.setPen(QColor(120, 120, 120));
    g.setBrush(Qt::white);
    g.drawRect(box.adjusted(0, 0, -1, -1));
    for (int c = 0; c < data.seriesCount(); ++c) {
        const int y = box.top() + 8 + c * line;
        g.fillRect(QRect(box.left() + 8, y + (line - 6 - 12) / 2 + 2, 18, 12), seriesColour(c));
        g.setPen(Qt::black);
        g.drawText(QRect(box.left() + 32, y, box.width() - 36, line - 6), Qt::AlignVCenter | Qt::AlignLeft,
                   seriesName(data, c));
    }
}

}  // namespace

void renderChart(QImage& image, const ChartData& data, ChartType type, const ChartView& rawView, const QFont& font,
                 bool legend) {
    if (image.isNull()) return;
    // Pixels writes whole 32-bit values, so other formats are converted first. The caller's image
    // then changes its format as well.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    image.fill(Qt::white);
    const ChartView view = rawView.clamped();
    const int rows = data.rowCount();
    const int count = data.seriesCount();
    const ValueAxis axis = valueAxis(data.largest());
    const QFontMetrics fm(font);
    const bool three = isThreeDimensional(type);

    // Layout: value labels on the left, row labels below, legend on the right.
    Frame f;
    int legendWidth = 0;
    if (legend && count > 0) {
        for (int c = 0; c < count; ++c) legendWidth = std::max(legendWidth, fm.horizontalAdvance(seriesName(data, c)));
        // Room for the margin and colour swatch left of the text, which starts at 32 pixels, plus
        // some space on the right.
        legendWidth += 44;
    }
    // The value axis stands at the front edge that the depth recedes away from.
    const bool axisRight = three && std::cos(view.angle * M_PI / 180.0) < 0;
    const int axisWidth = fm.horizontalAdvance(QStringLiteral("0000")) + 14;
    const int left = axisRight ? 12 : axisWidth;
    const int bottom = fm.height() + 14;
    const int top = fm.height() / 2 + 8;
    const int right = (axisRight ? axisWidth : 12) + (legendWidth ? legendWidth + 12 : 0);
    // The floor of 20 keeps the plot size positive in a tiny image, where the margins alone would
    // exceed the width or height.
    const double availW = std::max(20, image.width() - left - right);
    const double availH = std::max(20, image.height() - top - bottom);
    if (three) {
        const double a = view.angle * M_PI / 180.0;
        const double cosA = std::cos(a), sinA = std::sin(a);
        // The front face and the rise of the depth together fill the height. With 300 pixels, a
        // depth of 0.5 and an angle of 90, the face is 200 high and the depth rises by 100.
        f.hp = availH / (1 + view.depth * sinA);
        f.dx = view.depth * f.hp * cosA;
        f.dy = view.depth * f.hp * sinA;
        if (availW - std::abs(f.dx) < availW * 0.4) {  // keep the front face at least 40% of the width
            // Both parts of the depth shrink alike, which keeps its angle. With 500 pixels of
            // width and a dx of 400 the factor is 0.75, leaving a dx of 300 and a front face of
            // 200.
            const double shrink = availW * 0.6 / std::abs(f.dx);
            f.dx *= shrink;
            f.dy *= shrink;
        }
    } else {
        f.hp = availH;
    }
    f.wp = std::max(1, int(availW - std::abs(f.dx)));
    // When the depth recedes to the left, the front face moves right by that much, so that the
    // back wall still begins at the left margin.
    f.x0 = left + (f.dx < 0 ? -f.dx : 0);
    f.y0 = top + f.dy + f.hp;
    if (legendWidth)
        f.legend = QRect(image.width() - legendWidth - 12, top, legendWidth, 16 + count * (fm.height() + 6));

    QPainter g(&image);
    g.setFont(font);
    auto yOf = [&](double v) { return f.y0 - v / axis.top * f.hp; };
    // Walls and floor behind the data, with the value grid.
    if (three) {
        // The side wall stands on the edge the depth leads away from, the same edge that carries
        // the value axis, so data in front does not stand between the labels and their grid lines.
        const double xs = f.dx >= 0 ? f.x0 : f.x0 + f.wp;
        // The step from a front point to its place on the back wall; dy is negated because image
        // rows count downwards.
        const QPointF D(f.dx, -f.dy);
        const QPointF bl(f.x0, f.y0), br(f.x0 + f.wp, f.y0);
        const QPointF tl(f.x0, f.y0 - f.hp);
        g.setPen(QColor(160, 160, 160));
        g.setBrush(QColor(238, 238, 238));
        g.drawRect(QRectF(tl + D, QSizeF(f.wp, f.hp)));
        g.setBrush(QColor(225, 225, 225));
        g.drawPolygon(QPolygonF(
            {QPointF(xs, f.y0), QPointF(xs, f.y0) + D, QPointF(xs, f.y0 - f.hp) + D, QPointF(xs, f.y0 - f.hp)}));
        g.setBrush(QColor(210, 210, 210));
        g.drawPolygon(QPolygonF({bl, br, br + D, bl + D}));
        g.setPen(QColor(185, 185, 185));
        // The tolerance keeps the topmost line when repeated adding of the step ends slightly
        // above the top. Each value is drawn along the side wall first and then across the back
        // wall.
        for (double v = axis.step; v <= axis.top + 1e-9; v += axis.step) {
            const QPointF a(xs, yOf(v));
            g.drawLine(a, a + D);
            g.drawLine(QPointF(f.x0, yOf(v)) + D, QPointF(f.x0 + f.wp, yOf(v)) + D);
        }
    } else {
        g.setPen(QColor(160, 160, 160));
        g.setBrush(QColor(246, 246, 246));
        g.drawRect(QRectF(f.x0, f.y0 - f.hp, f.wp, f.hp));
        g.setPen(QColor(200, 200, 200));
        for (double v = axis.step; v <= axis.top + 1e-9; v += axis.step)
            g.drawLine(QPointF(f.x0, yOf(v)), QPointF(f.x0 + f.wp, yOf(v)));
    }
    // Painting ends here so that the walls are complete before Pixels writes to the same memory.
    // The painter is opened again for the axes.
    g.end();

    // The data.
    if (rows > 0 && count > 0) {
        Pixels px(image);
        // All series share the pitch of the longest one, which keeps equal rows aligned between
        // them.
        const double pitch = double(f.wp) / rows;
        // INT_MAX stands for a column where nothing is drawn yet, so the base row limits the first
        // span there.
        std::vector<int> horizon(std::size_t(px.width()), INT_MAX);
        std::vector<int> lastRow(std::size_t(px.width()), -1);
        std::vector<std::uint8_t> mask;
        if (type == ChartType::Line3D) mask.assign(std::size_t(px.width()) * std::size_t(px.height()), 0);
        // Counting upwards is what makes the hiding right: the horizon and the mask both assume
        // that the nearest series comes first.
        for (int c = 0; c < count; ++c) {
            const auto& values = data.series[std::size_t(c)];
            const SeriesColours col(seriesColour(c));
            // Series 1 stands in front; each takes 70% of its share of the depth.
            const double t0 = (c + 0.15) / count, t1 = (c + 0.85) / count;
            switch (type) {
            case ChartType::Bar3D:
                // Bars take 70% of their row with 15% free on each side, while the step chart
                // below uses the full pitch and so has no gaps.
                sweepFilled(px, f, barProfile(values, f.wp, pitch, 0.15 * pitch, 0.7 * pitch, axis, f.hp), t0, t1, col,
                            false, horizon, lastRow);
                break;
            case ChartType::Step3D:
                sweepFilled(px, f, barProfile(values, f.wp, pitch, 0, pitch, axis, f.hp), t0, t1, col, false, horizon,
                            lastRow);
                break;
            case ChartType::Area3D:
                sweepFilled(px, f, areaProfile(values, f.wp, pitch, axis, f.hp), t0, t1, col, true, horizon, lastRow);
                break;
            case ChartType::Line3D:
                sweepRibbon(px, f, lineProfile(values, f.wp, pitch, axis, f.hp), t0, t1, col, mask);
                break;
            case ChartType::Bar2D: break;  // all series at once, below
            case ChartType::Line2D: {
                // Lines are painted without a mask, so where two cross the later series covers the
                // earlier one.
                const Profile p = lineProfile(values, f.wp, pitch, axis, f.hp);
                for (int x = 0; x < f.wp; ++x)
                    if (p.id[std::size_t(x)] >= 0)
                        px.column(int(f.x0) + x, rowOf(f.y0 - p.hi[std::size_t(x)]),
                                  std::max(rowOf(f.y0 - p.hi[std::size_t(x)]), rowOf(f.y0 - p.lo[std::size_t(x)])),
                                  col.front);
                break;
            }
            }
        }
    }

    // 2-D bars: where several series meet in one pixel column (many rows to
    // a pixel), the taller are drawn first so that every series shows.
    if (type == ChartType::Bar2D && rows > 0 && count > 0) {
        Pixels px(image);
        const double pitch = double(f.wp) / rows;
        // The bars of one row share 80% of the pitch. With a pitch of 50 and two series each is 20
        // wide, at 5 to 25 and 25 to 45, leaving 5 pixels free at both ends.
        const double bw = 0.8 * pitch / count;
        std::vector<Profile> profiles;
        for (int c = 0; c < count; ++c)
            profiles.push_back(
                barProfile(data.series[std::size_t(c)], f.wp, pitch, 0.1 * pitch + c * bw, bw, axis, f.hp));
        std::vector<std::pair<float, int>> here;
        for (int x = 0; x < f.wp; ++x) {
            here.clear();
            for (int c = 0; c < count; ++c) {
                const Profile& p = profiles[std::size_t(c)];
                if (p.id[std::size_t(x)] >= 0 && p.hi[std::size_t(x)] > 0) here.emplace_back(p.hi[std::size_t(x)], c);
            }
            // Every bar reaches down to the base, so a shorter one drawn later leaves the upper
            // part of the taller one in sight.
            std::sort(here.begin(), here.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& [h, c] : here)
                px.column(int(f.x0) + x, rowOf(f.y0 - h), rowOf(f.y0) - 1, seriesColour(c).rgb());
        }
    }

    // Axes, their labels and the legend in front of everything.
    g.begin(&image);
    g.setFont(font);
    g.setPen(QColor(90, 90, 90));
    const double ax = axisRight ? f.x0 + f.wp : f.x0;
    g.drawLine(QPointF(ax, f.y0), QPointF(ax, f.y0 - f.hp));
    g.drawLine(QPointF(f.x0, f.y0), QPointF(f.x0 + f.wp, f.y0));
    g.setPen(Qt::black);
    for (double v = 0; v <= axis.top + 1e-9; v += axis.step) {
        const double y = yOf(v);
        const QString text = QString::number(v, 'g', 6);
        if (axisRight) {
            g.drawLine(QPointF(ax, y), QPointF(ax + 4, y));
            g.drawText(QRectF(ax + 6, y - fm.height() / 2.0, axisWidth, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       text);
            continue;
        }
        g.drawLine(QPointF(ax - 4, y), QPointF(ax, y));
        g.drawText(QRectF(0, y - fm.height() / 2.0, ax - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text);
    }
    if (rows > 0) {
        // About one row label per 90 pixels, at round row steps.
        const int wanted = std::max(1, int(f.wp / 90));
        int step = 1;
        // Tries 1, 2, 5, 10, 20 and so on until the labels fit. With room for 5 labels and 73
        // rows, a step of 10 covers only 50 rows and 20 covers 100, so rows 1, 21, 41 and 61 are
        // labelled.
        for (int m = 1; step * wanted < rows; m *= 10) {
            for (int k : {1, 2, 5}) {
                step = k * m;
                if (step * wanted >= rows) break;
            }
        }
        const double pitch = double(f.wp) / rows;
        for (int r = 0; r < rows; r += step) {
            const double x = f.x0 + (r + 0.5) * pitch;
            g.drawLine(QPointF(x, f.y0), QPointF(x, f.y0 + 4));
            // Rows beyond the end of the label list show their number, counted from 1.
            const QString text = r < data.rowLabels.size() ? data.rowLabels[r] : QString::number(r + 1);
            g.drawText(QRectF(x - 60, f.y0 + 5, 120, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }
    if (legendWidth) drawLegend(g, data, f.legend, font);
}

// ---- the control ----

Chart3D::Chart3D(QWidget* parent) : QWidget(parent) {
    setMinimumSize(200, 150);
    setCursor(Qt::OpenHandCursor);
}

void Chart3D::setData(ChartData data) {
    data_ = std::move(data);
    dirty_ = true;
    update();
}

void Chart3D::setChartType(ChartType type) {
    if (type == type_) return;
    type_ = type;
    dirty_ = true;
    update();
}

void Chart3D::setView(const ChartView& view) {
    const ChartView v = view.clamped();
    // Compared after clamping, so dragging on against a limit causes neither a redraw nor a
    // signal. It also ends the exchange when two charts pass their views to each other.
    if (v == view_) return;
    view_ = v;
    dirty_ = true;
    update();
    emit viewChanged();
}

void Chart3D::setLegendShown(bool shown) {
    if (shown == legend_) return;
    legend_ = shown;
    dirty_ = true;
    update();
}

QImage Chart3D::image(QSize size) const {
    if (size.isEmpty()) size = this->size();
    // At least one pixel each way, so that the image is not null even for a widget without a size.
    // The cache is left alone, which allows any size to be drawn here.
    QImage out(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    renderChart(out, data_, type_, view_, font(), legend_);
    return out;
}

void Chart3D::paintEvent(QPaintEvent*) {
    // Plain repaints, such as after being uncovered, only copy the cached image.
    if (dirty_ || cache_.size() != size()) {
        cache_ = image(size());
        dirty_ = false;
    }
    QPainter(this).drawImage(0, 0, cache_);
}

void Chart3D::resizeEvent(QResizeEvent*) { dirty_ = true; }

void Chart3D::mousePressEvent(QMouseEvent* event) {
    // A flat chart has no depth to turn, so a drag does not begin there.
    if (event->button() != Qt::LeftButton || !isThreeDimensional(type_)) return;
    dragging_ = true;
    last_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void Chart3D::mouseMoveEvent(QMouseEvent* event) {
    // Moves also arrive while another button is held, so the flag decides, not the event.
    if (!dragging_) return;
    const QPointF d = event->position() - last_;
    // Each move counts from the previous one, even when the view is at its limit, so the chart
    // turns back as soon as the pointer reverses.
    last_ = event->position();
    setView(view_.dragged(d.x(), d.y()));
}

void Chart3D::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

}  // namespace common::platform
