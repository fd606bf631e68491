#pragma once
// The digit filter template: one recorded filter step a row of moban (no
// zone column; steps in the order of idx). A step holds its kind (intCmdnb) and
// what its recording control asked: the integrated filter's panel (kind 0),
// nothing for the inversions (1, 2), the periods of a history filter
// (3..9, sknum), the order option, count and digits of a number filter
// (10..12: xianhou, sknum, sk1..sk7) and of a group filter (13, 14: the same
// with skzu and sk1..sk10). A row of any other kind is taken as a number
// step whose filter has no rule: it removes nothing.

#include "common/filters/filterrecords.h"
#include "common/platform/alias.h"
#include "digitpick/lists/listwindowstate.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace digitpick::filters {

enum FilterStepKind {
    StepIntegrated = 0,
    StepInvertLast = 1,
    StepInvertAll = 2,
    StepHistoryParity = 3,
    StepHistorySameLevel1 = 4,
    StepHistorySameLevel2 = 5,
    StepHistorySameLevel3 = 6,
    StepHistorySameLevel4 = 7,
    StepHistorySameLevel5 = 8,
    StepHistorySameLevel6 = 9,
    StepConflictNumbers = 10,
    StepCompanionNumbers = 11,
    StepKeepNumbers = 12,
    StepConflictGroups = 13,
    StepKeepGroups = 14,
};
constexpr int NumberStepSlots = 7;
constexpr int GroupStepSlots = 10;

bool isHistoryKind(int kind);
bool isGroupKind(int kind);
// 10..12 and every kind outside 0..14.
bool isNumberKind(int kind);

struct FilterStep {
    long long idx = 0;                           // its place in the template, from 1
    std::optional<int> kind;                     // intCmdnb
    QVariant answer;                             // sknum, as the prompt took it
    std::optional<bool> inOrder;                 // xianhou: Option1(2) "是"
    std::optional<int> groupSize;                // skzu
    std::array<std::optional<int>, 10> numbers;  // sk1..sk10
    // Every column of the row as read (lower-case names): the integrated
    // step's panel is taken from it.
    QVariantMap row;

    bool operator==(const FilterStep& o) const {
        return idx == o.idx && kind == o.kind && answer == o.answer && inOrder == o.inOrder &&
               groupSize == o.groupSize && numbers == o.numbers;
    }
};

FilterStep stepFromRow(const QVariantMap& row);
// The columns of a step of kinds 1..14 besides idx: intCmdnb and those its
// kind holds (the others stay NULL).
common::filters::RecordColumns stepColumns(const FilterStep& step);

// Appends `step` as the last step, numbered after the largest idx, with
// `extra` columns (the integrated step's panel) beside its own. Its place.
// Throws plat::DbError.
long long appendStep(plat::Database& db, const FilterStep& step, const common::filters::RecordColumns& extra = {});
// Every step in order; the step at `place` (nullopt when there is none).
std::vector<FilterStep> readSteps(plat::Database& db);
std::optional<FilterStep> readStep(plat::Database& db, long long place);

// What browsing (replay false) or the replay (true) takes from a step into
// the window's record: the kind into PendingStepKind; for a number step its
// count and slots 1..7 (8..10 and the group size stay), for a group step its
// count, group size and all ten slots. The replay also takes a history
// step's periods and empties NumberPattern; browsing names a history step
// only. A column without a value leaves its field as it was. The order
// option and the integrated panel are controls: the window takes them.
void takeStep(const FilterStep& step, lists::DigitListWindowState& st, bool replay);

// The filters a replay runs, as the window's buttons run them with the left
// button: the window runs its own handlers, a benchmark the plain filters.
class StepExecutors {
public:
    virtual ~StepExecutors() = default;
    // The panel of an integrated step taken in, then the integrated filter.
    virtual void replayIntegrated(const FilterStep& step) = 0;
    virtual void replayInvertLast() = 0;
    virtual void replayInvertAll() = 0;
    // which: 0 parity, 1 exact, 2..6 six to two places alike (kinds 3..9).
    virtual void replayHistory(int which) = 0;
    // The order option of a number or group step: matched in the order typed.
    virtual void replayOrder(bool inOrder) = 0;
    // index = kind - 10: 0 conflict, 1 companion, 2 keep, any other no rule.
    virtual void replayNumbers(int index) = 0;
    virtual void replayGroups(bool keep) = 0;
};
// One step of a replay: its answers into `st` (takeStep), its order option,
// then its filter. A step without a kind runs nothing.
void replayStep(const FilterStep& step, lists::DigitListWindowState& st, StepExecutors& run);

// The captions the sentences name, as the window's controls read now.
struct StepCaptions {
    QString command3, command2;       // "上次反选(&R)", "全部反选(&U)"
    std::array<QString, 7> history;   // Option2, 27, 28, 26, 5, 6, 7
    std::array<QString, 3> option25;  // "相克号过滤", "相生号过滤", "保留号过滤"
    QString option3, option4;         // "相克号分组过滤", "保留号分组过滤"
};
// The sentence of the browser's label for `step` after takeStep: "模板过滤第",
// idx and the kind's text. A number or group step lists its first
// StepAnswer digits (at most those it holds), "，" between two and "。"
// after the last; with none the text ends at "，分别为：".
QString describeStep(const FilterStep& step, const lists::DigitListWindowState& st, const StepCaptions& captions);

}  // namespace digitpick::filters
