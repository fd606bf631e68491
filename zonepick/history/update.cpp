#include "zonepick/history/update.h"

#include "common/history/searchyears.h"
#include "common/history/updateplan.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/htmldom.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"
#include "common/platform/web.h"
#include "common/shell/servicesite.h"
#include "zonepick/history/historytext.h"


#include <QDateTime>

#include <algorithm>
#include <exception>

namespace zonepick {

namespace {

const QString kUpdateTitle = QStringLiteral("在线更新");
const QString kUpdateQuestion = QStringLiteral(
    "确实要在线更新最新历史号码吗？更新可能要花费一段时间，网络不通或者我方服务器更新不及时可能都造成更新失败！");

bool running = false;

constexpr qsizetype kMaxRowNodes = 500;

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

bool twoDigits(const QString& t, int at, int* value) {
    const QChar a = t[at], b = t[at + 1];
    if (a < QLatin1Char('0') || a > QLatin1Char('9') || b < QLatin1Char('0') || b > QLatin1Char('9'))
        return false;
    *value = (a.unicode() - '0') * 10 + (b.unicode() - '0');
    return true;
}

QString userApp(const QString& user) { return QStringLiteral("ZR") + user; }

// Where the user sets the results site.
const QString kSiteHint = QStringLiteral("请检查设置文件KXZRSQ.ini中[Option]一节的ResultsSite(开奖网站地址)。");

}  // namespace

QUrl resultsSite() {
    return common::siteSetting(QString::fromLatin1(kWebSettingsApp), QString::fromLatin1(kResultsSiteKey));
}

QUrl resultsPageUrl(const QUrl& site, int year) {
    const QString yy = QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/lottery/draw/list/1"));
    url.setQuery(QStringLiteral("type=range&start=") + yy + QStringLiteral("001&end=") + yy + QStringLiteral("365"));
    return url;
}

bool isDrawRow(const QString& text) {
    const auto n = text.size();
    return n >= 16 && n <= 20 && isBlank(text[10]) && isBlank(text[13]);
}

std::optional<std::array<int, 7>> parseDrawRow(const QString& text) {
    if (!isDrawRow(text)) return std::nullopt;
    std::array<int, 7> out{};
    static constexpr int kAt[7] = {0, 2, 4, 6, 8, 11, 14};
    for (int k = 0; k < 7; ++k)
        if (!twoDigits(text, kAt[k], &out[static_cast<std::size_t>(k)])) return std::nullopt;
    return out;
}

plat::HtmlLimits resultsPageLimits() { return common::resultsPageLimits(kMaxResultsPageBytes); }

PageRows readResultsPage(const QByteArray& html, const QByteArray& contentType) {
    PageRows page;
    if (!plat::looksLikeMarkup(html)) {
        page.unreadable = page.notAPage = true;
        return page;
    }
    plat::HtmlRefusal refusal = plat::HtmlRefusal::None;
    const plat::HtmlDocument doc = plat::HtmlDocument::parse(html, contentType, resultsPageLimits(), &refusal);
    if (refusal != plat::HtmlRefusal::None) {
        page.unreadable = true;
        return page;
    }
    if (doc.isNull()) return page;
    const QList<plat::HtmlElement> bodies = doc.elementsByTagName(QStringLiteral("TBODY"));
    page.hasTable = !bodies.isEmpty();
    for (const plat::HtmlElement& e : bodies) {
        // A draw row is at most 20 characters in a handful of elements: the
        // text of a larger TBODY is never needed whole.
        const std::optional<QString> text = e.shortInnerText(20, kMaxRowNodes);
        if (!text || !isDrawRow(*text)) continue;
        page.rows.push_back(parseDrawRow(*text));
        if (static_cast<int>(page.rows.size()) > kMaxPageRows) break;  // more than a year holds: refused
    }
    return page;
}

int firstNewDraw(const UpdatePlan& plan, int year) {
    if (plan.clear || plan.lastIssue / 1000 < year) return 1;
    return plan.lastIssue % 1000 + 1;
}

std::vector<TextDraw> assignIssues(int year, const PageRows& page, int firstNew, int bitnum,
                                   int bitnumHou, int* bad) {
    std::vector<TextDraw> out;
    const int count = static_cast<int>(page.rows.size());
    for (int n = std::max(firstNew, 1); n <= count; ++n) {
        const auto& row = page.rows[static_cast<std::size_t>(count - n)];
        if (!row || !isValidDraw(*row, bitnum, bitnumHou)) {
            if (bad) ++*bad;
            continue;
        }
        out.push_back({year * 1000 + n, *row});
    }
    return out;
}

UpdateOutcome runOnlineUpdate(State& s, plat::Database& historyDb, const UpdateOptions& options) {
    UpdateOutcome out;
    if (running || plat::fetchInProgress()) return out;  // the running one ends first
    common::RunningGuard guard(running);

    if (options.confirm &&
        plat::prompter().message(kUpdateQuestion, plat::mb::OKCancel | plat::mb::Question, kUpdateTitle) !=
            plat::mb::OK)
        return out;

    FetchMonitor* const monitor = options.monitor;
    // Every ending from here on is told, the progress dialog gone first.
    const auto tell = common::updateTeller(monitor, kUpdateTitle);
    auto fail = [&tell](const QString& text) { tell(text, plat::mb::Exclamation); };
    auto cancelled = [&] {
        out.cancelled = true;
        tell(QStringLiteral("在线更新已取消，历史号码没有改变。"), plat::mb::Information);
        return out;
    };

    const QUrl site = options.site.isEmpty() ? resultsSite() : options.site;
    if (site.isEmpty()) {
        fail(QStringLiteral("开奖网站的地址设置不正确，历史号码没有改变。\n") + kSiteHint);
        return out;
    }
    const int thisYear = common::thisYearOr(options.thisYear);
    const int years = common::searchYearsOr(options.searchYears, 6);

    common::StoredSpan snap;
    try {
        snap = common::readStoredSpan(historyDb);
    } catch (const plat::DbError& e) {
        fail(QStringLiteral("读取历史号码失败，在线更新没有进行。\n") + plat::describeDbFailure(e));
        return out;
    } catch (const std::exception& e) {
        fail(plat::withDetails(QStringLiteral("读取历史号码失败，在线更新没有进行。"), QString::fromUtf8(e.what())));
        return out;
    }
    UpdatePlan plan = planUpdate(snap.empty, snap.first, snap.last, thisYear, years);
    const QString textPath = historyTextPath(s.user.CurrentUser);
    common::HistoryCopies copies;
    if (plan.beyondWindow || plan.undated) {
        // A long history is continued; clearing it is the user's explicit choice.
        copies = common::historyCopyNames(textPath, historyDb.path(), QDateTime::currentDateTime());
        const std::optional<UpdatePlan> chosen =
            common::askAboutLongHistory(plan, snap, s.history.DrawCount, years, copies, kUpdateTitle);
        if (!chosen) return out;
        plan = *chosen;
    }
    const bool replacing = plan.clear && !snap.empty;

    const int drawCountBefore = s.history.DrawCount;
    const std::int32_t lastIssueBefore = s.history.lastIssue();
    std::vector<TextDraw> draws;
    int bad = 0;
    int rowsSeen = 0;
    const plat::FetchProgress waiting = common::monitorProgress(monitor);
    for (int year = plan.firstYear, page = 0; year <= plan.thisYear; ++year, ++page) {
        if (options.progress && !options.progress(page, plan.pages())) return cancelled();
        if (monitor &&
            !monitor->stage(QStringLiteral("正在读取%1年的开奖页面(%2/%3)...").arg(year).arg(page + 1).arg(plan.pages()),
                            page, plan.pages()))
            return cancelled();
        plat::FetchResult r;
        for (int attempt = 0; attempt < 2; ++attempt) {
            r = plat::fetchUrl(resultsPageUrl(site, year), options.timeoutMs, kMaxResultsPageBytes, waiting);
            // Only a site that answered is worth a second try: one that cannot
            // be reached, or did not answer in time, would only cost the wait again.
            if (r.ok || r.cancelled || r.tooLarge || r.httpStatus == 0) break;
        }
        if (r.cancelled) return cancelled();
        // Other handlers ran while the page was awaited.
        if (s.history.DrawCount != drawCountBefore || s.history.lastIssue() != lastIssueBefore) {
            fail(QStringLiteral("更新期间历史号码被修改，本次更新已放弃，请重新更新。"));
            return out;
        }
        if (!r.ok) {
            fail(QStringLiteral("未能读取%1年的开奖页面，在线更新已停止，历史号码没有改变。\n").arg(year) +
                 plat::describeFetchFailure(r));
            return out;
        }
        const PageRows rows = readResultsPage(r.body, r.contentType);
        if (rows.unreadable) {
            fail((rows.notAPage ? QStringLiteral("网站送来的%1年开奖页面不是开奖结果页面(送来的内容不是网页)，在线更新已停止，历史号码没有改变。\n")
                                : QStringLiteral("%1年的开奖页面过大或者结构异常(嵌套过深)，不是可以识别的开奖页面，"
                                                 "在线更新已停止，历史号码没有改变。\n"))
                     .arg(year) +
                 kSiteHint);
            return out;
        }
        if (!rows.hasTable) {
            fail(QStringLiteral("%1年的开奖页面中没有开奖号码表，在线更新已停止，历史号码没有改变。\n").arg(year) + kSiteHint);
            return out;
        }
        if (static_cast<int>(rows.rows.size()) > kMaxPageRows) {
            fail(QStringLiteral("%1年的开奖页面列出的开奖号码超过%2期，无法识别，历史号码没有改变。\n")
                     .arg(year)
                     .arg(kMaxPageRows) +
                 kSiteHint);
            return out;
        }
        ++out.pagesRead;
        rowsSeen += static_cast<int>(rows.rows.size());
        const auto got = assignIssues(year, rows, firstNewDraw(plan, year), s.shape.Bitnum, s.shape.BitnumHou, &bad);
        draws.insert(draws.end(), got.begin(), got.end());
    }
    out.badRows = bad;

    const QString skipped =
        bad > 0 ? QStringLiteral("有%1行开奖号码超出选号范围或者没有按照由小到大的顺序排列，已跳过。").arg(bad) : QString();
    if (draws.empty()) {
        if (rowsSeen == 0) {
            fail(QStringLiteral("开奖页面中没有读到开奖号码，历史号码没有改变。\n") + kSiteHint);
        } else if (bad > 0) {
            fail(QStringLiteral("没有新的开奖号码；") + skipped);
        } else {
            tell(snap.empty ? QStringLiteral("开奖页面中没有新的开奖号码，历史号码没有改变。")
                            : QStringLiteral("历史号码已经是最新的(最后一期为第%1期)，没有新的开奖号码。").arg(snap.last),
                 plat::mb::Information);
        }
        return out;
    }
    // The last moment a Cancel keeps the history as it was; storing is not cut short.
    if (monitor &&
        !monitor->stage(QStringLiteral("正在保存%1期历史号码...").arg(draws.size()), plan.pages(), plan.pages()))
        return cancelled();
    if (replacing) {
        if (const QString why = common::keepHistoryCopies(historyDb, textPath, copies); !why.isEmpty()) {
            fail(why + QStringLiteral("\n原有的历史号码没有删除，在线更新已停止，历史号码没有改变。"));
            return out;
        }
    }
    const Status st = plan.clear ? replaceHistory(s, historyDb, draws) : appendHistory(s, historyDb, draws);
    if (!st) {
        fail(plat::withDetails(QStringLiteral("历史号码未能保存，原有历史号码保持不变。请检查磁盘空间和文件的权限，"
                                              "关闭其他使用历史号码的程序后再试。"),
                               st.message));
        return out;
    }
    out.changed = true;
    out.cleared = replacing;
    out.added = static_cast<int>(draws.size());
    out.firstAdded = draws.front().issue;
    out.lastAdded = draws.back().issue;
    SaveHistoryText(s);
    QString done = replacing ? QStringLiteral("已更新%1期历史号码(%2)，原有的历史号码已被替换。")
                             : QStringLiteral("已更新%1期历史号码(%2)。");
    done = done.arg(out.added).arg(common::issueRange(out.firstAdded, out.lastAdded));
    if (replacing) done += QStringLiteral("\n原有的历史号码已复制为：\n") + common::copiesText(copies);
    if (bad > 0) done += QStringLiteral("\n") + skipped;
    tell(done, plat::mb::Information);
    return out;
}

bool onlineUpdateRunning() { return running; }

int readSearchYears(const QString& user) {
    const QString stored = plat::GetSetting(userApp(user), QStringLiteral("IniSetting"),
                                            QStringLiteral("IniSerchDay"), QStringLiteral("6"));
    return common::parseSearchYears(stored).value_or(6);
}

int askSearchYears(const QString& user) { return common::askSearchYears(userApp(user), readSearchYears(user)); }

}  // namespace zonepick
