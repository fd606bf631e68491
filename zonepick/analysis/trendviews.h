#pragma once
// The number trend charts as plain code: the means, the weighted moving
// average (KLine), which draws a chart shows and where their value labels
// go, and each chart view as the marks and labels it draws on its picture.
// The windows FrmBigb, FrmBigg and frmBigt paint these and nothing else.

#include "common/platform/charts/chart3d.h"
#include "common/platform/charts/chartpicture.h"
#include "zonepick/state/state.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zonepick::analysis {

// ---- means ----

// The ideal mean of position p (1..5 front, 6..7 back), as the shared state
// computes it, in single precision.
float idealMean(int p, int Bitnum, int BitnumHou);
// SampleMean(p) for p = 1..7 (element 0 unused): each number divided by the
// draw count, then added; all 0 without draws.
std::array<double, 8> sampleMeans(const state::DrawHistory& h);

// ---- KLine ----

// The divisor of draw j (1-based): 1 + 2 + .. + j up to draw 10, then 55.
int kLineDivisor(int j);
// The weighted moving average of values[0..n-1] (draws 1..n): up to draw 10
// the draws 1..j with weights 1..j, added oldest first; from draw 11 the ten
// latest with weights 10 (draw j) down to 1, added newest first. The quotient
// is rounded half to even. With roundEachTerm the running sum is an integer
// that is rounded, half to even, after every term (the deviation chart's
// 16-bit sum); otherwise it is exact.
std::vector<int> computeKLine(const std::vector<double>& values, bool roundEachTerm);

// ---- shown draws and labels ----

// The draws a chart shows: the 41 latest at x = 0..40 (labels 0..40) when
// there are more than 40, else every draw d at x = d - 1 (label d).
struct ShownDraws {
    int drawCount = 0;
    int first = 1;  // oldest shown draw
    int last = 0;   // newest shown draw; last < first when there are none

    int count() const { return last >= first ? last - first + 1 : 0; }
    int x(int d) const { return drawCount > 40 ? d - first : d - 1; }
    int labelIndex(int d) const { return drawCount > 40 ? d - first : d; }
    // The newest label's left edge: label 40 stands at 39.
    int newestLabelLeft() const;
};
ShownDraws shownDraws(int drawCount);

// Where a value label's top edge goes, as offsets from the point's y: a
// label whose next draw is higher, one whose next draw is not, and the
// newest label, reached from a lower previous draw or not.
struct LabelRule {
    double nextHigher = 0;
    double otherwise = 0;
    double newestFromBelow = 0;
    double newestOtherwise = 0;

    double top(double y, double v, double next) const { return y + (next > v ? nextHigher : otherwise); }
    double newestTop(double y, double v, double previous) const {
        return y + (previous < v ? newestFromBelow : newestOtherwise);
    }
};
// The position trends: below the point when the next is higher, else half a
// unit higher; the newest half a unit lower unless reached from below.
inline constexpr LabelRule kPositionLabels{0, -0.5, 0, 0.5};
// The deviation trend: half a unit below or above the point.
inline constexpr LabelRule kDeviationLabels{0.5, -0.5, -0.5, 0.5};
// The sum trend, on a picture `scale` times as high as the front zone's.
LabelRule sumLabels(double scale);

// ---- the position trend window ----

inline constexpr double kPositionScaleWidth = 41;
inline constexpr double kPositionScaleHeight = 36;
// Label arrays: Label1..Label7 are 1..7, Label14 is 14.
inline constexpr int kValueLabelArray = 14;

QColor positionColour(int p);
QString allPositionsCaption();
QString singlePositionCaption(int p);

// The grid of the redraw frame: white lines on odd units, then grey on even.
plat::ChartPicture positionGrid();
// The overlay of the seven positions, with a label at every shown point.
plat::ChartPicture allPositionsView(const state::DrawHistory& h);
// One position with its KLine (green), sample mean (red) and ideal mean (yellow).
plat::ChartPicture singlePositionView(const state::DrawHistory& h, int p, double sampleMean, double idealMean);

// ---- the deviation trend window ----

inline constexpr double kDeviationScaleWidth = 41;
inline constexpr double kDeviationScaleHeight = 40;
// IdealDeviation of position p (1..7) with its KLine, y = 20 - v.
plat::ChartPicture deviationView(const state::DrawHistory& h, int p);
// A deviation as its label shows it ("2.5", "-0.5", "12").
QString deviationText(double v);

// ---- the sum trend window ----

// The zone charted for AnalysisZone: 1 front, 2 back, 3 whole; any other
// value charts the whole draw.
int sumZone(int analysisZone);
// The largest sum the zone's numbers can make.
int largestSum(int zone, int Bitnum, int BitnumHou);
// The picture's height: the front zone's 7 * Bitnum - 21 (175, 224, 231 for
// 28, 35, 36), and for the other zones the same headroom over their largest
// sum, so that every sum stays inside.
int sumHeight(int zone, int Bitnum, int BitnumHou);
// Znum of the zone for draws 1..DrawCount.
std::vector<double> zoneSums(const state::DrawHistory& h, int zone);
// The sums with their KLine on a picture of height `height`; `labelScale`
// stretches the label offsets with the picture.
plat::ChartPicture sumView(const std::vector<double>& sums, int height, double labelScale);
QString sumCaption();

// ---- the three-dimensional chart ----

// The chart type each of the twelve option buttons sets: 0 and 7 bar, 1 and
// 8 line, 2 and 6 step, 5 and 9 area in 3-D; 3 and 10 bar, 4 and 11 line in
// 2-D. nullopt outside 0..11.
std::optional<plat::ChartType> optionIndexToChartType(int index);
// One series per position of the zone (1: the five front numbers, 2: the two
// back numbers, 3: all seven), one row per draw, oldest first, the rows
// labelled with their issues. No series for any other zone.
plat::ChartData trendChartData(const state::DrawHistory& h, int zone);

}  // namespace zonepick::analysis
