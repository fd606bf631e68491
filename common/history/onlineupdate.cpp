#include "common/history/onlineupdate.h"

#include "common/history/fetchmonitor.h"
#include "common/history/historyimport.h"
#include "common/history/keepnewest.h"
#include "common/history/storedissues.h"
#include "common/history/updateplan.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/platform/web.h"

#include <QDateTime>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace common {
inline namespace history {

namespace {

bool running = false;

// A page fetched until it is worth reading, within the policy's attempts.
struct FetchedPage {
    plat::FetchResult result;
    PageDraws page;
};

FetchedPage fetchPage(const HistoryGame& game, const QUrl& url, int timeoutMs, const UpdatePlan& plan, int year,
                      const plat::FetchProgress& waiting) {
    FetchedPage f;
    for (int attempt = 1; attempt <= game.policy.pageAttempts; ++attempt) {
        f.result = plat::fetchUrl(url, timeoutMs, game.maxPageBytes, waiting);
        if (f.result.cancelled || f.result.tooLarge) break;
        if (f.result.ok) {
            f.page = game.readPage(f.result.body, f.result.contentType, year, plan);
            if (f.page.kind != PageDraws::Kind::NoTable) break;
        } else if (f.result.httpStatus == 0) {
            break;  // a site that cannot be reached, or did not answer in time, would only cost the wait again
        }
    }
    return f;
}

// Why a page that came cannot be read, "" when it can.
QString pageRefusal(const HistoryGame& game, const PageDraws& page, int year) {
    const QString& word = game.words.updateTitle;
    switch (page.kind) {
    case PageDraws::Kind::Read: return {};
    case PageDraws::Kind::NotAPage:
        return QStringLiteral(
                   "网站送来的%1年开奖页面不是开奖结果页面(送来的内容不是网页)，%2已停止，历史号码没有改变。\n")
            .arg(year)
            .arg(word);
    case PageDraws::Kind::Unreadable:
        return QStringLiteral(
                   "%1年的开奖页面过大或者结构异常(嵌套过深)，不是可以识别的开奖页面，%2已停止，历史号码没有改变。\n")
            .arg(year)
            .arg(word);
    case PageDraws::Kind::NoTable:
        return QStringLiteral("%1年的开奖页面中没有开奖号码表(已读取%2次)，%3已停止，历史号码没有改变。\n")
            .arg(year)
            .arg(game.policy.pageAttempts)
            .arg(word);
    case PageDraws::Kind::TooManyRows:
        return QStringLiteral("%1年的开奖页面列出的开奖号码超过%2期，无法识别，历史号码没有改变。\n")
            .arg(year)
            .arg(game.maxPageRows);
    }
    return {};
}

// The first row of `page` whose issue is stored with other numbers, and
// the stored draw; nullopt when every such row agrees.
std::optional<std::pair<Draw, Draw>> storedDisagreement(const std::vector<Draw>& page, const HistoryStore& store,
                                                        std::int32_t lastIssue) {
    std::set<std::int32_t> asked;
    for (const Draw& d : page)
        if (d.issue <= lastIssue) asked.insert(d.issue);
    if (asked.empty()) return std::nullopt;
    std::map<std::int32_t, Draw> held;
    for (const Draw& d : store.storedDraws())
        if (asked.count(d.issue) > 0) held.emplace(d.issue, d);
    for (const Draw& d : page) {
        if (d.issue > lastIssue) continue;
        if (const auto it = held.find(d.issue); it != held.end() && !(it->second == d)) return std::pair{d, it->second};
    }
    return std::nullopt;
}

// When no row of the pages is after the stored last issue while that issue
// cannot be where the history ends as the user sees it (the pages' newest is
// before it, or it lies in an older row the history keeps unread), which is
// not the site's fault: the pages' newest issue, the stored last one and the
// row that holds it, for the user to correct. "" otherwise.
QString storedAheadText(const std::vector<Draw>& page, const StoredSpan& span, const HistoryStore& store,
                        const QString& title) {
    if (page.empty() || span.lastRow <= 0) return {};
    std::int32_t newest = 0;
    for (const Draw& d : page) newest = std::max(newest, d.issue);
    const long long older = store.olderRows();
    const bool unshown = span.lastRow <= older;
    if (newest >= span.last && !unshown) return {};
    const QString head = QStringLiteral(
                             "开奖页面上最新的一期是第%1期，不在已保存的最后一期(第%2期)之后，%3没有加入开奖号码，"
                             "历史号码没有改变。\n")
                             .arg(newest)
                             .arg(span.last)
                             .arg(title);
    if (unshown)
        return head + QStringLiteral(
                          "第%1期保存在历史号码数据库的第%2行：这一行在显示的历史号码之前，不显示(历史号码表格显示"
                          "其后的%3期，最后一期是第%4期)，无法在表格中改正。如果这一期的期号有误，整体读取历史号码"
                          "文本会替换全部已保存的历史号码，连同这一行。")
                          .arg(span.last)
                          .arg(span.lastRow)
                          .arg(store.drawCount())
                          .arg(store.lastIssue());
    return head + QStringLiteral(
                      "第%1期是历史号码表格第%2行的期号。如果它有误，请在历史号码表格中双击这一期的期号，改正后按"
                      "回车键保存，然后重新更新；如果开奖页面还没有列出第%1期，请稍后再试。")
                      .arg(span.last)
                      .arg(span.lastRow - older);
}

}  // namespace

UpdateOutcome runOnlineUpdate(const HistoryGame& game, HistoryStore& store, const UpdateOptions& options) {
    UpdateOutcome out;
    if (running || plat::fetchInProgress()) return out;  // the running one ends first
    RunningGuard guard(running);
    const HistoryPolicy& policy = game.policy;
    const QString& title = game.words.updateTitle;
    const QString& hint = game.words.resultsSiteHint;

    // Which draws are new comes from the stored issues: never from one the
    // stored rule refuses. The history is corrected first.
    if (const std::optional<IssueFault> fault = storedIssueFault(store.database(), store.olderRows())) {
        if (options.monitor) options.monitor->finish();
        plat::prompter().message(issueFaultText(*fault), plat::mb::OKOnly | plat::mb::Exclamation, title);
        return out;
    }
    if (options.confirm && !policy.updateQuestion.isEmpty() &&
        plat::prompter().message(policy.updateQuestion, plat::mb::OKCancel | plat::mb::Question, title) != plat::mb::OK)
        return out;

    FetchMonitor* const monitor = options.monitor;
    // Every ending from here on is told, the progress dialog gone first.
    const auto tell = updateTeller(monitor, title);
    auto fail = [&tell](const QString& text) { tell(text, plat::mb::Exclamation); };
    auto cancelled = [&] {
        out.cancelled = true;
        tell(QStringLiteral("%1已取消，历史号码没有改变。").arg(title), plat::mb::Information);
        return out;
    };

    const QUrl site = options.site.isEmpty() ? game.resultsSite() : options.site;
    if (site.isEmpty()) {
        fail(QStringLiteral("开奖网站的地址设置不正确，历史号码没有改变。\n") + hint);
        return out;
    }
    const int thisYear = thisYearOr(options.thisYear);
    const int years = searchYearsOr(options.searchYears, policy.searchYears);

    plat::Database& historyDb = store.database();
    StoredSpan snap;
    const QString notRead = QStringLiteral("读取历史号码失败，%1没有进行。").arg(title);
    try {
        snap = readStoredSpan(historyDb);
    } catch (const plat::DbError& e) {
        fail(notRead + QStringLiteral("\n") + plat::describeDbFailure(e));
        return out;
    } catch (const std::exception& e) {
        fail(plat::withDetails(notRead, QString::fromUtf8(e.what())));
        return out;
    }
    UpdatePlan plan = planUpdate(snap.empty, snap.first, snap.last, thisYear, years);
    const QString textPath = store.textPath();
    HistoryCopies copies;
    if (plan.beyondWindow || plan.undated) {
        // A long history is continued; clearing it is the user's explicit choice.
        copies = historyCopyNames(textPath, historyDb.path(), QDateTime::currentDateTime());
        const std::optional<UpdatePlan> chosen =
            askAboutLongHistory(plan, snap, static_cast<int>(snap.rows), years, copies, title);
        if (!chosen) return out;
        plan = *chosen;
    }
    const bool replacing = plan.clear && !snap.empty;

    const int drawCountBefore = store.drawCount();
    const std::int32_t lastIssueBefore = store.lastIssue();
    std::vector<Draw> all;
    int rowsSeen = 0;
    int notDigits = 0;
    const plat::FetchProgress waiting = monitorProgress(monitor);
    for (int year = plan.firstYear, page = 0; year <= plan.thisYear; ++year, ++page) {
        if (options.progress && !options.progress(page, plan.pages())) return cancelled();
        if (monitor && !monitor->stage(
                           QStringLiteral("正在读取%1年的开奖页面(%2/%3)...").arg(year).arg(page + 1).arg(plan.pages()),
                           page, plan.pages()))
            return cancelled();
        const FetchedPage f = fetchPage(game, game.resultsPageUrl(site, year), options.timeoutMs, plan, year, waiting);
        const plat::FetchResult& r = f.result;
        if (r.cancelled) return cancelled();
        // Other handlers ran while the page was awaited.
        if (store.drawCount() != drawCountBefore || store.lastIssue() != lastIssueBefore) {
            fail(QStringLiteral("更新期间历史号码被修改，本次更新已放弃，请重新更新。"));
            return out;
        }
        if (!r.ok) {
            // A site that cannot be reached may simply not be set yet.
            fail(QStringLiteral("未能读取%1年的开奖页面，%2已停止，历史号码没有改变。\n").arg(year).arg(title) +
                 plat::describeFetchFailure(r) + (r.httpStatus == 0 ? QStringLiteral("\n") + hint : QString()));
            return out;
        }
        if (const QString why = pageRefusal(game, f.page, year); !why.isEmpty()) {
            fail(why + hint);
            return out;
        }
        ++out.pagesRead;
        rowsSeen += f.page.rows;
        out.badRows += f.page.badRows;
        notDigits += f.page.notDigits;
        all.insert(all.end(), f.page.draws.begin(), f.page.draws.end());
    }

    // One issue is one draw, whichever page lists it.
    int repeats = 0;
    if (const auto clash = dropRepeatedIssues(all, repeats, [](const Draw& a, const Draw& b) { return a == b; })) {
        fail(QStringLiteral("开奖页面中第%1期出现了两次，号码却不同，无法确定哪一个正确，历史号码没有改变。\n")
                 .arg(clash->issue) +
             hint);
        return out;
    }
    // A page that misstates a stored draw may misstate the new ones: cut
    // short, a row missing, rows given the wrong issues. Or the stored draw
    // is the wrong one, typed wrongly once: nothing here tells which.
    if (!plan.clear)
        if (const auto differs = storedDisagreement(all, store, plan.lastIssue)) {
            const auto& [page, held] = *differs;
            fail(QStringLiteral("开奖页面上第%1期的开奖号码是%2，而已保存的第%1期是%3，两者不同：可能是开奖页面不完整"
                                "或者有误，也可能是已保存的第%1期当初输错了。%4已停止，历史号码没有改变。\n"
                                "如果已保存的第%1期有误，请在历史号码表格中双击这一期输错的号码，改正后按回车键保存，"
                                "然后重新更新。\n如果开奖页面有误，请稍后再试。")
                     .arg(page.issue)
                     .arg(game.drawText(page), game.drawText(held), title) +
                 hint);
            return out;
        }
    std::vector<Draw> fresh;
    for (const Draw& d : all)
        if (d.issue > plan.lastIssue) fresh.push_back(d);
    std::stable_sort(fresh.begin(), fresh.end(), [](const Draw& a, const Draw& b) { return a.issue < b.issue; });
    if (const QString breach = game.breach(fresh, QStringLiteral("开奖页面表格第%1行")); !breach.isEmpty()) {
        fail(breach + QStringLiteral("，这不是本彩票的开奖号码，历史号码没有改变。\n") + hint);
        return out;
    }

    const QString skipped = out.badRows > 0 ? game.skippedRows(out.badRows, notDigits) : QString();
    if (fresh.empty()) {
        if (rowsSeen == 0) {
            fail(QStringLiteral("开奖页面中没有读到开奖号码，历史号码没有改变。\n") + hint);
        } else if (const QString ahead = plan.clear ? QString() : storedAheadText(all, snap, store, title);
                   !ahead.isEmpty()) {
            fail(out.badRows > 0 ? ahead + QStringLiteral("\n") + skipped : ahead);
        } else if (out.badRows > 0) {
            fail(QStringLiteral("没有新的开奖号码；") + skipped);
        } else {
            tell(snap.empty
                     ? QStringLiteral("开奖页面中没有新的开奖号码，历史号码没有改变。")
                     : QStringLiteral("历史号码已经是最新的(最后一期为第%1期)，没有新的开奖号码。").arg(snap.last),
                 plat::mb::Information);
        }
        return out;
    }
    if (policy.capacity == Capacity::KeepNewest &&
        !agreeToDropOldest(store, fresh, plan.clear, policy.maxDraws, title, monitor))
        return out;
    // The last moment a Cancel keeps the history as it was; storing is not cut short.
    if (monitor &&
        !monitor->stage(QStringLiteral("正在保存%1期历史号码...").arg(fresh.size()), plan.pages(), plan.pages()))
        return cancelled();
    if (replacing) {
        if (const QString why = keepHistoryCopies(historyDb, textPath, copies); !why.isEmpty()) {
            fail(why + QStringLiteral("\n原有的历史号码没有删除，%1已停止，历史号码没有改变。").arg(title));
            return out;
        }
    }
    const OldestLeaving leaving = policy.capacity == Capacity::KeepNewest
                                      ? oldestLeaving(store, fresh, plan.clear, policy.maxDraws)
                                      : OldestLeaving{};
    int dropped = 0;
    if (const Status st = storeWithin(store, policy, fresh, plan.clear, &dropped); !st) {
        fail(storeFailureText(st));
        return out;
    }
    out.changed = true;
    out.cleared = replacing;
    out.added = static_cast<int>(fresh.size());
    out.firstAdded = fresh.front().issue;
    out.lastAdded = fresh.back().issue;
    const bool textWritten = store.saveText();
    if (options.afterStore) options.afterStore();
    QString done = replacing ? QStringLiteral("已更新%1期历史号码(%2)，原有的历史号码已被替换。")
                             : QStringLiteral("已更新%1期历史号码(%2)。");
    done = done.arg(out.added).arg(issueRange(out.firstAdded, out.lastAdded));
    if (dropped > 0) done += QStringLiteral("\n") + leavingReport(leaving, policy.maxDraws, store.keepsLeavingDraws());
    if (replacing) done += QStringLiteral("\n原有的历史号码已复制为：\n") + copiesText(copies);
    if (out.badRows > 0) done += QStringLiteral("\n") + skipped;
    if (!textWritten) done += QStringLiteral("\n") + textNotWrittenText(textPath);
    tell(done, plat::mb::Information);
    return out;
}

bool onlineUpdateRunning() { return running; }

}  // namespace history
}  // namespace common
