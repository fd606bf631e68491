/*
 * Feeds two charts with the history table, columns and captions that belong to the zone selected
 * in the shared state. distributionTable() is the base: it maps a zone to a table, a column list
 * and, outside the back zone, the interval group; trendTable() takes its table and columns from
 * there. Captions come from the history window menus, found by column and target window. The two
 * source functions wrap this in callbacks, so a change of zone or column takes effect at the next
 * call.
 */
#include "zonepick/analysis/paramsources.h"

#include "common/platform/db.h"
#include "zonepick/analysis/analysismenus.h"
#include "zonepick/analysis/paramstrips.h"
#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <QRegularExpression>

namespace zonepick::analysis {

namespace {

// Counting starts at 1, so fig0 is left out: a count of 2 gives fig1 and fig2.
QStringList figColumns(int count) {
    QStringList out;
    for (int k = 1; k <= count; ++k) out << QStringLiteral("fig%1").arg(k);
    return out;
}

// The whole-number parameter columns of each table.
const QStringList& frontColumns() {
    // Built on the first call and kept until the program ends, which is what makes returning a
    // reference valid.
    static const QStringList c =
        figColumns(5) + QStringList{"Znum",    "XZnum",   "DZnum", "Sumgwnum", "Zjnum",    "Zonum",    "Zgnum",
                                    "Zynum",   "Cnum",    "Onum",  "Jnum",     "Bignum",   "Smlnum",   "Mornum",
                                    "Ltlnum",  "Modenum", "Lnum",  "Lxnum",    "Mxzounum", "Apzounum", "Fcodp",
                                    "intYljz", "Qnum0",   "Qnum1", "Qnum2",    "Qnum3"};
    return c;
}

const QStringList& backColumns() {
    static const QStringList c =
        figColumns(2) + QStringList{"Znum",   "Sumgwnum", "Zgnum",  "Zynum",  "intYljz", "Cnum", "Onum",    "Jnum",
                                    "Bignum", "Smlnum",   "Mornum", "Ltlnum", "Modenum", "Lnum", "Apzounum"};
    return c;
}

const QStringList& wholeColumns() {
    static const QStringList c =
        figColumns(7) + QStringList{"Znum",   "XZnum",   "DZnum",    "Sumgwnum", "Zjnum",   "Zonum",  "Zgnum",
                                    "Zynum",  "Cnum",    "Onum",     "Jnum",     "Bignum",  "Smlnum", "Mornum",
                                    "Ltlnum", "Modenum", "Apzounum", "Fcodp",    "intYljz", "Lnum",   "Lxnum",
                                    "Qnum0",  "Qnum1",   "Qnum2",    "Qnum3"};
    return c;
}

void loadHistoryIfNeeded() {
    state::DrawHistory& h = state::state().history;
    // Without a database nothing is tried. The load results are dropped, so a failed load is not
    // reported here and the caller reads the history as it stands.
    if (!h.HistoryLoaded && state::state().db.HistoryDb) {
        (void)state::LoadFig();
        (void)state::LoadFigQuan();
        (void)state::LoadFigHou();
    }
}

}  // namespace

std::optional<common::DistributionTable> distributionTable(int zone) {
    common::DistributionTable t;
    switch (zone) {
    case state::FrontZone: t.table = QStringLiteral("fig"), t.columns = frontColumns(); break;
    case state::BackZone: t.table = QStringLiteral("figHou"), t.columns = backColumns(); break;
    case state::WholeZone: t.table = QStringLiteral("figQuan"), t.columns = wholeColumns(); break;
    default: return std::nullopt;
    }
    // The back table has no interval counts, so for that zone the group fields keep their
    // defaults.
    if (zone != state::BackZone) {
        t.groupName = QStringLiteral("Qnum");
        t.groupColumns = {QStringLiteral("Qnum0"), QStringLiteral("Qnum1"), QStringLiteral("Qnum2")};
        for (const char* c : kIntervalCaptions) t.groupCaptions << QString::fromUtf8(c);
        // Five front numbers count 0..5 in an interval; the whole draw's seven up to 7.
        t.groupRows = zone == state::WholeZone ? 8 : 6;
    }
    return t;
}

std::optional<common::TrendTable> trendTable(int zone) {
    const auto d = distributionTable(zone);
    if (!d) return std::nullopt;
    return common::TrendTable{d->table, d->columns};
}

namespace {

QString menuCaption(int zone, const QString& column, AnalysisWindow window) {
    // Any zone other than front or back falls through to the combined menu, an unknown one too.
    const HistoryKind kind = zone == state::FrontZone  ? HistoryKind::Front
                             : zone == state::BackZone ? HistoryKind::Back
                                                       : HistoryKind::Combined;
    // Matches a trailing menu accelerator of one character, so 统计(&A) becomes 统计; brackets
    // elsewhere in the caption stay.
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)$"));
    // The same column can stand under both the distribution and the trend window, so the window
    // must match too. The first hit wins.
    for (const MenuItem& i : menuTable(kind).items)
        if (i.selector == Selector::Column && i.window == window && i.column == column)
            return QString(i.caption).remove(accelerator);
    return {};
}

}  // namespace

QString distributionCaption(int zone, const QString& column) {
    return menuCaption(zone, column, AnalysisWindow::frm3Dtj);
}

QString trendCaption(int zone, const QString& column) { return menuCaption(zone, column, AnalysisWindow::frm3Dtec); }

common::DistributionSource distributionSource() {
    common::DistributionSource s;
    s.database = [] { return state::state().db.HistoryDb.get(); };
    s.column = [] { return state::state().analysis.AnalysisColumn; };
    s.table = [] { return distributionTable(state::state().analysis.AnalysisZone); };
    s.caption = [](const QString& column) { return distributionCaption(state::state().analysis.AnalysisZone, column); };
    return s;
}

common::TrendSource trendSource() {
    common::TrendSource s;
    s.database = [] { return state::state().db.HistoryDb.get(); };
    s.column = [] { return state::state().analysis.AnalysisColumn; };
    // Loading comes before the read, so that DrawCount reflects the loaded history. No other
    // callback of this source starts a load.
    s.drawCount = [] {
        loadHistoryIfNeeded();
        return state::state().history.DrawCount;
    };
    s.table = [] { return trendTable(state::state().analysis.AnalysisZone); };
    s.caption = [](const QString& column) { return trendCaption(state::state().analysis.AnalysisZone, column); };
    return s;
}

}  // namespace zonepick::analysis
