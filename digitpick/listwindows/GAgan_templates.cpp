// The filter template of the digit list window: recording a step through the
// template menu, browsing the steps, replaying them on the window's list,
// deleting the last one or all; and the named filter settings. The template
// (moban) and the settings (Canshu) of the user's working database are shared
// by every list window of the user.
#include "common/filters/filterrecords.h"
#include "common/filters/templatebrowser.h"
#include "common/platform/db.h"
#include "common/shell/namedsettings.h"
#include "digitpick/filters/filters_steps.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/filters/templatesteps.h"
#include "digitpick/listwindows/GAgan.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace digitpick::listwindows {

namespace {

using common::filters::tellTemplateFailure;
using filters::FilterStep;

std::optional<FilterStep> readStepOrNone(plat::Database& db, long long idx) {
    try {
        return filters::readStep(db, idx);
    } catch (const plat::DbError&) {
        return std::nullopt;
    }
}

}  // namespace

void GAgan::connectTemplateControls() {
    connect(Command9, &QPushButton::clicked, this, [this] { ReplayTemplate(); });
    connect(Command5, &QPushButton::clicked, this, [this] { DeleteLastTemplateStep(); });
    connect(Command4, &QPushButton::clicked, this, [this] { ClearTemplate(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
}

void GAgan::startTemplateBrowser() {
    if (browser_ || !db_) return;
    common::filters::TemplateBrowserHooks hooks;
    hooks.count = [this]() -> std::optional<long long> {
        if (!db_) return std::nullopt;
        try {
            const long long n = common::filters::stepCount(*db_);
            if (TemplateSteps) TemplateSteps->requery();
            return n;
        } catch (const plat::DbError&) {
            return std::nullopt;
        }
    };
    hooks.show = [this](long long idx, bool take) {
        if (take)
            ShowTemplateStep();
        else
            describeTemplateStep(idx);
    };
    browser_ = new common::filters::TemplateBrowser(HScroll1, db_->path(), std::move(hooks), this);
    browser_->start();
}

filters::StepCaptions GAgan::stepCaptions() const {
    filters::StepCaptions c;
    c.command3 = Command3->text();
    c.command2 = Command2->text();
    const std::array<QRadioButton*, 7> history{Option2, Option27, Option28, Option26, Option5, Option6, Option7};
    for (size_t i = 0; i < history.size(); ++i) c.history[i] = history[i]->text();
    for (size_t i = 0; i < 3; ++i) c.option25[i] = Option25[i]->text();
    c.option3 = Option3->text();
    c.option4 = Option4->text();
    return c;
}

void GAgan::describeTemplateStep(long long idx) {
    if (!db_) return;
    const std::optional<FilterStep> step = readStepOrNone(*db_, idx);
    if (!step) return;
    // Named from a copy: naming takes nothing into the window.
    lists::DigitListWindowState shown = *st;
    filters::takeStep(*step, shown, false);
    Label3->setText(filters::describeStep(*step, shown, stepCaptions()));
}

// --------------------------------------------------------------- recording

void GAgan::RecordStep(int kind, const QVariantMap& columns) {
    st->PendingStepKind = kind;
    pendingStepColumns_ = columns;
    mnuAdm->popup(QCursor::pos());
}

void GAgan::mnuAdf_Click() {
    if (!db_) return;
    // The step's own columns go in with its row: a menu closed without its
    // item leaves the template as it was.
    long long idx = 0;
    try {
        plat::Transaction tx(*db_);
        idx = common::filters::appendStepRow(*db_, {{QStringLiteral("intCmdnb"), st->PendingStepKind}});
        filters::storeStepColumns(*db_, idx, pendingStepColumns_);
        tx.commit();
    } catch (const plat::DbError& e) {
        tellTemplateFailure(QStringLiteral("这一步没有添加到过滤模板，模板保持原样。"), e, QStringLiteral("添加模板"));
        return;
    }
    pendingStepColumns_.clear();
    if (browser_) browser_->appended(idx);
}

// ---------------------------------------------------------------- browsing

void GAgan::takeOrderOption(const FilterStep& step) {
    if (step.inOrder) replayOrder(*step.inOrder);
}

void GAgan::ShowTemplateStep() {
    if (!db_) return;
    const std::optional<FilterStep> step = readStepOrNone(*db_, HScroll1->value());
    // No such step (another window took it away): nothing changes.
    if (!step || !step->kind) return;
    filters::takeStep(*step, *st, false);
    const int kind = *step->kind;
    if (kind == filters::StepIntegrated)
        takeIntegratedPanel(step->row);
    else if (filters::isNumberKind(kind) || filters::isGroupKind(kind))
        takeOrderOption(*step);
    Label3->setText(filters::describeStep(*step, *st, stepCaptions()));
}

// ------------------------------------------------------------------ replay

void GAgan::replayIntegrated(const FilterStep& step) {
    takeIntegratedPanel(step.row);
    runIntegratedStep();
}

void GAgan::replayInvertLast() { Command3_MouseUp(1); }
void GAgan::replayInvertAll() { Command2_MouseUp(1); }

void GAgan::replayOrder(bool inOrder) {
    // Set as values: the sorted strings are built by the executors when they need them.
    Option1[2]->setChecked(inOrder);
    Option1[3]->setChecked(!inOrder);
}

void GAgan::replayNumbers(int index) { Option25up(index); }
void GAgan::replayGroups(bool keep) {
    if (keep)
        Option4up();
    else
        Option3up();
}

void GAgan::ReplayTemplate() {
    if (!db_) return;
    if (browser_) browser_->sync();
    const auto steps = common::filters::readForReplay([this] { return filters::readSteps(*db_); });
    if (!steps) return;
    common::filters::replayInOrder(*steps, [this](const FilterStep& step) { filters::replayStep(step, *st, *this); });
}

// ------------------------------------------------------------ trimming

void GAgan::DeleteLastTemplateStep() {
    if (db_) common::filters::deleteLastTemplateStep(*db_);
}

void GAgan::ClearTemplate() {
    if (db_) common::filters::clearTemplate(*db_);
}

// ------------------------------------------------------------ named settings

void GAgan::Command7_Click() {
    if (!db_) return;
    // Two saves within a second are offered different names.
    const auto name = common::askSettingsName(db_.get());
    if (!name) return;
    try {
        common::filters::RecordColumns columns;
        const QVariantMap panel = panelSettingsColumns();
        for (auto it = panel.constBegin(); it != panel.constEnd(); ++it) columns.emplace_back(it.key(), it.value());
        common::filters::saveSettingsRow(*db_, *name, columns);
    } catch (const plat::DbError& e) {
        common::tellSettingsNotSaved(e);
    }
}

void GAgan::Command6_Click() {
    if (!db_) return;
    const auto picked = common::pickSettings(db_->path(), this);
    if (!picked) return;
    std::optional<QVariantMap> row;
    try {
        // Several rows of one name: the line picked is the one recalled.
        row = common::filters::loadSettingsRowAt(*db_, picked->row);
    } catch (const plat::DbError& e) {
        common::tellSettingsNotLoaded(e);
        return;
    }
    if (row) takeSettingsPanel(*row);
}

// ------------------------------------------------------ the integrated panel

void GAgan::takeIntegratedPanel(const QVariantMap& row) {
    // Values only: KeepMode follows the user's own press on 保留 / 排除.
    const bool keep = KeepMode;
    setFilterSettings(filters::settingsFromRow(row, filterSettings()));
    KeepMode = keep;
}

void GAgan::runIntegratedStep() { Option29_MouseDown(1); }

QVariantMap GAgan::panelSettingsColumns() const { return filters::settingsColumns(filterSettings()); }

void GAgan::takeSettingsPanel(const QVariantMap& row) { takeIntegratedPanel(row); }

}  // namespace digitpick::listwindows
