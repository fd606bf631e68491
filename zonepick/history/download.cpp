#include "zonepick/history/download.h"

#include "common/history/downloads.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"
#include "common/platform/web.h"
#include "common/shell/servicesite.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/opendb.h"
#include "zonepick/history/update.h"
#include "zonepick/state/loaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace zonepick {

namespace {

const QString kDownloadTitle = QStringLiteral("历史更新");
const QString kFailedText = QString::fromUtf8(common::kDownloadFailedText);
const QString kSiteHint = QStringLiteral("请检查设置文件KXZRSQ.ini中[Option]一节的Site(服务网站地址)。");

// Tables a history database must hold; the frequency tables with their rows.
struct Required {
    const char* table;
    int minRows;
};
const Required kRequired[] = {{"fig", 1},     {"figHou", 0},   {"figQuan", 0},
                              {"Ylqs", 0},    {"YlqsHou", 0},  {"YlqsQuan", 0},
                              {"Gailv", 36},  {"GailvHou", 24}, {"GailvQuan", 36}};

using common::isEntryName;
using common::removeDatabaseFiles;
using common::transferHook;

void tell(FetchMonitor* monitor, const QString& text, int buttons) { common::tellAfterFetch(monitor, text, buttons); }

// Rewrites the working database's copy of the draws from the new history.
void copyDrawsToWorkingDb(plat::Database& working, const QString& historyPath) {
    auto src = plat::Database::open(historyPath, plat::Database::Mode::ReadOnly);
    const auto rows = src->rows(QStringLiteral(
        "SELECT f.Idx, f.fig0, f.fig1, f.fig2, f.fig3, f.fig4, f.fig5, h.fig1, h.fig2 "
        "FROM fig f LEFT JOIN figHou h ON h.Idx = f.Idx ORDER BY f.rowid"));
    plat::Transaction tx(working);
    working.execute(QStringLiteral("DROP TABLE IF EXISTS [fig]"));
    working.execute(QStringLiteral(
        "CREATE TABLE [fig]([idx] integer,[fig0] integer,[fig1] integer,[fig2] integer,[fig3] integer,"
        "[fig4] integer,[fig5] integer,[fig6] integer,[fig7] integer)"));
    plat::Statement ins(working, QStringLiteral(
                                     "INSERT INTO [fig]([idx],[fig0],[fig1],[fig2],[fig3],[fig4],[fig5],[fig6],[fig7]) "
                                     "VALUES (?,?,?,?,?,?,?,?,?)"));
    for (const QVariantList& r : rows) {
        ins.bindAll(r);
        ins.exec();
    }
    tx.commit();
}

}  // namespace

const QStringList& textDownloadEntries() {
    static const QStringList list = {
        QStringLiteral("安徽风采15选5"), QStringLiteral("安徽风采25选5"), QStringLiteral("安徽体育21选5"),
        QStringLiteral("楚天风采22选5"), QStringLiteral("福建风采20选5"), QStringLiteral("福建体育22选5"),
        QStringLiteral("广西风采21选5"), QStringLiteral("广西体育20选5"), QStringLiteral("贵州体育21选5"),
        QStringLiteral("河北体育20选5"), QStringLiteral("河南体育21选5"), QStringLiteral("湖北体育21选5"),
        QStringLiteral("湖南风采22选5"), QStringLiteral("湖南体育21选5"), QStringLiteral("黄河风采20选5"),
        QStringLiteral("吉林风采21选5"), QStringLiteral("吉林体育21选5"), QStringLiteral("江苏风采15选5"),
        QStringLiteral("江苏体育22选5"), QStringLiteral("江西风采21选5"), QStringLiteral("江西体育20选5"),
        QStringLiteral("辽宁风采25选4"), QStringLiteral("龙江风采22选5"), QStringLiteral("龙江体育21选5"),
        QStringLiteral("内蒙风采22选5"), QStringLiteral("南粤风采26选5"), QStringLiteral("齐鲁风采23选5"),
        QStringLiteral("区域体育联网22选5"), QStringLiteral("三晋风采21选5"), QStringLiteral("山东体育21选5"),
        QStringLiteral("陕西风采21选5"), QStringLiteral("上海体育22选5"), QStringLiteral("天津风采15选5"),
        QStringLiteral("天津风采25选5"), QStringLiteral("天津体育21选5"), QStringLiteral("西北体育22选5"),
        QStringLiteral("燕赵风采20选5"), QStringLiteral("云贵川天天乐22选5"), QStringLiteral("云南体育21选5"),
        QStringLiteral("浙江风采15选5"), QStringLiteral("浙江体育20选5"), QStringLiteral("中原风采22选5"),
        QStringLiteral("重庆风采20选5"), QStringLiteral("重庆体育15选5"),
    };
    return list;
}

QUrl serviceSite() {
    return common::siteSetting(QString::fromLatin1(kWebSettingsApp), QString::fromLatin1(kServiceSiteKey));
}

QUrl textDownloadUrl(const QUrl& site, const QString& entry) {
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/download/lshm/TXT/") + entry + QStringLiteral("历史开奖号码.Txt"));
    return url;
}

QUrl databaseDownloadUrl(const QUrl& site) {
    QUrl url(site);
    url.setPath(site.path() + QStringLiteral("/download/lshm/中国体彩大乐透.mdb"));
    return url;
}

QString downloadedTextPath(const QString& entry) {
    return QDir(historyTextFolder()).filePath(entry + QStringLiteral(".Txt"));
}

QString downloadedDatabasePath(const QString& userFolder) {
    return QDir(userFolder).filePath(QStringLiteral("中国体彩大乐透.mdb"));
}

QString predownloadBackupPath(const QString& userDbPath) { return userDbPath + QStringLiteral(".predownload.bak"); }

QString downloadConfirmText(std::int32_t firstIssue, std::int32_t lastIssue) {
    return QStringLiteral("您下载的是：中国体彩大乐透历史号码 截至  %1 至 %2期，是否确认为当前历史号码？")
        .arg(firstIssue)
        .arg(lastIssue);
}

plat::FetchResult fetchHistoryText(const QUrl& site, const QString& entry, int timeoutMs,
                                   const plat::FetchProgress& progress) {
    plat::FetchResult refused;
    refused.storeFailed = true;
    if (!isEntryName(entry)) {
        refused.error = QStringLiteral("invalid entry");
        return refused;
    }
    if (!QDir().mkpath(historyTextFolder())) {
        refused.error = QStringLiteral("cannot create %1").arg(historyTextFolder());
        return refused;
    }
    return plat::fetchFile(textDownloadUrl(site, entry), downloadedTextPath(entry), timeoutMs,
                           plat::kDefaultMaxBodyBytes, progress);
}

bool downloadHistoryText(const QUrl& site, const QString& entry, int timeoutMs, QString* error) {
    const plat::FetchResult r = fetchHistoryText(site, entry, timeoutMs);
    if (error) *error = r.ok ? QString() : r.error;
    return r.ok;
}

HistoryDbCheck checkHistoryDatabase(const QString& path, int bitnum, int bitnumHou) {
    HistoryDbCheck c;
    auto refuse = [&c](const QString& why, const QString& detail = {}) {
        c.ok = false;
        c.problem = why;
        c.detail = detail;
        return c;
    };
    common::DownloadedDatabase opened = common::openDownloadedDatabase(path);
    if (!opened.db) return refuse(opened.problem, opened.detail);
    try {
        plat::Database* db = opened.db.get();
        for (const Required& r : kRequired) {
            const QString t = QLatin1String(r.table);
            if (!db->tableExists(t)) return refuse(QStringLiteral("缺少表 %1").arg(t));
            if (db->rowCount(t) < r.minRows) return refuse(QStringLiteral("表 %1 的记录不全").arg(t));
        }
        for (const char* col : {"Idx", "fig0", "fig1", "fig2", "fig3", "fig4", "fig5"})
            if (!db->columnExists(QStringLiteral("fig"), QLatin1String(col)))
                return refuse(QStringLiteral("表 fig 缺少字段 %1").arg(QLatin1String(col)));
        for (const char* col : {"Idx", "fig1", "fig2"})
            if (!db->columnExists(QStringLiteral("figHou"), QLatin1String(col)))
                return refuse(QStringLiteral("表 figHou 缺少字段 %1").arg(QLatin1String(col)));
        if (Status st = checkHistoryRows(*db); !st) return refuse(st.message);

        const auto rows = db->rows(QStringLiteral(
            "SELECT f.fig0, f.fig1, f.fig2, f.fig3, f.fig4, f.fig5, h.fig1, h.fig2 "
            "FROM fig f LEFT JOIN figHou h ON h.Idx = f.Idx ORDER BY f.Idx"));
        if (static_cast<long long>(rows.size()) > cap::MaxDraws)
            return refuse(QStringLiteral("历史号码超过%1期").arg(cap::MaxDraws));
        for (const QVariantList& r : rows) {
            std::array<int, 7> numbers{};
            bool wellTyped = true;
            for (int k = 0; k < 7; ++k) {
                bool ok = false;
                const QVariant& v = r[k + 1];
                numbers[static_cast<std::size_t>(k)] = v.isNull() ? 0 : v.toInt(&ok);
                wellTyped = wellTyped && ok;
            }
            if (!wellTyped || !isValidDraw(numbers, bitnum, bitnumHou)) ++c.badRows;
        }
        c.draws = static_cast<int>(rows.size());
        if (c.draws == 0) return refuse(QStringLiteral("没有历史号码"));
        c.firstIssue = static_cast<std::int32_t>(rows.front()[0].toLongLong());
        c.lastIssue = static_cast<std::int32_t>(rows.back()[0].toLongLong());
        if (c.badRows > 0)
            return refuse(QStringLiteral("有%1期历史号码超出选号范围或者没有按照由小到大的顺序排列").arg(c.badRows));
    } catch (const plat::DbError& e) {
        return refuse(QStringLiteral("无法读取数据库"), e.message());
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("无法读取数据库"), QString::fromUtf8(e.what()));
    }
    c.ok = true;
    return c;
}

Status installHistoryDatabase(State& s, const QString& downloadedPath,
                              const std::function<void()>& releaseHistory) {
    const HistoryDbCheck check = checkHistoryDatabase(downloadedPath, s.shape.Bitnum, s.shape.BitnumHou);
    if (!check.ok) return Status::refused(check.problem);
    const QString target = s.user.UserDbPath;
    if (target.isEmpty()) return Status::refused(QStringLiteral("没有用户"));

    if (releaseHistory) releaseHistory();
    s.db.closeHistory();
    s.history.HistoryLoaded = false;
    s.history.HistoryLoadedHou = false;
    s.history.HistoryLoadedQuan = false;

    if (Status st = common::swapInDatabase(downloadedPath, target, predownloadBackupPath(target)); !st) return st;
    if (s.db.CombinationDb) {
        try {
            copyDrawsToWorkingDb(*s.db.CombinationDb, target);
        } catch (const std::exception&) {
            // The copy serves the typed-draw entry; the history itself is in place.
        }
    }
    return Status::success();
}

ImportOutcome runTextDownload(State& s, plat::Database& historyDb,
                              const std::function<std::optional<QString>()>& chooseEntry, const QUrl& site,
                              int timeoutMs, FetchMonitor* monitor) {
    if (onlineUpdateRunning() || plat::fetchInProgress()) return {};
    if (plat::prompter().message(
            QStringLiteral("您将可以从我们网站直接下载最新的全国各地历史号码数据文件（可以用文本编辑器手工编辑），可能需要花费一段时间！"),
            plat::mb::OKCancel, kDownloadTitle) != plat::mb::OK)
        return {};
    const std::optional<QString> entry = chooseEntry ? chooseEntry() : std::nullopt;
    if (!entry || entry->isEmpty()) return {};
    if (!isEntryName(*entry)) {
        tell(monitor, kFailedText + QStringLiteral("\n下载列表中的名称“%1”不是有效的文件名。").arg(*entry),
             plat::mb::OKOnly | plat::mb::Exclamation);
        return {};
    }
    const QUrl base = site.isEmpty() ? serviceSite() : site;
    if (base.isEmpty()) {
        tell(monitor, kFailedText + QStringLiteral("\n服务网站的地址设置不正确。") + kSiteHint,
             plat::mb::OKOnly | plat::mb::Exclamation);
        return {};
    }
    if (monitor && !monitor->stage(QStringLiteral("正在下载“%1”的历史号码文本...").arg(*entry), 0, 0)) {
        tell(monitor, QStringLiteral("下载已取消，原有历史号码保持不变。"), plat::mb::OKOnly | plat::mb::Information);
        return {};
    }
    const plat::FetchResult r = fetchHistoryText(base, *entry, timeoutMs, transferHook(monitor));
    if (monitor) monitor->finish();
    if (!r.ok) {
        common::tellFetchFailure(monitor, r, downloadedTextPath(*entry));
        return {};
    }
    if (plat::prompter().message(
            QStringLiteral("您已经成功下载所需要的历史号码文本文件，是否将该文件读取到软件中生成相应历史号码数据库？"
                           "读取后软件的历史号码将采用刚刚下载的历史号码文本。"),
            plat::mb::OKCancel, kDownloadTitle) != plat::mb::OK)
        return {};
    return importHistoryFile(s, historyDb, downloadedTextPath(*entry));
}

bool runDatabaseDownload(State& s, const std::function<void()>& releaseHistory, const QUrl& site, int timeoutMs,
                         FetchMonitor* monitor) {
    if (onlineUpdateRunning() || plat::fetchInProgress()) return false;
    const QString folder = s.user.userFolder();
    const QUrl base = site.isEmpty() ? serviceSite() : site;
    if (base.isEmpty()) {
        tell(monitor, kFailedText + QStringLiteral("\n服务网站的地址设置不正确。") + kSiteHint,
             plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    if (folder.isEmpty()) {
        tell(monitor, kFailedText + QStringLiteral("\n没有登录的用户，下载的数据库无处存放。请重新登录后再试。"),
             plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    const QString path = downloadedDatabasePath(folder);
    if (monitor && !monitor->stage(QStringLiteral("正在下载历史号码数据库..."), 0, 0)) {
        tell(monitor, QStringLiteral("下载已取消，原有历史号码保持不变。"), plat::mb::OKOnly | plat::mb::Information);
        return false;
    }
    const plat::FetchResult r =
        plat::fetchFile(databaseDownloadUrl(base), path, timeoutMs, plat::kDefaultMaxBodyBytes, transferHook(monitor));
    if (monitor) monitor->finish();
    if (!r.ok) {
        common::tellFetchFailure(monitor, r, path);
        return false;
    }
    const HistoryDbCheck check = checkHistoryDatabase(path, s.shape.Bitnum, s.shape.BitnumHou);
    if (!check.ok) {
        removeDatabaseFiles(path);  // never left where it could be mistaken for a history
        tell(monitor,
             plat::withDetails(kFailedText + QStringLiteral("\n下载的文件不是有效的历史号码数据库(") + check.problem +
                                   QStringLiteral(")，原有历史号码保持不变。请稍后再试，或者改用“历史号码文本下载更新”。"),
                               check.detail),
             plat::mb::OKOnly | plat::mb::Exclamation);
        return false;
    }
    if (plat::prompter().message(downloadConfirmText(check.firstIssue, check.lastIssue), plat::mb::OKCancel,
                                 kDownloadTitle) != plat::mb::OK)
        return false;
    if (Status st = installHistoryDatabase(s, path, releaseHistory); !st) {
        tell(monitor,
             QStringLiteral("历史号码数据库未能替换，原有历史号码保持不变。请关闭其他使用历史号码文件的程序，"
                            "检查磁盘空间和文件夹的权限后再试。\n") +
                 st.message,
             plat::mb::OKOnly | plat::mb::Critical);
        return false;
    }
    return true;
}

}  // namespace zonepick
