#include "common/history/downloadcommands.h"

#include "common/base/waitcursor.h"
#include "common/history/downloads.h"
#include "common/history/fetchmonitor.h"
#include "common/history/onlineupdate.h"
#include "common/history/updateplan.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/platform/web.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace common {
inline namespace history {

namespace {

const QString kDownloadTitle = QStringLiteral("历史更新");
const QString kSiteUnsetTitle = QStringLiteral("服务网站未设置");

QString failedText() { return QString::fromUtf8(kDownloadFailedText); }

void tellCancelled(FetchMonitor* monitor) {
    tellAfterFetch(monitor, QStringLiteral("下载已取消，原有历史号码保持不变。"),
                   plat::mb::OKOnly | plat::mb::Information);
}

bool refuseEntry(FetchMonitor* monitor, const QString& name) {
    if (isEntryName(name)) return false;
    tellAfterFetch(monitor, failedText() + QStringLiteral("\n下载列表中的名称“%1”不是有效的文件名。").arg(name),
                   plat::mb::OKOnly | plat::mb::Exclamation);
    return true;
}

// The service site: the one given, else the game's setting; empty (told) when it is no address.
QUrl serviceSiteOrTell(const HistoryGame& game, const QUrl& site, FetchMonitor* monitor) {
    const QUrl base = site.isEmpty() ? game.serviceSite() : site;
    if (base.isEmpty())
        tellAfterFetch(monitor,
                       failedText() + QStringLiteral("\n服务网站的地址设置不正确。") + game.words.serviceSiteHint,
                       plat::mb::OKOnly | plat::mb::Exclamation);
    return base;
}

// The file's addresses in turn while the fetch of one fails; a file that
// arrived and was refused for what it holds ends the search (another
// address serves no better history), and is removed, never left where it
// could be mistaken for a history.
struct Fetched {
    plat::FetchResult result;
    DownloadedHistory history;
    QStringList fetchProblems;  // the fetches that failed, as told
    QString refusal;            // why the file that arrived was refused ("" : none was)
    QString refusalDetail;      // the engine's own words on it
    bool cancelled = false;
};

Fetched fetchDatabase(const HistoryGame& game, const DatabaseFile& file, int timeoutMs, FetchMonitor* monitor) {
    Fetched f;
    const QString folder = QFileInfo(file.path).absolutePath();
    const QString stage = file.name.isEmpty() ? QStringLiteral("正在下载历史号码数据库...")
                                              : QStringLiteral("正在下载“%1”的历史号码数据库...").arg(file.name);
    for (const QUrl& url : file.urls) {
        if (monitor && !monitor->stage(stage, 0, 0)) {
            f.cancelled = true;
            return f;
        }
        if (!QDir().mkpath(folder)) {
            f.result = {};
            f.result.storeFailed = true;
            f.result.error = QStringLiteral("cannot create %1").arg(folder);
            return f;
        }
        f.result = plat::fetchFile(url, file.path, timeoutMs, plat::kDefaultMaxBodyBytes, transferHook(monitor));
        if (f.result.cancelled || f.result.storeFailed) return f;
        if (!f.result.ok) {
            f.fetchProblems << plat::describeFetchFailure(f.result);
            // A site that cannot be reached, or did not answer in time, would only fail again.
            if (f.result.httpStatus == 0) return f;
            continue;
        }
        f.history = game.readDownloaded(file.path);
        removeDatabaseSidecars(file.path);
        if (f.history.ok) {
            const QString breach = game.breach(f.history.draws, QStringLiteral("第%1条记录"));
            if (breach.isEmpty()) return f;
            f.history.ok = false;
            f.history.problem = breach + QStringLiteral("，不是本彩票的历史号码");
            f.history.detail.clear();
        }
        removeDatabaseFiles(file.path);
        f.refusal = QStringLiteral("下载的文件不是有效的历史号码数据库(%1)。").arg(f.history.problem);
        f.refusalDetail = f.history.detail;
        return f;
    }
    return f;
}

// Why the download took no history: a file refused for what it holds opens
// with that reason, a fetch that failed with the sentence of a failed fetch;
// a site never set says so first, whatever the default one did.
Told notDownloadedText(const HistoryGame& game, const Fetched& f, const QString& siteUnset) {
    QStringList fetched = f.fetchProblems;
    fetched.removeDuplicates();  // both addresses failing alike are told once
    const QString kept = QStringLiteral("原有历史号码保持不变。");
    const int buttons = plat::mb::OKOnly | plat::mb::Exclamation;
    const QString refused = f.refusal.isEmpty() ? QString() : plat::withDetails(f.refusal, f.refusalDetail);
    if (!siteUnset.isEmpty()) {
        QStringList told = fetched;
        if (!refused.isEmpty()) told << refused;
        return {QStringLiteral("历史号码数据库没有下载：") + siteUnset + kept + QLatin1Char('\n') +
                    told.join(QLatin1Char('\n')),
                buttons, kSiteUnsetTitle};
    }
    if (!f.refusal.isEmpty()) {
        QStringList told{f.refusal + kept};
        told << fetched << QStringLiteral("请稍后再试，或者改用“历史号码文本下载更新”。");
        return {plat::withDetails(told.join(QLatin1Char('\n')), f.refusalDetail), buttons, {}};
    }
    QString text = failedText() + QLatin1Char('\n') + kept + QLatin1Char('\n') + fetched.join(QLatin1Char('\n'));
    if (f.result.httpStatus == 0) text += QLatin1Char('\n') + game.words.serviceSiteHint;
    return {text, buttons, {}};
}

// What a download of more draws than the history holds brings, when the
// history keeps its newest and the older draws stay stored: "" otherwise.
QString storedUnshownSentence(const HistoryPolicy& policy, const std::vector<Draw>& draws) {
    const auto n = static_cast<long long>(draws.size());
    if (policy.capacity != Capacity::KeepNewest || policy.maxDraws <= 0 || n <= policy.maxDraws) return {};
    const auto older = static_cast<std::size_t>(n - policy.maxDraws);
    return QStringLiteral(
               "下载的%1期历史号码全部保存：最新的%2期(%3)作为历史号码显示和统计，"
               "更早的%4期(%5)保存在历史号码数据库中，不显示，也不统计。")
        .arg(n)
        .arg(policy.maxDraws)
        .arg(issueRange(draws[older].issue, draws.back().issue))
        .arg(older)
        .arg(issueRange(draws.front().issue, draws[older - 1].issue));
}

}  // namespace

ImportOutcome runTextDownload(const HistoryGame& game, HistoryStore& store,
                              const std::function<std::optional<QString>()>& chooseEntry, const QUrl& site,
                              int timeoutMs, FetchMonitor* monitor, const AfterStore& afterStore) {
    if (onlineUpdateRunning() || plat::fetchInProgress()) return {};
    if (plat::prompter().message(QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码数据文件（可以用文本编"
                                                "辑器手工编辑），可能需要花费一段时间！"),
                                 plat::mb::OKCancel, kDownloadTitle) != plat::mb::OK)
        return {};
    const std::optional<QString> entry = chooseEntry ? chooseEntry() : std::nullopt;
    if (!entry || entry->isEmpty()) return {};
    if (refuseEntry(monitor, *entry)) return {};
    const QUrl base = serviceSiteOrTell(game, site, monitor);
    if (base.isEmpty()) return {};
    if (monitor && !monitor->stage(QStringLiteral("正在下载“%1”的历史号码文本...").arg(*entry), 0, 0)) {
        tellCancelled(monitor);
        return {};
    }
    const QString path = game.downloadedTextPath(*entry);
    const plat::FetchResult r = fetchHistoryText(base, *entry, path, timeoutMs, transferHook(monitor));
    if (monitor) monitor->finish();
    if (!r.ok) {
        const QString unset = site.isEmpty() && !r.cancelled && !r.storeFailed ? game.serviceSiteUnset() : QString();
        if (unset.isEmpty())
            tellFetchFailure(monitor, r, path);
        else
            tellAfterFetch(
                monitor,
                QStringLiteral("历史号码文本没有下载：") + unset + QLatin1Char('\n') + plat::describeFetchFailure(r),
                plat::mb::OKOnly | plat::mb::Exclamation, kSiteUnsetTitle);
        return {};
    }
    if (plat::prompter().message(
            QStringLiteral("您已经成功下载所需要的历史号码文本文件，是否将该文件读取到软件中生成相应历史号码数据库？"
                           "读取后软件的历史号码将采用刚刚下载的历史号码文本。"),
            plat::mb::OKCancel, kDownloadTitle) != plat::mb::OK)
        return {};
    return importText(game, store, path, false, afterStore);
}

bool runDatabaseDownload(const HistoryGame& game, HistoryStore& store, const ListChooser& choose, const QUrl& site,
                         int timeoutMs, FetchMonitor* monitor) {
    if (onlineUpdateRunning() || plat::fetchInProgress()) return false;
    const QString& question = game.policy.databaseQuestion;
    if (!question.isEmpty() && plat::prompter().message(question, plat::mb::OKCancel, kDownloadTitle) != plat::mb::OK)
        return false;
    if (game.userFolder().isEmpty()) {
        tellAfterFetch(monitor,
                       failedText() + QStringLiteral("\n没有登录的用户，下载的数据库无处存放。请重新登录后再试。"),
                       plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    const QUrl base = serviceSiteOrTell(game, site, monitor);
    if (base.isEmpty()) return false;
    const std::optional<DatabaseFile> file = game.chooseDatabase(base, choose);
    if (!file) return false;
    if (!file->name.isEmpty() && refuseEntry(monitor, file->name)) return false;

    const Fetched f = fetchDatabase(game, *file, timeoutMs, monitor);
    if (f.cancelled) {
        tellCancelled(monitor);
        return false;
    }
    if (monitor) monitor->finish();
    const plat::FetchResult& r = f.result;
    if (r.cancelled || r.storeFailed) {
        tellFetchFailure(monitor, r, file->path);
        return false;
    }
    if (!f.history.ok) {
        const Told told = notDownloadedText(game, f, site.isEmpty() ? game.serviceSiteUnset() : QString());
        tellAfterFetch(monitor, told.text, told.buttons, told.title);
        return false;
    }
    // The download takes the place of every stored draw, the older ones a
    // history keeps unread too: the question counts them all.
    QString confirm = game.databaseConfirmText(*file, f.history.firstIssue, f.history.lastIssue);
    if (const QString kept = storedUnshownSentence(game.policy, f.history.draws); !kept.isEmpty())
        confirm += QLatin1Char('\n') + kept;
    if (const QString replaced = replacedDrawsSentence(store, QStringLiteral("确认后将替换")); !replaced.isEmpty())
        confirm += QLatin1Char('\n') + replaced;
    if (plat::prompter().message(confirm, plat::mb::OKCancel, kDownloadTitle) != plat::mb::OK) return false;
    Installed installed;
    {
        const WaitCursor wait;
        installed = store.installDownload(file->path, f.history.draws);
    }
    if (!installed.failure.isEmpty())
        plat::prompter().message(installed.failure, plat::mb::OKOnly | plat::mb::Critical);
    return installed.closed;
}

}  // namespace history
}  // namespace common
