/*
 * Works out which yearly results pages an update has to read, puts the doubtful cases to the user
 * and copies the old history aside. readStoredSpan scans the stored rows for the smallest and
 * largest issue, and planUpdate turns those two numbers into a plan. askAboutLongHistory passes an
 * ordinary plan through and may swap another for the one from refillPlan, whose clear flag says
 * that the stored draws go. The copy names are chosen first by historyCopyNames, so that the
 * question can show them; keepHistoryCopies then has to run before anything is deleted.
 */
#include "common/history/updateplan.h"

#include "common/base/rownumbers.h"
#include "common/history/dbrepair.h"
#include "common/history/downloads.h"
#include "common/history/fetchmonitor.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace common {
inline namespace history {

namespace {

// The oldest year a results page is asked for.
constexpr int kFirstPageYear = 2003;

// Only for texts shown to the user: the file calls here get the path as it came.
QString native(const QString& p) { return QDir::toNativeSeparators(p); }

}  // namespace

QString copiesText(const HistoryCopies& c) {
    QStringList lines;
    if (!c.text.isEmpty()) lines << QStringLiteral("历史号码文本：") + native(c.text);
    lines << QStringLiteral("历史号码数据库：") + native(c.database);
    return lines.join(QLatin1Char('\n'));
}

UpdatePlan planUpdate(bool empty, std::int32_t firstIssue, std::int32_t lastIssue, int thisYear, int searchYears) {
    if (empty) return refillPlan(thisYear, searchYears);
    UpdatePlan p;
    p.thisYear = thisYear;
    p.lastIssue = lastIssue;
    // Dividing by 1000 leaves the year: 2005001 gives 2005, so with thisYear 2024 and searchYears
    // 10 the distance of 19 sets the flag, while a first issue of 2014 does not, as 10 is not
    // above 10.
    p.beyondWindow = thisYear - firstIssue / 1000 > searchYears;
    p.undated = lastIssue < 1000000;
    // Held between 2003 and this year: in 2024 a last issue 1998020 starts at 2003, 2023150 at
    // 2023 and 2026001 at 2024, so one page is still read. With a clock before 2003 the result is
    // 2003, later than thisYear, and pages() gives 0.
    p.firstYear = std::min(std::max(lastIssue / 1000, kFirstPageYear), std::max(thisYear, kFirstPageYear));
    return p;
}

UpdatePlan refillPlan(int thisYear, int searchYears) {
    UpdatePlan p;
    p.clear = true;
    p.thisYear = thisYear;
    // Both ends count: 2024 with searchYears 5 gives 2019 to 2024, six pages. lastIssue stays 0,
    // so no draw on them passes for one already stored.
    p.firstYear = thisYear - searchYears;
    return p;
}

HistoryCopies historyCopyNames(const QString& textPath, const QString& dbPath, const QDateTime& when) {
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    HistoryCopies c;
    if (QFileInfo::exists(textPath)) {
        // An earlier copy is never overwritten.
        const QFileInfo t(textPath);
        // completeBaseName drops only the last suffix, so a name with further dots in it stays
        // whole.
        const QString base = t.dir().filePath(t.completeBaseName() + QStringLiteral(" 更新前") + stamp);
        c.text = base + QStringLiteral(".TXT");
        for (int k = 2; QFileInfo::exists(c.text); ++k) c.text = base + QStringLiteral("-%1.TXT").arg(k);
    }
    c.database = backupName(dbPath, QStringLiteral("before-update"), when, realFileOps());
    return c;
}

// SQLite refuses VACUUM inside a transaction, so this has to be called before the update opens one
// on historyDb.
QString keepHistoryCopies(plat::Database& historyDb, const QString& textPath, const HistoryCopies& copies) {
    // Neither copy may take the place of a file that is there.
    if (QFileInfo::exists(copies.database))
        return QStringLiteral("无法把历史号码数据库复制为%1：该文件已经存在。").arg(native(copies.database));
    // QFile::copy refuses an existing target, so a file that took the name after it was chosen is
    // kept as well.
    if (!copies.text.isEmpty() && !QFile::copy(textPath, copies.text))
        return QStringLiteral("无法把历史号码文本复制为%1。").arg(native(copies.text));
    try {
        // The engine's own copy: consistent, and with what the journal holds.
        historyDb.execute(QStringLiteral("VACUUM INTO ?"), {copies.database});
    } catch (const plat::DbError& e) {
        if (!copies.text.isEmpty()) QFile::remove(copies.text);
        // The check at the top found no such file, so what lies here is taken for the unfinished
        // output of the failed statement.
        QFile::remove(copies.database);
        return plat::withDetails(QStringLiteral("无法把历史号码数据库复制为%1。").arg(native(copies.database)),
                                 e.message());
    }
    return {};
}

std::optional<UpdatePlan> askAboutLongHistory(const UpdatePlan& plan, const StoredSpan& span, int drawCount,
                                              int searchYears, const HistoryCopies& copies, const QString& title) {
    if (!plan.beyondWindow && !plan.undated) return plan;
    const UpdatePlan refill = refillPlan(plan.thisYear, searchYears);
    // The paths are filled in last, here and in both questions below: a later arg call would take
    // a percent sign and digit in a path for a place marker.
    const QString clearing = QStringLiteral(
                                 "删除现有的全部%1期历史号码，然后读入%2年至%3年的历史号码；删除前，"
                                 "原有的历史号码先复制为：\n%4")
                                 .arg(drawCount)
                                 .arg(refill.firstYear)
                                 .arg(refill.thisYear)
                                 .arg(copiesText(copies));
    // Has to be tested before the other case, because such a history sets both flags: issues 1 to
    // 57 also read as year 0, far outside the window.
    if (plan.undated) {
        // Nothing to continue from: the only update is a refill, never by default.
        const QString ask = QStringLiteral(
                                "您的历史号码(共%1期)没有期号，在线更新无法判断哪些开奖号码是新的。\n"
                                "点击“是”：%2\n点击“否”(默认)：不更新，历史号码保持不变。")
                                .arg(drawCount)
                                .arg(clearing);
        if (plat::prompter().message(ask, plat::mb::YesNo | plat::mb::Exclamation | plat::mb::DefaultButton2, title) !=
            plat::mb::Yes)
            return std::nullopt;
        return refill;
    }
    const QString ask = QStringLiteral(
                            "您的历史号码(%1，共%2期)早于最近%3年。\n"
                            "点击“否”(默认)：保留全部历史号码，只读入第%4期之后的开奖号码，接在后面。\n"
                            "点击“是”：%5\n点击“取消”：不更新。")
                            .arg(issueRange(span.first, span.last))
                            .arg(drawCount)
                            .arg(searchYears)
                            .arg(span.last)
                            .arg(clearing);
    // Any answer other than yes or no ends the update, not just the cancel button.
    switch (
        plat::prompter().message(ask, plat::mb::YesNoCancel | plat::mb::Question | plat::mb::DefaultButton2, title)) {
    case plat::mb::Yes: return refill;
    case plat::mb::No: return plan;
    default: return std::nullopt;
    }
}

int thisYearOr(int given) { return given > 0 ? given : QDate::currentDate().year(); }

StoredSpan readStoredSpan(plat::Database& historyDb) {
    StoredSpan s;
    // Read in the loaders' order, since lastRow is a count of the rows passed so far.
    plat::Statement st(historyDb,
                       QStringLiteral("SELECT [fig0] FROM [fig] ") + rowOrder(historyDb, QStringLiteral("fig")));
    std::optional<std::int32_t> first, last;
    while (st.step()) {
        ++s.rows;
        // Only an issue the stored rule takes spans the history: nothing the
        // plan reckons comes from one it refuses.
        if (const std::optional<std::int32_t> issue = storedIssue(st.value(0))) {
            first = std::min(first.value_or(*issue), *issue);
            // Strictly greater, and tested before `last` moves on: issues 2024001, 2024003,
            // 2024003 give lastRow 2, the first of the equal ones.
            if (!last || *issue > *last) s.lastRow = s.rows;
            last = std::max(last.value_or(*issue), *issue);
        }
    }
    // Judged by rows, not by issues: a table whose issues are all refused is not empty, and its
    // first and last of 0 make planUpdate call it undated.
    s.empty = s.rows == 0;
    s.first = first.value_or(0);
    s.last = last.value_or(0);
    return s;
}

QString issueRange(std::int32_t first, std::int32_t last) {
    return first == last ? QStringLiteral("第%1期").arg(first) : QStringLiteral("第%1期至第%2期").arg(first).arg(last);
}

// Only the size differs by caller; depth, nodes and work are bounded alike for each page.
plat::HtmlLimits resultsPageLimits(qsizetype maxBytes) {
    plat::HtmlLimits limits;
    limits.maxBytes = maxBytes;
    limits.maxDepth = 256;
    limits.maxNodes = 250000;
    limits.maxWork = 25000000;
    return limits;
}

// The function returned keeps the bare monitor pointer, so the monitor must outlive it; the title
// is held as a copy.
std::function<void(const QString& text, int icon)> updateTeller(FetchMonitor* monitor, const QString& title) {
    return [monitor, title](const QString& text, int icon) {
        if (monitor) monitor->finish();
        plat::prompter().message(text, plat::mb::OKOnly | icon, title);
    };
}

plat::FetchProgress monitorProgress(FetchMonitor* monitor) {
    if (!monitor) return {};
    // What transfer returns is handed on to the fetch unchanged. The monitor must live as long as
    // the transfer.
    return [monitor](qint64 received, qint64 total) { return monitor->transfer(received, total); };
}

}  // namespace history
}  // namespace common
