// The integrated filter of the digit list window and the filter panel as
// plain data (filters/filtersettings.h).
#include "digitpick/listwindows/GAgan.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

namespace digitpick::combos {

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
    (s.mostProbable ? Option36 : Option22)->setChecked(true);
    BoundsMode_Click();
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

}  // namespace digitpick::combos
