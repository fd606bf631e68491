#include "zonepick/filters/filters_groups.h"

#include "zonepick/lists/listtable.h"

namespace zonepick::filters {

QString groupFilterCaption(GroupFilterKind kind) {
    return kind == GroupFilterKind::Keep ? QStringLiteral("保留号包含过滤") : QStringLiteral("相克号包含过滤");
}

QString groupReason(const GroupFilterSpec& groupFilter) {
    QString s = groupFilterCaption(groupFilter.kind);
    for (int b : groupFilter.bankers) s += QLatin1Char(' ') + QString::number(b);
    s += QStringLiteral("胆 ");
    for (int n : groupFilter.numbers) s += QLatin1Char(' ') + QString::number(n);
    s += QStringLiteral("  ") + QString::number(groupFilter.groupSize) + QStringLiteral("个一组");
    return s;
}

QString bankerReason(const GroupFilterSpec& groupFilter) {
    return groupFilterCaption(groupFilter.kind) + QStringLiteral("  ") + QString::number(groupFilter.bankers.size()) +
           QStringLiteral("胆");
}

RunResult runGroupFilter(lists::StoredList& list, const GroupFilterSpec& groupFilter, const Progress& progress) {
    betlist::GroupSpec groups;
    groups.keep = groupFilter.kind == GroupFilterKind::Keep;
    groups.zone = engineZone(groupFilter.zone);
    groups.numbers = groupFilter.numbers;
    groups.groupSize = groupFilter.groupSize;
    groups.bankers = groupFilter.bankers;
    const QString group = groupReason(groupFilter), banker = bankerReason(groupFilter);
    return runResult(
        list.run([&](betlist::BetList& l) { return betlist::runGroupFilter(l, groups, group, banker, progress); }));
}

}  // namespace zonepick::filters
