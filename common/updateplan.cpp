/*
 * Works out how many years of results an online update has to read, and supplies what surrounds
 * that decision: the span of issues already stored, the wording of an issue range, parse limits
 * and two callbacks bound to a progress monitor. readStoredSpan yields the three values planUpdate
 * takes first. Nothing here keeps state.
 */
#include "common/updateplan.h"

#include "common/fetchmonitor.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"

#include <QDate>

#include <algorithm>

namespace common {

UpdatePlan planUpdate(bool empty, std::int32_t firstIssue, std::int32_t lastIssue, int thisYear, int searchYears) {
    UpdatePlan p;
    p.thisYear = thisYear;
    p.lastIssue = lastIssue;
    // An issue divided by 1000 is its year. With thisYear 2024 and searchYears 5, a first issue of
    // 2018001 gives 6 > 5 and a refill from 2019, while 2019001 gives 5 and only continues from
    // the last stored year.
    if (empty || thisYear - firstIssue / 1000 > searchYears) {
        p.clear = true;
        p.firstYear = thisYear - searchYears;
        p.lastIssue = 0;
    } else {
        p.firstYear = std::max(lastIssue / 1000, 2003);
    }
    return p;
}

int thisYearOr(int given) { return given > 0 ? given : QDate::currentDate().year(); }

StoredSpan readStoredSpan(plat::Database& historyDb) {
    StoredSpan s;
    const auto rows = historyDb.rows(QStringLiteral("SELECT MIN(fig0), MAX(fig0), COUNT(*) FROM [fig]"));
    // An aggregate query returns a row even for an empty table, with NULL for MIN and MAX, so the
    // count decides.
    if (!rows.empty() && rows[0].size() == 3 && rows[0][2].toLongLong() > 0) {
        s.empty = false;
        s.first = static_cast<std::int32_t>(rows[0][0].toLongLong());
        s.last = static_cast<std::int32_t>(rows[0][1].toLongLong());
    }
    return s;
}

QString issueRange(std::int32_t first, std::int32_t last) {
    return first == last ? QStringLiteral("第%1期").arg(first) : QStringLiteral("第%1期至第%2期").arg(first).arg(last);
}

plat::HtmlLimits resultsPageLimits(qsizetype maxBytes) {
    plat::HtmlLimits limits;
    limits.maxBytes = maxBytes;
    limits.maxDepth = 256;
    limits.maxNodes = 250000;
    limits.maxWork = 25000000;
    return limits;
}

std::function<void(const QString& text, int icon)> updateTeller(FetchMonitor* monitor, const QString& title) {
    // The raw pointer is captured, so the monitor must outlive the returned function; null just
    // skips the closing step.
    return [monitor, title](const QString& text, int icon) {
        if (monitor) monitor->finish();
        plat::prompter().message(text, plat::mb::OKOnly | icon, title);
    };
}

plat::FetchProgress monitorProgress(FetchMonitor* monitor) {
    if (!monitor) return {};
    return [monitor](qint64 received, qint64 total) { return monitor->transfer(received, total); };
}

}  // namespace common
