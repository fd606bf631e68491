#include "zonepick/combos/filters_groups.h"

#include "common/platform/db.h"
#include "zonepick/combos/filters_internal.h"

#include <bit>

namespace zonepick::filters {

QString groupFilterCaption(GroupFilterKind kind) {
    return kind == GroupFilterKind::Keep ? QStringLiteral("保留号包含过滤")
                                         : QStringLiteral("相克号包含过滤");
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
    return groupFilterCaption(groupFilter.kind) + QStringLiteral("  ") +
           QString::number(groupFilter.bankers.size()) + QStringLiteral("胆");
}

GroupTest::GroupTest(const GroupFilterSpec& groupFilter) : spec_(groupFilter) {
    for (int n : groupFilter.numbers) {
        const std::uint64_t b = bit(n);
        size_t j = 0;
        while (j < layers_.size() && (layers_[j] & b)) ++j;
        if (j == layers_.size()) layers_.push_back(0);
        layers_[j] |= b;
    }
    for (int n : groupFilter.bankers) {
        if (n < 1 || n > 63) bankerImpossible_ = true;
        bankers_ |= bit(n);
    }
}

int GroupTest::matchCount(const Numbers7& bet) const {
    const std::uint64_t z = zoneMask(bet, spec_.zone);
    int c = 0;
    for (std::uint64_t layer : layers_) c += std::popcount(layer & z);
    return c;
}

bool GroupTest::holdsBankers(const Numbers7& bet) const {
    return !bankerImpossible_ && (bankers_ & ~zoneMask(bet, spec_.zone)) == 0;
}

int GroupTest::action(const Numbers7& bet) const {
    const bool group = matchCount(bet) >= spec_.groupSize;
    if (spec_.kind == GroupFilterKind::Conflict) {
        if (!group) return 0;
        return holdsBankers(bet) ? 1 : 2;
    }
    if (!group) return 1;
    return holdsBankers(bet) ? 2 : 3;
}

RunResult runGroupFilter(plat::Database& db, const QString& table, const GroupFilterSpec& groupFilter,
                         const Progress& progress) {
    const GroupTest test(groupFilter);
    std::vector<detail::Action> actions;
    if (groupFilter.kind == GroupFilterKind::Conflict)
        actions = {{1, groupReason(groupFilter)}, {0, QStringLiteral(" ")}};
    else
        actions = {{1, groupReason(groupFilter)}, {0, QStringLiteral("")}, {1, bankerReason(groupFilter)}};
    return detail::runActions(
        db, table, true, [&](const Numbers7& b) { return test.action(b); }, actions, progress);
}

}  // namespace zonepick::filters
