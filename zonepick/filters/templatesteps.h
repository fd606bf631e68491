#pragma once
// The filter template: the recorded filter steps of table `moban` in the
// user's filnum.mdb, shared by every list window of the user. Steps are
// numbered by Idx 1..n in the order they were recorded; they only join at
// the end and leave from the end or all at once, so the numbers never have
// gaps.
//
// Besides what the step's kind names (its zone, the integrated filter's
// panel, the prompts' answers), a step records what its filter reads from
// the window and a replay needs to do the same again: the tolerance switch,
// the position and parity boxes of an integrated step, and the bankers of
// a group step. Rows of an older template lack these; a replay of such a
// row uses what the window holds, as before.

#include "common/platform/alias.h"
#include "zonepick/filters/filtersettings.h"
#include "zonepick/lists/listwindowstate.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::filters {

// The kinds a step can have (intCmdnb).
enum StepKind {
    KindIntegrated = 0,
    KindInvertLast = 1,
    KindInvertAll = 2,
    KindHistory1 = 4,
    KindHistory2 = 5,
    KindHistory3 = 6,
    KindConflictNumbers = 10,
    KindCompanionNumbers = 11,
    KindKeepNumbers = 12,
    KindConflictGroups = 13,
    KindKeepGroups = 14,
    KindTemplateSame = 15,
};
// Whether a list window records and replays kind `kind`; the group template's
// own window has no filter against the template (kind 15).
bool knownKind(int kind, bool groupTemplateWindow = false);

struct FilterStep {
    long long idx = 0;        // its place in the template, from 1
    std::optional<int> kind;  // intCmdnb
    std::optional<int> zone;  // intQianHou: 1 front, 2 back, 3 whole draw

    // Kind 0: the panel, its ticks, AND/OR and keep/exclude.
    FilterSettings settings;
    std::array<std::optional<int>, lists::ParamMemberCount> ticks;  // chk<member>, 0 or 1
    std::optional<bool> andLogic;                                   // ljh
    std::optional<bool> keep;                                       // baoliu
    std::optional<bool> toleranceOn;                                // rcon: Check3
    std::optional<QString> positions;                               // chkbt: ChkBt(1..7), "1111111"
    std::optional<QString> parities;                                // jiou: Check2(4..13), ten "0"/"1"

    // The prompts' answers.
    QVariant answer;                             // sknum, as given (StepAnswer)
    std::optional<int> groupSize;                // skzu
    std::array<std::optional<int>, 10> numbers;  // sk0..sk9
    std::optional<QString> bankers;              // dan: group bankers, blank-separated ("" none)

    bool operator==(const FilterStep&) const = default;
};

// The columns the template needs beyond those of older user databases are
// added when missing. Throws plat::DbError.
void ensureStepColumns(plat::Database& db);

long long stepCount(plat::Database& db);
// Appends `step` as the last step (its idx is ignored), numbered after the
// largest Idx, one statement in one transaction. Its place. Throws
// plat::DbError.
long long appendStep(plat::Database& db, const FilterStep& step);
// Every step in order.
std::vector<FilterStep> readSteps(plat::Database& db);
// The step at `place`; nullopt when there is none.
std::optional<FilterStep> readStep(plat::Database& db, long long place);

// --- the window's state a step carries
// The bankers as the group prompt left them: the first `count` entries,
// count a number 0..MaxBankers (anything else: none).
QString bankersText(const std::array<int, 10>& bankers, const QVariant& count);
// Back into the window's bankers and count; false for a text that is no list.
bool takeBankers(const QString& text, std::array<int, 10>& bankers, QVariant& count);

// What the browser (replay = false) or the replay (replay = true) takes
// from a step into the window's state: the kind into PendingStepKind, the
// answers of the number and group kinds; the replay also takes the zone
// and, where recorded, the group bankers. A column without a value leaves
// its field as it was. False when the step's kind is none the window knows
// (then only PendingStepKind changes).
bool takeStep(const FilterStep& step, lists::ListWindowState& state, bool replay, bool groupTemplateWindow);

// --- descriptions
// The captions the descriptions name, as the window's buttons read now.
struct StepCaptions {
    QString command3;                      // "上次过滤反选(&R)"
    QString command2;                      // "全部组号反选(&U)"
    std::array<QString, 3> option25;       // "相克号过滤", "相生号过滤", "保留号过滤"
    QString option27, option28, option26;  // as the tab on screen names them
    QString option31, option30, option43;
};
// "前区", "后区", "全区"; empty for any other zone.
QString zoneWord(int zone);
// The description of step `step` after takeStep: the zone word (not for the
// template filter, which compares whole bets), "模板过滤第", the step's Idx
// and the kind's text. A history step names its filter as the tab of its
// own zone does. A number or group step lists its first `answer` numbers
// (at most those a step holds), "，" between them and "。" after the last;
// with no number the text ends at "，分别为：".
QString describeStep(const FilterStep& step, const lists::ListWindowState& state, const StepCaptions& captions,
                     bool groupTemplateWindow);

}  // namespace zonepick::filters
