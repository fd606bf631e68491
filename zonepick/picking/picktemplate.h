#pragma once
// Pick templates: the ordered steps of table Xhmb (Idx 1..n without gaps,
// cmd the kind 0..8, nmb its number) and running them. A run only ticks:
// numbers already chosen are skipped and do not count.

#include "common/platform/alias.h"
#include "zonepick/picking/freqpicks.h"

#include <QString>

#include <functional>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::picking {

enum PickStepKind {
    FrontHighFreq = 0,
    FrontLowFreq = 1,
    FrontHighOmission = 2,
    FrontLowOmission = 3,
    BackHighFreq = 4,
    BackLowFreq = 5,
    BackHighOmission = 6,
    BackLowOmission = 7,
    SavedSelection = 8,
};

struct PickStep {
    int idx = 0;
    int cmd = 0;
    int nmb = 0;
};

// The list item / grid caption of a kind; empty outside 0..8.
QString stepCaption(int cmd);
// The input box of kinds 0..7: title and default answer.
QString stepTitle(int cmd);
QString stepPrompt(int cmd);
QString stepDefault(int cmd);

std::vector<PickStep> loadSteps(plat::Database& db);
// Appends a step with the next Idx.
void addStep(plat::Database& db, int cmd, int nmb);
// Deletes step `row` (1-based, the row-th in stored order whatever its Idx;
// 0 or a row past the end deletes nothing), then renumbers the rest 1..n in
// order.
void deleteStep(plat::Database& db, int row);

// What a run reads: the stored frequency tables, the current omission, the
// saved front picks by Idx, and the zone sizes.
struct TemplateStats {
    NumberValues gailv, gailvHou;
    std::vector<int> omission, omissionHou;  // empty: no draw stored
    std::function<std::vector<int>(int idx)> savedFront;
    int Bitnum = 35, BitnumHou = 12;
};

// `tick` selects one unchosen number (Form1::cmdClk / cmdClkHou); it must
// update `picks`, which the next choices read.
void runPickTemplate(const std::vector<PickStep>& steps, const TemplateStats& stats, const state::PickState& picks,
                     const std::function<void(Zone, int)>& tick);

}  // namespace zonepick::picking
