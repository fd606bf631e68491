#pragma once
// What the downloads of both programs share: the file names a download list
// entry may give, the failure texts, and the safe handling of a downloaded
// database.
//
// Invariants:
// - A downloaded database is read only through a read-only connection with
//   trusted_schema off, after the SQLite header, integrity_check and the
//   absence of triggers and views were checked: nothing in it runs.
// - A database file is replaced by renaming the old one aside first (with its
//   -wal, -shm and -journal), then renaming the new one in; when that fails
//   the old one goes back. The user's file is never deleted before the new
//   one has its name.

#include "common/base/checked.h"
#include "common/history/fetchmonitor.h"
#include "common/platform/web.h"

#include <QString>

#include <memory>

namespace plat {
class Database;
}

namespace common {

inline const char* const kDownloadFailedText =
    "操作失败，可能您的计算机未能连上internet或者服务站点下载繁忙，或者计算机读写出错。";

// An entry of a download list names a file: one name, inside its folder.
bool isEntryName(const QString& entry);

// The progress of a transfer for `monitor` (none: no hook).
plat::FetchProgress transferHook(FetchMonitor* monitor);

// Closes the progress dialog, then shows the message.
void tellAfterFetch(FetchMonitor* monitor, const QString& text, int buttons);
// A failed or cancelled transfer as the user is told it, under `title`.
// `place` is the file or folder the download was to go to.
void tellFetchFailure(FetchMonitor* monitor, const plat::FetchResult& r, const QString& place,
                      const QString& title = {});

bool hasSqliteHeader(const QString& path);
// Removes a database file with its -wal, -shm and -journal.
void removeDatabaseFiles(const QString& path);

struct DownloadedDatabase {
    std::unique_ptr<plat::Database> db;  // read-only; null when refused
    QString problem;                     // why it was refused
    QString detail;                      // the engine's own words
};
// Opens a downloaded file as the invariants above say, or says why not.
DownloadedDatabase openDownloadedDatabase(const QString& path);

// Puts `downloaded` in the place of `target`, keeping the old file (and its
// journals) under `backup` (an earlier backup there is replaced). Refused
// with everything as it was when a rename fails.
Status swapInDatabase(const QString& downloaded, const QString& target, const QString& backup);

}  // namespace common
