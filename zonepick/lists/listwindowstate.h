#pragma once
// What a list window remembers between its openings: the answers of its
// super-filter prompts (the group filter's bankers among them, which a
// replayed template step reuses), its keep and lookup modes and where its
// template browser stands. The window object may be destroyed when it
// closes; this record lives for the rest of the run, one per form (the
// generated list's under its list table) of one working database, so the
// next window of that form finds it again.

#include <QString>
#include <QVariant>

#include <array>
#include <memory>

namespace zonepick::lists {

// The lookup mode of a list window's parameter boxes.
enum class BoundsMode { MinMax = 0, MeanSpread = 1, MostProbable = 2 };

struct ListWindowState {
    int CurrentZone = 0;
    QString HistoryTable;
    int PendingStepKind = 0;
    QVariant StepAnswer;
    std::array<int, 10> EnteredNumbers{};
    QString NumberPattern;
    int GroupSize = 0;
    std::array<int, 10> GroupBankers{};
    // The banker count as answered; not a number 0..9 counts as no bankers.
    QVariant GroupBankerCount;
    int CheckedCount = 0;
    bool SortedStringsReady = false;
    bool KeepMode = true;
    BoundsMode Bounds = BoundsMode::MinMax;
    // The template browser: the step shown (HScroll1), 1 when none was chosen.
    int TemplateStepShown = 1;
};

// The record of `name` (a list table or a form name) in the working
// database at `databasePath`, created on first use and kept for the
// process's life.
std::shared_ptr<ListWindowState> listWindowState(const QString& databasePath, const QString& name);
// Forgets every record; a window still open keeps its own until it goes.
void forgetListWindowStates();

}  // namespace zonepick::lists
