#pragma once
// Reading history texts into the history store, and the store step shared
// with the online update and the downloads.
//
// Invariants:
// - Nothing reaches HistoryDraws or a table before every number of the draw
//   is checked (validateDraw): front 1..Bitnum, back 1..BitnumHou, each zone
//   strictly ascending. Lines that fail are skipped and counted.
// - A text that cannot be read, has a line with other than seven numbers, or
//   yields no draw changes nothing.
// - Storing runs in one transaction on the history database with the
//   parameter batch nested in it; on any failure the tables and the in-memory
//   history and figures are as they were.
// - The chosen file is read where it lies; it is never renamed or copied.

#include "zonepick/state/state.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace plat {
class Database;
}

namespace zonepick {

struct TextDraw {
    std::int32_t issue = 0;
    std::array<int, 7> numbers{};  // five front, then two back
    bool operator==(const TextDraw&) const = default;
};

enum class TextFailure {
    None,
    Unreadable,    // the file could not be opened or read
    WrongCount,    // a taken line with fewer than seven numbers
    TooMany,       // an eighth number on a line
    NoLeadIssue,   // append: a non-empty line whose first seven characters are not digits
    TooManyDraws,  // the history would pass 32767 draws
};

struct TextReadResult {
    TextFailure failure = TextFailure::None;
    int failedLine = 0;            // 1-based line of the text where it failed
    std::vector<TextDraw> draws;   // accepted draws, in the order they will be stored
    int badLines = 0;              // numbers out of range or not ascending: skipped
    int olderLines = 0;            // append: at or below the last stored issue, or repeated
    bool ok() const { return failure == TextFailure::None; }
};

// The whole text, in file order. Empty lines are passed over; a line without
// an issue gets the issue of the draw before plus 1 (the first gets 1).
TextReadResult readWholeText(const QStringList& lines, int bitnum, int bitnumHou);

// The lines whose leading seven-digit issue is above lastIssue, stored in
// ascending issue order so the omission and repeat figures follow the draws'
// real order; a repeated issue is taken once. existingDraws bounds the total
// at 32767.
TextReadResult readAppendText(const QStringList& lines, std::int32_t lastIssue, int bitnum,
                              int bitnumHou, int existingDraws);

// True for a path whose last three characters are "txt" in any case.
bool hasTxtSuffix(const QString& path);

// Replaces the stored history (six per-draw tables, the frequency tables,
// the in-memory history and figures) by `draws`. An empty list is refused.
Status replaceHistory(State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws);
// Appends `draws` after the last stored draw. An empty list changes nothing.
Status appendHistory(State& s, plat::Database& historyDb, const std::vector<TextDraw>& draws);

// Outcome of an import command, for the window to refresh itself.
struct ImportOutcome {
    bool changed = false;  // the stored history changed: rebuild the grid and labels
    int added = 0;         // draws stored
    int badLines = 0;      // lines skipped for their numbers
};

// The whole import of a chosen file: read, check, replace, then rewrite the
// user's history text. Shows the failure messages and, when lines were
// skipped, a message that counts them. No confirmation and no dialog.
ImportOutcome importHistoryFile(State& s, plat::Database& historyDb, const QString& path);
ImportOutcome appendHistoryFile(State& s, plat::Database& historyDb, const QString& path);

// The commands behind "整体读取历史号码文本" and "追加读取历史号码文本": the
// confirmation, the open dialog (starting in App/大乐透历史号码), then the
// file step above. Cancel, no file or a name not ending in "txt" ends quietly.
ImportOutcome ImportHistoryText(State& s, plat::Database& historyDb);
ImportOutcome AppendHistoryText(State& s, plat::Database& historyDb);

// App/大乐透历史号码, where the open dialog starts.
QString importFolder();

// The message that counts skipped lines ("" when none were skipped).
QString skippedLinesMessage(int added, int badLines);

}  // namespace zonepick
