#include "digitpick/history/download.h"

#include "common/base/waitcursor.h"
#include "common/history/downloads.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"
#include "common/shell/servicesite.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/state/gameshape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>

namespace digitpick {

namespace {

const QString kDownloadTitle = QStringLiteral("历史更新");
const QString kSiteHint = QStringLiteral("请检查设置文件KXDRPW.ini中[Option]一节的Site(服务网站地址)。");

QString failedText() { return QString::fromUtf8(common::kDownloadFailedText); }

void tell(common::FetchMonitor* monitor, const QString& text, int buttons) {
    if (monitor) monitor->finish();
    plat::prompter().message(text, buttons, kDownloadTitle);
}

// The issue and digits of one stored row; false when a digit is no 0..9.
bool readRow(const QVariantList& row, int positions, TextDraw* out) {
    bool ok = false;
    out->issue = row.value(0).toInt(&ok);
    if (!ok) return false;
    for (int p = 1; p <= positions; ++p) {
        const QVariant& v = row.value(p);
        const int d = v.toInt(&ok);
        if (v.isNull() || !ok || d < 0 || d > 9) return false;
        out->digits[static_cast<std::size_t>(p)] = d;
    }
    return true;
}

}  // namespace

const QStringList& downloadEntries() {
    static const QStringList list = {
        QStringLiteral("安徽风采数字5"),     QStringLiteral("安徽体育10选3"),       QStringLiteral("安徽体育快乐5"),
        QStringLiteral("北京体育数字7"),     QStringLiteral("楚天风采排列五"),      QStringLiteral("广东幸运七星"),
        QStringLiteral("贵州体育数字7"),     QStringLiteral("海南体育数字7"),       QStringLiteral("海南体育4+1"),
        QStringLiteral("河北体育数字7"),     QStringLiteral("河南体彩快赢481"),     QStringLiteral("河南体育数字7"),
        QStringLiteral("河南体育快乐5"),     QStringLiteral("湖北体育快乐5"),       QStringLiteral("吉林风采传统型"),
        QStringLiteral("吉林体育数字7"),     QStringLiteral("江苏风采传统型"),      QStringLiteral("江苏体育数字7"),
        QStringLiteral("江苏体育5+1"),       QStringLiteral("江西体育6+1"),         QStringLiteral("龙江风采传统型"),
        QStringLiteral("龙江体育数字7"),     QStringLiteral("七星彩电脑体育彩票"),  QStringLiteral("山东体育6+1"),
        QStringLiteral("上海时时乐"),        QStringLiteral("上海天天彩选三"),      QStringLiteral("上海天天彩选四"),
        QStringLiteral("四川体育数字7"),     QStringLiteral("体育全国联网篮球彩票"), QStringLiteral("体育全国联网排列3"),
        QStringLiteral("体育全国联网排列5"), QStringLiteral("天津体育数字7"),       QStringLiteral("天津体育6+1"),
        QStringLiteral("燕赵风采传统型"),    QStringLiteral("燕赵风采排列五"),      QStringLiteral("云南奥运数字7"),
        QStringLiteral("浙江风采5+1"),       QStringLiteral("浙江体育数字7"),       QStringLiteral("中原风采6+1"),
        QStringLiteral("中国福利彩票3D"),
    };
    return list;
}

QUrl serviceSite() { return common::siteSetting(QStringLiteral("KXDRPW"), QString::fromLatin1(kServiceSiteKey)); }

QUrl textDownloadUrl(const QUrl& site, const QString& game) {
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/download/lshm/TXT/") + game + QStringLiteral("历史开奖号码.Txt"));
    return url;
}

QUrl databaseDownloadUrl(const QUrl& site, const QString& game) {
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/download/lshm/") + game + QStringLiteral(".mdb"));
    return url;
}

QUrl fallbackDatabaseUrl(const QUrl& site, int index) {
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/download/lshm/Sz%1.mdb").arg(index));
    return url;
}

QString downloadedTextPath(const QString& game) {
    return QDir(historyTextFolder()).filePath(game + QStringLiteral(".Txt"));
}

QString downloadedDatabasePath(const QString& userFolder, const QString& game) {
    return QDir(userFolder).filePath(QStringLiteral("download/") + game + QStringLiteral(".mdb"));
}

QString predownloadBackupPath(const QString& userDbPath) { return userDbPath + QStringLiteral(".predownload.bak"); }

QString downloadConfirmText(const QString& game, std::int32_t firstIssue, std::int32_t lastIssue) {
    return QStringLiteral("您下载的是：%1 %2 至 %3期，是否确认为当前历史号码？").arg(game).arg(firstIssue).arg(lastIssue);
}

HistoryDbCheck readDownloadedHistory(const QString& path, int positions) {
    HistoryDbCheck c;
    auto refuse = [&c](const QString& why, const QString& detail = {}) {
        c.ok = false;
        c.problem = why;
        c.detail = detail;
        c.draws.clear();
        return c;
    };
    common::DownloadedDatabase opened = common::openDownloadedDatabase(path);
    if (!opened.db) return refuse(opened.problem, opened.detail);
    plat::Database& db = *opened.db;
    try {
        if (!db.tableExists(QStringLiteral("fig"))) return refuse(QStringLiteral("缺少表 fig"));
        QStringList cols{QStringLiteral("fig0")};
        for (int p = 1; p <= positions; ++p) cols << QStringLiteral("fig%1").arg(p);
        for (const QString& col : QStringList{QStringLiteral("idx")} + cols)
            if (!db.columnExists(QStringLiteral("fig"), col)) return refuse(QStringLiteral("表 fig 缺少字段 %1").arg(col));
        const long long count = db.rowCount(QStringLiteral("fig"));
        if (count == 0) return refuse(QStringLiteral("没有历史号码"));
        if (count > cap::MaxDraws)
            return refuse(QStringLiteral("有%1期历史号码，超过了本程序最多能容纳的%2期").arg(count).arg(cap::MaxDraws));
        QStringList quoted;
        for (const QString& col : cols) quoted << plat::quoteId(col);
        const auto rows = db.rows(QStringLiteral("SELECT %1 FROM [fig] ORDER BY [idx], rowid").arg(quoted.join(',')));
        std::unordered_map<std::int32_t, Digits> seen;
        int bad = 0;
        int ordinal = 0;
        for (const QVariantList& row : rows) {
            TextDraw d;
            d.line = ++ordinal;
            if (!readRow(row, positions, &d)) {
                ++bad;
                continue;
            }
            const auto [it, fresh] = seen.emplace(d.issue, d.digits);
            if (!fresh && it->second != d.digits)
                return refuse(QStringLiteral("第%1期出现了两次，号码却不同").arg(d.issue));
            if (fresh) c.draws.push_back(d);
        }
        if (bad > 0) return refuse(QStringLiteral("有%1期的号码不是0~9的%2位数字").arg(bad).arg(positions));
        c.firstIssue = rows.front().value(0).toInt();
        c.lastIssue = rows.back().value(0).toInt();
    } catch (const plat::DbError& e) {
        return refuse(QStringLiteral("无法读取数据库"), e.message());
    }
    c.ok = true;
    return c;
}

Status buildHistoryDatabase(const QString& path, const GameShape& shape, std::vector<TextDraw> draws) {
    std::stable_sort(draws.begin(), draws.end(), [](const TextDraw& a, const TextDraw& b) { return a.issue < b.issue; });
    common::removeDatabaseFiles(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), path))
        return Status::refused(QStringLiteral("无法由程序文件夹中的模板Lishihaoma.mdb建立新的历史号码数据库"));
    try {
        auto db = plat::Database::open(path);
        auto scratch = std::make_unique<State>();
        scratch->shape = shape;
        if (Status st = replaceHistory(*scratch, *db, draws); !st) {
            db.reset();
            common::removeDatabaseFiles(path);
            return st;
        }
        // Nothing may stay in a journal beside the file when it is renamed.
        db->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const plat::DbError& e) {
        common::removeDatabaseFiles(path);
        return Status::refused(plat::describeDbFailure(e));
    }
    return Status::success();
}

Status installHistoryDatabase(State& s, const QString& builtPath, const std::function<void()>& releaseHistory) {
    const QString target = s.user.UserDbPath;
    if (target.isEmpty()) return Status::refused(QStringLiteral("没有用户"));
    if (releaseHistory) releaseHistory();
    s.db.closeHistory();
    s.history.HistoryLoaded = false;
    return common::swapInDatabase(builtPath, target, predownloadBackupPath(target));
}

ImportOutcome runTextDownload(State& s, plat::Database& historyDb, plat::Database* working, const GameChooser& choose,
                              const QUrl& site, int timeoutMs, common::FetchMonitor* monitor,
                              const AfterStore& afterStore) {
    if (plat::fetchInProgress()) return {};
    if (plat::prompter().message(
            QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码数据文件（可以用文本编辑器手工编辑），可能需要花费一段时间！"),
            plat::mb::OKCancel, kDownloadTitle) != plat::mb::OK)
        return {};
    const std::optional<GameChoice> game = choose ? choose() : std::nullopt;
    if (!game || game->name.isEmpty()) return {};
    if (!common::isEntryName(game->name)) {
        tell(monitor, failedText() + QStringLiteral("\n下载列表中的名称“%1”不是有效的文件名。").arg(game->name),
             plat::mb::OKOnly | plat::mb::Exclamation);
        return {};
    }
    const QUrl base = site.isEmpty() ? serviceSite() : site;
    if (base.isEmpty()) {
        tell(monitor, failedText() + QStringLiteral("\n服务网站的地址设置不正确。") + kSiteHint, plat::mb::OKOnly | plat::mb::Exclamation);
        return {};
    }
    const QString path = downloadedTextPath(game->name);
    if (monitor && !monitor->stage(QStringLiteral("正在下载“%1”的历史号码文本...").arg(game->name), 0, 0)) {
        tell(monitor, QStringLiteral("下载已取消，原有历史号码保持不变。"), plat::mb::OKOnly | plat::mb::Information);
        return {};
    }
    plat::FetchResult r;
    if (!QDir().mkpath(historyTextFolder())) {
        r.storeFailed = true;
        r.error = QStringLiteral("cannot create %1").arg(historyTextFolder());
    } else {
        r = plat::fetchFile(textDownloadUrl(base, game->name), path, timeoutMs, plat::kDefaultMaxBodyBytes,
                            common::transferHook(monitor));
    }
    if (monitor) monitor->finish();
    if (!r.ok) {
        common::tellFetchFailure(monitor, r, path, kDownloadTitle);
        return {};
    }
    if (plat::prompter().message(
            QStringLiteral("您已经成功下载所需要的历史号码文本文件，是否将该文件读取到软件中生成相应历史号码数据库？"
                           "读取后软件的历史号码将采用刚刚下载的历史号码文本。"),
            plat::mb::OKCancel, kDownloadTitle) != plat::mb::OK)
        return {};
    return importHistoryFile(s, historyDb, working, path, afterStore);
}

namespace {

// The game of a database download: the remembered one when the user keeps
// it, else the one chosen in the list, remembered at once.
std::optional<GameChoice> databaseGame(const State& s, const GameChooser& choose) {
    const QString app = userApp(s.user.CurrentUser);
    const QString remembered = plat::GetSetting(app, QStringLiteral("Initial"), QStringLiteral("SelectHst"));
    if (!remembered.isEmpty() &&
        plat::prompter().message(QStringLiteral("您将更新的历史号码文件：") + remembered, plat::mb::OKCancel,
                                 kDownloadTitle) == plat::mb::OK) {
        bool ok = false;
        const int index = plat::GetSetting(app, QStringLiteral("Initial"), QStringLiteral("Selectint"), QStringLiteral("5"))
                              .trimmed()
                              .toInt(&ok);
        return GameChoice{remembered, ok && index >= 0 ? index : 5};
    }
    std::optional<GameChoice> game = choose ? choose() : std::nullopt;
    if (!game || game->name.isEmpty()) return std::nullopt;
    plat::SaveSetting(app, QStringLiteral("Initial"), QStringLiteral("SelectHst"), game->name);
    plat::SaveSetting(app, QStringLiteral("Initial"), QStringLiteral("Selectint"), QString::number(game->index));
    return game;
}

}  // namespace

bool runDatabaseDownload(State& s, const GameChooser& choose, const std::function<void()>& releaseHistory,
                         const QUrl& site, int timeoutMs, common::FetchMonitor* monitor) {
    if (plat::fetchInProgress()) return false;
    if (plat::prompter().message(QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码，可能需要花费一段时间！"),
                                 plat::mb::OKCancel, kDownloadTitle) != plat::mb::OK)
        return false;
    const QString folder = s.user.userFolder();
    if (folder.isEmpty()) {
        tell(monitor, failedText() + QStringLiteral("\n没有登录的用户，下载的数据库无处存放。请重新登录后再试。"),
             plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    const std::optional<GameChoice> game = databaseGame(s, choose);
    if (!game) return false;
    if (!common::isEntryName(game->name)) {
        tell(monitor, failedText() + QStringLiteral("\n下载列表中的名称“%1”不是有效的文件名。").arg(game->name),
             plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    const QUrl base = site.isEmpty() ? serviceSite() : site;
    if (base.isEmpty()) {
        tell(monitor, failedText() + QStringLiteral("\n服务网站的地址设置不正确。") + kSiteHint, plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    const QString path = downloadedDatabasePath(folder, game->name);
    const int n = s.shape.PositionCount;

    // The file named after the game first, then the one numbered by its place in the list.
    HistoryDbCheck check;
    plat::FetchResult r;
    QStringList problems;
    for (const QUrl& url : {databaseDownloadUrl(base, game->name), fallbackDatabaseUrl(base, game->index)}) {
        if (monitor && !monitor->stage(QStringLiteral("正在下载“%1”的历史号码数据库...").arg(game->name), 0, 0)) {
            tell(monitor, QStringLiteral("下载已取消，原有历史号码保持不变。"), plat::mb::OKOnly | plat::mb::Information);
            return false;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            r = {};
            r.storeFailed = true;
            r.error = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
            break;
        }
        r = plat::fetchFile(url, path, timeoutMs, plat::kDefaultMaxBodyBytes, common::transferHook(monitor));
        if (r.cancelled || r.storeFailed) break;
        if (!r.ok) {
            problems << plat::describeFetchFailure(r);
            // A site that cannot be reached, or did not answer in time, would only fail again.
            if (r.httpStatus == 0) break;
            continue;
        }
        check = readDownloadedHistory(path, n);
        if (check.ok) {
            const QString breach = shapeBreach(s.shape, check.draws, QStringLiteral("第%1条记录"));
            if (breach.isEmpty()) break;
            check.ok = false;
            check.problem = breach + QStringLiteral("，不是本彩票的历史号码");
        }
        common::removeDatabaseFiles(path);  // never left where it could be mistaken for a history
        problems << plat::withDetails(QStringLiteral("下载的文件不是可用的历史号码数据库(%1)。").arg(check.problem), check.detail);
    }
    if (monitor) monitor->finish();
    if (r.cancelled || r.storeFailed) {
        common::tellFetchFailure(monitor, r, path, kDownloadTitle);
        return false;
    }
    if (!check.ok) {
        problems.removeDuplicates();  // both files failing alike are told once
        tell(monitor,
             failedText() + QStringLiteral("\n原有历史号码保持不变。\n") + problems.join(QLatin1Char('\n')) +
                 (r.httpStatus == 0 && !r.ok ? QStringLiteral("\n") + kSiteHint : QString()),
             plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    if (plat::prompter().message(downloadConfirmText(game->name, check.firstIssue, check.lastIssue), plat::mb::OKCancel,
                                 kDownloadTitle) != plat::mb::OK) {
        common::removeDatabaseFiles(path);
        return false;
    }
    const QString builtPath = QDir(QFileInfo(path).absolutePath()).filePath(s.user.CurrentUser + QStringLiteral(".mdb.new"));
    Status built, installed;
    {
        common::WaitCursor wait;
        built = buildHistoryDatabase(builtPath, s.shape, check.draws);
        common::removeDatabaseFiles(path);
        if (built) {
            installed = installHistoryDatabase(s, builtPath, releaseHistory);
            if (!installed) common::removeDatabaseFiles(builtPath);
        }
    }
    if (!built) {
        plat::prompter().message(QStringLiteral("下载的历史号码未能存入新的历史号码数据库，原有历史号码保持不变。\n") +
                                     built.message,
                                 plat::mb::OKOnly | plat::mb::Critical, kDownloadTitle);
        return false;
    }
    // From the swap on the history database is closed, replaced or not.
    if (!installed)
        plat::prompter().message(QStringLiteral("历史号码数据库未能替换，原有历史号码保持不变。请关闭其他使用历史号码文件的程序，"
                                                "检查磁盘空间和文件夹的权限后再试。\n") +
                                     installed.message,
                                 plat::mb::OKOnly | plat::mb::Critical, kDownloadTitle);
    return true;
}

}  // namespace digitpick
