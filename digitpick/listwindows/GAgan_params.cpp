// The parameter filters of the digit list window: each row's option button
// runs its member (filters/paramfilter.h) and the grid shows the remaining
// bets with the member's value beside them.
#include "digitpick/listwindows/GAgan.h"

#include "common/base/waitcursor.h"
#include "common/filters/boxkeys.h"
#include "common/filters/paramfilter.h"
#include "common/lists/listwindowparts.h"
#include "common/lists/runprogress.h"
#include "common/platform/prompter.h"
#include "digitpick/filters/paramfilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace digitpick::listwindows {

namespace {
const char* const kGuarded = "numericKeys";
}

void GAgan::connectParamRows() {
    for (int k = 0; k < ParamRows; ++k) {
        const ParamRow& r = rows_[size_t(k)];
        // A press of any mouse button runs the member; the keyboard (Space,
        // the arrows) only moves the selection, as the option's click is
        // not a member's run.
        r.option->installEventFilter(this);
        for (QLineEdit* box : {r.lower, r.upper, r.count, r.values}) {
            box->setProperty(kGuarded, true);
            box->installEventFilter(this);
        }
        // Positions the game does not have have no row.
        const auto m = filters::DigitParam(k);
        if (filters::positionOf(m) > PositionCount)
            for (QWidget* w : {static_cast<QWidget*>(r.option), static_cast<QWidget*>(r.check), r.lower->parentWidget(),
                               r.count->parentWidget(), static_cast<QWidget*>(r.chooser)})
                w->hide();
    }
}

bool GAgan::paramOptionPress(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    for (int k = 0; k < ParamRows; ++k)
        if (watched == rows_[size_t(k)].option) {
            ParamOption_MouseDown(k);
            break;
        }
    // The press goes on to the option, which shows it selected as usual.
    return false;
}

bool GAgan::paramBoxKeyPress(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || !box->property(kGuarded).toBool()) return false;
    // A value list takes the separators its reader reads.
    const bool list =
        std::any_of(rows_.begin(), rows_.end(), [watched](const ParamRow& r) { return watched == r.values; });
    const auto takes = [list](const QString& t) { return common::filters::acceptsNumericText(t, list); };
    if (const auto eaten = common::filters::eatsOtherInput(*box, *event, takes)) return *eaten;
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (const auto eaten = common::filters::eatsShortcut(*k, takes)) return *eaten;
    // Keys that type nothing (arrows, Home, End, Delete, Tab) edit and move as usual.
    if (k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter &&
        (k->text().isEmpty() || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab))
        return false;
    const int key = k->key() == Qt::Key_Backspace ? 8 : k->text().isEmpty() ? 13 : int(k->text().at(0).unicode());
    if (common::filters::acceptsNumericKey(key, list)) return false;
    QApplication::beep();
    return true;
}

void GAgan::ParamOption_MouseDown(int k) {
    if (!list_ || k < 0 || k >= ParamRows) return;
    const ParamRow& r = rows_[size_t(k)];
    filters::DigitParamRun run;
    run.member = filters::DigitParam(k);
    run.keep = KeepMode;
    run.mostProbable = Option36->isChecked();
    run.low = r.lower->text();
    run.high = r.upper->text();
    run.list = r.values->text();
    run.ctx = filters::contextOf(state::state(), positions());
    const filters::DigitParamInfo& info = filters::digitParam(run.member);
    if (const auto why = filters::refusal(run)) {
        plat::prompter().message(*why, plat::mb::OKOnly | plat::mb::Exclamation, QString::fromUtf8(info.caption));
        return;
    }
    // A member that has run keeps its caption blue.
    r.option->setStyleSheet(QStringLiteral("color: blue"));
    betlist::CommandResult result;
    {
        common::WaitCursor wait;
        result =
            common::runOwnCommand(ownCommands_, QString::fromUtf8(info.caption), QStringLiteral("正在过滤…"), this,
                                  [&](const auto& hook) { return filters::runDigitParamFilter(*list_, run, hook); });
    }
    if (!commandLanded(result, QStringLiteral("参数过滤没有完成，列表保持原来的样子。"))) return;
    if (info.header)
        xianshi(QString::fromUtf8(info.header));
    else
        xianshijb();
}

}  // namespace digitpick::listwindows
