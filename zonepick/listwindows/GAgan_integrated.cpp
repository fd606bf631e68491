// The integrated filter of the list window, its tolerance boxes and the
// named filter settings: the handlers read the panel, call the plain code of
// zonepick/filters and show what it left.
#include "zonepick/listwindows/GAgan.h"

#include "common/base/waitcursor.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/filters/integrated.h"
#include "zonepick/filters/paramfilter.h"
#include "zonepick/filters/tolerance.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/listwindows/namedsettings.h"
#include "zonepick/state/state.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace zonepick::listwindows {

namespace {

using zonepick::lists::ParamMember;
using M = lists::ParamMember;

// Leaves the box alone when the setting holds no text at all. A text that is present but empty
// still goes in and clears the box, so "not stored" and "stored as blank" stay different.
void setIf(QLineEdit* box, const std::optional<QString>& text) {
    if (box && text) box->setText(*text);
}

}  // namespace

// ------------------------------------------------------------------ layout

void GAgan::buildIntegratedControls(QWidget* panel, QBoxLayout* lay) {
    auto* Frame6 = new QGroupBox(QStringLiteral("多参数整合过滤"), panel);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    auto* v = new QVBoxLayout(Frame6);

    // The AND/OR pair in a row of its own: Option29 is no member of its group.
    auto* logic = new QWidget(Frame6);
    auto* ll = new QHBoxLayout(logic);
    ll->setContentsMargins(0, 0, 0, 0);
    Option37[0] = new QRadioButton(QStringLiteral("逻辑和"), logic);
    Option37[1] = new QRadioButton(QStringLiteral("逻辑或"), logic);
    // AND is the state at opening. RunIntegratedFilter and integratedStep read this button alone,
    // so Option37[1] matters only by being exclusive with it inside the same parent widget.
    Option37[0]->setChecked(true);
    ll->addWidget(Option37[0]);
    ll->addWidget(Option37[1]);
    ll->addStretch();
    v->addWidget(logic);

    auto* run = new QWidget(Frame6);
    auto* rl = new QHBoxLayout(run);
    rl->setContentsMargins(0, 0, 0, 0);
    Option29 = new QRadioButton(QStringLiteral("多选(勾选)参数整合过滤"), run);
    Option29->setObjectName(QStringLiteral("Option29"));
    Option29->setToolTip(QStringLiteral("左键按勾选的参数整合过滤；右键添加到过滤模板"));
    Option29->installEventFilter(this);
    Check3 = new QCheckBox(QStringLiteral("整合过滤容错比"), run);
    Check3->setObjectName(QStringLiteral("Check3"));
    TxtRc[1] = new QLineEdit(QStringLiteral("10"), run);
    TxtRc[1]->setObjectName(QStringLiteral("TxtRc(1)"));
    TxtRc[0] = new QLineEdit(QStringLiteral("1"), run);
    TxtRc[0]->setObjectName(QStringLiteral("TxtRc(0)"));
    // Index 1 is the percentage and index 0 the count derived from it, which is why the row below
    // places them in the order 1, 0. Both join digitBoxes_ for the key screening in
    // paramControlEvent, and the event filter also brings their focus changes to SyncTolerance.
    for (QLineEdit* e : TxtRc) {
        e->setFixedWidth(40);
        e->installEventFilter(this);
        digitBoxes_ << e;
    }
    rl->addWidget(Option29);
    rl->addWidget(Check3);
    rl->addWidget(TxtRc[1]);
    rl->addWidget(new QLabel(QStringLiteral("% 共计"), run));
    rl->addWidget(TxtRc[0]);
    rl->addWidget(new QLabel(QStringLiteral("个"), run));
    rl->addStretch();
    v->addWidget(run);

    auto* saved = new QHBoxLayout;
    Command7 = new QPushButton(QStringLiteral("保存过滤设置(&V)"), Frame6);
    Command6 = new QPushButton(QStringLiteral("调用过滤设置(&C)"), Frame6);
    saved->addWidget(Command7);
    saved->addWidget(Command6);
    saved->addStretch();
    v->addLayout(saved);
    lay->addWidget(Frame6);

    // A press records with the right button, so the colour tells it apart.
    QPalette pal = Option29->palette();
    pal.setColor(QPalette::Window, QColor(0xC8, 0xF0, 0xC8));
    Option29->setAutoFillBackground(true);
    Option29->setPalette(pal);

    // The Check1 boxes have to exist by now. The signal is toggled, not clicked, so a tick set
    // from code, as restoreStepPanel does, also recounts and rewrites the count box.
    for (int i = 0; i < lists::ParamMemberCount; ++i)
        connect(Check1[size_t(i)], &QCheckBox::toggled, this, [this, i] { RecountTolerance(i); });
    connect(Command7, &QPushButton::clicked, this, [this] { SaveFilterSettings(); });
    connect(Command6, &QPushButton::clicked, this, [this] { LoadFilterSettings(); });
    CheckedCount = 0;
}

// Returns true when the event is used up here and false when the watched control should still get
// it. Button and shift are packed as bit values for the handlers: left 1, right 2, middle 4; Shift
// 1, Ctrl 2, Alt 4, so Ctrl with Alt arrives as 6. A button other than right or middle counts as
// left.
bool GAgan::integratedControlEvent(QObject* watched, QEvent* event) {
    if (watched == Option29 && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        const int button = m->button() == Qt::RightButton ? 2 : m->button() == Qt::MiddleButton ? 4 : 1;
        const Qt::KeyboardModifiers k = m->modifiers();
        const int shift =
            (k & Qt::ShiftModifier ? 1 : 0) | (k & Qt::ControlModifier ? 2 : 0) | (k & Qt::AltModifier ? 4 : 0);
        RunIntegratedFilter(button, shift);
        return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == TxtRc[0] || watched == TxtRc[1])) {
        // Leaving the box for another control; a menu or another window taking
        // the focus for a moment is no leaving.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
            SyncTolerance(watched == TxtRc[0] ? 0 : 1);
    }
    // A focus change ends here too, after the sync: the line edit needs its own FocusOut to finish
    // editing and hide the cursor.
    return false;
}

// --------------------------------------------------------------- tolerance

void GAgan::RecountTolerance(int) {
    int n = 0;
    for (QCheckBox* c : Check1)
        if (c->checkState() == Qt::Checked) ++n;
    CheckedCount = n;
    if (const auto count = filters::recountTolerance(CheckedCount, TxtRc[1]->text())) TxtRc[0]->setText(*count);
}

// Index names the box the user has just left; the other one is rewritten from it. Leaving the
// count (0) gives a new percentage, leaving the percentage (1) a new count. Setting text moves no
// focus, so the two cannot set each other off in a loop. A box without a usable result changes
// nothing.
void GAgan::SyncTolerance(int Index) {
    if (Index == 0) {
        if (const auto p = filters::percentFromCount(TxtRc[0]->text(), CheckedCount)) TxtRc[1]->setText(*p);
    } else if (const auto c = filters::countFromPercent(TxtRc[1]->text(), CheckedCount)) {
        TxtRc[0]->setText(*c);
    }
}

// ------------------------------------------------------- the integrated run

void GAgan::RunIntegratedFilter(int Button, int) {
    if (Button == 2) {
        RecordIntegratedStep();
        return;
    }
    common::WaitCursor wait;
    pressOption(Option29);
    if (!list_) return;
    const bool keep = Option1[0]->isChecked();
    const bool andLogic = Option37[0]->isChecked();
    filters::IntegratedSpec asked;
    asked.keep = keep;
    asked.andLogic = andLogic;
    asked.tolerance = filters::toleranceOf(Check3->isChecked(), TxtRc[0]->text());
    // A tick the zone has switched off takes no part: its box cannot be
    // unticked there, and its filter is not shown.
    const lists::ZoneControls zone = lists::zoneControls(CurrentZone);
    // Members are collected in the order of integratedOrder, not in that of the check boxes. A
    // member needs both its tick and a box the current zone enables.
    for (ParamMember m : filters::integratedOrder())
        if (Check1[size_t(m)]->checkState() == Qt::Checked && zone.check[size_t(m)]) asked.members.push_back(m);
    if (asked.members.empty() &&
        std::any_of(Check1.begin(), Check1.end(), [](const QCheckBox* c) { return c->checkState() == Qt::Checked; })) {
        // Left to run, keep with AND over no member would keep every bet
        // and say nothing: the user is told why nothing happens.
        common::NormalCursorWhile normal;
        plat::prompter().message(QStringLiteral("勾选的参数在本区都不能过滤（它们在本区不可用），列表没有改变。"
                                                "请勾选本区可用的参数，或换到它们所在的区再过滤。"),
                                 plat::mb::OKOnly | plat::mb::Information, QStringLiteral("多参数整合过滤"));
        return;
    }

    // Each member called as the integrated filter calls it, with the keep
    // mode the two switches give: it hands the run its filter.
    std::vector<filters::ParamFilterSpec> called;
    // This must come before the handlers are called, because paramFilterSpec copies KeepMode into
    // each filter. Set later, the members would carry the keep or exclude choice of the screen
    // instead of the mode derived from both switches.
    KeepMode = filters::integratedKeepMode(keep, andLogic);
    // While this pointer is set, a handler called with IntegratedCallShift ends in runParamMember,
    // which appends its filter to the vector and returns without filtering. The vector is local,
    // so the pointer has to be cleared before this function ends.
    integratedCalls_ = &called;
    for (ParamMember m : asked.members) (this->*memberHandler(m))(1, filters::IntegratedCallShift);
    integratedCalls_ = nullptr;
    // Put back before the checks below, so that the return on a refusal also leaves KeepMode
    // matching the screen.
    KeepMode = Option1[0]->isChecked();
    // A member that cannot read its value list stops the run before anything changes.
    for (const filters::ParamFilterSpec& setup : called) {
        // A member with nothing to compute is not asked for a refusal, the same order as in
        // runParamMember. The first reason found is shown, and the remaining members are not
        // looked at.
        if (const auto why = filters::paramFilterRuns(setup) ? filters::refusal(setup) : std::nullopt) {
            common::NormalCursorWhile normal;
            plat::prompter().message(*why, plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("多参数整合过滤"));
            return;
        }
    }
    const filters::RunResult r = common::runOwnCommand(
        ownCommands_, QStringLiteral("多参数整合过滤"), QStringLiteral("正在过滤…"), this, [&](const auto& hook) {
            return filters::runIntegratedFilter(
                *list_, asked,
                [&called](ParamMember m) {
                    // The result of the search is used without a test for the end. That rests on
                    // each asked member having appended exactly its own filter above, so a handler
                    // in kMembers must pass on the member of its row.
                    return *std::find_if(called.begin(), called.end(),
                                         [m](const filters::ParamFilterSpec& f) { return f.value.member == m; });
                },
                hook);
        });
    // Afterwards a single filter keeps or excludes as the screen says.
    KeepMode = Option1[0]->isChecked();
    tellRunFailure(r, QStringLiteral("整合过滤没有完成，列表保持过滤前的样子。"));
    ShowRemainingRows();
}

// Takes the texts as they stand, bounds and value lists alike, whichever of them is on screen. No
// ticks and no keep or AND choice are in here; integratedStep adds those for a recorded step.
filters::FilterSettings GAgan::panelSettings() const {
    filters::FilterSettings s;
    s.opt36 = Option36->isChecked();
    for (int i = 0; i < lists::ParamMemberCount; ++i) {
        const auto m = ParamMember(i);
        if (m == M::CustomInterval) {
            // The low slot takes box 2, the right end of the interval on screen, and the high slot
            // box 3, the left end. restoreBoxes puts them back by the same pairing, so the two
            // places must change together or stored intervals come back reversed. Boxes 0 and 1
            // hold the number of hits and go to countLow and countHigh.
            s.low[size_t(i)] = Text66[2]->text();
            s.high[size_t(i)] = Text66[3]->text();
            s.list[size_t(i)] = TxtZdqj->text();
            continue;
        }
        const Boxes& b = paramBoxes(m);
        s.low[size_t(i)] = b[0]->text();
        s.high[size_t(i)] = b[1]->text();
        s.list[size_t(i)] = b[3]->text();
    }
    s.countLow = Text66[0]->text();
    s.countHigh = Text66[1]->text();
    s.percent = TxtRc[1]->text();
    s.count = TxtRc[0]->text();
    return s;
}

filters::FilterStep GAgan::integratedStep() const {
    filters::FilterStep s;
    s.kind = StepIntegrated;
    s.settings = panelSettings();
    for (int k = 0; k < lists::ParamMemberCount; ++k)
        s.ticks[size_t(k)] = Check1[size_t(k)]->checkState() == Qt::Checked ? 1 : 0;
    s.andLogic = Option37[0]->isChecked();
    s.keep = Option1[0]->isChecked();
    s.toleranceOn = Check3->isChecked();
    // One character a box, 1 for ticked. With only ChkBt(3) off the positions read 1101111; with
    // only the odd box of position 2 off, Check2(6), the parities read 1101111111.
    // restoreStepPanel depends on these lengths, 7 and 10, and on this order.
    QString positions, parities;
    for (int k = 1; k <= 7; ++k) positions += ChkBt[size_t(k)]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    for (int k = 4; k <= 13; ++k) parities += Check2[size_t(k)]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    s.positions = positions;
    s.parities = parities;
    return s;
}

void GAgan::RecordIntegratedStep() {
    // The step is filled before RecordStep is called, so it already holds the panel as it was at
    // the press.
    pendingStep_ = integratedStep();
    RecordStep(StepIntegrated);
}

// ------------------------------------------------- restoring the panel

void GAgan::applyLookup(std::optional<bool> opt36) {
    if (!opt36) return;
    if (*opt36)
        Option36->setChecked(true);
    else if (Option36->isChecked())
        Option22->setChecked(true);  // the bounds now filled are the ones shown and used
}

void GAgan::restoreBoxes(const filters::FilterSettings& s, bool tolerance) {
    // Only the kind of box now in use is written; the hidden kind keeps its text. The variable
    // shares its name with the namespace, which is harmless: in front of :: the language looks for
    // namespaces and types only.
    const bool lists = Option36->isChecked();
    for (int i = 0; i < lists::ParamMemberCount; ++i) {
        const auto m = ParamMember(i);
        if (m == M::CustomInterval) {
            if (lists) {
                setIf(TxtZdqj, s.list[size_t(i)]);
            } else {
                setIf(Text66[2], s.low[size_t(i)]);
                setIf(Text66[3], s.high[size_t(i)]);
            }
            continue;
        }
        const Boxes& b = paramBoxes(m);
        if (lists) {
            setIf(b[3], s.list[size_t(i)]);
        } else {
            setIf(b[0], s.low[size_t(i)]);
            setIf(b[1], s.high[size_t(i)]);
        }
    }
    setIf(Text66[0], s.countLow);
    setIf(Text66[1], s.countHigh);
    // A recorded step passes false and writes the tolerance itself after its ticks, since each
    // changed tick rewrites the count box.
    if (tolerance) {
        setIf(TxtRc[1], s.percent);
        setIf(TxtRc[0], s.count);
    }
}

// Puts a recorded step back on the panel without running it. Fields the step does not hold leave
// their controls as they are. The lookup mode goes before the boxes, and the ticks before the
// tolerance.
void GAgan::restoreStepPanel(const filters::FilterStep& step) {
    if (step.andLogic) Option37[*step.andLogic ? 0 : 1]->setChecked(true);
    if (step.keep) Option1[*step.keep ? 0 : 1]->setChecked(true);
    applyLookup(step.settings.opt36);
    restoreBoxes(step.settings, false);
    if (step.toleranceOn) Check3->setChecked(*step.toleranceOn);
    // The back numbers of the whole draw always count: ChkBt(6), ChkBt(7) stay.
    if (step.positions && step.positions->size() == 7)
        for (int k = 1; k <= 5; ++k) ChkBt[size_t(k)]->setChecked(step.positions->at(k - 1) == QLatin1Char('1'));
    // The length test keeps the index in range and passes over a text of another shape as a whole,
    // so no half of it is applied. Character 0 belongs to Check2(4).
    if (step.parities && step.parities->size() == 10)
        for (int k = 4; k <= 13; ++k) Check2[size_t(k)]->setChecked(step.parities->at(k - 4) == QLatin1Char('1'));
    for (int k = 0; k < lists::ParamMemberCount; ++k)
        if (const auto& t = step.ticks[size_t(k)]; t && (*t == 0 || *t == 1)) Check1[size_t(k)]->setChecked(*t == 1);
    // The stored tolerance last: the recount the ticks set off does not
    // override it, so the step runs as it was recorded.
    setIf(TxtRc[1], step.settings.percent);
    setIf(TxtRc[0], step.settings.count);
}

// ------------------------------------------------------- named settings

void GAgan::SaveFilterSettings() {
    if (!db_) return;
    const auto name = listwindows::askSettingsName(db_.get());
    if (!name) return;
    try {
        filters::saveFilterSettings(*db_, *name, panelSettings());
    } catch (const plat::DbError& e) {
        listwindows::tellSettingsNotSaved(e);
    }
}

// Each way of getting no settings returns before the first control is touched, so the panel is not
// left half filled.
void GAgan::LoadFilterSettings() {
    if (!db_) return;
    const auto picked = listwindows::pickSettings(db_->path(), this);
    if (!picked) return;
    const std::optional<filters::FilterSettings> s = listwindows::loadSettingsTold(*db_, *picked);
    if (!s) return;
    applyLookup(s->opt36);
    // The tolerance can be written along with the other boxes here, because named settings carry
    // no ticks and so no recount follows that would replace the count.
    restoreBoxes(*s, true);
}

}  // namespace zonepick::listwindows
