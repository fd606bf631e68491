/*
 * Builds the caption, pattern and reason texts of a number filter and passes the run on to the
 * shared bet list code. runNumberFilter checks the size of the entry first, composes the reason
 * once for the whole run, and then calls the shared filter inside the list's own run.
 */
#include "zonepick/filters/filters_numbers.h"

#include "zonepick/lists/listtable.h"

namespace zonepick::filters {

QString numberFilterCaption(NumberFilterKind kind) {
    switch (kind) {
    case NumberFilterKind::Conflict: return QStringLiteral("相克号过滤");
    case NumberFilterKind::Companion: return QStringLiteral("相生号过滤");
    case NumberFilterKind::Keep: return QStringLiteral("保留号过滤");
    }
    // Reached only by a value outside the enum; a reason built from it is the pattern alone.
    return {};
}

QString numberPattern(const std::vector<int>& numbers) {
    QString p;
    for (int n : numbers)
        p += QLatin1Char('*') + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + QLatin1Char('*');
    return p;
}

QString numberFilterReason(NumberFilterKind kind, const std::vector<int>& numbers) {
    return numberFilterCaption(kind) + numberPattern(numbers);
}

RunResult runNumberFilter(lists::StoredList& list, NumberFilterKind kind, const std::vector<int>& numbers,
                          const Progress& progress) {
    if (numbers.empty() || numbers.size() > 10) {
        RunResult r;
        r.error = QStringLiteral("没有输入要过滤的号码");
        return r;
    }
    const QString reason = numberFilterReason(kind, numbers);
    return runResult(list.run([&](betlist::BetList& l) {
        // The kind crosses over as its integer, so both enums must number their kinds alike.
        return betlist::runNumberFilter(l, betlist::NumberKind(int(kind)), numbers, reason, progress);
    }));
}

}  // namespace zonepick::filters
