#include "zonepick/analysis/historyfigures.h"

#include "common/platform/db.h"

#include <algorithm>

namespace zonepick::analysis {

namespace {
const char* omissionTable(GridZone z) { return z == GridZone::Front ? "Ylqs" : "YlqsHou"; }
int omissionColumns(GridZone z) { return z == GridZone::Front ? state::cap::MaxNumber : state::cap::MaxNumberHou; }

// "qihao, ylqs1, ..., ylqsN": names from this fixed pattern only.
QString omissionSelect(GridZone z) {
    QString sql = QStringLiteral("SELECT [qihao]");
    for (int n = 1; n <= omissionColumns(z); ++n) sql += QStringLiteral(", [ylqs%1]").arg(n);
    return sql + QStringLiteral(" FROM [%1]").arg(QLatin1String(omissionTable(z)));
}

int storedValue(const plat::Statement& st, int col) {
    if (st.isNull(col)) return -1;
    const long long v = st.intValue(col);
    return v < 0 || v > 0x7fffffff ? -1 : static_cast<int>(v);
}
}  // namespace

ZoneColumns zoneColumns(GridZone z, const state::GameShape& shape) {
    if (z == GridZone::Front) return {1, 5, std::clamp(shape.Bitnum, 0, state::cap::MaxNumber)};
    return {6, 2, std::clamp(shape.BitnumHou, 0, state::cap::MaxNumberHou)};
}

int OmissionRows::value(int k, int n) const {
    if (k < 1 || k > count() || n < 1 || n > numbers) return -1;
    return values[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(numbers) +
                  static_cast<std::size_t>(n - 1)];
}

OmissionRows readOmissionRows(plat::Database& db, GridZone z) {
    OmissionRows out;
    out.numbers = omissionColumns(z);
    // Issue order; rows of one issue (draws stored without one) in stored order.
    plat::Statement st(db, omissionSelect(z) + QStringLiteral(" ORDER BY [qihao], rowid"));
    while (st.step()) {
        out.issues.push_back(static_cast<std::int32_t>(st.intValue(0)));
        for (int n = 1; n <= out.numbers; ++n) out.values.push_back(storedValue(st, n));
    }
    return out;
}

std::optional<std::vector<int>> omissionOfIssue(plat::Database& db, GridZone z, std::int64_t issue) {
    plat::Statement st(db, omissionSelect(z) + QStringLiteral(" WHERE [qihao] = ?1 ORDER BY rowid DESC LIMIT 1"));
    st.bindInt(1, issue);
    if (!st.step()) return std::nullopt;
    std::vector<int> out(static_cast<std::size_t>(omissionColumns(z)) + 1, -1);
    for (int n = 1; n <= omissionColumns(z); ++n) out[static_cast<std::size_t>(n)] = storedValue(st, n);
    return out;
}

bool HitGrid::hit(int i, int n) const {
    if (i < 1 || i > draws || n < 1 || n > 63) return false;
    return (hits[static_cast<std::size_t>(i)] >> n) & 1u;
}

plat::GridCell HitGrid::drawCell(int i, int n) const {
    if (hit(i, n)) return {QString::number(n), {}, kHitGreen};
    if (omissionCells && hit(i + 1, n)) {
        const int v = omission.value(i, n);
        if (v >= 0) return {QString::number(v), kOmissionGrey, {}};
    }
    return {};
}

HitGrid buildHitGrid(const state::DrawHistory& h, const ZoneColumns& zone, OmissionRows omission, bool omissionCells) {
    HitGrid g;
    g.draws = std::clamp(h.DrawCount, 0, h.HistoryDraws.rows() - 1);
    g.numbers = zone.numbers;
    g.issues.assign(static_cast<std::size_t>(g.draws) + 1, 0);
    g.hits.assign(static_cast<std::size_t>(g.draws) + 2, 0);
    for (int i = 1; i <= g.draws; ++i) {
        const auto& row = h.HistoryDraws.row(i);
        g.issues[static_cast<std::size_t>(i)] = row[0];
        std::uint64_t mask = 0;
        for (int j = 0; j < zone.positions; ++j) {
            const int n = row[static_cast<std::size_t>(zone.first + j)];
            if (n >= 1 && n <= zone.numbers) mask |= std::uint64_t{1} << n;
        }
        g.hits[static_cast<std::size_t>(i)] = mask;
    }
    g.omission = std::move(omission);
    g.omissionCells = omissionCells;
    return g;
}

std::vector<int> appearanceCounts(const HitGrid& g, int k) {
    std::vector<int> counts(static_cast<std::size_t>(g.numbers) + 1, 0);
    for (int i = std::max(k, 0) + 1; i <= g.draws; ++i) {
        std::uint64_t mask = g.hits[static_cast<std::size_t>(i)];
        while (mask) {
            const int n = __builtin_ctzll(mask);
            mask &= mask - 1;
            ++counts[static_cast<std::size_t>(n)];
        }
    }
    return counts;
}

void rebuildAscending(state::PickSet& p) {
    p.ChosenCount = 0;
    p.BankerCount = 0;
    for (int n = 1; n <= state::cap::MaxNumber; ++n) {
        p.ChosenOrder[n] = 0;
        p.BankerOrder[n] = 0;
        if (p.ChosenFlags[n] && p.BankerFlags[n]) p.ChosenFlags[n] = false;  // never both: the banker holds
        if (p.ChosenFlags[n]) {
            ++p.ChosenCount;
            p.ChosenOrder[n] = p.ChosenCount;
            p.ChosenNumbers[p.ChosenCount] = n;
        }
        if (p.BankerFlags[n]) {
            ++p.BankerCount;
            p.BankerOrder[n] = p.BankerCount;
            p.BankerNumbers[p.BankerCount] = n;
        }
    }
    p.HasBankers = p.BankerCount != 0;
}

QString selectionMark(const state::PickSet& p, int n) {
    if (n < 1 || n > state::cap::MaxNumber) return {};
    if (p.ChosenFlags[n]) return QStringLiteral("√");
    if (p.BankerFlags[n]) return QStringLiteral("◎");
    return {};
}

QColor pickColour(const state::PickSet& p, int n) {
    if (n >= 1 && n <= state::cap::MaxNumber) {
        if (p.ChosenFlags[n]) return {255, 0, 0};
        if (p.BankerFlags[n]) return {0, 255, 0};
    }
    return {0, 0, 0};
}

plat::GridCell HistoryGridFigures::cell(int row, int col) const {
    const int d = hits.draws;
    if (col == 0) {
        if (row == 0) return {captions.header, {}, {}};
        if (row <= d) return {QString::number(hits.issues[static_cast<std::size_t>(row)]), {}, {}};
        if (row == d + 1) return {captions.omission, {}, {}};
        if (row == d + 2) return {captions.appearance, {}, {}};
        if (row == d + 3) return {captions.selection, {}, {}};
        return {};
    }
    if (col > hits.numbers) return {};
    const auto at = [col](const std::vector<int>& v) -> QString {
        const auto i = static_cast<std::size_t>(col);
        return i < v.size() && v[i] >= 0 ? QString::number(v[i]) : QString();
    };
    if (row == 0) return {QString::number(col), {}, {}};
    if (row <= d) return hits.drawCell(row, col);
    if (row == d + 1) return {at(omissionRow), {}, {}};
    if (row == d + 2) return {at(appearanceRow), {}, {}};
    if (row == d + 3) return {picks ? selectionMark(*picks, col) : QString(), {}, {}};
    return {};
}

}  // namespace zonepick::analysis
