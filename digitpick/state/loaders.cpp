/*
 * Reads the rows of table fig into a DrawHistory through a list of setters, one for each column of
 * the query. setterFor picks the setter by column name and loadFigInto runs the list over each row
 * it reads, so the order of the columns in the table does not matter. The history in the state is
 * replaced in one move after the last row, which keeps the old one when a read fails. LoadFig
 * applies this to the shared state and its open history database.
 */
#include "digitpick/state/loaders.h"

#include "common/base/dbvalues.h"
#include "common/base/rownumbers.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace digitpick::state {

namespace {

using Setter = std::function<void(DrawHistory& h, int row, const QVariant& value)>;

// The digit after a prefix ("Lcz3" with "Lcz" gives 3), or -1.
int suffixIndex(const QString& column, const char* prefix) {
    const QLatin1String p(prefix);
    // Exactly one character may follow the prefix: Lcz10 is refused, while Div30 asked with Div3
    // gives 0.
    if (!column.startsWith(p, Qt::CaseInsensitive) || column.size() != p.size() + 1) return -1;
    const QChar d = column.at(p.size());
    return d.isDigit() ? d.digitValue() : -1;
}

template <typename T, int C>
Setter intInto(DrawGrid<T, C> DrawHistory::*grid, int c) {
    // grid and c are captured by value because the setter is stored and called after this function
    // has returned.
    return [grid, c](DrawHistory& h, int row, const QVariant& v) {
        if (auto x = common::toInteger<T>(v)) (h.*grid)(row, c) = *x;
    };
}

template <typename T, int C>
Setter paramInto(DrawGrid<T, C> FigParamArrays::*grid, int c) {
    return [grid, c](DrawHistory& h, int row, const QVariant& v) {
        // T settles the conversion at compile time. bool needs its own branch, because the last
        // one would convert it as an integer.
        if constexpr (std::is_same_v<T, double>) {
            if (auto x = common::toReal(v)) (h.FigParams.*grid)(row, c) = *x;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (auto x = common::toFlag(v)) (h.FigParams.*grid)(row, c) = *x;
        } else {
            if (auto x = common::toInteger<T>(v)) (h.FigParams.*grid)(row, c) = *x;
        }
    };
}

Setter setterFor(const QString& c) {
    // fig0 is the issue and fig1..fig7 are the digits; each lands in the grid column of the same
    // number.
    if (const int k = suffixIndex(c, "fig"); k >= 0 && k <= 7) return intInto(&DrawHistory::HistoryDraws, k);
    if (const int k = suffixIndex(c, "Div3"); k >= 0 && k <= 2) return paramInto(&FigParamArrays::Div3, k);
    if (const int k = suffixIndex(c, "Div5"); k >= 0 && k <= 4) return paramInto(&FigParamArrays::Div5, k);
    if (const int k = suffixIndex(c, "Lcz"); k >= 1 && k <= 7) return paramInto(&FigParamArrays::Lcz, k);
    if (const int k = suffixIndex(c, "Bitsml"); k >= 1 && k <= 7) return paramInto(&FigParamArrays::Bitsml, k);
    if (const int k = suffixIndex(c, "Bitj"); k >= 1 && k <= 7) return paramInto(&FigParamArrays::Bitj, k);
    if (c.compare(QLatin1String("Sumjonum"), Qt::CaseInsensitive) == 0)
        return [](DrawHistory& h, int row, const QVariant& v) {
            if (auto x = common::toFlag(v)) h.FigParams.Sumjonum[row] = *x;
        };
    // Only names of the parameter arrays reach a setter; Idx is not loaded.
    const ParamColumn<Col16>* column = findParamColumn<Col16>(c);
    // An empty Setter marks a column that is not loaded; loadFigInto tests for it before each
    // call.
    if (!column) return {};
    return [member = column->values](DrawHistory& h, int row, const QVariant& v) {
        if (auto x = common::toInteger<std::int16_t>(v)) (h.FigParams.*member)[row] = *x;
    };
}

}  // namespace

Status loadFigInto(State& s, plat::Database& db) {
    const QString table = QStringLiteral("fig");
    try {
        if (!db.tableExists(table))
            return Status::refused(QStringLiteral("历史数据库中没有数据表fig，历史号码没有载入。"));
        const QString order = common::rowOrder(db, table);
        // With 5000 rows stored and room for 4096, the first 904 in row order are skipped.
        const long long older = std::max<long long>(0, db.rowCount(table) - cap::MaxDraws);
        // SQLite takes OFFSET only after a LIMIT, and a negative LIMIT sets no limit.
        plat::Statement st(db, QStringLiteral("SELECT * FROM [fig] %1 LIMIT -1 OFFSET ?").arg(order));
        st.bindInt(1, older);
        std::vector<Setter> setters;
        // Setters are looked up once per column, never per row.
        for (int i = 0; i < st.columnCount(); ++i) setters.push_back(setterFor(st.columnName(i)));

        // Starting from a fresh object also means that an element whose value the setters skip
        // does not keep a number from an earlier load.
        auto loaded = std::make_unique<DrawHistory>();
        int r = 0;
        while (r < cap::MaxDraws && st.step()) {
            // Counted up before storing, so the first draw goes to row 1 and r ends as the number
            // of draws.
            ++r;
            for (std::size_t i = 0; i < setters.size(); ++i)
                if (setters[i]) setters[i](*loaded, r, st.value(static_cast<int>(i)));
        }
        loaded->DrawCount = r;
        loaded->OlderRows = static_cast<int>(older);
        loaded->HistoryLoaded = true;
        s.history = std::move(*loaded);
        return Status::success();
    } catch (const plat::DbError& e) {
        return Status::refused(QStringLiteral("读取历史数据表fig失败，历史号码没有载入。\n") +
                               plat::describeDbFailure(e));
    }
}

Status LoadFig() {
    State& s = state();
    if (!s.db.HistoryDb) return Status::refused(QStringLiteral("历史数据库没有打开。"));
    return loadFigInto(s, *s.db.HistoryDb);
}

}  // namespace digitpick::state
