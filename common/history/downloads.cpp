/*
 * Fetches a history text from the service site, checks a downloaded history database and puts a
 * new one in the place of the user's. readDownloadedHistory opens the file through
 * openDownloadedDatabase, tests it against the program's HistoryLayout and copies its draws into
 * memory. installRebuiltDownload has one callback build a database beside the download and a
 * second one swap it in; buildHistoryFromTemplate and swapInDatabase do that kind of work on
 * files. The functions share no state but the files on disk, so the order of closing, removing and
 * renaming matters.
 */
#include "common/history/downloads.h"

#include "common/history/dbrepair.h"
#include "common/history/historyimport.h"
#include "common/history/storedissues.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <limits>

namespace common {
inline namespace history {

// The entry becomes part of a URL path, so a separator or a leading dot would let it name another
// folder: "abc" passes, "../abc", "a/b" and "" do not.
bool isEntryName(const QString& entry) {
    return !entry.isEmpty() && !entry.contains(QLatin1Char('/')) && !entry.contains(QLatin1Char('\\')) &&
           !entry.startsWith(QLatin1Char('.'));
}

// The hook keeps the bare pointer, so the monitor must outlive the transfer. Its false after a
// cancel is handed on to the fetch.
plat::FetchProgress transferHook(FetchMonitor* monitor) {
    if (!monitor) return {};
    return [monitor](qint64 received, qint64 total) { return monitor->transfer(received, total); };
}

void tellAfterFetch(FetchMonitor* monitor, const QString& text, int buttons, const QString& title) {
    if (monitor) monitor->finish();
    plat::prompter().message(text, buttons, title);
}

void tellFetchFailure(FetchMonitor* monitor, const plat::FetchResult& r, const QString& place, const QString& title) {
    if (monitor) monitor->finish();
    const QString failed = QString::fromUtf8(kDownloadFailedText);
    // Cancelling is tested first, so a result that also carries storeFailed is still told as the
    // user's own choice and not as an error.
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
    // The length is given because the sixteenth byte is a NUL, at which a plain C string would
    // end. A shorter file yields fewer bytes and compares unequal.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void removeDatabaseFiles(const QString& path) {
    QFile::remove(path);
    removeDatabaseSidecars(path);
}

void removeDatabaseSidecars(const QString& path) {
    for (const char* s : kDatabaseSidecars) QFile::remove(path + QLatin1String(s));
}

// out.db is filled only after the last check, so a non-null db means that all of them passed. On
// an early return the local connection closes by itself.
DownloadedDatabase openDownloadedDatabase(const QString& path) {
    DownloadedDatabase out;
    // Checked before SQLite sees the file, because SQLite opens a file of zero bytes as a valid
    // empty database.
    if (!hasSqliteHeader(path)) {
        out.problem = QStringLiteral("不是数据库文件");
        return out;
    }
    try {
        auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
        // Set before the first query, so that functions named in the file's own schema are already
        // restricted when integrity_check walks its tables.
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

// Maps the types a column may come back as to one number: 2024001, 2024001.0 and "2024001" all
// give 2024001, while 2.5, "0" and a null value give nullopt.
std::optional<std::int32_t> storedIssue(const QVariant& value) {
    qlonglong n = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: n = value.toLongLong(); break;
    case QMetaType::Double: {
        const double x = value.toDouble();
        // The range is tested before the cast, since converting a double that does not fit is
        // undefined. Written as a negation, the test turns NaN away too.
        if (!(x >= 1 && x <= std::numeric_limits<std::int32_t>::max()) || x != std::floor(x)) return std::nullopt;
        n = static_cast<qlonglong>(x);
        break;
    }
    case QMetaType::QString: {
        bool ok = false;
        n = value.toString().toLongLong(&ok);
        if (!ok) return std::nullopt;
        break;
    }
    default: return std::nullopt;
    }
    // Bounds the integers and texts, which come here unchecked; without it the narrowing below
    // could turn a large value into a different issue.
    if (n < 1 || n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

DownloadedHistory readDownloadedHistory(const QString& path, const HistoryLayout& layout) {
    DownloadedHistory h;
    // Drops draws already read, so a refused result never carries part of a history. The counts of
    // records stay.
    auto refuse = [&h](const QString& why, const QString& detail = {}) {
        h.ok = false;
        h.problem = why;
        h.detail = detail;
        h.draws.clear();
        return h;
    };
    DownloadedDatabase opened = openDownloadedDatabase(path);
    if (!opened.db) return refuse(opened.problem, opened.detail);
    // A reference into opened, which owns the connection and so has to stay in scope until the
    // reading is over.
    plat::Database& db = *opened.db;
    try {
        // Tables come before columns, and both before the layout's own check and select, so a
        // missing part is told by name and not as a failed query.
        for (const auto& [table, fewest] : layout.tables) {
            if (!db.tableExists(table)) return refuse(QStringLiteral("缺少表 %1").arg(table));
            if (db.rowCount(table) < fewest) return refuse(QStringLiteral("表 %1 的记录不全").arg(table));
        }
        for (const auto& [table, columns] : layout.columns)
            for (const QString& column : columns)
                if (!db.columnExists(table, column))
                    return refuse(QStringLiteral("表 %1 缺少字段 %2").arg(table, column));
        if (layout.check)
            if (const QString why = layout.check(db); !why.isEmpty()) return refuse(why);
        // Counted before anything is read: a file of millions of rows is refused unread.
        const long long count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(layout.select)).toLongLong();
        // Besides telling the user, this guarantees that front() and back() below have a draw to
        // return.
        if (count == 0) return refuse(QStringLiteral("没有历史号码"));
        // A positive maxStored replaces maxDraws as the limit. With maxDraws 100 and maxStored
        // 5000 a file of 3000 draws passes and one of 5001 is refused; with maxStored 0 a file of
        // 101 is refused.
        if (layout.maxStored > 0 && count > layout.maxStored)
            return refuse(QStringLiteral("有%1期历史号码，超过了下载的历史号码数据库最多能有的%2期")
                              .arg(count)
                              .arg(layout.maxStored));
        if (layout.maxStored <= 0 && count > layout.maxDraws)
            return refuse(
                QStringLiteral("有%1期历史号码，超过了本程序最多能容纳的%2期").arg(count).arg(layout.maxDraws));
        const auto rows = db.rows(layout.select);
        // Stored in issue order, one record an issue: what falls or repeats
        // is no history, whichever record is the wrong one. The rule is the
        // one a start reads a stored history by.
        std::vector<QVariant> issues;
        issues.reserve(rows.size());
        for (const QVariantList& row : rows) issues.push_back(row.value(0));
        if (const std::optional<IssueFault> f = firstIssueFault(issues)) {
            if (f->notAnIssue)
                return refuse(f->stored.isNull() ? QStringLiteral("第%1条记录没有期号").arg(f->row)
                                                 : QStringLiteral("第%1条记录的期号%2不是有效的期号")
                                                       .arg(f->row)
                                                       .arg(quotedLine(f->stored.toString())));
            return refuse(QStringLiteral("第%1条记录的期号%2不大于前一条记录的期号%3，各期应按期号从小到大排列，"
                                         "每期只有一条记录")
                              .arg(f->row)
                              .arg(f->stored.toString())
                              .arg(f->previous));
        }
        int firstBad = 0;
        for (const QVariantList& row : rows) {
            Draw d;
            d.line = ++h.records;
            // The dereference relies on firstIssueFault having turned away each row whose issue
            // storedIssue cannot read.
            d.issue = *storedIssue(row.value(0));
            if (layout.readRecord(row, &d)) {
                h.draws.push_back(d);
            } else {
                // A bad record does not end the loop, so the refusal can give the full count: with
                // records 4 and 7 bad, badRecords is 2 and firstBad is 4.
                ++h.badRecords;
                if (firstBad == 0) firstBad = d.line;
            }
        }
        if (h.badRecords > 0)
            return refuse(layout.badRecords(h.badRecords) + QStringLiteral("(最早的是第%1条记录)").arg(firstBad));
        // The issues were found to rise from record to record, so the ends of the list are the
        // lowest and the highest.
        h.firstIssue = h.draws.front().issue;
        h.lastIssue = h.draws.back().issue;
    } catch (const plat::DbError& e) {
        return refuse(QStringLiteral("无法读取数据库"), e.message());
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("无法读取数据库"), QString::fromUtf8(e.what()));
    }
    h.ok = true;
    return h;
}

QUrl textDownloadUrl(const QUrl& site, const QString& entry) {
    QUrl url(site);
    // The site's own path stays in front: a site path of "/a" and the entry "X" give
    // "/a/download/lshm/TXT/X历史开奖号码.Txt".
    url.setPath(site.path() + QStringLiteral("/download/lshm/TXT/") + entry + QStringLiteral("历史开奖号码.Txt"));
    return url;
}

plat::FetchResult fetchHistoryText(const QUrl& site, const QString& entry, const QString& path, int timeoutMs,
                                   const plat::FetchProgress& progress) {
    plat::FetchResult refused;
    // Set in advance for both early returns, so that tellFetchFailure speaks of saving the file
    // and not of the network.
    refused.storeFailed = true;
    if (!isEntryName(entry)) {
        refused.error = QStringLiteral("invalid entry");
        return refused;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        refused.error = QStringLiteral("cannot create %1").arg(folder);
        return refused;
    }
    return plat::fetchFile(textDownloadUrl(site, entry), path, timeoutMs, plat::kDefaultMaxBodyBytes, progress);
}

Status buildHistoryFromTemplate(const QString& path, const QString& templateName,
                                const std::function<Status(plat::Database&)>& store) {
    // The journals go as well: an old -wal left beside the new copy could be taken by SQLite as
    // belonging to it.
    removeDatabaseFiles(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !plat::copyTemplate(templateName, path))
        return Status::refused(QStringLiteral("无法由程序文件夹中的模板%1建立新的历史号码数据库").arg(templateName));
    try {
        auto db = plat::Database::open(path);
        if (Status st = store(*db); !st) {
            // The connection is closed before its file is removed, since Windows does not delete a
            // file that is open. In the handler below, leaving the try block has closed it
            // already.
            db.reset();
            removeDatabaseFiles(path);
            return st;
        }
        // Nothing may stay in a journal beside the file when it is renamed.
        db->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const plat::DbError& e) {
        removeDatabaseFiles(path);
        return Status::refused(plat::describeDbFailure(e));
    }
    return Status::success();
}

Installed installRebuiltDownload(const QString& downloaded, const QString& user,
                                 const std::function<Status(const QString& built)>& build,
                                 const std::function<Status(const QString& built)>& install,
                                 const std::function<bool()>& historyClosed) {
    Installed out;
    // Built in the download's folder: for user "abc" and a download in /d the file is
    // /d/abc.mdb.new.
    const QString builtPath = QDir(QFileInfo(downloaded).absolutePath()).filePath(user + QStringLiteral(".mdb.new"));
    const Status built = build(builtPath);
    // The download goes whether or not the build succeeded, so build must have taken all it needs
    // from it by the time it returns.
    removeDatabaseFiles(downloaded);
    if (!built) {
        out.failure = QString::fromUtf8(kNotBuiltText) + built.message;
        return out;
    }
    const Status installed = install(builtPath);
    // From the swap on the history database is closed, replaced or not.
    out.closed = historyClosed();
    if (!installed) {
        removeDatabaseFiles(builtPath);
        out.failure = QString::fromUtf8(kNotReplacedText) + installed.message;
    }
    return out;
}

Status swapInDatabase(const QString& downloaded, const QString& target, const QString& backup) {
    // Tested before anything moves, so a missing download leaves the target and the earlier backup
    // untouched.
    if (!QFile::exists(downloaded)) return Status::refused(QStringLiteral("无法替换历史号码数据库"));
    const bool hadOld = QFile::exists(target);
    if (hadOld) {
        removeDatabaseFiles(backup);
        if (!moveDatabaseFile(target, backup, realFileOps()))
            return Status::refused(QStringLiteral("无法备份原来的历史号码数据库"));
    }
    // A journal beside the downloaded file belongs to it alone.
    for (const char* side : kDatabaseSidecars) QFile::remove(downloaded + QLatin1String(side));
    // QFile::rename does not overwrite an existing file, which is why the old database had to
    // leave this name first. If the rename fails, the old one is moved back from backup.
    if (!QFile::rename(downloaded, target)) {
        if (hadOld) moveDatabaseFile(backup, target, realFileOps());
        return Status::refused(QStringLiteral("无法替换历史号码数据库"));
    }
    return Status::success();
}

}  // namespace history
}  // namespace common
