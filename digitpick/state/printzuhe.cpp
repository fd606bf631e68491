/*
 * Turns the bets a list window shows into text entries and sends them to the shared printing code.
 * PrintZuhe takes the list from ListRecordset in the shared state, lets shownEntries write each
 * bet with as many digits as the game shape has positions, and maps the result of
 * common::printSheet to a PrintOutcome. After CloseCombinationSets it reports NoList until
 * ListRecordset is set again.
 */
#include "digitpick/state/printzuhe.h"

#include "common/base/printsheet.h"
#include "common/base/waitcursor.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"
#include "digitpick/state/state.h"

#include <QDateTime>

#include <algorithm>

namespace digitpick::state {

// The digits 1, 2 and 3 give "1 2 3" and three blanks, which keep neighbouring entries on a
// printed line apart.
QString digitEntry(const std::vector<int>& digits) {
    QStringList parts;
    for (int d : digits) parts << QString::number(d);
    return parts.join(QLatin1Char(' ')) + QStringLiteral("   ");
}

QStringList shownEntries(const ShownBets& shown, int positions) {
    QStringList entries;
    if (!shown.list) return entries;
    const betlist::BetList& list = *shown.list;
    const int p = std::clamp(positions, 1, cap::MaxPositions);
    auto add = [&](betlist::Packed bet) { entries << digitEntry(betlist::unpack(bet, p)); };
    if (shown.view.kind == betlist::BetList::View::Remaining) {
        list.forEachRemaining([&](long long, betlist::Packed bet) {
            add(bet);
            return true;
        });
    } else {
        // A page view goes from the row shown to its index in the list, and from there to the bet.
        const long long rows = list.rowCount(shown.view);
        for (long long r = 0; r < rows; ++r) add(list.bet(list.rowIdx(shown.view, r)));
    }
    return entries;
}

PrintOutcome PrintZuhe(int perLine) {
    const State& s = state();
    QStringList entries;
    if (s.db.ListRecordset) {
        // The enclosing block destroys the wait cursor object before a message box can open.
        common::WaitCursor wait;
        entries = shownEntries(*s.db.ListRecordset, s.shape.PositionCount);
    }
    // No list and a list without bets both end here as NoList; the message tells them apart.
    if (entries.isEmpty()) {
        plat::prompter().message(s.db.ListRecordset
                                     ? QStringLiteral("列表中没有组号，没有可以打印的内容。")
                                     : QStringLiteral("没有打开的组号列表，请重新打开组号列表后再打印。"),
                                 plat::mb::OKOnly | plat::mb::Information, QStringLiteral("打印预览"));
        return PrintOutcome::NoList;
    }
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
    // Gives up just this reference; the list lives on while another shared_ptr holds it.
    s.db.ListRecordset.reset();
}

}  // namespace digitpick::state
