#include "common/history/keepnewest.h"

#include "common/base/waitcursor.h"
#include "common/history/fetchmonitor.h"
#include "common/history/updateplan.h"
#include "common/platform/prompter.h"

#include <algorithm>

namespace common {
inline namespace history {

int overflowingDraws(int stored, long long adding, int limit) {
    return static_cast<int>(std::max<long long>(0, std::max(0, stored) + adding - limit));
}

bool agreeToDropOldest(const HistoryStore& store, const std::vector<Draw>& fresh, bool replace, int limit,
                       const QString& title, FetchMonitor* monitor) {
    const int base = replace ? 0 : store.drawCount();
    if (overflowingDraws(base, static_cast<long long>(fresh.size()), limit) == 0) return true;
    return agreeToDropOldest(replace ? std::vector<Draw>{} : store.storedDraws(), fresh, replace, limit, title,
                             monitor);
}

bool agreeToDropOldest(const std::vector<Draw>& stored, const std::vector<Draw>& fresh, bool replace, int limit,
                       const QString& title, FetchMonitor* monitor) {
    const int base = replace ? 0 : static_cast<int>(stored.size());
    const long long total = base + static_cast<long long>(fresh.size());
    const int dropped = overflowingDraws(base, static_cast<long long>(fresh.size()), limit);
    if (dropped == 0) return true;
    // Draw k of the stored ones followed by the new ones, from 0.
    auto issueAt = [&](long long k) {
        return k < base ? stored[static_cast<std::size_t>(k)].issue : fresh[static_cast<std::size_t>(k - base)].issue;
    };
    const QString why =
        replace ? QStringLiteral("读入的历史号码有%1期，超过了本程序最多能容纳的%2期。").arg(total).arg(limit)
                : QStringLiteral("历史号码最多%1期，已有%2期，再加入%3期将有%4期。")
                      .arg(limit)
                      .arg(base)
                      .arg(fresh.size())
                      .arg(total);
    const QString ask = why + QStringLiteral(
                                  "\n点击“确定”去掉最早的%1期(%2)，保留最新的%3期(%4)；"
                                  "点击“取消”不加入，原有历史号码保持不变。")
                                  .arg(dropped)
                                  .arg(issueRange(issueAt(0), issueAt(dropped - 1)))
                                  .arg(limit)
                                  .arg(issueRange(issueAt(dropped), issueAt(total - 1)));
    if (monitor) monitor->finish();
    const NormalCursorWhile asking;  // a command may store under the wait cursor
    return plat::prompter().message(ask, plat::mb::OKCancel | plat::mb::Question, title) == plat::mb::OK;
}

Status storeKeepingNewest(HistoryStore& store, const std::vector<Draw>& fresh, bool replace, int limit, int* dropped) {
    const int base = replace ? 0 : store.drawCount();
    const int drop = overflowingDraws(base, static_cast<long long>(fresh.size()), limit);
    if (dropped) *dropped = 0;
    if (drop == 0) return store.store(fresh, replace);
    Status st;
    if (replace) {
        // Only the newest of a whole replacement are stored.
        const std::vector<Draw> kept(fresh.begin() + drop, fresh.end());
        st = store.store(kept, true);
    } else {
        st = store.storeDroppingOldest(fresh, drop);
    }
    if (st && dropped) *dropped = drop;
    return st;
}

Status storeWithin(HistoryStore& store, const HistoryPolicy& policy, const std::vector<Draw>& fresh, bool replace,
                   int* dropped) {
    if (policy.capacity == Capacity::KeepNewest)
        return storeKeepingNewest(store, fresh, replace, policy.maxDraws, dropped);
    if (dropped) *dropped = 0;
    return store.store(fresh, replace);
}

}  // namespace history
}  // namespace common
