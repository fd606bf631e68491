#pragma once
// A history's capacity as the game's policy sets it: past its limit a change
// is refused whole, or the oldest draws leave the history after one question
// naming them. Every figure of the history then equals a whole import of the
// draws that remain in it; whether the store keeps the draws that left, unread,
// is the store's (HistoryStore::storeDroppingOldest).

#include "common/base/checked.h"
#include "common/history/historygame.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace common {
inline namespace history {

class FetchMonitor;

// How many of the oldest draws must go for `adding` draws to join `stored`
// ones within `limit` (0 when they fit).
int overflowingDraws(int stored, long long adding, int limit);

// The oldest draws of the `stored` ones (oldest first) followed by `fresh`
// that a change past `limit` takes out of the history: first the stored ones
// that leave it, then the oldest of `fresh` that never join it (more than
// `limit` of them, or any past it with `replace`, which takes the stored
// draws' place); and the newest `limit` it then holds. Issues of each part
// from its first to its last, 0 when it has none.
struct OldestLeaving {
    int left = 0;
    std::int32_t firstLeft = 0, lastLeft = 0;
    int notStored = 0;
    std::int32_t firstNotStored = 0, lastNotStored = 0;
    int kept = 0;
    std::int32_t firstKept = 0, lastKept = 0;
    int total() const { return left + notStored; }
};
OldestLeaving oldestLeaving(const std::vector<Draw>& stored, const std::vector<Draw>& fresh, bool replace, int limit);
// The same over the store's draws, read only when some have to go.
OldestLeaving oldestLeaving(const HistoryStore& store, const std::vector<Draw>& fresh, bool replace, int limit);

// What the done-message says of them, after "历史号码最多<limit>期，": the
// stored ones no longer shown and still stored (`keptStored`: the store keeps
// them, HistoryStore::keepsLeavingDraws) or gone, and the new ones not
// stored. "" when none left.
QString leavingReport(const OldestLeaving& leaving, int limit, bool keptStored);

// Asks, when `fresh` would take the store past `limit` draws, whether the
// oldest may go: one question naming them, what becomes of them and the
// draws kept. True when they may, or when nothing has to go. `replace`:
// `fresh` takes the place of the stored draws. The monitor's dialog, if any,
// closes before the question, which shows the normal cursor.
bool agreeToDropOldest(const HistoryStore& store, const std::vector<Draw>& fresh, bool replace, int limit,
                       const QString& title, FetchMonitor* monitor = nullptr);
// The same over the `stored` draws, oldest first, of a store that keeps
// those that leave the history (`keptStored`) or not.
bool agreeToDropOldest(const std::vector<Draw>& stored, const std::vector<Draw>& fresh, bool replace, int limit,
                       bool keptStored, const QString& title, FetchMonitor* monitor = nullptr);

// Stores `fresh` after the stored draws (in their place with `replace`);
// past `limit` only the newest `limit` of them all stay in the history (the
// count that left it in *dropped): added through storeDroppingOldest, or in
// place of the history with `replace`.
Status storeKeepingNewest(HistoryStore& store, const std::vector<Draw>& fresh, bool replace, int limit,
                          int* dropped = nullptr);

// Stores `fresh` as `policy` says: kept newest, or as they are (the store
// refuses what passes its capacity).
Status storeWithin(HistoryStore& store, const HistoryPolicy& policy, const std::vector<Draw>& fresh, bool replace,
                   int* dropped = nullptr);

}  // namespace history
}  // namespace common
