#pragma once
// What a digit list window keeps between its openings: the state of template
// recording and of the history and keep/conflict filters, and where its
// template browser stands. The window object goes when it closes; this record
// lives for the rest of the run, one per form of one working database.

#include <QString>
#include <QVariant>

#include <array>
#include <memory>

namespace digitpick::lists {

struct DigitListWindowState {
    int PendingStepKind = 0;
    QVariant StepAnswer;
    std::array<int, 10> EnteredNumbers{};
    QString NumberPattern;
    int GroupSize = 0;
    // Cleared whenever the window closes.
    bool SortedStringsReady = false;
    // The template browser: the step shown (HScroll1).
    int TemplateStepShown = 1;
};

// The record of form `form` ("GAganMb") in the working database at
// `databasePath`, created on first use.
std::shared_ptr<DigitListWindowState> digitListWindowState(const QString& databasePath, const QString& form);
void forgetDigitListWindowStates();

}  // namespace digitpick::lists
