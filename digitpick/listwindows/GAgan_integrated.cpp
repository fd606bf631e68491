// The integrated filter of the digit list window and the filter panel as
// plain data (filters/filtersettings.h).
#include "digitpick/listwindows/GAgan.h"

#include "common/base/waitcursor.h"
#include "common/lists/runprogress.h"
#include "common/platform/prompter.h"
#include "digitpick/filters/integrated.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/state/rangeboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

namespace digitpick::listwindows {

filters::FilterSettings GAgan::filterSettings() const {
    filters::FilterSettings s;
    s.mostProbable = Option36->isChecked();
    for (int k = 0; k < ParamRows; ++k) {
        const ParamRow& r = rows_[size_t(k)];
        s.low[size_t(k)] = r.lower->text();
        s.high[size_t(k)] = r.upper->text();
        s.list[size_t(k)] = r.values->text();
        const Qt::CheckState c = r.check->checkState();
        s.ticks[size_t(k)] = c == Qt::Checked ? 1 : c == Qt::PartiallyChecked ? 2 : 0;
    }
    s.andLogic = Option37[0]->isChecked();
    s.keep = Option1[0]->isChecked();
    return s;
}

void GAgan::setFilterSettings(const filters::FilterSettings& s) {
    if (s.mostProbable) {
        // Its selection runs SelectMostProbableMode, as a click does.
        Option36->setChecked(true);
    } else {
        // Option22 set from code runs no handler: the bound pairs are shown here.
        Option22->setChecked(true);
        FrameBounds->setCurrentWidget(Frame9);
    }
    for (int k = 0; k < ParamRows; ++k) {
        const ParamRow& r = rows_[size_t(k)];
        r.lower->setText(s.low[size_t(k)]);
        r.upper->setText(s.high[size_t(k)]);
        r.values->setText(s.list[size_t(k)]);
        const int t = s.ticks[size_t(k)];
        // Greyed only as a recorded value; a click on the box ticks and unticks.
        r.check->setTristate(t == 2);
        r.check->setCheckState(t == 1 ? Qt::Checked : t == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    Option37[s.andLogic ? 0 : 1]->setChecked(true);
    Option1[s.keep ? 0 : 1]->setChecked(true);
    KeepMode = s.keep;
}

void GAgan::Option29_MouseDown(int Button) {
    if (Button == 2) {
        RecordStep(StepIntegrated, filters::integratedStepColumns(filterSettings()));
        return;
    }
    if (!list_) return;
    const filters::FilterSettings s = filterSettings();
    const filters::DigitParamContext ctx = filters::contextOf(state::state(), positions());
    const QString title = QStringLiteral("多参数整合过滤");
    if (const auto why = filters::integratedRefusal(s, ctx)) {
        plat::prompter().message(*why, plat::mb::OKOnly | plat::mb::Exclamation, title);
        return;
    }
    // The run and the members that took part keep their captions blue.
    Option29->setStyleSheet(QStringLiteral("color: blue"));
    for (filters::DigitParam m : filters::tickedMembers(s))
        rows_[size_t(m)].option->setStyleSheet(QStringLiteral("color: blue"));
    betlist::CommandResult result;
    {
        common::WaitCursor wait;
        result = common::runOwnCommand(ownCommands_, title, QStringLiteral("正在过滤…"), this, [&](const auto& hook) {
            return filters::runDigitIntegratedFilter(*list_, s, ctx, hook);
        });
    }
    // The members ran keep or exclude by AND/OR; the next single filter acts
    // as the screen shows.
    KeepMode = Option1[0]->isChecked();
    if (!commandLanded(result, QStringLiteral("参数整合过滤没有完成，列表保持原来的样子。"))) return;
    if (const auto shown = filters::shownMember(s))
        xianshi(QString::fromUtf8(filters::digitParam(*shown).header));
    else
        xianshijb();
}

// ------------------------------------------------------------ bounds from history

void GAgan::SelectMinMaxMode() { FrameBounds->setCurrentWidget(Frame9); }

void GAgan::SelectMostProbableMode() { FrameBounds->setCurrentWidget(Frame10); }

void GAgan::LeaveMostProbableMode() {
    if (!Option36->isChecked()) FrameBounds->setCurrentIndex(0);
}

void GAgan::ComputeParamBounds(int Index) {
    if (Index < 0 || Index >= int(Combo1.size())) return;
    QComboBox* chooser = Combo1[size_t(Index)];
    // Only a picked item counts; text typed into the box does not.
    if (chooser->currentIndex() < 0) return;
    const int n = state::periodThreshold(state::state().history.DrawCount, chooser->currentData().toInt());
    const bool mostProbable = Option36->isChecked();
    for (filters::DigitParam m : filters::rowsOfChooser(Index)) {
        const ParamRow& r = rows_[size_t(m)];
        if (mostProbable)
            state::BuildCsGailv(lists::countBoxValue(r.count->text()), r.values, r.column, n);
        else
            state::FillRange(r.lower, r.upper, r.column, n);
    }
}

}  // namespace digitpick::listwindows
