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
#include "common/history/historygame.h"
#include "common/platform/alias.h"
#include "common/platform/web.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace common::platform {
class Database;
}

namespace common {
inline namespace history {

inline const char* const kDownloadFailedText =
    "操作失败，可能您的计算机未能连上internet或者服务站点下载繁忙，或者计算机读写出错。";

// An entry of a download list names a file: one name, inside its folder.
bool isEntryName(const QString& entry);

// The progress of a transfer for `monitor` (none: no hook).
plat::FetchProgress transferHook(FetchMonitor* monitor);

// Closes the progress dialog, then shows the message.
void tellAfterFetch(FetchMonitor* monitor, const QString& text, int buttons, const QString& title = {});
// A failed or cancelled transfer as the user is told it, under `title`.
// `place` is the file or folder the download was to go to.
void tellFetchFailure(FetchMonitor* monitor, const plat::FetchResult& r, const QString& place,
                      const QString& title = {});

bool hasSqliteHeader(const QString& path);
// Removes a database file with its -wal, -shm and -journal.
void removeDatabaseFiles(const QString& path);
// Removes only what lies beside it: after a read-only look at a downloaded
// file, empty journals nothing will read.
void removeDatabaseSidecars(const QString& path);

struct DownloadedDatabase {
    std::unique_ptr<plat::Database> db;  // read-only; null when refused
    QString problem;                     // why it was refused
    QString detail;                      // the engine's own words
};
// Opens a downloaded file as the invariants above say, or says why not.
DownloadedDatabase openDownloadedDatabase(const QString& path);

// What a program's history database holds, for reading a download of one.
struct HistoryLayout {
    std::vector<std::pair<QString, int>> tables;           // the tables it must hold, with their fewest rows
    std::vector<std::pair<QString, QStringList>> columns;  // the columns a table must have
    QString select;                                        // its draws in stored order, the issue in the first column
    // A further check of the open database: "" when it is sound, else why not.
    std::function<QString(plat::Database&)> check;
    // The numbers of one row of `select` into a draw whose issue is read
    // already; false when they are none the game could hold.
    std::function<bool(const QVariantList& row, Draw* draw)> readRecord;
    // Why records that read as no draw refuse the file, for their count.
    std::function<QString(int count)> badRecords;
    // The draws the game's history holds: a file of more is refused, unread,
    // unless the game stores the older ones too (maxStored).
    int maxDraws = 0;
    // A history that keeps its newest maxDraws stores the draws before them,
    // unshown: a file of up to maxStored draws is taken whole. 0: none such.
    long long maxStored = 0;
};

// The one reading of a stored issue, which the check of a downloaded history
// and the rebuild of a user's history from its stored draws share: a whole
// number from 1 (a number, or a text of one), nullopt for anything else (no
// value, 0, a negative or fractional number, a text that is none).
std::optional<std::int32_t> storedIssue(const QVariant& value);

// Reads a downloaded history database (openDownloadedDatabase) as `layout`
// says: refused when a table or column is missing, it holds no draw or more
// than maxDraws (maxStored when the layout sets it), a record's issue is none
// (storedIssue) or not above the record's before it, or a record's numbers
// read as no draw; the refusal names the first record at fault. line: a
// record's place, from 1.
DownloadedHistory readDownloadedHistory(const QString& path, const HistoryLayout& layout);

// The service site's address of the history text of a list entry.
QUrl textDownloadUrl(const QUrl& site, const QString& entry);
// Fetches the text of `entry` to `path`, making its folder; storeFailed when
// the entry names no file or the folder cannot be made. An earlier text at
// `path` stays whole unless the whole body arrived.
plat::FetchResult fetchHistoryText(const QUrl& site, const QString& entry, const QString& path, int timeoutMs,
                                   const plat::FetchProgress& progress = {});

// A history database at `path` (replaced if there), the program's template
// `templateName` with the draws `store` writes into it: what a download
// brings is taken as its draws alone, every figure of them the program's own.
// Nothing stays at `path` when it fails; the store's refusal, or why the
// file could not be made, is returned.
Status buildHistoryFromTemplate(const QString& path, const QString& templateName,
                                const std::function<Status(plat::Database&)>& store);

// How a store puts a checked download at `downloaded` in its history's place:
// `build` writes a history database of the download's draws at a file beside
// it (the user's name and ".mdb.new"), the download itself goes, then
// `install` swaps the built file in. `historyClosed` tells whether the
// history database is closed after the swap, done or not.
Installed installRebuiltDownload(const QString& downloaded, const QString& user,
                                 const std::function<Status(const QString& built)>& build,
                                 const std::function<Status(const QString& built)>& install,
                                 const std::function<bool()>& historyClosed);

// Puts `downloaded` in the place of `target`, keeping the old file (and its
// journals) under `backup` (an earlier backup there is replaced). Refused
// with everything as it was when a rename fails.
Status swapInDatabase(const QString& downloaded, const QString& target, const QString& backup);

}  // namespace history
}  // namespace common
