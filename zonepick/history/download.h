#pragma once
// Downloads from the service site: a history text of a listed game, and the
// whole two-zone history database.
//
// The service site is the one setting the shell's pages and mail use
// (common/shell/servicesite.h: application "KXZRSQ", section "Option", key "Site"),
// read like the results site (update.h): a host, a host with a port, or a
// base address with its scheme; default 127.0.0.1.
// Paths: /download/lshm/TXT/<entry>历史开奖号码.Txt and
// /download/lshm/中国体彩大乐透.mdb (sent percent-encoded as UTF-8).
//
// Invariants:
// - A download lands under its final name only when the whole body arrived
//   (a failure status is no body); an earlier file of that name stays until then.
// - A downloaded database is opened read-only with trusted_schema off and
//   must pass integrity_check, hold the history tables, agree across fig /
//   figHou / figQuan, carry issues from 1 rising in stored order (one draw
//   an issue, common::readDownloadedHistory) and only draws that pass the
//   range and order check; otherwise it replaces nothing and is removed.
// - Only its issues and numbers are taken: the history database that takes
//   the user's one's place is built from them on the template, its
//   parameters, omission and frequency tables computed as a whole import
//   computes them. What the download's own tables say of them (read by the
//   pick menus, the charts, the history window and the filter boxes) is
//   never taken; the downloaded file goes once the built one is made.
// - Backup policy: the user's database is renamed to "<user>.mdb.predownload.bak"
//   (with any -wal / -shm / -journal beside it) before the download takes
//   its name, and put back when that rename fails. The backup is kept after
//   a successful replacement, one generation: the next download replaces it.
// - A transfer shows its progress with Cancel (through a FetchMonitor); a
//   cancelled or failed one changes nothing and is told in Chinese with
//   what to do, the network's own words after.

#include "common/history/downloads.h"
#include "common/history/fetchmonitor.h"
#include "common/platform/alias.h"
#include "common/platform/web.h"
#include "zonepick/history/import.h"
#include "zonepick/state/state.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

namespace common::platform {
class Database;
}

namespace zonepick::history {

inline const char* const kServiceSiteKey = "Site";
constexpr int kTextDownloadTimeoutMs = 30000;
constexpr int kDatabaseDownloadTimeoutMs = 60000;

// The 44 games of the download list (common/frmLstUrl), in list order.
const QStringList& textDownloadEntries();

QUrl serviceSite();
// The service site never set, as the user is told it; "" once it is set.
QString serviceSiteUnset();
QUrl databaseDownloadUrl(const QUrl& site);

// App/五星历史号码/<entry>.Txt
QString downloadedTextPath(const QString& entry);
// <user folder>/中国体彩大乐透.mdb
QString downloadedDatabasePath(const QString& userFolder);
// The backup the replaced history database is kept under.
QString predownloadBackupPath(const QString& userDbPath);

// "您下载的是：中国体彩大乐透历史号码 截至  <first> 至 <last>期，是否确认为当前历史号码？"
QString downloadConfirmText(std::int32_t firstIssue, std::int32_t lastIssue);

struct HistoryDbCheck {
    bool ok = false;
    QString problem;  // why it was refused
    QString detail;   // the engine's own words, when it failed
    std::int32_t firstIssue = 0;
    std::int32_t lastIssue = 0;
    int draws = 0;
    int badRows = 0;  // draws whose numbers fail the check
};
// What a two-zone history database holds, for a downloaded one's check.
common::HistoryLayout historyLayout(int bitnum, int bitnumHou);
// Checks a history database file without changing it (see the invariants).
HistoryDbCheck checkHistoryDatabase(const QString& path, int bitnum, int bitnumHou);

// A history database at `path` (replaced if there) made from the template
// and holding `draws` (in issue order), with every parameter, omission and
// frequency.
common::Status buildHistoryDatabase(const QString& path, const state::GameShape& shape,
                                    const std::vector<TextDraw>& draws);

// Puts a built history database in place of the user's. It is checked
// again first; refused then, nothing is closed or changed. Otherwise
// `releaseHistory` must drop every handle the caller holds on the history
// database (recordsets, statements); state's history recordsets and
// HistoryDb are closed here and the files swapped. The working database's
// copy `fig` is rewritten from the new history only after the swap. From
// then on, whatever the outcome, HistoryDb is closed and the history flags
// are off: the caller runs the window's initialisation and load again (which
// opens the old database when the swap was refused), then SaveHistoryText.
common::Status installHistoryDatabase(state::State& s, const QString& builtPath,
                                      const std::function<void()>& releaseHistory);

// The text download behind "历史号码文本下载更新" (common/history/downloadcommands.h):
// confirmation, the entry chosen by `chooseEntry` (nullopt: closed without a
// choice, the command ends), the fetch, then the offer to import the
// downloaded text, which is imported directly (importHistoryFile);
// `afterStore` runs once its draws are stored, before the user is told.
ImportOutcome runTextDownload(state::State& s, plat::Database& historyDb,
                              const std::function<std::optional<QString>()>& chooseEntry, const QUrl& site = {},
                              int timeoutMs = kTextDownloadTimeoutMs, common::FetchMonitor* monitor = nullptr,
                              const common::AfterStore& afterStore = {});

// The database download behind "历史号码网上在线更新": fetch, check,
// confirmation, install. True when the history database was replaced or
// closed for the swap (the caller then re-initialises the window); messages
// go through the prompter. Declined at the confirmation, the download stays
// in the user folder.
bool runDatabaseDownload(state::State& s, const std::function<void()>& releaseHistory, const QUrl& site = {},
                         int timeoutMs = kDatabaseDownloadTimeoutMs, common::FetchMonitor* monitor = nullptr);

}  // namespace zonepick::history
