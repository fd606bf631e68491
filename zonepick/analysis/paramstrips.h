#pragma once
// The parameter trend strips of the latest 101 draws as plain data: which
// series each picture of the standard, advanced, axis-distance, interval and
// sum-class windows draws for a zone, on which grid, and the figures of the
// appearance pie. The windows frmTec .. frmTec5 and firCir paint these and
// nothing else.

#include "common/platform/charts/chartpicture.h"
#include "zonepick/state/state.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace zonepick::analysis {

// Each picture's drawing by its name ("Picture1", ...): its grid first,
// then its series. A picture the zone leaves empty holds its grid only.
using StripViews = std::map<QString, plat::ChartPicture>;

// ---- standard parameters (frmTec) ----

// The largest sum of five distinct front numbers: 5 x (Bitnum - 2).
int sumScaleMax(int Bitnum);
// Picture1 sums (SumScaleMax high), Picture5 repeats (5), Picture4
// consecutive pairs (4), Picture6 longest run (4; none in the back zone),
// Picture2 same last digits (4).
StripViews standardParameterViews(const state::DrawHistory& h, int zone, int Bitnum);
inline double standardScaleHeight(const QString& picture, int Bitnum) {
    return picture == QLatin1String("Picture1") ? sumScaleMax(Bitnum) : picture == QLatin1String("Picture5") ? 5 : 4;
}

// ---- advanced parameters (frmTec2) ----

// Picture4 complexity (15 high), Picture2 straightness (1), Picture3
// intercept (20, 0 in the middle). The front zone has all three, the whole
// draw the complexity only, the back zone none.
StripViews advancedParameterViews(const state::DrawHistory& h, int zone);

// ---- axis distances (frmTec3) ----

// Both pictures Bitnum high: the largest gap above; below, the span of the
// front zone or, for the whole draw, the back numbers repeating a front one.
StripViews axisDistanceViews(const state::DrawHistory& h, int zone, int Bitnum);
// The caption beside the lower picture.
QString axisDistanceCaption(int zone);

// ---- interval distribution (frmTec4) ----

// Six pictures 5 high (7 for the whole draw, whose counts reach 7):
// Picture1..3 the counts in 1..10, 11..20 and from 21 up (none in the back
// zone); Picture4 small (yellow) and big (magenta), Picture5 odd and even,
// Picture6 small and big units digits.
StripViews intervalViews(const state::DrawHistory& h, int zone);
int intervalScaleHeight(int zone);
// The count of draw r's numbers in interval k: 0 1..10, 1 11..20, 2 from 21 up.
int intervalCount(const common::Grid<std::int16_t, 4>& qnum, int r, int k);
// The captions beside the interval pictures.
inline const char* const kIntervalCaptions[3] = {"01--10", "11--20", "20以上"};

// ---- sum-class parameters (frmTec5) ----

// Picture1 omission sums (80 high), Picture2 odd sums (150), Picture3 even
// sums (150), Picture4 units-digit sums (50); the back zone has the first
// and the last.
StripViews sumClassViews(const state::DrawHistory& h, int zone);
double sumClassScaleHeight(const QString& picture);

// ---- the appearance pie (firCir) ----

// Appearances over 1..10, 11..20, 21..30 and 31..36, whatever Bitnum is.
std::array<long long, 4> rangeTotals(const common::Slots<int>& frequency);

struct PieSlice {
    QString label;
    long long value = 0;
};
// PieMode -1: one slice per front number 1..Bitnum; any other value: the four ranges.
std::vector<PieSlice> pieSlices(int pieMode, const common::Slots<int>& frequency, int Bitnum);

}  // namespace zonepick::analysis
