#pragma once
// What the super filters of a list window share: the outcome of a run, the
// progress hook and the reading of what the user typed into the filters'
// input boxes. The tests of the bets themselves are the bet-list engine's.
//
// Every filter run is one command of the list: it lands whole or, when the
// database fails or the progress hook cancels, leaves every flag and reason
// as it was. Filters never add or remove bets.

#include "common/betlist/filters.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace zonepick::filters {

// fig1..fig5 front numbers, fig6 and fig7 back numbers.
using Numbers7 = std::array<int, 7>;

// Called every few ten thousand bets with the bets looked at so far and the
// size of the list; returning false cancels the run.
using Progress = std::function<bool(long long done, long long total)>;

struct RunResult {
    enum Outcome { Done, Cancelled, Failed } outcome = Failed;
    long long removed = 0;    // bets this run excluded (were remaining, now excluded)
    long long remaining = 0;  // bets remaining after the run
    QString error;            // why it failed, the engine's words
    int errorNumber = 0;      // the database failure's number and SQLite code, 0 when
    int sqliteCode = 0;       // the failure did not come from the database

    bool ok() const { return outcome == Done; }
};

// The outcome of an engine command as a run's.
RunResult runResult(const betlist::CommandResult& r);

// A failure told to the user: what failed first, then what the failure
// means and what to do, the engine's own words last as details. errorNumber
// and sqliteCode are those of a database failure, 0 for any other.
QString failureMessage(const QString& what, const QString& error, int errorNumber = 0, int sqliteCode = 0);

// Zone of the group and history filters (the window's CurrentZone).
enum class Zone { Front = 1, Back = 2, Whole = 3 };
// The window's 16-bit CurrentZone as a Zone; false (zone untouched) outside 1..3.
bool zoneFromInt(int value, Zone* zone);
inline betlist::Zone engineZone(Zone z) { return betlist::Zone(int(z)); }

// --- input boxes ------------------------------------------------------------
// What a prompt routine does with one answer: take `value`, end the routine
// without filtering, or show `message` under `title` (the window's design
// says which buttons the message box offers and where it asks again).
struct BoxVerdict {
    enum Kind { Accept, End, Complain } kind = End;
    int value = 0;
    QString message;
    QString title;
};

// Count of conflict/companion/keep numbers: 1..5. Empty ends; letters and
// out-of-range answers complain.
BoxVerdict checkNumberCount(const QString& text);
// One entered number or banker: empty, letters or 0 end the routine;
// outside 1..maxNumber complains ("请输入1~N之间的数字").
BoxVerdict checkEnteredNumber(const QString& text, int maxNumber);
// Draws searched by a history filter: empty ends; letters complain
// ("请输入数字"), negatives complain ("请输入一个正数"); 0 and above are taken,
// very large answers saturate (they search every draw anyway).
BoxVerdict checkHistoryDepth(const QString& text);
// Total numbers of a group filter: 1..9.
BoxVerdict checkGroupCount(const QString& text);
// Group size k: 1..count. Every bad answer, empty included, complains.
BoxVerdict checkGroupSize(const QString& text, int count);
// Banker count: 0..9.
BoxVerdict checkBankerCount(const QString& text);

// The largest number the entries of a group or number prompt take in a zone:
// the front-zone size on every tab.
int numberLimit(Zone zone, int bitnum, int bitnumHou);

}  // namespace zonepick::filters
