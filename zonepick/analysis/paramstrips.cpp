/*
 * Turns the parameter columns of the draw history into chart marks, one named picture at a time.
 * Each view function first creates its pictures and lays their grids, then picks the columns of
 * the zone and adds them as series. Grid positions count downwards from the upper edge, so a value
 * v lies at top - v, and the top given to a series has to agree with the grid of its picture. The
 * pie functions at the end stand apart and work on appearance counts.
 */
#include "zonepick/analysis/paramstrips.h"

#include "common/analysis/stripchart.h"

#include <algorithm>

namespace zonepick::analysis {

namespace {

using common::gridRun;
using common::kStripBlue;
using common::kStripGreen;
using common::kStripMagenta;
using common::kStripWhite;
using common::kStripYellow;
using common::StripSeries;

// The accessor keeps a reference to the caller's column, so the column must outlive the series.
// That holds here because addSeries() turns each series into marks at once and just the marks are
// kept.
StripSeries series(const state::Col16& c, double top, const QColor& colour = kStripBlue) {
    return {[&c](int d) { return double(c[d]); }, top, colour};
}

// Appends behind the marks already in the picture, so the grid has to be laid before the series.
// Nothing but the marks is taken from the temporary chart.
void addSeries(plat::ChartPicture& pic, const std::vector<StripSeries>& s, int drawCount) {
    const plat::ChartPicture drawn = common::stripChart(s, drawCount);
    pic.marks.insert(pic.marks.end(), drawn.marks.begin(), drawn.marks.end());
}

// Lets callers return early on an unknown zone, so that the default case of their switches can
// stand for the whole draw.
bool knownZone(int zone) { return zone == state::FrontZone || zone == state::BackZone || zone == state::WholeZone; }

}  // namespace

// ---- standard parameters ----

int sumScaleMax(int Bitnum) { return 5 * (Bitnum - 2); }

StripViews standardParameterViews(const state::DrawHistory& h, int zone, int Bitnum) {
    StripViews v;
    const int top = sumScaleMax(Bitnum);
    // std::map keeps references valid while further keys are inserted, so these five can be held
    // together. Indexing also creates the entries, so all five pictures exist even for an unknown
    // zone.
    auto& p1 = v[QStringLiteral("Picture1")];
    auto& p5 = v[QStringLiteral("Picture5")];
    auto& p4 = v[QStringLiteral("Picture4")];
    auto& p6 = v[QStringLiteral("Picture6")];
    auto& p2 = v[QStringLiteral("Picture2")];
    for (plat::ChartPicture* p : {&p4, &p2, &p6}) gridRun(*p, 2, 2, 4, kStripGreen);
    gridRun(p5, 2, 2, 4, kStripWhite);
    for (plat::ChartPicture* p : {&p4, &p2, &p6}) gridRun(*p, 1, 2, 3, kStripWhite);
    gridRun(p5, 1, 2, 3, kStripGreen);
    // Read as sums: green at 0, 20, 40, ..., white at 10, 30, ...
    gridRun(p1, top - 10, -20, 0, kStripWhite);
    // For Bitnum 35 top is 165 and the lines fall at 165, 145, ... 5, read as the sums 0, 20, ...
    // 160. Starting from top keeps the line for 0 on the lower edge whatever Bitnum is.
    gridRun(p1, top, -20, 0, kStripGreen);
    if (!knownZone(zone)) return v;

    // Only lxnum starts as null: the back zone does not set it, and the test further down then
    // leaves Picture6 with its grid.
    const state::Col16 *znum, *cnum, *lnum, *lxnum = nullptr, *mode;
    switch (zone) {
    case state::FrontZone: {
        const auto& f = h.FigParams;
        znum = &f.Znum, cnum = &f.Cnum, lnum = &f.Lnum, lxnum = &f.Lxnum, mode = &f.Modenum;
        break;
    }
    case state::BackZone: {
        const auto& f = h.FigHouParams;
        znum = &f.Znum, cnum = &f.Cnum, lnum = &f.Lnum, mode = &f.Modenum;
        break;
    }
    default: {
        const auto& f = h.FigQuanParams;
        znum = &f.Znum, cnum = &f.Cnum, lnum = &f.Lnum, lxnum = &f.Lxnum, mode = &f.Modenum;
        break;
    }
    }
    const int n = h.DrawCount;
    auto scale = [Bitnum](const char* picture) { return standardScaleHeight(QLatin1String(picture), Bitnum); };
    addSeries(p1, {series(*znum, scale("Picture1"))}, n);
    addSeries(p4, {series(*lnum, scale("Picture4"))}, n);
    if (lxnum) addSeries(p6, {series(*lxnum, scale("Picture6"))}, n);
    addSeries(p5, {series(*cnum, scale("Picture5"))}, n);
    addSeries(p2, {series(*mode, scale("Picture2"))}, n);
    return v;
}

// ---- advanced parameters ----

StripViews advancedParameterViews(const state::DrawHistory& h, int zone) {
    StripViews v;
    auto& p4 = v[QStringLiteral("Picture4")];
    auto& p2 = v[QStringLiteral("Picture2")];
    auto& p3 = v[QStringLiteral("Picture3")];
    gridRun(p2, 0.2, 0.2, 1, kStripGreen);
    gridRun(p2, 0.1, 0.2, 1, kStripWhite);
    gridRun(p3, 2, 2, 20, kStripGreen);
    gridRun(p3, 1, 2, 20, kStripWhite);
    // An odd height of 15 again puts green on the odd lines, so that even values are green.
    gridRun(p4, 1, 2, 15, kStripGreen);
    gridRun(p4, 2, 2, 15, kStripWhite);
    const int n = h.DrawCount;
    if (zone == state::FrontZone) {
        const auto& f = h.FigParams;
        addSeries(p4, {series(f.Fcodp, 15)}, n);
        addSeries(p2, {{[&f](int d) { return double(f.R[d]); }, 1, kStripBlue}}, n);
        addSeries(p3, {{[&f](int d) { return double(f.A[d]); }, 10, kStripBlue}}, n);
    } else if (zone == state::WholeZone) {
        addSeries(p4, {series(h.FigQuanParams.Fcodp, 15)}, n);
    }
    return v;
}

// ---- axis distances ----

StripViews axisDistanceViews(const state::DrawHistory& h, int zone, int Bitnum) {
    StripViews v;
    auto& p1 = v[QStringLiteral("Picture1")];
    auto& p2 = v[QStringLiteral("Picture2")];
    for (plat::ChartPicture* p : {&p1, &p2}) gridRun(*p, 2, 2, Bitnum, kStripGreen);
    for (plat::ChartPicture* p : {&p1, &p2}) gridRun(*p, 1, 2, Bitnum, kStripWhite);
    if (zone != state::FrontZone && zone != state::WholeZone) return v;
    const int n = h.DrawCount;
    // Both zones read the largest gap from the front parameters; only the lower picture depends on
    // the zone.
    addSeries(p1, {series(h.FigParams.Mxzounum, Bitnum)}, n);
    // Both branches are lvalues of one type, so the conditional yields the column itself and not a
    // temporary copy, which the accessor in series() could not refer to safely.
    addSeries(p2, {series(zone == state::FrontZone ? h.FigParams.Apzounum : h.FigQuanParams.Apzounum, Bitnum)}, n);
    return v;
}

QString axisDistanceCaption(int zone) {
    return zone == state::WholeZone ? QStringLiteral("前后去同号个数走势") : QStringLiteral("首尾差值走势");
}

// ---- interval distribution ----

int intervalCount(const common::Grid<std::int16_t, 4>& qnum, int r, int k) {
    // The third interval runs from 21 to the top of the zone.
    return k < 2 ? qnum(r, k) : qnum(r, 2) + qnum(r, 3);
}

int intervalScaleHeight(int zone) { return zone == state::WholeZone ? 7 : 5; }

StripViews intervalViews(const state::DrawHistory& h, int zone) {
    StripViews v;
    const double top = intervalScaleHeight(zone);
    static const char* const names[] = {"Picture1", "Picture2", "Picture3", "Picture4", "Picture5", "Picture6"};
    for (const char* name : names) {
        auto& p = v[QLatin1String(name)];
        gridRun(p, 2, 2, 6, kStripWhite);
        gridRun(p, 1, 2, 5, kStripGreen);
    }
    if (!knownZone(zone)) return v;
    const int n = h.DrawCount;
    const common::Grid<std::int16_t, 4>* qnum = nullptr;
    const state::Col16 *jn, *on, *ltl, *mor, *sml, *big;
    switch (zone) {
    case state::FrontZone: {
        const auto& f = h.FigParams;
        qnum = &f.Qnum, jn = &f.Jnum, on = &f.Onum, ltl = &f.Ltlnum, mor = &f.Mornum, sml = &f.Smlnum, big = &f.Bignum;
        break;
    }
    case state::BackZone: {
        const auto& f = h.FigHouParams;
        jn = &f.Jnum, on = &f.Onum, ltl = &f.Ltlnum, mor = &f.Mornum, sml = &f.Smlnum, big = &f.Bignum;
        break;
    }
    default: {
        const auto& f = h.FigQuanParams;
        qnum = &f.Qnum, jn = &f.Jnum, on = &f.Onum, ltl = &f.Ltlnum, mor = &f.Mornum, sml = &f.Smlnum, big = &f.Bignum;
        break;
    }
    }
    // qnum stays null for the back zone, so Picture1 to Picture3 keep only their grid there.
    if (qnum)
        for (int k = 0; k < 3; ++k)
            addSeries(v[QLatin1String(names[k])],
                      {{[qnum, k](int d) { return double(intervalCount(*qnum, d, k)); }, top, kStripBlue}}, n);
    addSeries(v[QStringLiteral("Picture4")], {series(*ltl, top, kStripYellow), series(*mor, top, kStripMagenta)}, n);
    addSeries(v[QStringLiteral("Picture5")], {series(*jn, top, kStripYellow), series(*on, top, kStripMagenta)}, n);
    addSeries(v[QStringLiteral("Picture6")], {series(*sml, top, kStripYellow), series(*big, top, kStripMagenta)}, n);
    return v;
}

// ---- sum-class parameters ----

double sumClassScaleHeight(const QString& picture) {
    if (picture == QLatin1String("Picture1")) return 80;
    if (picture == QLatin1String("Picture4")) return 50;
    // Any other name gets 150 as well, so an unknown picture name is not reported.
    return 150;
}

StripViews sumClassViews(const state::DrawHistory& h, int zone) {
    StripViews v;
    auto& p1 = v[QStringLiteral("Picture1")];
    auto& p2 = v[QStringLiteral("Picture2")];
    auto& p3 = v[QStringLiteral("Picture3")];
    auto& p4 = v[QStringLiteral("Picture4")];
    for (plat::ChartPicture* p : {&p2, &p3}) {
        gridRun(*p, 0, 20, 140, kStripWhite);
        gridRun(*p, 10, 20, 150, kStripGreen);
    }
    gridRun(p1, 0, 20, 80, kStripGreen);
    gridRun(p1, 10, 20, 70, kStripWhite);
    // The same runs as the omission sums', in the other colours; below 50 they leave the picture.
    gridRun(p4, 0, 20, 80, kStripWhite);
    gridRun(p4, 10, 20, 70, kStripGreen);
    if (!knownZone(zone)) return v;
    const double top1 = sumClassScaleHeight(QStringLiteral("Picture1")),
                 top2 = sumClassScaleHeight(QStringLiteral("Picture2"));
    const double top3 = sumClassScaleHeight(QStringLiteral("Picture3")),
                 top4 = sumClassScaleHeight(QStringLiteral("Picture4"));
    const int n = h.DrawCount;
    switch (zone) {
    case state::FrontZone: {
        const auto& f = h.FigParams;
        addSeries(p1, {series(f.Zynum, top1)}, n);
        addSeries(p2, {series(f.Zjnum, top2)}, n);
        addSeries(p3, {series(f.Zonum, top3)}, n);
        addSeries(p4, {series(f.Zgnum, top4)}, n);
        break;
    }
    // This zone adds no odd or even sums, so Picture2 and Picture3 stay with their grid.
    case state::BackZone: {
        const auto& f = h.FigHouParams;
        addSeries(p1, {series(f.Zynum, top1)}, n);
        addSeries(p4, {series(f.Zgnum, top4)}, n);
        break;
    }
    default: {
        const auto& f = h.FigQuanParams;
        addSeries(p1, {series(f.Zynum, top1)}, n);
        addSeries(p2, {series(f.Zjnum, top2)}, n);
        addSeries(p3, {series(f.Zonum, top3)}, n);
        addSeries(p4, {series(f.Zgnum, top4)}, n);
        break;
    }
    }
    return v;
}

// ---- the appearance pie ----

std::array<long long, 4> rangeTotals(const common::Slots<int>& frequency) {
    std::array<long long, 4> t{};
    // (n - 1) / 10 puts 10 in slot 0, 11 in slot 1 and 31 to 36 in slot 3; the minimum would keep
    // the index inside the array if the limit went past 40. Counting stops at the first number the
    // slots do not contain.
    for (int n = 1; n <= 36 && frequency.contains(n); ++n)
        t[static_cast<std::size_t>(std::min(3, (n - 1) / 10))] += frequency[n];
    return t;
}

std::vector<PieSlice> pieSlices(int pieMode, const common::Slots<int>& frequency, int Bitnum) {
    std::vector<PieSlice> out;
    if (pieMode == -1) {
        // A negative Bitnum gives no slices and one above 36 is cut to 36. Labels are padded to
        // two digits, so 7 becomes 07.
        const int last = std::clamp(Bitnum, 0, 36);
        for (int n = 1; n <= last && frequency.contains(n); ++n)
            out.push_back({QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), frequency[n]});
        return out;
    }
    static const char* const names[4] = {"01--10", "11--20", "21--30", "31--36"};
    const auto t = rangeTotals(frequency);
    for (int k = 0; k < 4; ++k) out.push_back({QLatin1String(names[k]), t[static_cast<std::size_t>(k)]});
    return out;
}

}  // namespace zonepick::analysis
