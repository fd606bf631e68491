#include "zonepick/filters/filters_history.h"

#include "zonepick/lists/listtable.h"
#include "zonepick/state/state.h"

namespace zonepick::filters {

int historyThreshold(HistoryLevel level, Zone zone) {
    static const int t[3][3] = {{5, 0, 6}, {4, 2, 5}, {3, 1, 4}};
    return t[int(level) - 1][int(zone) - 1];
}

QString historyCaption(HistoryLevel level, Zone zone) {
    int t = historyThreshold(level, zone);
    if (t == 0) t = historyThreshold(level, Zone::Front);  // the disabled button keeps its caption
    return QStringLiteral("历史同") + QString::number(t) + QStringLiteral("号滤");
}

std::vector<HistoryDraw> latestDraws(const state::DrawHistory& history, long long n) {
    std::vector<HistoryDraw> out;
    const int count = history.DrawCount;
    if (n <= 0 || count <= 0) return out;
    const long long take = std::min<long long>(n, count);
    out.reserve(size_t(take));
    for (long long k = 0; k < take; ++k) {
        const int row = int(count - k);
        HistoryDraw d;
        d.issue = history.HistoryDraws(row, 0);
        for (int c = 0; c < 7; ++c) d.numbers[size_t(c)] = history.HistoryDraws(row, c + 1);
        out.push_back(d);
    }
    return out;
}

betlist::ReasonPattern historyReasonPattern(HistoryLevel level, Zone zone, long long searched) {
    betlist::ReasonPattern p;
    p.text(historyCaption(level, zone) + QStringLiteral(" 检索前 ") + QString::number(searched) + QStringLiteral(" 期"))
        .slot(betlist::HistoryIssue)
        .text(QStringLiteral("期 有"))
        .slot(betlist::HistoryCount)
        .text(QStringLiteral("码相同"));
    return p;
}

RunResult runHistoryFilter(lists::StoredList& list, HistoryLevel level, Zone zone,
                           const std::vector<HistoryDraw>& latestFirst, long long searched, const Progress& progress) {
    std::vector<betlist::Draw> draws;
    draws.reserve(latestFirst.size());
    for (const HistoryDraw& d : latestFirst) draws.push_back({d.issue, lists::pack(d.numbers)});
    const int threshold = historyThreshold(level, zone);
    const betlist::ReasonPattern reason = historyReasonPattern(level, zone, searched);
    return runResult(list.run([&](betlist::BetList& l) {
        return betlist::runHistoryFilter(l, engineZone(zone), threshold, std::move(draws), reason, progress);
    }));
}

RunResult runHistoryFilter(lists::StoredList& list, HistoryLevel level, Zone zone, const state::DrawHistory& history,
                           long long searched, const Progress& progress) {
    return runHistoryFilter(list, level, zone, latestDraws(history, searched), searched, progress);
}

}  // namespace zonepick::filters
