#pragma once
// Downloads from the service site: the history text of a game chosen in the
// download list, and a whole history database of such a game.
//
// The service site is a setting (application "KXDRPW", section "Option", key
// "Site", common/shell/servicesite.h), default 127.0.0.1. Paths:
// /download/lshm/TXT/<game>历史开奖号码.Txt, /download/lshm/<game>.mdb and,
// when the fetch of that one fails, /download/lshm/Sz<position>.mdb (sent
// percent-encoded as UTF-8); a file that arrived and was refused for what it
// holds is told, the other address not asked.
//
// Invariants:
// - A download lands under its final name only when the whole body arrived
//   (a failure status is no body); an earlier file of that name stays until then.
// - A downloaded database goes to the user's folder "download" (never the
//   user's own file name), is read only through common::openDownloadedDatabase
//   and must hold a table fig with Idx, fig0 and the game's digit columns,
//   1 to kMaxDownloadedDraws draws, digits 0..9 and issues from 1 rising in
//   stored order (common::readDownloadedHistory); a draw the user's
//   game does not take (digitAllowed) refuses it. Only its issues and
//   digits are taken: a new history database is built from the template with
//   every parameter computed here, and only then swapped in for the user's.
//   Every draw is stored: of more than 4096 the newest 4096 are the history
//   and the older ones stay stored before it, unread, as the user's own
//   table keeps the draws that left the history.
// - The user's database is renamed to "<user>.mdb.predownload.bak" (with its
//   journals) before the new one takes its name, and put back when that
//   fails; the backup is kept, one generation.
// - The game chosen for database downloads is remembered in the user's
//   settings (Initial/SelectHst, Initial/Selectint) as soon as it is chosen.

#include "common/history/downloads.h"
#include "common/history/fetchmonitor.h"
#include "common/history/historygame.h"
#include "common/platform/alias.h"
#include "common/platform/web.h"
#include "digitpick/history/import.h"
#include "digitpick/state/state.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace digitpick::history {

inline const char* const kServiceSiteKey = "Site";
constexpr int kTextDownloadTimeoutMs = 30000;
constexpr int kDatabaseDownloadTimeoutMs = 60000;
// The most draws a downloaded history database may hold: a hundred years
// of the 999 draws a year a seven-digit issue can number. A file of more is
// refused before anything is read from it.
constexpr long long kMaxDownloadedDraws = 100000;

// The 40 games of the download list, in list order.
const QStringList& downloadEntries();

QUrl serviceSite();
// The service site never set, as the user is told it; "" once it is set.
QString serviceSiteUnset();
QUrl databaseDownloadUrl(const QUrl& site, const QString& game);
QUrl fallbackDatabaseUrl(const QUrl& site, int index);

// App/数字历史号码/<game>.Txt
QString downloadedTextPath(const QString& game);
// <user folder>/download/<game>.mdb
QString downloadedDatabasePath(const QString& userFolder, const QString& game);
QString predownloadBackupPath(const QString& userDbPath);

// "您下载的是：<game> <first> 至 <last>期，是否确认为当前历史号码？"
QString downloadConfirmText(const QString& game, std::int32_t firstIssue, std::int32_t lastIssue);

struct HistoryDbCheck {
    bool ok = false;
    QString problem;                             // why it was refused
    QString detail;                              // the engine's own words, when it failed
    std::vector<TextDraw> draws;                 // in stored order (Idx); line: the row's place in that order, from 1
    std::int32_t firstIssue = 0, lastIssue = 0;  // of the first and the last stored row
};
// What a digit history database holds, for a downloaded one's check.
common::HistoryLayout historyLayout(int positions);
// Reads the draws of a downloaded history database (see the invariants).
HistoryDbCheck readDownloadedHistory(const QString& path, int positions);

// A history database at `path` (replaced if there) made from the template
// and holding `draws`, ascending issue, with every parameter: the newest
// 4096 of them as a whole import of those gives them, the older ones stored
// before them as a history kept newest leaves the draws it no longer shows.
common::Status buildHistoryDatabase(const QString& path, const state::GameShape& shape, std::vector<TextDraw> draws);

// Puts the built database at `builtPath` in the place of the user's history
// database. `releaseHistory` must drop every handle the caller holds on it;
// state's history recordsets and HistoryDb are closed here and HistoryLoaded
// turned off. Whatever the outcome the caller then runs the window's
// initialisation and load again (which opens the old database when the swap
// was refused).
common::Status installHistoryDatabase(state::State& s, const QString& builtPath,
                                      const std::function<void()>& releaseHistory);

// A game of the download list and its position in it, from 0.
using GameChoice = common::ListChoice;
// Shows the download list; nullopt when it was closed without a choice.
using GameChooser = common::ListChooser;

// "历史号码文本下载更新": confirmation, the game, the fetch, then the offer to
// read the downloaded text in (common::importText).
ImportOutcome runTextDownload(state::State& s, plat::Database& historyDb, plat::Database* working,
                              const GameChooser& choose, const QUrl& site = {}, int timeoutMs = kTextDownloadTimeoutMs,
                              common::FetchMonitor* monitor = nullptr, const AfterStore& afterStore = {});

// "历史号码网上在线更新" (common/history/downloadcommands.h): confirmation,
// the remembered or chosen game, the fetch (with its fallback), the check,
// the range question, the new history database built and installed. True
// when the history database was replaced or closed for the swap: the caller
// then initialises the window again. Declined at the range question, the
// download stays in the user's folder "download".
bool runDatabaseDownload(state::State& s, const GameChooser& choose, const std::function<void()>& releaseHistory,
                         const QUrl& site = {}, int timeoutMs = kDatabaseDownloadTimeoutMs,
                         common::FetchMonitor* monitor = nullptr);

}  // namespace digitpick::history
