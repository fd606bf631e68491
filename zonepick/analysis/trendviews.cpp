#include "zonepick/analysis/trendviews.h"

#include "common/platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zonepick::analysis {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kLabelBlue(0, 0, 192);

double number(const state::DrawHistory& h, int d, int p) { return h.HistoryDraws(d, p); }

// A series and its KLine over the shown draws, y = base - value: per step the
// series segment, the KLine segment, then the two dots at the step's right
// end; then a label per shown draw, the newest placed against the draw
// before it.
struct SeriesStyle {
    double base = 0;
    int dotWidth = 3;
    LabelRule rule;
    int labelArray = kValueLabelArray;
    QColor labelColour;
    std::function<QString(double)> text;
};

void drawSeries(plat::ChartPicture& pic, const std::vector<double>& v, const std::vector<int>& k,
                const SeriesStyle& style) {
    const ShownDraws s = shownDraws(static_cast<int>(v.size()));
    if (s.count() == 0) return;
    auto at = [&](int d) { return v[static_cast<std::size_t>(d - 1)]; };
    auto kAt = [&](int d) { return static_cast<double>(k[static_cast<std::size_t>(d - 1)]); };
    for (int d = s.first; d < s.last; ++d) {
        const double x = s.x(d);
        pic.line({x, style.base - at(d)}, {x + 1, style.base - at(d + 1)}, kBlue, 1);
        pic.line({x, style.base - kAt(d)}, {x + 1, style.base - kAt(d + 1)}, kGreen, 1);
        pic.dot({x + 1, style.base - at(d + 1)}, kBlue, style.dotWidth);
        pic.dot({x + 1, style.base - kAt(d + 1)}, kGreen, style.dotWidth);
    }
    for (int d = s.first; d <= s.last; ++d) {
        const double value = at(d);
        const double y = style.base - value;
        const bool newest = d == s.last;
        const double top =
            newest ? style.rule.newestTop(y, value, d > 1 ? at(d - 1) : 0.0) : style.rule.top(y, value, at(d + 1));
        const double left = newest ? s.newestLabelLeft() : s.x(d);
        pic.label(style.labelArray, s.labelIndex(d), style.text(value), {left, top}, style.labelColour);
    }
}

QString wholeText(double v) { return QString::number(static_cast<long long>(std::llround(v))); }

}  // namespace

// ---- means ----

float idealMean(int p, int Bitnum, int BitnumHou) {
    state::GameShape shape;
    shape.Bitnum = Bitnum;
    shape.BitnumHou = BitnumHou;
    shape.computeIdealMean();
    return static_cast<float>(shape.IdealMean[p]);
}

std::array<double, 8> sampleMeans(const state::DrawHistory& h) {
    std::array<double, 8> m{};
    const int n = h.DrawCount;
    if (n <= 0) return m;
    for (int p = 1; p <= 7; ++p)
        for (int d = 1; d <= n; ++d) m[static_cast<std::size_t>(p)] += number(h, d, p) / n;
    return m;
}

// ---- KLine ----

int kLineDivisor(int j) { return j <= 10 ? j * (j + 1) / 2 : 55; }

std::vector<int> computeKLine(const std::vector<double>& values, bool roundEachTerm) {
    const int n = static_cast<int>(values.size());
    std::vector<int> out(values.size(), 0);
    auto v = [&](int d) { return values[static_cast<std::size_t>(d - 1)]; };
    for (int j = 1; j <= n; ++j) {
        double sum = 0;
        auto add = [&](int weight, int d) {
            sum += weight * v(d);
            if (roundEachTerm) sum = plat::roundHalfEven(sum);
        };
        if (j <= 10) {
            for (int d = 1; d <= j; ++d) add(d, d);
        } else {
            for (int w = 10; w >= 1; --w) add(w, j - 10 + w);
        }
        out[static_cast<std::size_t>(j - 1)] = plat::roundHalfEven(sum / kLineDivisor(j));
    }
    return out;
}

// ---- shown draws and labels ----

ShownDraws shownDraws(int drawCount) {
    ShownDraws s;
    s.drawCount = std::max(0, drawCount);
    s.first = s.drawCount > 40 ? s.drawCount - 40 : 1;
    s.last = s.drawCount;
    return s;
}

int ShownDraws::newestLabelLeft() const {
    const int index = labelIndex(last);
    return index == 40 ? 39 : x(last);
}

LabelRule sumLabels(double scale) { return {1 * scale, -3 * scale, -3 * scale, 1 * scale}; }

// ---- the position trend window ----

QColor positionColour(int p) {
    static const QColor colours[8] = {QColor(0, 0, 0),   QColor(0, 0, 0),     QColor(0, 0, 255),   QColor(0, 255, 255),
                                      QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 255), QColor(255, 0, 0)};
    return colours[std::clamp(p, 0, 7)];
}

QString allPositionsCaption() { return QStringLiteral("历史号码各位走势观察放大图"); }

QString singlePositionCaption(int p) {
    static const char* const names[8] = {"", "第一位", "第二位", "第三位", "第四位", "第五位", "后1位", "后2位"};
    return QStringLiteral("历史号码%1走势观察放大图(黄线为理想均值,红线为样本均值,绿线为加权平均K线走势)")
        .arg(QString::fromUtf8(names[std::clamp(p, 0, 7)]));
}

plat::ChartPicture positionGrid() {
    plat::ChartPicture pic;
    const QColor white(255, 255, 255), grey(168, 168, 168);
    for (int k = 1; k <= 39; k += 2) {
        pic.line({0, double(k)}, {40, double(k)}, white);
        pic.line({double(k), 0}, {double(k), 40}, white);
    }
    for (int k = 2; k <= 40; k += 2) {
        pic.line({0, double(k)}, {40, double(k)}, grey);
        pic.line({double(k), 0}, {double(k), 40}, grey);
    }
    return pic;
}

plat::ChartPicture allPositionsView(const state::DrawHistory& h) {
    plat::ChartPicture pic;
    const ShownDraws s = shownDraws(h.DrawCount);
    const double base = kPositionScaleHeight;
    for (int d = s.first; d < s.last; ++d) {
        const double x = s.x(d);
        for (int p = 1; p <= 7; ++p)
            pic.line({x, base - number(h, d, p)}, {x + 1, base - number(h, d + 1, p)}, positionColour(p), 1);
        for (int p = 1; p <= 7; ++p) pic.dot({x + 1, base - number(h, d + 1, p)}, positionColour(p), 3);
    }
    for (int p = 1; p <= 7; ++p) {
        for (int d = s.first; d <= s.last; ++d) {
            const double v = number(h, d, p);
            const bool newest = d == s.last;
            const double top = newest ? kPositionLabels.newestTop(base - v, v, d > 1 ? number(h, d - 1, p) : 0.0)
                                      : kPositionLabels.top(base - v, v, number(h, d + 1, p));
            pic.label(p, s.labelIndex(d), wholeText(v), {double(newest ? s.newestLabelLeft() : s.x(d)), top},
                      positionColour(p));
        }
    }
    return pic;
}

plat::ChartPicture singlePositionView(const state::DrawHistory& h, int p, double sampleMean, double idealMean) {
    plat::ChartPicture pic;
    const double base = kPositionScaleHeight;
    // The means first: the broken lines cover them where they cross.
    pic.line({0, base - sampleMean}, {40, base - sampleMean}, kRed, 1);
    pic.line({0, base - idealMean}, {40, base - idealMean}, kYellow, 1);
    std::vector<double> v(static_cast<std::size_t>(std::max(0, h.DrawCount)));
    for (int d = 1; d <= h.DrawCount; ++d) v[static_cast<std::size_t>(d - 1)] = number(h, d, p);
    SeriesStyle style;
    style.base = base;
    style.dotWidth = 3;
    style.rule = kPositionLabels;
    style.labelArray = p;
    style.labelColour = kBlue;
    style.text = wholeText;
    drawSeries(pic, v, computeKLine(v, false), style);
    return pic;
}

// ---- the deviation trend window ----

QString deviationText(double v) { return plat::numberText(v); }

plat::ChartPicture deviationView(const state::DrawHistory& h, int p) {
    plat::ChartPicture pic;
    std::vector<double> v(static_cast<std::size_t>(std::max(0, h.DrawCount)));
    for (int d = 1; d <= h.DrawCount; ++d) v[static_cast<std::size_t>(d - 1)] = h.IdealDeviation()(d, p);
    SeriesStyle style;
    style.base = 20;
    style.dotWidth = 4;
    style.rule = kDeviationLabels;
    style.labelColour = kLabelBlue;
    style.text = deviationText;
    drawSeries(pic, v, computeKLine(v, true), style);
    return pic;
}

// ---- the sum trend window ----

int sumZone(int analysisZone) {
    return analysisZone == state::FrontZone || analysisZone == state::BackZone ? analysisZone : state::WholeZone;
}

int largestSum(int zone, int Bitnum, int BitnumHou) {
    const int front = 5 * Bitnum - 10;   // Bitnum-4 .. Bitnum
    const int back = 2 * BitnumHou - 1;  // BitnumHou-1 and BitnumHou
    switch (sumZone(zone)) {
    case state::FrontZone: return front;
    case state::BackZone: return back;
    default: return front + back;
    }
}

int sumHeight(int zone, int Bitnum, int BitnumHou) {
    const int frontHeight = 7 * Bitnum - 21;
    if (sumZone(zone) == state::FrontZone) return frontHeight;
    const int frontLargest = 5 * Bitnum - 10;
    if (frontLargest <= 0) return frontHeight;
    const long long num = static_cast<long long>(largestSum(zone, Bitnum, BitnumHou)) * frontHeight;
    return static_cast<int>((num + frontLargest - 1) / frontLargest);
}

std::vector<double> zoneSums(const state::DrawHistory& h, int zone) {
    const state::Col16* col = nullptr;
    switch (sumZone(zone)) {
    case state::FrontZone: col = &h.FigParams.Znum; break;
    case state::BackZone: col = &h.FigHouParams.Znum; break;
    default: col = &h.FigQuanParams.Znum; break;
    }
    std::vector<double> out(static_cast<std::size_t>(std::max(0, h.DrawCount)));
    for (int d = 1; d <= h.DrawCount; ++d) out[static_cast<std::size_t>(d - 1)] = (*col)[d];
    return out;
}

plat::ChartPicture sumView(const std::vector<double>& sums, int height, double labelScale) {
    plat::ChartPicture pic;
    SeriesStyle style;
    style.base = height;
    style.dotWidth = 4;
    style.rule = sumLabels(labelScale);
    style.labelColour = kLabelBlue;
    style.text = wholeText;
    drawSeries(pic, sums, computeKLine(sums, false), style);
    return pic;
}

QString sumCaption() {
    return QStringLiteral("历史总和图放大分析(横坐标表示开奖轮次,纵坐标表示和数的大小,绿线表示加权平均K线走势)");
}

// ---- the three-dimensional chart ----

std::optional<plat::ChartType> optionIndexToChartType(int index) {
    using T = plat::ChartType;
    switch (index) {
    case 0:
    case 7: return T::Bar3D;
    case 1:
    case 8: return T::Line3D;
    case 2:
    case 6: return T::Step3D;
    case 3:
    case 10: return T::Bar2D;
    case 4:
    case 11: return T::Line2D;
    case 5:
    case 9: return T::Area3D;
    default: return std::nullopt;
    }
}

plat::ChartData trendChartData(const state::DrawHistory& h, int zone) {
    plat::ChartData data;
    int first = 0, last = -1;
    switch (zone) {
    case state::FrontZone: first = 1, last = 5; break;
    case state::BackZone: first = 6, last = 7; break;
    case state::WholeZone: first = 1, last = 7; break;
    default: return data;
    }
    const int n = std::max(0, h.DrawCount);
    for (int col = first; col <= last; ++col) {
        std::vector<double> values(static_cast<std::size_t>(n));
        for (int r = 1; r <= n; ++r) values[static_cast<std::size_t>(r - 1)] = h.HistoryDraws(r, col);
        data.series.push_back(std::move(values));
        data.seriesNames << (col <= 5 ? QStringLiteral("第%1位").arg(col) : QStringLiteral("后%1位").arg(col - 5));
    }
    for (int r = 1; r <= n; ++r) data.rowLabels << QString::number(h.HistoryDraws(r, 0));
    return data;
}

}  // namespace zonepick::analysis
