/*
 * Writes the remaining bets of a list, with the chosen parameter values, to a workbook. exportList
 * checks the list name, lets fill build the sheet in memory, and only then picks a path and saves.
 * Failures come back in the Result rather than as exceptions raised here: fill sets the text for a
 * list that is too long, exportList the one for an unknown name or a failed save.
 */
#include "zonepick/listwindows/listexport.h"

#include "common/base/outputfiles.h"
#include "common/betlist/betlist.h"
#include "common/platform/workbook.h"
#include "zonepick/filters/integrated.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/paramvalues.h"

#include <QDir>

#include <algorithm>
#include <set>

namespace zonepick::listwindows::listexport {

// Built once, on the first call. A parameter without an export header gets no column, even when
// its box is ticked.
const std::vector<ParamColumn>& paramColumns() {
    static const std::vector<ParamColumn> cols = [] {
        std::vector<ParamColumn> c;
        for (lists::ParamMember m : filters::integratedOrder())
            if (const char* header = lists::paramInfo(m).exportHeader) c.push_back({int(m), QString::fromUtf8(header)});
        return c;
    }();
    return cols;
}

namespace {

// Turns a box index and the context into what an evaluator needs. Zone is fixed at 1, and
// positions 1 to 5 are copied by their own index, leaving entry 0 as the spec has it.
lists::ParamValueSpec frontSpec(int check, const Context& ctx) {
    lists::ParamValueSpec s;
    s.member = lists::ParamMember(check);
    s.zone = 1;
    for (int k = 1; k <= 5; ++k) s.ticked[size_t(k)] = ctx.ticked[size_t(k)];
    s.mostProbable = ctx.mostProbable;
    s.ctx.Bitnum = ctx.Bitnum;
    s.ctx.lastDraw = ctx.lastDraw;
    s.ctx.omission = ctx.omission;
    s.ctx.customLow = ctx.customLow;
    s.ctx.customHigh = ctx.customHigh;
    s.ctx.customList = ctx.customList;
    return s;
}

}  // namespace

QString exportPath(const QString& folder, const QString& table) {
    const QString base =
        table.compare(QLatin1String("zuhe"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Zuhe") : table;
    return common::freshOutputPath(folder, base, QStringLiteral("xlsx"));
}

Result fill(const betlist::BetList* list, const std::array<bool, lists::ParamMemberCount>& checked, const Context& ctx,
            plat::Workbook& book) {
    Result r;
    // A null list counts as zero bets, so it passes the limit and still yields the header row.
    const long long n = list ? list->remaining() : 0;
    if (n > MaxRows) {
        r.error = QStringLiteral("剩余 %1 注，超过表格的 %2 行上限，请先过滤再导出。").arg(n).arg(MaxRows);
        return r;
    }
    std::vector<ParamColumn> cols;
    std::vector<lists::ParamEvaluator> values;
    for (const ParamColumn& c : paramColumns())
        if (checked[size_t(c.check)]) {
            // The two vectors grow together: values[c] computes the column headed by cols[c].
            cols.push_back(c);
            values.emplace_back(frontSpec(c.check, ctx));
        }

    // Index 0 is taken to mean that the sheet doesn't exist yet, so a book that already has Sheet1
    // is written into.
    const int sheet = book.sheetIndex(QStringLiteral("Sheet1")) ? book.sheetIndex(QStringLiteral("Sheet1"))
                                                                : book.addSheet(QStringLiteral("Sheet1"));
    book.setCell(sheet, 1, 1, QStringLiteral("序号"));
    for (int k = 1; k <= 5; ++k) book.setCell(sheet, 1, k + 1, QStringLiteral("第%1位").arg(k));
    for (size_t c = 0; c < cols.size(); ++c) book.setCell(sheet, 1, 7 + int(c), cols[c].header);

    // Row 1 is the header, so the first bet lands in row 2 with serial number 1. Three bets end at
    // row 4 and give rows = 3.
    int row = 1;
    if (list)
        list->forEachRemaining([&](long long, betlist::Packed bet) {
            ++row;
            // The back numbers never enter a column.
            int f[7] = {};
            // Places 0 to 4 go to columns 2 to 6, and parameters start at column 7. The last two
            // entries of f stay 0.
            for (int k = 0; k < 5; ++k) f[k] = betlist::place(bet, k);
            book.setCell(sheet, row, 1, row - 1);
            for (int k = 0; k < 5; ++k) book.setCell(sheet, row, k + 2, f[k]);
            for (size_t c = 0; c < cols.size(); ++c) book.setCell(sheet, row, 7 + int(c), values[c].value(f));
            return true;
        });
    r.rows = row - 1;
    r.ok = true;
    return r;
}

Result exportList(const betlist::BetList* list, const QString& name,
                  const std::array<bool, lists::ParamMemberCount>& checked, const Context& ctx, const QString& folder) {
    if (!lists::isListTable(name)) {
        Result r;
        r.error = QStringLiteral("没有这个组合列表：%1").arg(name);
        return r;
    }
    plat::Workbook book;
    Result r = fill(list, checked, ctx, book);
    if (!r.ok) return r;
    r.path = exportPath(folder, lists::listName(name));
    QString err;
    if (!book.saveAs(r.path, &err)) {
        r.ok = false;
        r.error = err;
        r.fileFailure = true;
        return r;
    }
    // The workbook's own account of where it saved replaces the path asked for.
    r.path = book.savedPath();
    return r;
}

}  // namespace zonepick::listwindows::listexport
