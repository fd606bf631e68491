#include "digitpick/state/printzuhe.h"

#include "common/base/printsheet.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "digitpick/state/state.h"

#include <QDateTime>

#include <algorithm>

namespace digitpick::state {

QString digitEntry(const std::vector<int>& digits) {
    QStringList parts;
    for (int d : digits) parts << QString::number(d);
    return parts.join(QLatin1Char(' ')) + QStringLiteral("   ");
}

QStringList formatBetGroups(const std::vector<std::vector<int>>& bets, int positions, int perLine) {
    QStringList entries;
    for (const auto& bet : bets)
        entries << digitEntry(
            std::vector<int>(bet.begin(), bet.begin() + std::min<std::size_t>(bet.size(), positions)));
    return common::groupLines(entries, perLine);
}

QStringList digitEntries(plat::Recordset& rows, int positions) {
    QStringList entries;
    if (rows.recordCount() == 0) return entries;
    QStringList fields;
    for (int p = 1; p <= positions; ++p) fields << QStringLiteral("fig%1").arg(p);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList parts;
        for (const QString& f : fields) parts << rows.field(f).toString();
        entries << parts.join(QLatin1Char(' ')) + QStringLiteral("   ");
    }
    return entries;
}

PrintOutcome PrintZuhe(int perLine) {
    State& s = state();
    plat::Recordset* rows = s.db.ListRecordset.get();
    if (!rows) {
        plat::prompter().message(QStringLiteral("没有打开的组号列表，请重新打开组号列表后再打印。"),
                                 plat::mb::OKOnly | plat::mb::Information, QStringLiteral("打印预览"));
        return PrintOutcome::NoList;
    }
    QStringList entries;
    try {
        entries = digitEntries(*rows, std::clamp(s.shape.PositionCount, 1, cap::MaxPositions));
    } catch (const plat::DbError& e) {
        plat::prompter().message(plat::withDetails(QStringLiteral("读取组号列表时出错，没有打印。"), e.message()),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("打印预览"));
        return PrintOutcome::Failed;
    }
    return PrintZuhe(entries, perLine);
}

PrintOutcome PrintZuhe(const QStringList& entries, int perLine) {
    const State& s = state();
    const QStringList lines =
        common::buildPrintSheet(entries, perLine, s.history.lastIssue(), QDateTime::currentDateTime());
    switch (common::printSheet(lines, s.user.userFolder())) {
    case common::PrintRoad::Document: return PrintOutcome::Document;
    case common::PrintRoad::TextFile: return PrintOutcome::TextFile;
    case common::PrintRoad::Preview: return PrintOutcome::Preview;
    case common::PrintRoad::Failed: break;
    }
    return PrintOutcome::Failed;
}

void CloseCombinationSets() {
    State& s = state();
    s.db.FillRecordset.reset();
    s.db.ListRecordset.reset();
}

}  // namespace digitpick::state
