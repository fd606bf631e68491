#pragma once
// The online update of either program: the draws newer than the stored ones
// read from the results site, one page a year, and stored.
//
// Invariants:
// - Every page is fetched (bounded by a time-out, cancellable) before
//   anything changes; then the new draws are stored in one transaction. A
//   failed, cancelled or unreadable page ends the update with a message and
//   the history as it was.
// - A page without its results table is asked for again, policy.pageAttempts
//   times in all, and so is one the site refused; a site that cannot be
//   reached, or did not answer in time, is not asked again.
// - Rows of several pages that give one issue are taken once; giving it two
//   draws ends the update with the history unchanged, and so does a new draw
//   the game does not take. So does a row of an issue already stored that
//   gives other numbers than the stored draw: the page cannot be trusted.
// - A history reaching further back than the years searched is continued
//   from its last issue; replacing it is the user's explicit choice (the
//   default answer keeps it), made after its text and database were copied
//   aside (updateplan.h).
// - Past the history's capacity the policy decides (keepnewest.h).
// - Every update that ran past its question ends with a message: what was
//   added, that nothing is new, or why nothing changed. It cannot start while
//   it runs or while another fetch waits, and gives up when the history
//   changed while it waited for a page.

#include "common/history/historygame.h"

#include <QUrl>

#include <cstdint>
#include <functional>

namespace common {
inline namespace history {

class FetchMonitor;

struct UpdateOptions {
    QUrl site;              // empty: the game's results site
    int thisYear = 0;       // 0: the year of the system date
    int searchYears = 0;    // 2..10; other values read as the policy's years
    int timeoutMs = 15000;  // per page request
    bool confirm = true;    // ask the policy's question first, if it has one
    // Called before each page (index from 0); false cancels with nothing changed.
    std::function<bool(int page, int pages)> progress;
    // Shown the pages as they are fetched; its Cancel cancels with nothing changed.
    FetchMonitor* monitor = nullptr;
    // Run once the draws are stored, before the user is told.
    std::function<void()> afterStore;
};

struct UpdateOutcome {
    bool changed = false;  // the stored history changed: rebuild the grid and labels
    bool cleared = false;  // the old history was replaced (at the user's explicit choice)
    bool cancelled = false;
    int added = 0;
    int badRows = 0;
    int pagesRead = 0;
    std::int32_t firstAdded = 0;  // issues of the first and last draw added
    std::int32_t lastAdded = 0;
};

// The whole update: the policy's question, the choice a long history asks
// for, the pages, the store and the history text. Messages go through
// plat::prompter().
UpdateOutcome runOnlineUpdate(const HistoryGame& game, HistoryStore& store, const UpdateOptions& options);

// True while runOnlineUpdate waits, asks or stores; commands that change the
// history refuse to run meanwhile.
bool onlineUpdateRunning();

}  // namespace history
}  // namespace common
