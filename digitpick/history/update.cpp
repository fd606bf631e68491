#include "digitpick/history/update.h"

#include "common/history/updateplan.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/platform/web.h"
#include "common/shell/servicesite.h"
#include "digitpick/history/parabatch.h"

#include <QDateTime>

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace digitpick {

namespace {

const QString kUpdateTitle = QStringLiteral("历史更新");
const QString kSiteHint = QStringLiteral("请检查设置文件KXDRPW.ini中[Option]一节的ResultsSite(开奖网站地址)。");

bool running = false;

}  // namespace

QUrl resultsSite() { return common::siteSetting(QStringLiteral("KXDRPW"), QString::fromLatin1(kResultsSiteKey)); }

QUrl resultsPageUrl(const QUrl& site, int year) {
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/lottery/draw/list/4"));
    url.setQuery(QStringLiteral("d=%1-01-01").arg(year));
    return url;
}

std::optional<std::int32_t> pageIssue(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty() || t.size() > 6) return std::nullopt;
    std::int32_t v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v + 2000000;
}

std::optional<Digits> pageDigits(const QString& cell, int positions) {
    Digits d{};
    int k = 0;
    for (QChar c : cell) {
        if (c.isSpace() || c == QChar(0xA0)) continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++k > positions) return std::nullopt;
        d[static_cast<std::size_t>(k)] = c.unicode() - '0';
    }
    if (k != positions) return std::nullopt;
    return d;
}

PageRows readResultsPage(const QByteArray& html, const QByteArray& contentType, int positions) {
    PageRows page;
    if (!plat::looksLikeMarkup(html)) {
        page.unreadable = page.notAPage = true;
        return page;
    }
    plat::HtmlRefusal refusal = plat::HtmlRefusal::None;
    const plat::HtmlDocument doc = plat::HtmlDocument::parse(html, contentType, common::resultsPageLimits(kMaxResultsPageBytes), &refusal);
    if (refusal != plat::HtmlRefusal::None) {
        page.unreadable = true;
        return page;
    }
    if (doc.isNull()) return page;
    const plat::HtmlElement table = doc.elementById(QStringLiteral("draw_list"));
    if (table.isNull() || table.tagName() != QLatin1String("TABLE")) return page;
    page.hasTable = true;
    const QList<plat::HtmlElement> rows = table.rows();
    if (rows.size() > kMaxPageRows + 1) {
        page.unreadable = true;
        return page;
    }
    // Bottom up, as the list runs newest first; row 0 is the heading.
    for (qsizetype i = rows.size() - 1; i >= 1; --i) {
        const QList<plat::HtmlElement> cells = rows[i].cells();
        const auto issue = cells.size() > 2 ? cells[1].shortInnerText(16, 50) : std::nullopt;
        const auto digits = cells.size() > 2 ? cells[2].shortInnerText(40, 100) : std::nullopt;
        const auto i1 = issue ? pageIssue(*issue) : std::nullopt;
        const auto d = digits ? pageDigits(*digits, positions) : std::nullopt;
        if (!i1 || !d) {
            ++page.badRows;
            continue;
        }
        page.draws.push_back({*i1, *d, static_cast<int>(i)});
    }
    return page;
}

UpdateOutcome runOnlineUpdate(State& s, plat::Database& historyDb, plat::Database* working,
                              const UpdateOptions& options) {
    UpdateOutcome out;
    if (running || plat::fetchInProgress()) return out;  // the running one ends first
    common::RunningGuard guard(running);

    common::FetchMonitor* const monitor = options.monitor;
    // Every ending from here on is told, the progress dialog gone first.
    const auto tell = common::updateTeller(monitor, kUpdateTitle);
    auto fail = [&tell](const QString& text) { tell(text, plat::mb::Exclamation); };
    auto cancelled = [&] {
        out.cancelled = true;
        tell(QStringLiteral("历史更新已取消，历史号码没有改变。"), plat::mb::Information);
        return out;
    };

    const QUrl site = options.site.isEmpty() ? resultsSite() : options.site;
    if (site.isEmpty()) {
        fail(QStringLiteral("开奖网站的地址设置不正确，历史号码没有改变。\n") + kSiteHint);
        return out;
    }
    const int thisYear = common::thisYearOr(options.thisYear);
    const int years = common::searchYearsOr(options.searchYears, 3);
    const int n = s.shape.PositionCount;

    common::StoredSpan snap;
    try {
        snap = common::readStoredSpan(historyDb);
    } catch (const plat::DbError& e) {
        fail(QStringLiteral("读取历史号码失败，历史更新没有进行。\n") + plat::describeDbFailure(e));
        return out;
    }
    common::UpdatePlan plan = common::planUpdate(snap.empty, snap.first, snap.last, thisYear, years);
    const QString textPath = historyTextPath(s.user.CurrentUser);
    common::HistoryCopies copies;
    if (plan.beyondWindow || plan.undated) {
        // A long history is continued; clearing it is the user's explicit choice.
        copies = common::historyCopyNames(textPath, historyDb.path(), QDateTime::currentDateTime());
        const std::optional<common::UpdatePlan> chosen =
            common::askAboutLongHistory(plan, snap, s.history.DrawCount, years, copies, kUpdateTitle);
        if (!chosen) return out;
        plan = *chosen;
    }
    const bool replacing = plan.clear && !snap.empty;

    const int drawCountBefore = s.history.DrawCount;
    const std::int32_t lastIssueBefore = s.history.lastIssue();
    TextReadResult all;
    int rowsSeen = 0;
    const plat::FetchProgress waiting = common::monitorProgress(monitor);
    for (int year = plan.firstYear, page = 0; year <= plan.thisYear; ++year, ++page) {
        if (options.progress && !options.progress(page, plan.pages())) return cancelled();
        if (monitor &&
            !monitor->stage(QStringLiteral("正在读取%1年的开奖页面(%2/%3)...").arg(year).arg(page + 1).arg(plan.pages()),
                            page, plan.pages()))
            return cancelled();
        PageRows rows;
        plat::FetchResult r;
        for (int attempt = 1; attempt <= kPageAttempts; ++attempt) {
            r = plat::fetchUrl(resultsPageUrl(site, year), options.timeoutMs, kMaxResultsPageBytes, waiting);
            if (r.cancelled || r.tooLarge) break;
            if (r.ok) {
                rows = readResultsPage(r.body, r.contentType, n);
                if (rows.hasTable || rows.unreadable) break;
            } else if (r.httpStatus == 0) {
                break;  // a site that cannot be reached, or did not answer in time, would only cost the wait again
            }
        }
        if (r.cancelled) return cancelled();
        // Other handlers ran while the page was awaited.
        if (s.history.DrawCount != drawCountBefore || s.history.lastIssue() != lastIssueBefore) {
            fail(QStringLiteral("更新期间历史号码被修改，本次更新已放弃，请重新更新。"));
            return out;
        }
        if (!r.ok) {
            // A site that cannot be reached may simply not be set yet.
            fail(QStringLiteral("未能读取%1年的开奖页面，历史更新已停止，历史号码没有改变。\n").arg(year) +
                 plat::describeFetchFailure(r) + (r.httpStatus == 0 ? QStringLiteral("\n") + kSiteHint : QString()));
            return out;
        }
        if (rows.unreadable) {
            fail((rows.notAPage ? QStringLiteral("网站送来的%1年开奖页面不是开奖结果页面(送来的内容不是网页)，历史更新已停止，历史号码没有改变。\n")
                                : QStringLiteral("%1年的开奖页面过大或者结构异常，不是可以识别的开奖页面，历史更新已停止，历史号码没有改变。\n"))
                     .arg(year) +
                 kSiteHint);
            return out;
        }
        if (!rows.hasTable) {
            fail(QStringLiteral("%1年的开奖页面中没有开奖号码表(已读取%2次)，历史更新已停止，历史号码没有改变。\n")
                     .arg(year)
                     .arg(kPageAttempts) +
                 kSiteHint);
            return out;
        }
        ++out.pagesRead;
        rowsSeen += static_cast<int>(rows.draws.size()) + rows.badRows;
        out.badRows += rows.badRows;
        all.draws.insert(all.draws.end(), rows.draws.begin(), rows.draws.end());
    }

    // One issue is one draw, whichever page lists it.
    std::unordered_map<std::int32_t, Digits> seen;
    std::vector<TextDraw> fresh;
    for (const TextDraw& d : all.draws) {
        const auto [it, first] = seen.emplace(d.issue, d.digits);
        if (!first) {
            if (it->second != d.digits) {
                fail(QStringLiteral("开奖页面中第%1期出现了两次，号码却不同，无法确定哪一个正确，历史号码没有改变。\n").arg(d.issue) +
                     kSiteHint);
                return out;
            }
            continue;
        }
        if (d.issue > plan.lastIssue) fresh.push_back(d);
    }
    std::stable_sort(fresh.begin(), fresh.end(), [](const TextDraw& a, const TextDraw& b) { return a.issue < b.issue; });
    if (const QString breach = shapeBreach(s.shape, fresh, QStringLiteral("开奖页面表格第%1行")); !breach.isEmpty()) {
        fail(breach + QStringLiteral("，这不是本彩票的开奖号码，历史号码没有改变。\n") + kSiteHint);
        return out;
    }

    const QString skipped =
        out.badRows > 0 ? QStringLiteral("有%1行开奖号码不是%2位数字或者没有期号，已跳过。").arg(out.badRows).arg(n) : QString();
    if (fresh.empty()) {
        if (rowsSeen == 0 && plan.clear) {
            fail(QStringLiteral("开奖页面中没有读到开奖号码，历史号码没有改变。\n") + kSiteHint);
        } else if (out.badRows > 0) {
            fail(QStringLiteral("没有新的开奖号码；") + skipped);
        } else {
            tell(snap.empty ? QStringLiteral("开奖页面中没有新的开奖号码，历史号码没有改变。")
                            : QStringLiteral("历史号码已经是最新的(最后一期为第%1期)，没有新的开奖号码。").arg(snap.last),
                 plat::mb::Information);
        }
        return out;
    }
    if (!agreeToDropOldest(s, fresh, plan.clear, kUpdateTitle, monitor)) return out;
    // The last moment a Cancel keeps the history as it was; storing is not cut short.
    if (monitor && !monitor->stage(QStringLiteral("正在保存%1期历史号码...").arg(fresh.size()), plan.pages(), plan.pages()))
        return cancelled();
    if (replacing) {
        if (const QString why = common::keepHistoryCopies(historyDb, textPath, copies); !why.isEmpty()) {
            fail(why + QStringLiteral("\n原有的历史号码没有删除，历史更新已停止，历史号码没有改变。"));
            return out;
        }
    }
    int dropped = 0;
    const Status st = storeKeepingNewest(s, historyDb, working, fresh, plan.clear, &dropped);
    if (!st) {
        fail(st.message);
        return out;
    }
    out.changed = true;
    out.cleared = replacing;
    out.added = static_cast<int>(fresh.size());
    out.firstAdded = fresh.front().issue;
    out.lastAdded = fresh.back().issue;
    SaveHistoryText(s);
    if (options.afterStore) options.afterStore();
    QString done = out.cleared ? QStringLiteral("已更新%1期历史号码(%2)，原有的历史号码已被替换。")
                               : QStringLiteral("已更新%1期历史号码(%2)。");
    done = done.arg(out.added).arg(common::issueRange(out.firstAdded, out.lastAdded));
    if (dropped > 0) done += QStringLiteral("\n历史号码最多%1期，最早的%2期已去掉。").arg(cap::MaxDraws).arg(dropped);
    if (replacing) done += QStringLiteral("\n原有的历史号码已复制为：\n") + common::copiesText(copies);
    if (out.badRows > 0) done += QStringLiteral("\n") + skipped;
    tell(done, plat::mb::Information);
    return out;
}

bool onlineUpdateRunning() { return running; }

}  // namespace digitpick
