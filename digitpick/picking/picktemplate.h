#pragma once
// Pick templates: the ordered steps of table Xhmb of the user's filnum.mdb
// (idx 1..n without gaps, cmd the step's kind 0..18, nmb its number), and
// running them on the selection. A run only adds digits the game takes at
// positions it has, except that a saved-set step toggles its digits.

#include "common/platform/alias.h"
#include "digitpick/picking/freqpicks.h"
#include "digitpick/picking/savedpicks.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace digitpick::picking {

// cmd of a step: 0..4 as named; 5 + 2(p - 1) the high and 6 + 2(p - 1) the
// low frequency of position p alone.
enum PickStepKind {
    AllHighFreq = 0,
    AllLowFreq = 1,
    AllHighOmission = 2,
    AllLowOmission = 3,
    SavedSelection = 4,
    PositionHighFreq = 5,
    PositionLowFreq = 6,
};
constexpr int kStepKinds = 19;

struct KindInfo {
    enum Family { Frequency, Omission, Saved } family = Frequency;
    bool high = true;
    int position = 0;  // 0: every position of the game
    bool operator==(const KindInfo&) const = default;
};
// nullopt outside 0..18.
std::optional<KindInfo> kindInfo(int cmd);
// How many kinds a game offers: 0..4 and the two of each of its positions,
// so kinds 0..n-1 and the list's rows are the same numbers.
int offeredKinds(const state::GameShape& shape);

// Texts of a kind: the window's list entry, the step grid's text, and the
// prompt asking its number (empty for the saved-set kind and outside 0..18).
QString listEntry(int cmd);
QString gridText(int cmd);
QString promptTitle(int cmd);
QString promptText(int cmd);
QString promptDefault(int cmd);

struct PickStep {
    int idx = 0;
    int cmd = 0;
    int nmb = 0;
    bool operator==(const PickStep&) const = default;
};

// In stored order.
std::vector<PickStep> loadSteps(plat::Database& db);
// Appends a step with the last idx plus 1. One transaction.
void addStep(plat::Database& db, int cmd, int nmb);
// Deletes step `row` (1-based; 0 or a row past the end deletes nothing), then
// numbers the rest 1..n in stored order. One transaction.
void deleteStep(plat::Database& db, int row);

// What a run reads: the history (frequencies over every stored draw, the
// omission after the newest) and the saved sets by idx.
struct TemplateInputs {
    const state::DrawHistory* history = nullptr;
    std::function<std::optional<SavedSet>(int idx)> savedSet;
};

// The steps (1-based, in stored order) that pick at a position the game
// lacks, as a template made for a game of more positions holds them, and what
// the run tells of them (empty when there are none).
std::vector<int> stepsBeyondGame(const std::vector<PickStep>& steps, const state::GameShape& shape);
QString stepsBeyondGameText(const std::vector<PickStep>& steps, const state::GameShape& shape);

// Runs the steps in order on `s`. Frequency steps add up to nmb unchosen
// digits per position by the counts over every stored draw (ties to the
// lower digit); omission steps add the unchosen digits at or over (at or
// under) nmb; a saved-set step toggles the set's digits. Every step keeps to
// the game shape; a step of a position the game lacks does nothing, and
// with no draw stored the frequency and omission steps add nothing.
void runPickTemplate(const std::vector<PickStep>& steps, const TemplateInputs& inputs, const state::GameShape& shape,
                     state::DigitSelection& s);

}  // namespace digitpick::picking
