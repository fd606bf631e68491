#include "zonepick/state/loaders.h"

#include "common/base/dbvalues.h"
#include "common/base/rownumbers.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"

#include <QVariant>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace zonepick::state {

namespace {

const char* const kTables[] = {"fig", "figHou", "figQuan"};

using common::toInteger;
using common::toReal;

using Setter = std::function<void(int row, const QVariant& value)>;

Setter int16Into(Col16& col) {
    return [&col](int row, const QVariant& v) {
        if (auto x = toInteger<std::int16_t>(v); x && col.contains(row)) col[row] = *x;
    };
}

template <typename T, int C>
Setter intInto(Grid<T, C>& grid, int c) {
    return [&grid, c](int row, const QVariant& v) {
        if (auto x = toInteger<T>(v); x && grid.containsRow(row)) grid(row, c) = *x;
    };
}

Setter doubleInto(Grid<double, 8>& grid, int c) {
    return [&grid, c](int row, const QVariant& v) {
        if (auto x = toReal(v); x && grid.containsRow(row)) grid(row, c) = *x;
    };
}

Setter floatInto(Slots<float>& col) {
    return [&col](int row, const QVariant& v) {
        auto x = toReal(v);
        if (!x || std::fabs(*x) > std::numeric_limits<float>::max() || !col.contains(row)) return;
        col[row] = static_cast<float>(*x);
    };
}

// What one loader reads: the setter for a column name, or nothing.
using ColumnMap = std::function<Setter(const QString& column)>;

bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// fig1..figN style names: the number after "fig", or -1.
int figIndex(const QString& column) {
    if (!column.startsWith(QLatin1String("fig"), Qt::CaseInsensitive) || column.size() != 4) return -1;
    const QChar d = column.at(3);
    return d.isDigit() ? d.digitValue() : -1;
}

int suffixIndex(const QString& column, const char* prefix) {
    const QLatin1String p(prefix);
    if (!column.startsWith(p, Qt::CaseInsensitive) || column.size() != p.size() + 1) return -1;
    const QChar d = column.at(p.size());
    return d.isDigit() ? d.digitValue() : -1;
}

Status runLoad(plat::Database& db, const QString& table, const ColumnMap& map, int* rowsRead) {
    try {
        if (!db.tableExists(table)) return Status::refused(QStringLiteral("历史数据库中没有数据表%1。").arg(table));
        if (Status ok = checkHistoryRows(db); !ok) return ok;
        const long long count = db.rowCount(table);
        if (Status ok = DrawHistory::checkDrawCount(count); !ok) return ok;

        const QString order = common::rowOrder(db, table);
        plat::Statement st(db, QStringLiteral("SELECT * FROM %1 %2").arg(plat::quoteId(table), order));
        std::vector<Setter> setters;
        for (int i = 0; i < st.columnCount(); ++i) setters.push_back(map(st.columnName(i)));
        int r = 0;
        while (st.step()) {
            ++r;
            for (int i = 0; i < static_cast<int>(setters.size()); ++i)
                if (setters[static_cast<std::size_t>(i)]) setters[static_cast<std::size_t>(i)](r, st.value(i));
        }
        if (rowsRead) *rowsRead = r;
        return Status::success();
    } catch (const plat::DbError& e) {
        return Status::refused(QStringLiteral("读取历史数据表%1失败，历史数据没有载入。\n").arg(table) +
                               plat::describeDbFailure(e));
    }
}

}  // namespace

QString historyRowsDisagreement(plat::Database& db) {
    std::vector<QString> present;
    for (const char* t : kTables)
        if (db.tableExists(QLatin1String(t))) present.emplace_back(QLatin1String(t));
    if (present.size() < 2) return {};
    bool agree = true;
    const long long first = db.rowCount(present.front());
    for (const QString& t : present) agree = agree && db.rowCount(t) == first;
    bool allIdx = true;
    for (const QString& t : present) allIdx = allIdx && db.columnExists(t, QStringLiteral("Idx"));
    if (agree && allIdx) {
        for (std::size_t i = 1; i < present.size() && agree; ++i) {
            const QString a = plat::quoteId(present.front());
            const QString b = plat::quoteId(present[i]);
            const QString diff = QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM (SELECT [Idx] FROM %1 EXCEPT SELECT [Idx] FROM %2))"
                " + (SELECT COUNT(*) FROM (SELECT [Idx] FROM %2 EXCEPT SELECT [Idx] FROM %1))");
            agree = db.scalar(diff.arg(a, b)).toLongLong() == 0;
        }
    }
    if (agree) return {};
    QStringList counts;
    for (const QString& t : present) counts << QStringLiteral("%1(%2期)").arg(t).arg(db.rowCount(t));
    return QStringLiteral("历史数据表%1的期数不一致").arg(counts.join(QStringLiteral("、")));
}

Status checkHistoryRows(plat::Database& db) {
    try {
        const QString problem = historyRowsDisagreement(db);
        if (problem.isEmpty()) return Status::success();
        return Status::refused(problem + QStringLiteral("，无法载入历史数据。请重新导入或下载历史数据。"));
    } catch (const plat::DbError& e) {
        return Status::refused(QStringLiteral("检查历史数据表时出错，历史数据没有载入。\n") +
                               plat::describeDbFailure(e));
    }
}

// The stored interval columns are cumulative at the top (Qnum2 counts every
// number from 21 up, Qnum3 those from 31 up), and older files lack Qnum3. The
// in-memory counts are taken from the numbers themselves, so they mean the
// same after a reload as after a batch.
static void recountIntervals(Grid<std::int16_t, 4>& qnum, const Grid<std::int32_t, 8>& draws, int rows, int count) {
    for (int r = 1; r <= rows && qnum.containsRow(r) && draws.containsRow(r); ++r) {
        std::array<std::int16_t, 4> k{};
        for (int c = 1; c <= count; ++c) {
            const int v = draws(r, c);
            if (v >= 1 && v <= 40) ++k[static_cast<std::size_t>((v - 1) / 10)];
        }
        qnum.row(r) = k;
    }
}

Status loadFigInto(State& s, plat::Database& db) {
    DrawHistory& h = s.history;
    ColumnMap map = [&h](const QString& c) -> Setter {
        if (const int k = figIndex(c); k >= 0 && k <= 5) return intInto(h.HistoryDraws, k);
        if (const int k = suffixIndex(c, "Qnum"); k >= 0 && k <= 3) return intInto(h.FigParams.Qnum, k);
        if (const int k = suffixIndex(c, "Lcz"); k >= 1 && k <= 5) return doubleInto(h.IdealDeviation(), k);
        if (same(c, "R")) return floatInto(h.FigParams.R);
        if (same(c, "a")) return floatInto(h.FigParams.A);
        if (Col16* col = h.FigParams.column(c)) return int16Into(*col);
        return {};
    };
    int rows = 0;
    Status st = runLoad(db, QStringLiteral("fig"), map, &rows);
    if (!st) return st;
    h.DrawCount = rows;
    recountIntervals(h.FigParams.Qnum, h.HistoryDraws, rows, 5);
    h.HistoryLoaded = true;
    return st;
}

Status loadFigHouInto(State& s, plat::Database& db) {
    DrawHistory& h = s.history;
    ColumnMap map = [&h](const QString& c) -> Setter {
        if (const int k = figIndex(c); k == 1 || k == 2) return intInto(h.HistoryDraws, k + 5);
        if (const int k = suffixIndex(c, "Lcz"); k == 1 || k == 2) return doubleInto(h.IdealDeviation(), k + 5);
        if (Col16* col = h.FigHouParams.column(c)) return int16Into(*col);
        return {};
    };
    Status st = runLoad(db, QStringLiteral("figHou"), map, nullptr);
    if (st) h.HistoryLoadedHou = true;
    return st;
}

Status loadFigQuanInto(State& s, plat::Database& db) {
    DrawHistory& h = s.history;
    ColumnMap map = [&h](const QString& c) -> Setter {
        if (const int k = suffixIndex(c, "Qnum"); k >= 0 && k <= 3) return intInto(h.FigQuanParams.Qnum, k);
        if (Col16* col = h.FigQuanParams.column(c)) return int16Into(*col);
        return {};
    };
    int rows = 0;
    Status st = runLoad(db, QStringLiteral("figQuan"), map, &rows);
    if (!st) return st;
    recountIntervals(h.FigQuanParams.Qnum, h.HistoryDraws, rows, 7);
    h.HistoryLoadedQuan = true;
    return st;
}

namespace {
Status withHistoryDb(Status (*load)(State&, plat::Database&)) {
    State& s = state();
    if (!s.db.HistoryDb) return Status::refused(QStringLiteral("历史数据库没有打开。"));
    return load(s, *s.db.HistoryDb);
}
}  // namespace

Status LoadFig() { return withHistoryDb(&loadFigInto); }
Status LoadFigHou() { return withHistoryDb(&loadFigHouInto); }
Status LoadFigQuan() { return withHistoryDb(&loadFigQuanInto); }

}  // namespace zonepick::state
