#pragma once
// The downloads of either program from the service site: a history text of
// a listed game, offered to the whole import, and a whole history database,
// which takes the place of the user's after the user confirmed its range.
//
// Invariants:
// - Neither runs while the online update runs or another fetch waits.
// - A download lands under its final name only when the whole body arrived
//   (a failure status is no body); an earlier file of that name stays until then.
// - A downloaded database is read through readDownloadedHistory (the game's
//   readDownloaded) and must hold only draws the game takes; one that does
//   not is removed and told with its reason first. The next address of the
//   file is tried only after a fetch that failed, and a site that cannot be
//   reached is not asked again.
// - Declined at the range question, the download stays where it landed
//   (never the user's own file) and the history is untouched.
// - The range question counts every stored draw the download takes the
//   place of, and of a download of more draws than a history that keeps
//   its newest holds, how many it shows and how many it stores unshown.
// - A transfer shows its progress with Cancel; a cancelled or failed one
//   changes nothing and is told in Chinese with what to do, the network's
//   own words after. When the service site was never set and the default
//   failed, the message says so first, with the settings file and key.

#include "common/history/historygame.h"
#include "common/history/importcommand.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace common {
inline namespace history {

class FetchMonitor;

// "历史号码文本下载更新": confirmation, the entry chosen by `chooseEntry`
// (nullopt: closed without a choice, the command ends), the fetch, then the
// offer to read the text in, which runs importText on it directly.
ImportOutcome runTextDownload(const HistoryGame& game, HistoryStore& store,
                              const std::function<std::optional<QString>()>& chooseEntry, const QUrl& site,
                              int timeoutMs, FetchMonitor* monitor = nullptr, const AfterStore& afterStore = {});

// "历史号码网上在线更新": the policy's question, the game's file (`choose`
// shows the download list when the game asks for one), the fetch of its
// addresses in turn, the check, the range question, the store's install.
// True when the history database was replaced or closed for the swap: the
// caller then opens it again and reloads the window.
bool runDatabaseDownload(const HistoryGame& game, HistoryStore& store, const ListChooser& choose, const QUrl& site,
                         int timeoutMs, FetchMonitor* monitor = nullptr);

}  // namespace history
}  // namespace common
