/*
 * Works out which draws no longer fit when new ones join a history of limited size, asks the user
 * about them and stores the rest. The stored draws followed by the new ones are treated as one
 * sequence, and the overflow is cut from its front; with `replace` the stored ones count as none.
 * agreeToDropOldest only asks and storeKeepingNewest only stores, so the question has to come
 * first. Both take the overflow from overflowingDraws, so they agree as long as the store and the
 * arguments stay the same in between.
 */
#include "common/history/keepnewest.h"

#include "common/base/waitcursor.h"
#include "common/history/fetchmonitor.h"
#include "common/history/updateplan.h"
#include "common/platform/prompter.h"

#include <QStringList>

#include <algorithm>

namespace common {
inline namespace history {

// A negative stored count is taken as 0, and the sum is made in long long so that it cannot
// overflow an int. 100 stored, 30 more and a limit of 120 give 10; 80 stored give 0.
int overflowingDraws(int stored, long long adding, int limit) {
    return static_cast<int>(std::max<long long>(0, std::max(0, stored) + adding - limit));
}

// Splits the overflow into stored draws that leave and new ones that never get in. 5 stored, 4 new
// and a limit of 3 give a drop of 6: all 5 stored leave, the first new one is not stored, and the
// last 3 are kept.
OldestLeaving oldestLeaving(const std::vector<Draw>& stored, const std::vector<Draw>& fresh, bool replace, int limit) {
    OldestLeaving l;
    const int base = replace ? 0 : static_cast<int>(stored.size());
    const long long total = base + static_cast<long long>(fresh.size());
    const int drop = overflowingDraws(base, static_cast<long long>(fresh.size()), limit);
    // Draw k of the stored ones followed by the new ones, from 0.
    auto issueAt = [&](long long k) {
        return k < base ? stored[static_cast<std::size_t>(k)].issue : fresh[static_cast<std::size_t>(k - base)].issue;
    };
    l.left = std::min(drop, base);
    // Each range is read only when its count is above 0; with a count of 0 the last index could be
    // -1, outside the vector.
    if (l.left > 0) l.firstLeft = issueAt(0), l.lastLeft = issueAt(l.left - 1);
    l.notStored = drop - l.left;
    if (l.notStored > 0) l.firstNotStored = issueAt(base), l.lastNotStored = issueAt(drop - 1);
    l.kept = static_cast<int>(total - drop);
    if (l.kept > 0) l.firstKept = issueAt(drop), l.lastKept = issueAt(total - 1);
    return l;
}

OldestLeaving oldestLeaving(const HistoryStore& store, const std::vector<Draw>& fresh, bool replace, int limit) {
    const int base = replace ? 0 : store.drawCount();
    // The count decides first, so the stored draws are loaded only on an overflow. Without one
    // just `kept` is filled in and the issue ranges keep their defaults.
    if (overflowingDraws(base, static_cast<long long>(fresh.size()), limit) == 0) {
        OldestLeaving l;
        l.kept = base + static_cast<int>(fresh.size());
        return l;
    }
    return oldestLeaving(replace ? std::vector<Draw>{} : store.storedDraws(), fresh, replace, limit);
}

// Gives an empty string when nothing leaves. `keptStored` changes the wording for the stored draws
// only, as the new ones left out were never in the table.
QString leavingReport(const OldestLeaving& l, int limit, bool keptStored) {
    if (l.total() == 0) return {};
    QStringList parts;
    if (l.left > 0)
        parts << (keptStored ? QStringLiteral("最早的%1期(%2)不再显示和统计，仍保存在历史号码数据库中")
                             : QStringLiteral("最早的%1期(%2)已去掉"))
                     .arg(l.left)
                     .arg(issueRange(l.firstLeft, l.lastLeft));
    if (l.notStored > 0)
        parts << QStringLiteral("新的历史号码中较早的%1期(%2)没有存入")
                     .arg(l.notStored)
                     .arg(issueRange(l.firstNotStored, l.lastNotStored));
    return QStringLiteral("历史号码最多%1期，").arg(limit) + parts.join(QStringLiteral("；")) + QStringLiteral("。");
}

// True means the caller may store, which includes the case where everything fits and no question
// was shown.
bool agreeToDropOldest(const HistoryStore& store, const std::vector<Draw>& fresh, bool replace, int limit,
                       const QString& title, FetchMonitor* monitor) {
    const int base = replace ? 0 : store.drawCount();
    if (overflowingDraws(base, static_cast<long long>(fresh.size()), limit) == 0) return true;
    return agreeToDropOldest(replace ? std::vector<Draw>{} : store.storedDraws(), fresh, replace, limit,
                             store.keepsLeavingDraws(), title, monitor);
}

bool agreeToDropOldest(const std::vector<Draw>& stored, const std::vector<Draw>& fresh, bool replace, int limit,
                       bool keptStored, const QString& title, FetchMonitor* monitor) {
    const OldestLeaving l = oldestLeaving(stored, fresh, replace, limit);
    if (l.total() == 0) return true;
    const int base = replace ? 0 : static_cast<int>(stored.size());
    const long long total = base + static_cast<long long>(fresh.size());
    const QString why =
        replace ? QStringLiteral("读入的历史号码有%1期，超过了本程序最多能容纳的%2期。").arg(total).arg(limit)
                : QStringLiteral("历史号码最多%1期，已有%2期，再加入%3期将有%4期。")
                      .arg(limit)
                      .arg(base)
                      .arg(fresh.size())
                      .arg(total);
    const QString kept = QStringLiteral("最新的%1期(%2)").arg(l.kept).arg(issueRange(l.firstKept, l.lastKept));
    QString choice;
    // `keptStored` alone is not enough: in a replacement or with an empty history no stored draw
    // leaves, and the plain wording below applies.
    if (keptStored && l.left > 0) {
        // The draws that leave the history stay in its table, unread: the
        // next whole read or clear counts them among those it deletes.
        QStringList parts{QStringLiteral("最早的%1期(%2)不再显示和统计，仍保存在历史号码数据库中")
                              .arg(l.left)
                              .arg(issueRange(l.firstLeft, l.lastLeft))};
        if (l.notStored > 0)
            parts << QStringLiteral("新的历史号码中较早的%1期(%2)不存入")
                         .arg(l.notStored)
                         .arg(issueRange(l.firstNotStored, l.lastNotStored));
        choice =
            QStringLiteral("点击“确定”加入，") + parts.join(QStringLiteral("；")) + QStringLiteral("，显示") + kept;
    } else {
        // One range spans both groups, from the oldest stored draw that leaves to the newest new
        // one left out. When only one group is affected, both ends come from it; the total above 0
        // ensures there is at least one.
        const std::int32_t firstGone = l.left > 0 ? l.firstLeft : l.firstNotStored;
        const std::int32_t lastGone = l.notStored > 0 ? l.lastNotStored : l.lastLeft;
        choice =
            QStringLiteral("点击“确定”去掉最早的%1期(%2)，保留").arg(l.total()).arg(issueRange(firstGone, lastGone)) +
            kept;
    }
    const QString ask =
        why + QStringLiteral("\n") + choice + QStringLiteral("；点击“取消”不加入，原有历史号码保持不变。");
    // Finished before the question appears, and so also when the user then cancels. The early
    // return for no overflow leaves the monitor running.
    if (monitor) monitor->finish();
    const NormalCursorWhile asking;  // a command may store under the wait cursor
    // Any answer other than OK counts as a refusal, after which the caller must store nothing for
    // the promise in the text to hold.
    return plat::prompter().message(ask, plat::mb::OKCancel | plat::mb::Question, title) == plat::mb::OK;
}

// Asks nothing itself. `dropped` may be null; it is set to 0 first and gets the count only after a
// successful store, so a failure reports no draws dropped.
Status storeKeepingNewest(HistoryStore& store, const std::vector<Draw>& fresh, bool replace, int limit, int* dropped) {
    const int base = replace ? 0 : store.drawCount();
    const int drop = overflowingDraws(base, static_cast<long long>(fresh.size()), limit);
    if (dropped) *dropped = 0;
    if (drop == 0) return store.store(fresh, replace);
    Status st;
    // The base is 0 here, so `drop` counts within `fresh` alone: 8 new draws with a limit of 5
    // skip the first 3.
    if (replace) {
        // Only the newest of a whole replacement are stored.
        const std::vector<Draw> kept(fresh.begin() + drop, fresh.end());
        st = store.store(kept, true);
    } else {
        // `drop` may be larger than the stored count and reach into `fresh`: 5 stored, 4 new and a
        // limit of 3 pass 6.
        st = store.storeDroppingOldest(fresh, drop);
    }
    if (st && dropped) *dropped = drop;
    return st;
}

// Only KeepNewest cuts the draws down to policy.maxDraws. Under any other policy they go to the
// store whole, with no capacity check at this point, and `dropped` is 0.
Status storeWithin(HistoryStore& store, const HistoryPolicy& policy, const std::vector<Draw>& fresh, bool replace,
                   int* dropped) {
    if (policy.capacity == Capacity::KeepNewest)
        return storeKeepingNewest(store, fresh, replace, policy.maxDraws, dropped);
    if (dropped) *dropped = 0;
    return store.store(fresh, replace);
}

}  // namespace history
}  // namespace common
