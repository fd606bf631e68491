#pragma once
// Online update of the digit history from the results site, one page a year.
//
// The results site is a setting (application "KXDRPW", section "Option", key
// "ResultsSite"; common/shell/servicesite.h reads it), default 127.0.0.1 so that
// nothing leaves the machine until the user sets it. The page of year y is
// <site>/lottery/draw/list/4?d=<y>-01-01. It holds a table with the id
// "draw_list": its row 0 is a heading; in every other row cell 1 is the issue
// without its first two digits (16101 is 2016101) and cell 2 the digits in
// position order, with or without blanks between them.
//
// Invariants:
// - Every page is fetched (bounded by a time-out, cancellable) before
//   anything changes; then the new draws are stored in one transaction. A
//   failed, cancelled or unreadable page ends the update with a message and
//   the history as it was.
// - A page without the table, or one the site refused, is asked for again
//   at most kPageAttempts times in all; a site that cannot be reached is not
//   asked again.
// - A row is taken only when its issue is a whole number and its digits are
//   exactly the game's positions; other rows are counted and passed over.
//   Rows of several pages that give one issue are taken once; giving it two
//   draws ends the update with the history unchanged, and so does a new
//   draw the game does not take (digitAllowed).
// - A history reaching further back than the years searched is continued
//   from its last issue; replacing it is the user's explicit choice (the
//   default answer keeps it), made after its text and database were copied
//   aside, in the same transaction that stores the new draws.
// - New draws that would take the history past 4096 draws keep the newest
//   4096 after one question naming the draws that go (import.h).
// - Every update ends with a message: what was added, that nothing is new,
//   or why nothing changed. It cannot start while it runs or while another
//   fetch waits, and gives up when the history changed while it waited.

#include "common/history/fetchmonitor.h"
#include "common/history/onlineupdate.h"
#include "common/platform/alias.h"
#include "common/platform/htmldom.h"
#include "digitpick/history/import.h"
#include "digitpick/state/state.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace digitpick::history {

inline const char* const kResultsSiteKey = "ResultsSite";
constexpr int kPageAttempts = 3;
constexpr qint64 kMaxResultsPageBytes = 2 * 1024 * 1024;
// A year holds at most one draw a day.
constexpr int kMaxPageRows = 400;

// The results site from the settings; empty when the setting is no web address.
QUrl resultsSite();
QUrl resultsPageUrl(const QUrl& site, int year);

// Cell 1: one to six digits, blanks around them allowed; the issue adds 2000000.
std::optional<std::int32_t> pageIssue(const QString& cell);
// Cell 2: exactly `positions` digits once blanks are removed.
std::optional<Digits> pageDigits(const QString& cell, int positions);

struct PageRows {
    bool unreadable = false;      // refused before parsing: too large or too deeply nested, or no page at all
    bool notAPage = false;        // what came is not a text with markup (random bytes, a binary file)
    bool hasTable = false;        // the page holds the table "draw_list"
    bool tooManyRows = false;     // it lists more rows than a year holds: refused unread
    int badRows = 0;              // rows whose issue or digits could not be read
    std::vector<TextDraw> draws;  // the rows read, from the bottom row up; line: the table row
};
PageRows readResultsPage(const QByteArray& html, const QByteArray& contentType, int positions);

using common::UpdateOptions;
using common::UpdateOutcome;

// The update behind "历史更新" (common/history/onlineupdate.h): for a history
// reaching back further than the years searched the choice to keep it (default) or to clear and refill it,
// the pages, the store, the working database's copy and the user's history
// text. Messages go through plat::prompter().
UpdateOutcome runOnlineUpdate(state::State& s, plat::Database& historyDb, plat::Database* working,
                              const UpdateOptions& options);

using common::onlineUpdateRunning;

}  // namespace digitpick::history
