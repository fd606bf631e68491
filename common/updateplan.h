#pragma once
// Which years an online update of either program reads, one results page a
// year. The history keeps at most the last `searchYears` years: one that
// reaches further back (or holds draws without an issue, whose year reads as
// 0) is refilled from the pages of the last searchYears + 1 years, after the
// user agreed. Otherwise the update starts at the year of the last stored
// issue, never before 2003.

#include "common/platform/htmldom.h"
#include "common/platform/web.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace plat {
class Database;
}

namespace common {

struct UpdatePlan {
    bool clear = false;      // the history is refilled from firstYear
    int firstYear = 0;
    int thisYear = 0;
    std::int32_t lastIssue = 0;  // draws up to this issue are stored (0 with clear)
    int pages() const { return thisYear >= firstYear ? thisYear - firstYear + 1 : 0; }
};

// The years an update searches: `asked` when it is 2..10, else `fallback`.
inline int searchYearsOr(int asked, int fallback) { return asked >= 2 && asked <= 10 ? asked : fallback; }
// The year the update reads up to: `given` when set (above 0), else this year.
int thisYearOr(int given);

// `empty` with firstIssue/lastIssue the smallest and largest stored issue.
UpdatePlan planUpdate(bool empty, std::int32_t firstIssue, std::int32_t lastIssue, int thisYear, int searchYears);

// The stored draws' issues: none, or the smallest and largest (table fig,
// column fig0). Throws plat::DbError.
struct StoredSpan {
    bool empty = true;
    std::int32_t first = 0;
    std::int32_t last = 0;
};
StoredSpan readStoredSpan(plat::Database& historyDb);

// "第N期", or "第N期至第M期" for a range.
QString issueRange(std::int32_t first, std::int32_t last);

// How far a results page of at most maxBytes is parsed before it is refused.
plat::HtmlLimits resultsPageLimits(qsizetype maxBytes);

class FetchMonitor;

// How an update tells its ending: the monitor's progress dialog closed
// first, then a message under `title` with the icon given.
std::function<void(const QString& text, int icon)> updateTeller(FetchMonitor* monitor, const QString& title);
// A transfer's progress reported to `monitor`; none without one.
plat::FetchProgress monitorProgress(FetchMonitor* monitor);

// Keeps `flag` set while it lives: an update refuses to start inside another.
class RunningGuard {
public:
    explicit RunningGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningGuard() { flag_ = false; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace common
