#include "common/history/downloads.h"

#include "common/history/dbrepair.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace common {

bool isEntryName(const QString& entry) {
    return !entry.isEmpty() && !entry.contains(QLatin1Char('/')) && !entry.contains(QLatin1Char('\\')) &&
           !entry.startsWith(QLatin1Char('.'));
}

plat::FetchProgress transferHook(FetchMonitor* monitor) {
    if (!monitor) return {};
    return [monitor](qint64 received, qint64 total) { return monitor->transfer(received, total); };
}

void tellAfterFetch(FetchMonitor* monitor, const QString& text, int buttons) {
    if (monitor) monitor->finish();
    plat::prompter().message(text, buttons);
}

void tellFetchFailure(FetchMonitor* monitor, const plat::FetchResult& r, const QString& place, const QString& title) {
    if (monitor) monitor->finish();
    const QString failed = QString::fromUtf8(kDownloadFailedText);
    if (r.cancelled) {
        plat::prompter().message(QStringLiteral("下载已取消，原有历史号码保持不变。"),
                                 plat::mb::OKOnly | plat::mb::Information, title);
    } else if (r.storeFailed) {
        plat::prompter().message(
            failed + QStringLiteral("\n") +
                plat::withDetails(QStringLiteral("下载的文件无法保存到“%1”。请检查磁盘空间和文件夹的权限后再试。")
                                      .arg(QDir::toNativeSeparators(place)),
                                  r.error),
            plat::mb::OKOnly | plat::mb::Exclamation, title);
    } else {
        plat::prompter().message(failed + QStringLiteral("\n") + plat::describeFetchFailure(r),
                                 plat::mb::OKOnly | plat::mb::Exclamation, title);
    }
}

bool hasSqliteHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void removeDatabaseFiles(const QString& path) {
    QFile::remove(path);
    for (const char* s : kDatabaseSidecars) QFile::remove(path + QLatin1String(s));
}

DownloadedDatabase openDownloadedDatabase(const QString& path) {
    DownloadedDatabase out;
    if (!hasSqliteHeader(path)) {
        out.problem = QStringLiteral("不是数据库文件");
        return out;
    }
    try {
        auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
        db->executeScript(QStringLiteral("PRAGMA trusted_schema=OFF;"));
        if (db->scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok")) {
            out.problem = QStringLiteral("数据库已损坏");
            return out;
        }
        if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger','view')"))
                .toLongLong() > 0) {
            out.problem = QStringLiteral("数据库含有不应有的触发器或视图");
            return out;
        }
        out.db = std::move(db);
    } catch (const plat::DbError& e) {
        out.problem = QStringLiteral("无法读取数据库");
        out.detail = e.message();
    } catch (const std::exception& e) {
        out.problem = QStringLiteral("无法读取数据库");
        out.detail = QString::fromUtf8(e.what());
    }
    return out;
}

Status swapInDatabase(const QString& downloaded, const QString& target, const QString& backup) {
    if (!QFile::exists(downloaded)) return Status::refused(QStringLiteral("无法替换历史号码数据库"));
    const bool hadOld = QFile::exists(target);
    if (hadOld) {
        removeDatabaseFiles(backup);
        if (!moveDatabaseFile(target, backup, realFileOps()))
            return Status::refused(QStringLiteral("无法备份原来的历史号码数据库"));
    }
    // A journal beside the downloaded file belongs to it alone.
    for (const char* side : kDatabaseSidecars) QFile::remove(downloaded + QLatin1String(side));
    if (!QFile::rename(downloaded, target)) {
        if (hadOld) moveDatabaseFile(backup, target, realFileOps());
        return Status::refused(QStringLiteral("无法替换历史号码数据库"));
    }
    return Status::success();
}

}  // namespace common
