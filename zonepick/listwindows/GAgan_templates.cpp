// The filter template of the list window: recording a step with the right
// button, browsing the steps, replaying them on the window's list, deleting
// the last one or all. The template (table moban of the user's filnum.mdb) is
// shared by every list window of the user; each window reads it afresh.
#include "zonepick/listwindows/GAgan.h"

#include "common/base/waitcursor.h"
#include "common/filters/filterrecords.h"
#include "common/filters/templatebrowser.h"
#include "common/platform/db.h"
#include "zonepick/filters/templatesteps.h"
#include "zonepick/lists/runprogress.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>

namespace zonepick::listwindows {

namespace {

using filters::FilterStep;

// The step at `idx`; none when there is none or it cannot be read now.
std::optional<FilterStep> readStepOrNone(plat::Database& db, long long idx) {
    try {
        return filters::readStep(db, idx);
    } catch (const plat::DbError&) {
        return std::nullopt;
    }
}

using common::filters::tellTemplateFailure;

}  // namespace

// ------------------------------------------------------------------ layout

void GAgan::buildTemplateControls(QWidget* panel, QBoxLayout* lay) {
    auto* Frame7 = new QGroupBox(QStringLiteral("过滤模板浏览"), panel);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    auto* v = new QVBoxLayout(Frame7);
    HScroll1 = new QScrollBar(Qt::Horizontal, Frame7);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setMinimum(1);
    HScroll1->setMaximum(1);
    HScroll1->setPageStep(1);
    v->addWidget(HScroll1);
    auto* Frame8 = new QGroupBox(QStringLiteral("模板过滤浏览（绿色按钮和超级过滤选项都可以右键添加入模板）"), Frame7);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    auto* fl = new QVBoxLayout(Frame8);
    Label3 = new QLabel(Frame8);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setMinimumHeight(36);
    fl->addWidget(Label3);
    v->addWidget(Frame8);
    auto* buttons = new QHBoxLayout;
    Command9 = new QPushButton(QStringLiteral("过滤模板调用过滤(&B)"), Frame7);
    Command5 = new QPushButton(QStringLiteral("过滤模板末次删除(&D)"), Frame7);
    Command4 = new QPushButton(QStringLiteral("过滤模板清空(&L)"), Frame7);
    buttons->addWidget(Command9);
    buttons->addWidget(Command5);
    buttons->addWidget(Command4);
    buttons->addStretch();
    v->addLayout(buttons);
    lay->addWidget(Frame7);

    // The buttons a right press records are green, as the frame's caption says.
    for (QWidget* b : std::initializer_list<QWidget*>{Command2, Command3}) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, QColor(0xC8, 0xF0, 0xC8));
        b->setPalette(pal);
    }

    connect(Command9, &QPushButton::clicked, this, [this] { ReplayTemplate(); });
    connect(Command5, &QPushButton::clicked, this, [this] { DeleteLastTemplateStep(); });
    connect(Command4, &QPushButton::clicked, this, [this] { ClearTemplate(); });
}

void GAgan::startTemplateBrowser() {
    if (browser_) return;
    common::filters::TemplateBrowserHooks hooks;
    hooks.count = [this]() -> std::optional<long long> {
        if (!db_) return std::nullopt;
        try {
            const long long n = filters::stepCount(*db_);
            if (TemplateSteps) TemplateSteps->requery();
            return n;
        } catch (const plat::DbError&) {
            return std::nullopt;  // the bar stays as it is
        }
    };
    hooks.show = [this](long long idx, bool take) {
        if (take)
            ShowTemplateStep();
        else
            describeStep(idx);
    };
    browser_ = new common::filters::TemplateBrowser(HScroll1, db_ ? db_->path() : QString(), std::move(hooks), this);
    // The step the bar stands on is named from the start, one step alone too.
    browser_->start();
}

filters::StepCaptions GAgan::stepCaptions() const {
    filters::StepCaptions c;
    c.command3 = Command3->text();
    c.command2 = Command2->text();
    for (int i = 0; i < 3; ++i) c.option25[size_t(i)] = Option25[size_t(i)]->text();
    c.option27 = Option27->text();
    c.option28 = Option28->text();
    c.option26 = Option26->text();
    c.option31 = Option31->text();
    c.option30 = Option30->text();
    c.option43 = Option43->text();
    return c;
}

void GAgan::describeStep(long long idx) {
    if (!db_) return;
    const std::optional<FilterStep> step = readStepOrNone(*db_, idx);
    if (!step) return;
    // Named from a copy: naming takes nothing into the window.
    lists::ListWindowState shown = *st_;
    const bool gt = source_ == lists::ListSource::GroupTemplate;
    filters::takeStep(*step, shown, false, gt);
    Label3->setText(filters::describeStep(*step, shown, stepCaptions(), gt));
}

// --------------------------------------------------------------- recording

void GAgan::recordStepWith(int kind, const QVariantMap& settings) {
    FilterStep s;
    if (settings.contains(QStringLiteral("sknum"))) s.answer = settings.value(QStringLiteral("sknum"));
    if (settings.contains(QStringLiteral("skzu"))) s.groupSize = settings.value(QStringLiteral("skzu")).toInt();
    for (int i = 0; i < 10; ++i) {
        const QString key = QStringLiteral("sk%1").arg(i);
        if (settings.contains(key)) s.numbers[size_t(i)] = settings.value(key).toInt();
    }
    if (settings.contains(QStringLiteral("dan"))) s.bankers = settings.value(QStringLiteral("dan")).toString();
    pendingStep_ = s;
    RecordStep(kind);
}

void GAgan::RecordStep(int kind) {
    PendingStepKind = kind;
    mnuAdm->popup(QCursor::pos());
}

void GAgan::mnuAdf_Click() {
    if (!db_) return;
    FilterStep step = pendingStep_;
    step.kind = PendingStepKind;
    step.zone = CurrentZone;
    long long idx = 0;
    try {
        idx = filters::appendStep(*db_, step);
    } catch (const plat::DbError& e) {
        tellTemplateFailure(QStringLiteral("这一步没有添加到过滤模板，模板保持原样。"), e, QStringLiteral("添加模板"));
        return;
    }
    pendingStep_ = {};
    if (browser_) browser_->appended(idx);
}

// ---------------------------------------------------------------- browsing

void GAgan::ShowTemplateStep() {
    if (!db_) return;
    const std::optional<FilterStep> step = readStepOrNone(*db_, HScroll1->value());
    // No such step (another window took it away): nothing changes.
    if (!step) return;
    const bool gt = source_ == lists::ListSource::GroupTemplate;
    filters::takeStep(*step, *st_, false, gt);
    Label3->setText(filters::describeStep(*step, *st_, stepCaptions(), gt));
    if (step->kind == StepIntegrated) restoreStepPanel(*step);
}

// ------------------------------------------------------------------ replay

void GAgan::ReplayTemplate() {
    if (!db_) return;
    if (browser_) browser_->sync();
    const auto read = common::filters::readForReplay([this] { return filters::readSteps(*db_); });
    if (!read || read->empty()) return;
    const std::vector<FilterStep>& steps = *read;
    common::WaitCursor wait;
    const bool gt = source_ == lists::ListSource::GroupTemplate;
    common::filters::replayInOrder(steps, [&](const FilterStep& step) {
        // A kind this window does not know runs nothing and leaves the undo state.
        if (!filters::takeStep(step, *st_, true, gt)) return;
        switch (*step.kind) {
        case StepIntegrated:
            restoreStepPanel(step);
            RunIntegratedFilter(1, 0);
            break;
        case StepInvertLast: Command3_MouseUp(1); break;
        case StepInvertAll: Command2_MouseUp(1); break;
        case StepHistorySameLevel1: Option27up(); break;
        case StepHistorySameLevel2: Option28up(); break;
        case StepHistorySameLevel3: Option26up(); break;
        case StepConflictGroups: Option31up(); break;
        case StepKeepGroups: Option30up(); break;
        case StepTemplateSame: Option43up(); break;
        default: Option25up(*step.kind - StepConflictNumbers); break;
        }
    });
    // The filters the user runs next work in the zone the tab shows.
    CurrentZone = TabStrip1->currentIndex() + 1;
}

// ------------------------------------------------------------ trimming

void GAgan::ClearTemplate() {
    if (db_) common::filters::clearTemplate(*db_);
}

void GAgan::DeleteLastTemplateStep() {
    if (db_) common::filters::deleteLastTemplateStep(*db_);
}

}  // namespace zonepick::listwindows
