#pragma once
// Which years an online update of either program reads, one results page a
// year. An empty history reads the last `searchYears` + 1 years whole. Any
// other history is continued from the year of its last stored issue (never
// before 2003), also one that reaches back further than searchYears: its old
// draws are the user's and stay. Clearing such a history and refilling it
// from the pages is only ever the user's explicit choice (the default answer
// keeps it), and the history text and database are copied aside first.

#include "common/platform/alias.h"
#include "common/platform/htmldom.h"
#include "common/platform/web.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace common::platform {
class Database;
}

namespace common {
inline namespace history {

struct UpdatePlan {
    bool clear = false;         // the stored draws give way to those read from firstYear on
    bool beyondWindow = false;  // continued, though it reaches back further than searchYears
    bool undated = false;       // its last issue carries no year: no page can continue it
    int firstYear = 0;
    int thisYear = 0;
    std::int32_t lastIssue = 0;  // draws up to this issue are stored (0 with clear)
    int pages() const { return thisYear >= firstYear ? thisYear - firstYear + 1 : 0; }
};

// The years an update searches: `asked` when it is 2..10, else `fallback`.
inline int searchYearsOr(int asked, int fallback) { return asked >= 2 && asked <= 10 ? asked : fallback; }
// The year the update reads up to: `given` when set (above 0), else this year.
int thisYearOr(int given);

// `empty` with firstIssue/lastIssue the smallest and largest stored issue. A
// first issue below 1000 (a draw without an issue) reads as year 0; a last
// issue below 1000000 carries no year at all (undated). A last issue of a
// year after thisYear still has this year's page read, which tells the user
// what the site's newest draw is.
UpdatePlan planUpdate(bool empty, std::int32_t firstIssue, std::int32_t lastIssue, int thisYear, int searchYears);
// The plan that replaces the stored draws by those of the last searchYears + 1 years.
UpdatePlan refillPlan(int thisYear, int searchYears);

// The stored draws' issues: none, or the smallest and largest (table fig,
// column fig0) of those the stored rule takes (common::storedIssue), the
// row that holds the largest, and how many rows there are, which a refill
// deletes. Throws plat::DbError.
struct StoredSpan {
    bool empty = true;
    std::int32_t first = 0;
    std::int32_t last = 0;
    long long lastRow = 0;  // the first row holding `last`, from 1 in the loaders' order (0: none)
    long long rows = 0;
};
StoredSpan readStoredSpan(plat::Database& historyDb);

// The copies an update keeps before it clears a history: the text beside
// itself as "<name> 更新前<stamp>.TXT" (the whole import reads it back; empty
// when there is no text) and the database as "<db>.before-update-<stamp>";
// "-2", "-3", ... added to a name that is taken.
struct HistoryCopies {
    QString text;
    QString database;
};
HistoryCopies historyCopyNames(const QString& textPath, const QString& dbPath, const QDateTime& when);
// Where the copies are, one a line, for the questions and messages.
QString copiesText(const HistoryCopies& copies);
// Makes the copies: the text copied as it is, the database written by the
// engine from the open connection (what its journal holds included). ""
// when done, else why not; a copy made before a failure is removed again.
QString keepHistoryCopies(plat::Database& historyDb, const QString& textPath, const HistoryCopies& copies);

// For a history the plan continues although it reaches back further than
// searchYears, or cannot continue because it is undated: asks whether to
// clear it and refill it from the pages instead, naming the copies kept
// first. The default answer keeps the history. The plan to follow, or
// nullopt when the user ends the update (nothing changed).
std::optional<UpdatePlan> askAboutLongHistory(const UpdatePlan& plan, const StoredSpan& span, int drawCount,
                                              int searchYears, const HistoryCopies& copies, const QString& title);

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

}  // namespace history
}  // namespace common
