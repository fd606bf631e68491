#pragma once
// Reading history texts into the history store, and the store step shared
// with the online update and the downloads.
//
// Invariants:
// - Nothing reaches HistoryDraws or a table before every number of the draw
//   is checked (validateDraw, after each zone is sorted): front 1..Bitnum,
//   back 1..BitnumHou, no number twice in a zone. Lines that fail are skipped
//   and counted.
// - A text that cannot be read, has a line with other than seven numbers,
//   gives one issue two different draws, or yields no draw changes nothing.
// - Storing runs in one transaction on the history database with the
//   parameter batch nested in it; on any failure the tables and the in-memory
//   history and figures are as they were.
// - The commands take the chosen file over as "<user> 大乐透号码.TXT" in its
//   folder before they read it (common/history/importcommand.h).

#include "common/history/historygame.h"
#include "common/history/importcommand.h"
#include "common/platform/alias.h"
#include "zonepick/history/historytext.h"
#include "zonepick/state/state.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::history {

struct TextDraw {
    std::int32_t issue = 0;
    std::array<int, 7> numbers{};  // five front, then two back, each zone ascending
    int line = 0;                  // 1-based line of the text it came from (0: not from a text)
    bool operator==(const TextDraw& o) const { return issue == o.issue && numbers == o.numbers; }
};

// Unreadable, WrongCount (a taken line with fewer than seven numbers),
// TooMany (an eighth number on a line), TooManyDraws (the history would pass
// 32767 draws), RepeatedIssue.
using common::TextFailure;

struct TextReadResult : common::TextReadOf<TextDraw> {
    int foundNumbers = 0;                   // WrongCount: the numbers found on the line
    long long drawsWanted = 0;              // TooManyDraws: the draws the history would hold
    DrawCheck firstBadWhy = DrawCheck::Ok;  // what is wrong with the first line passed over
};

// The whole text. Empty lines are passed over; each zone's numbers are sorted
// (a line may give them in drawing order). Draws are stored in ascending issue
// order whatever the order of the text. A text without any issue is numbered
// 1, 2, 3 ... by the draws kept; in a text with issues a line without one
// follows the line before it. A repeated issue is taken once when its numbers
// agree and refuses the text when they differ.
TextReadResult readWholeText(const QStringList& lines, int bitnum, int bitnumHou);

// The lines whose issue is above lastIssue, every line read as readWholeText
// reads it (the same line forms: an issue anywhere, YYNNN with a date, a line
// without an issue following the line before), stored in ascending issue
// order so the omission and repeat figures follow the draws' real order;
// lines at or below lastIssue are counted and not checked further; repeats
// as in readWholeText. A text without any issue is taken
// whole, in its order, after the last stored issue (numbered on from it), less
// its leading draws that repeat the last draws of `stored` (the stored draws'
// numbers, oldest first). existingDraws bounds the total at 32767.
TextReadResult readAppendText(const QStringList& lines, std::int32_t lastIssue, int bitnum, int bitnumHou,
                              int existingDraws, const std::vector<std::array<int, 7>>& stored = {});

// True for a path whose last three characters are "txt" in any case.
using common::hasTxtSuffix;

// Replaces the stored history (six per-draw tables, the frequency tables,
// the in-memory history and figures) by `draws`. An empty list is refused.
common::Status replaceHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws);
// Appends `draws` after the last stored draw. An empty list changes nothing.
common::Status appendHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws);
// Stores `draws` (none empties the history) in place of every stored row,
// with all their parameters and figures, after `prepare` has run in the same
// transaction: a history database whose tables disagree is made whole again.
common::Status rebuildHistory(state::State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws,
                              const std::function<void(plat::Database&)>& prepare);

// Outcome of an import command, for the window to refresh itself.
using common::ImportOutcome;

// The whole import of a chosen file (common/history/importcommand.h): read,
// check, replace, then rewrite the user's history text. Shows what was stored (how many draws, from which
// issue to which, which lines were skipped and why), or why the text was
// refused: the first line at fault with its text and what was expected.
// No confirmation and no dialog.
ImportOutcome importHistoryFile(state::State& s, plat::Database& historyDb, const QString& path);
ImportOutcome appendHistoryFile(state::State& s, plat::Database& historyDb, const QString& path);

// The commands behind "整体读取历史号码文本" and "追加读取历史号码文本": the
// confirmation, the open dialog (starting in App/大乐透历史号码), then the
// file step above. Cancel, no file or a name not ending in "txt" ends quietly.
// `afterStore` runs once the draws are stored, before the user is told.
ImportOutcome ImportHistoryText(state::State& s, plat::Database& historyDb, const common::AfterStore& afterStore = {});
ImportOutcome AppendHistoryText(state::State& s, plat::Database& historyDb, const common::AfterStore& afterStore = {});

// App/大乐透历史号码, where the open dialog starts.
QString importFolder();

// The report's sentence on the lines passed over for their numbers ("" when none).
QString badLinesText(const TextReadResult& r, int bitnum, int bitnumHou);
// Why a text was refused, naming its first line at fault.
QString readFailureText(const TextReadResult& r, bool append);

}  // namespace zonepick::history
