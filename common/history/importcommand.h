#pragma once
// The history text imports of either program: a chosen text read in whole in
// place of the stored history, or appended after it.
//
// Invariants:
// - Nothing is stored before every line is read and the game took every
//   draw; a text that cannot be read, that the game refuses, or that yields
//   no draw changes nothing.
// - Past the history's capacity the policy decides: the reader refuses the
//   text, or the newest draws are kept after one question (keepnewest.h).
// - The draws land in one transaction; on failure nothing changed. After a
//   successful import the user's history text is written from the stored
//   history, and the user is told when it could not be.
// - The command takes the chosen file over before it reads: a backup copy
//   "<file> By <user>.TXT" beside it, then the file renamed in its folder to
//   "<user> <word>.TXT" (the game's word), which is then read. When a file
//   of that name is already there, the user may have it renamed to
//   "<user> <date>日前 <word> .TXT" (when that name is taken, the first free
//   "<user> <date>日前 <word> (N).TXT", N up to 100; nothing there is
//   removed), the name the question gives, and nothing is read in that
//   run; with none free that is told without the question. The chosen file
//   already of that name is read as it is. A copy or rename that fails is
//   told with both names and ends the command with nothing read.
// - An import cannot start while the online update runs.

#include "common/history/historygame.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace common {
inline namespace history {

// Outcome of an import command, for the window to refresh itself.
struct ImportOutcome {
    bool changed = false;                        // the stored history changed: rebuild the grid and labels
    int added = 0;                               // draws stored
    int badLines = 0;                            // lines passed over for their numbers
    std::int32_t firstIssue = 0, lastIssue = 0;  // of the draws stored
    QString report;                              // what the user was told at the end
};

// Run once the draws are stored, before the user is told: the window shows
// the new history under the message.
using AfterStore = std::function<void()>;

// The whole import of the file at `path`: read, check, ask when over the
// capacity, store, rewrite the history text, then tell what was stored (how
// many draws, from which issue to which, which lines were passed over and
// why) or why nothing was.
ImportOutcome importText(const HistoryGame& game, HistoryStore& store, const QString& path, bool append,
                         const AfterStore& afterStore = {});

// The commands behind "整体读取历史号码文本" and "追加读取历史号码文本": the
// confirmation, the open dialog (starting in the game's import folder),
// the take-over (takeOverText), then importText on the taken file. Cancel,
// no file or a name not ending in "txt" ends quietly.
ImportOutcome runImportCommand(const HistoryGame& game, HistoryStore& store, bool append,
                               const AfterStore& afterStore = {});

// Takes the chosen text over as the invariants say: the path to read, or
// nullopt when the command ends (the earlier text was in the way, or the
// chosen one could not be renamed, which the user is told).
std::optional<QString> takeOverText(const HistoryGame& game, const QString& chosen);

// True for a path whose last three characters are "txt" in any case.
bool hasTxtSuffix(const QString& path);

}  // namespace history
}  // namespace common
