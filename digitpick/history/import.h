#pragma once
// Reading digit history texts into the history store, and the store steps
// shared with the online update and the downloads.
//
// Invariants:
// - Nothing reaches HistoryDraws or a table before every line is read and
//   checked (historytext.h); lines that cannot be used are passed over and
//   counted, and the user is told the first of them. A draw the game does
//   not take (a digit outside its position's range) refuses the text, named
//   by its line, issue and position.
// - Draws are stored in ascending issue order whatever the order of the text.
//   A line repeating an earlier issue with the same digits is taken once; one
//   giving that issue other digits refuses the text.
// - A text that cannot be read, or that yields no draw, changes nothing.
// - The history holds at most 4096 draws. A whole text with more keeps its
//   newest 4096 after the user agreed (naming the counts and the first issue
//   kept). Adding draws to a history they would take past the limit (the
//   append, the online update, the typed entry) keeps the newest 4096 after
//   one question naming the draws that leave it. Nothing stored is deleted
//   so: the rows that leave the history stay in fig, older than it and
//   unread, and every figure of the history equals a whole import of its
//   4096 draws.
// - Storing runs in one transaction on the history database with the
//   parameter batch nested in it; on any failure the tables and the in-memory
//   history and figures are as they were.
// - The commands take the chosen file over as "<user> 数字号码.TXT" in its
//   folder before they read it (common/history/importcommand.h); after a
//   successful import the user's history text is written from the stored
//   history.

#include "common/history/fetchmonitor.h"
#include "common/history/historygame.h"
#include "common/history/importcommand.h"
#include "common/platform/alias.h"
#include "digitpick/history/historytext.h"
#include "digitpick/state/state.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace common::platform {
class Database;
}

namespace digitpick::history {

struct TextDraw {
    std::int32_t issue = 0;
    Digits digits{};  // positions 1..n; the others 0
    int line = 0;     // 1-based line of the text it came from (0: not from a text)
    bool operator==(const TextDraw& o) const { return issue == o.issue && digits == o.digits; }
};

// Unreadable (the file could not be opened or read) or RepeatedIssue (two
// lines of one issue with different digits).
using common::TextFailure;

struct TextReadResult : common::TextReadOf<TextDraw> {
    LineFault firstBadFault = LineFault::None;  // what is wrong with the first line passed over
};

// The whole text; blank lines are passed over. A text without any issue is
// numbered 1, 2, 3 ... by the draws kept.
TextReadResult readWholeText(const QStringList& lines, int positions);

// The draws of the text after lastIssue. A line without an issue follows the
// line before it. A text without any issue is taken after the last stored
// draw (numbered on from lastIssue), less its leading draws that repeat the
// last draws of `stored` (oldest first).
TextReadResult readAppendText(const QStringList& lines, std::int32_t lastIssue, int positions,
                              const std::vector<Digits>& stored = {});

// The first of `draws`, in their order, that the game does not take
// (digitAllowed), told as `place` with the draw's line for %1 ("文本第%1行"),
// its issue and the position; empty when every draw fits. Every reader of
// draws asks it before anything is stored.
QString shapeBreach(const state::GameShape& shape, const std::vector<TextDraw>& draws, const QString& place);

// Replaces the stored history (fig, Ylqs, Gailv, the in-memory history and
// figures) by `draws`; refused when there are none or more than 4096.
common::Status replaceHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws);
// Appends `draws` after the last stored draw; refused past 4096 draws. An
// empty list changes nothing.
common::Status appendHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws);

// The stored draws, rows 1..DrawCount, as draws of a text.
std::vector<TextDraw> storedDraws(const state::State& s);

// Asks, when `fresh` would take the history past 4096 draws, whether the
// oldest may leave it: one question naming them, which stay stored, unread,
// and the draws kept. True when
// they may, or when nothing has to go. `replace`: `fresh` takes the place of
// the stored draws. The monitor's dialog, if any, closes before the question.
bool agreeToDropOldest(const state::State& s, const std::vector<TextDraw>& fresh, bool replace, const QString& title,
                       common::FetchMonitor* monitor = nullptr);

// Appends `fresh` after the stored draws. Past 4096 draws the history moves
// on to the newest 4096 of them all (the count that left it in *dropped):
// the rows that leave it stay in fig, older than the history and unread,
// the new ones are added after every stored row, and the history's figures
// are reckoned anew, as a whole import of its 4096 draws gives them. Only
// the oldest new draws that even so do not fit are not stored.
common::Status appendKeepingNewest(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& fresh,
                                   int* dropped = nullptr);

// Stores `fresh` after the stored draws (in their place with `replace`) and
// brings the working database's copy along. Past 4096 draws the history
// keeps the newest 4096 of them all (the count that went in *dropped):
// appended as appendKeepingNewest does; in place of the stored draws, only
// the newest 4096 of `fresh` are stored.
common::Status storeKeepingNewest(state::State& s, plat::Database& historyDb, plat::Database* working,
                                  const std::vector<TextDraw>& fresh, bool replace, int* dropped = nullptr);

// Outcome of an import command, for the window to refresh itself.
using common::ImportOutcome;

// Run once the draws are stored, before the user is told: the window shows
// the new history under the message.
using common::AfterStore;

// The commands behind "整体读取历史号码文本" and "追加读取历史号码文本": the
// confirmation, the open dialog (starting in App/数字历史号码), then the
// whole import of the chosen file (common::importText): read, check, ask when
// over the limit, store in place of the draws or after them, rewrite the
// working database's copy and the user's history text, then tell what was
// stored (how many draws, from which issue to which, which lines were passed
// over and why) or why nothing was. Cancel, no file or a name not ending in
// "txt" ends quietly.
ImportOutcome ImportHistoryText(state::State& s, plat::Database& historyDb, plat::Database* working,
                                const AfterStore& afterStore = {});
ImportOutcome AppendHistoryText(state::State& s, plat::Database& historyDb, plat::Database* working,
                                const AfterStore& afterStore = {});

// True for a path whose last three characters are "txt" in any case.
using common::hasTxtSuffix;

// The report's sentence on the lines passed over ("" when none).
QString badLinesText(const TextReadResult& r, int positions);
QString readFailureText(const TextReadResult& r);
// Where a history text is looked for and what it holds, for a file that could not be read.
QString importErrorText(int positions);

}  // namespace digitpick::history
