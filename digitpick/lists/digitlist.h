#pragma once
// The digit bet lists of the list windows as plain code: where each window's
// list comes from, the bets of the chosen digits in list order, the progress
// bar of a build, the pages, the flag operations, the captions and headers,
// and what printing lists. The lists themselves are the shared list objects
// of common/lists/listtable.h, in the user's working database.
//
// A digit list holds one digit 0..9 per position; positions the game lacks
// are 0 in a packed bet, so two bets of one game are the same exactly when
// their packed values are equal. Digit lists keep no filter reasons.

#include "common/lists/listtable.h"
#include "digitpick/state/state.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace digitpick::lists {

using common::StoredList;

enum class ListSource {
    Generated,      // GAgan: built from the chosen digits
    Recalled,       // GAganMb: the last generated list again
    ReadFromText,   // GAganRead: the bets last read from a text file
    GroupTemplate,  // GAganZhMb: the group template
};
inline constexpr std::array<ListSource, 4> kListSources = {ListSource::Generated, ListSource::Recalled,
                                                           ListSource::ReadFromText, ListSource::GroupTemplate};

// The window of a source ("GAganMb") and the list it shows ("zuhe").
QString formName(ListSource s);
QString listTable(ListSource s);

// The kind of every digit list of a game of `positions` positions (3..7;
// other values are brought into that range).
common::ListKind digitKind(int positions);
// The list of `source` in the working database at `databasePath`.
std::shared_ptr<StoredList> openDigitList(const QString& databasePath, ListSource source, int positions);

// ---------------------------------------------------------------- building

// The chosen digits of positions 1..positions, each in the order chosen.
std::vector<std::vector<int>> chosenDigits(const state::DigitSelection& s, int positions);
// c(1) * ... * c(p); 0 when a position has no digit or there is none.
long long betCount(const std::vector<std::vector<int>>& chosen);
// The bets in list order: one chosen digit per position, position 1 changing
// slowest and the last position fastest, each position's digits in the order
// chosen. Bet idx = 1 + sum over q of (i(q) - 1) * c(q+1) * ... * c(p).
betlist::Source betOrder(const std::vector<std::vector<int>>& chosen);

// The progress bar of a build of n bets grows by one unit every s bets,
// s = n / 64 truncated when that is above 1, else 1; it ends n / s units long
// (n itself up to 127, 64 to 95 units from 128 on).
long long progressStep(long long n);
// The bar's length when `done` of `total` of the work (generation and
// storing) is done.
long long progressBarLength(long long n, long long done, long long total);

// Replaces `list` by the bets of `chosen` (one transaction; on cancel or
// failure the list stays as it was).
betlist::BuildResult buildFromDigits(StoredList& list, const std::vector<std::vector<int>>& chosen,
                                     const common::Progress& progress = {});

// ------------------------------------------------------------------- pages

using common::PageSize;
// The page typed into the page box: a run of digits whose bounds fit a
// 32-bit bet number. Empty, other characters or a larger number: nullopt,
// and the page change does nothing.
std::optional<long long> pageFromText(const QString& text);

// ---------------------------------------------------------- list operations

// The flag operations of the buttons below the grid. Every one but Reset
// and Undo first copies the flags into the undo copy.
enum class FlagOp {
    Reset,       // every bet remains
    Undo,        // the flags as they were before the last change
    InvertAll,   // every removed bet comes back, every remaining one goes
    InvertLast,  // among the bets remaining before the last change, the
                 // removed come back and the kept go
};
betlist::CommandResult applyFlagOp(betlist::BetList& list, FlagOp op);
betlist::CommandResult applyFlagOp(StoredList& list, FlagOp op);

// ---------------------------------------------------------- texts of the window

QString initialCaption();                      // before a load
QString generatedCaption(long long count);     // after a build: "复选组合情况排列总表合计：n注"
QString recalledCaption(long long remaining);  // a reopened list: "复选组合情况排列总表   合计：n注"
QString refreshCaption(long long remaining);   // after a change: "合计：n注："
QString manualCaption(long long remaining);    // after a bet was removed or restored by hand
// "号码索引", then "1位".."p位": the headers of every list window's grid,
// generated or reopened, so that one column reads alike everywhere.
QStringList positionHeaders(int positions);

// The number N of an N box: the number its text begins with (blanks
// skipped, 0 without one), rounded half to even, within 0..32767.
int countBoxValue(const QString& text);

// The confirmation of a list over a million bets (title "组合注数").
QString bigListQuestion(long long count);

}  // namespace digitpick::lists
