// The super filters of the list window: the prompts ask through the
// prompter, the plain filter code runs, the grid is refreshed.
#include "zonepick/listwindows/GAgan.h"

#include "common/base/waitcursor.h"
#include "common/betlist/listmodel.h"
#include "common/platform/db.h"
#include "common/platform/prompter.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/filters/filters_groups.h"
#include "zonepick/filters/filters_history.h"
#include "zonepick/filters/filters_numbers.h"
#include "zonepick/filters/grouptemplate.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>

#include <optional>

namespace zonepick::listwindows {

namespace {

using filters::BoxVerdict;

// The press handlers hold a wait cursor for their whole length, so it is lifted here just while
// the box is open. An empty optional means Cancel, which askGroups tells apart from OK on an empty
// box.
std::optional<QString> ask(const QString& prompt, const QString& title, const QString& def = {}) {
    common::NormalCursorWhile normal;
    return plat::prompter().inputEx(prompt, title, def);
}

// Returns the button pressed, so a caller offering OK and Cancel can compare it with `mb::OK`.
int complain(const BoxVerdict& v, int buttons) {
    common::NormalCursorWhile normal;
    return plat::prompter().message(v.message, buttons, v.title);
}

// A box whose complaint offers OK (ask again) and Cancel (end).
std::optional<int> askWithRetry(const QString& prompt, const QString& title, const QString& def,
                                const std::function<BoxVerdict(const QString&)>& check) {
    // Each round offers `def` again, not the refused answer. The loop ends when `check` accepts or
    // ends, or when the complaint is answered with anything but OK.
    for (;;) {
        // Cancel becomes an empty string here, so `check` judges it exactly like OK on an empty
        // box.
        const QString answer = ask(prompt, title, def).value_or(QString());
        const BoxVerdict v = check(answer);
        if (v.kind == BoxVerdict::Accept) return v.value;
        if (v.kind == BoxVerdict::End) return std::nullopt;
        if (complain(v, plat::mb::OKCancel) != plat::mb::OK) return std::nullopt;
    }
}

// One entered number or banker: no number or 0 ends; after a complaint OK
// asks for the same one again and Cancel ends, as its button says.
std::optional<int> askNumber(const QString& prompt, const QString& title, int maxNumber) {
    // No default is offered. `maxNumber` comes from the caller because the group prompts limit a
    // number by the current zone, while the conflict prompts use bitnum().
    return askWithRetry(prompt, title, {},
                        [maxNumber](const QString& answer) { return filters::checkEnteredNumber(answer, maxNumber); });
}

// The result of zoneFromInt is not looked at; `z` starts as Front so that it holds a defined zone
// whatever the conversion does with an odd value.
filters::Zone zoneOf(int currentZone) {
    filters::Zone z = filters::Zone::Front;
    filters::zoneFromInt(currentZone, &z);
    return z;
}

// A shape whose Bitnum is zero or negative falls back to the general maximum, so the prompts get a
// usable upper limit.
int bitnum() { return state::state().shape.Bitnum > 0 ? state::state().shape.Bitnum : state::cap::MaxNumber; }

}  // namespace

// --------------------------------------------------------------- plumbing

void GAgan::pressOption(QRadioButton* option) {
    // The palette is copied, changed in one role and set back, which keeps the option's other
    // colours. The check mark is set in code because superFilterPress reports the press as
    // handled.
    QPalette pal = option->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    option->setPalette(pal);
    option->setChecked(true);
}

// Returns true when the press belonged to a super filter and has been dealt with, prompts and run
// included; false leaves the event to others. The right button becomes 2 (record a step), any
// other button becomes 1 (run).
bool GAgan::superFilterPress(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* m = static_cast<QMouseEvent*>(event);
    const int button = m->button() == Qt::RightButton ? 2 : 1;
    // The three buttons share one handler; their index selects both the filter kind and the
    // recorded step kind.
    for (int i = 0; i < 3; ++i)
        if (watched == Option25[size_t(i)]) {
            Option25_MouseDown(i, button);
            return true;
        }
    if (watched == Option27)
        Option27_MouseDown(button);
    else if (watched == Option28)
        Option28_MouseDown(button);
    else if (watched == Option26)
        Option26_MouseDown(button);
    else if (watched == Option30)
        Option30_MouseDown(button);
    else if (watched == Option31)
        Option31_MouseDown(button);
    else if (watched == Option43)
        Option43_MouseDown(button);
    else
        return false;
    return true;
}

void GAgan::tellRunFailure(const filters::RunResult& r, const QString& what) {
    if (r.outcome != filters::RunResult::Failed) return;
    common::NormalCursorWhile normal;
    plat::prompter().message(filters::failureMessage(what, r.error, r.errorNumber, r.sqliteCode),
                             plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
}

// The failure is told first, then the grid is refreshed whatever the outcome, so a failed or
// cancelled run also ends with the rows the list really has.
bool GAgan::finishRun(const filters::RunResult& r) {
    tellRunFailure(r, QStringLiteral("过滤没有完成，列表保持过滤前的样子。"));
    ShowRemainingRows();
    return r.ok();
}

// ------------------------------------------- conflict, companion, keep numbers

void GAgan::Option25_MouseDown(int Index, int Button) {
    common::WaitCursor wait;
    pressOption(Option25[size_t(Index)]);
    const auto count =
        askWithRetry(QStringLiteral("相生号：所选号码只部分出现的组合将全部被过滤，全部出现的组合保留；\n"
                                    "相克号：所选号码全部同时出现的组合将被过滤。\n请输入号码个数（1~5）："),
                     QStringLiteral("相生/相克个数"), QStringLiteral("2"), filters::checkNumberCount);
    // Leaving here keeps the previous answers untouched. From the next line on they are
    // overwritten, so a Cancel among the numbers leaves the new count with the remaining places at
    // 0, and nothing is run or recorded.
    if (!count) return;
    StepAnswer = *count;
    NumberPattern.clear();
    EnteredNumbers.fill(0);
    for (int i = 1; i <= *count; ++i) {
        const auto n = askNumber(QStringLiteral("请输入第%1个相克数").arg(i), QStringLiteral("相克数输入"), bitnum());
        if (!n) return;
        EnteredNumbers[size_t(i - 1)] = *n;
    }
    if (Button == 2) {
        // The places not asked for are stored as 0. With a count of 2 and the numbers 7 and 12,
        // the step holds sknum 2, sk0 7, sk1 12 and 0 in sk2 to sk4.
        QVariantMap s{{QStringLiteral("sknum"), *count}};
        for (int i = 0; i < 5; ++i) s[QStringLiteral("sk%1").arg(i)] = EnteredNumbers[size_t(i)];
        // Index 0, 1, 2 gives the step kinds 10, 11, 12, so these three enum values must stay
        // consecutive and in the order of the buttons.
        recordStepWith(StepConflictNumbers + Index, s);
        return;
    }
    Option25up(Index);
}

// Takes its input from StepAnswer and EnteredNumbers instead of asking, so whoever calls it must
// set both first; Option25_MouseDown does so through its prompts.
void GAgan::Option25up(int Index) {
    if (!list_ || Index < 0 || Index > 2) return;
    // The clamp keeps a negative or too large stored count from moving the end iterator outside
    // EnteredNumbers. The limit itself must not exceed that array's ten entries.
    const int count = std::clamp(StepAnswer.toInt(), 0, filters::MaxEnteredNumbers);
    std::vector<int> numbers(EnteredNumbers.begin(), EnteredNumbers.begin() + count);
    NumberPattern = filters::numberPattern(numbers);
    // `ownCommands_` is handed over so that the change signal the shared list sends during the run
    // can be recognised as this window's own.
    const filters::RunResult r = lists::runFilterCommand(ownCommands_, this, [&](const auto& hook) {
        // The index is cast straight to the kind, so the order of NumberFilterKind must match the
        // order of the Option25 buttons.
        return filters::runNumberFilter(*list_, static_cast<filters::NumberFilterKind>(Index), numbers, hook);
    });
    finishRun(r);
}

// --------------------------------------------------------- history filters

void GAgan::askHistory(int level, int Button) {
    common::WaitCursor wait;
    // The button numbers do not follow the levels: level 1 is Option27, level 2 is Option28 and
    // level 3 is Option26. superFilterPress and the ...up members rely on the same pairing.
    QRadioButton* option = level == 1 ? Option27 : level == 2 ? Option28 : Option26;
    pressOption(option);
    QString prompt = QStringLiteral(
        "请输入过滤检索历史号码的期数，所填数字表示最近前若干期，缺省将检索所有期，所检索到的历史开出号码将被滤除。");
    if (level != 1) prompt += QStringLiteral("花费的时间可能较长，请您稍等！");
    for (;;) {
        // The default is the number of draws in the history, so a plain OK asks for the full
        // depth.
        const QString answer =
            ask(prompt, QStringLiteral("历史过滤"), QString::number(state::state().history.DrawCount))
                .value_or(QString());
        // An accepted depth falls through to StepAnswer below. A complaint answered with OK asks
        // again, starting from the default.
        const BoxVerdict v = filters::checkHistoryDepth(answer);
        if (v.kind == BoxVerdict::End) return;
        if (v.kind == BoxVerdict::Complain) {
            if (complain(v, plat::mb::OKCancel) != plat::mb::OK) return;
            continue;
        }
        StepAnswer = v.value;
        break;
    }
    if (Button == 2) {
        // Level 1 gives 4 + 1 - 1 = 4 and level 3 gives 6, the consecutive StepHistorySameLevel
        // values.
        recordStepWith(StepHistorySameLevel1 + level - 1, {{QStringLiteral("sknum"), StepAnswer}});
        return;
    }
    if (level == 1)
        Option27up();
    else if (level == 2)
        Option28up();
    else
        Option26up();
}

// Works from the depth in StepAnswer and the zone current at the time of the run. `level` is cast
// directly, so HistoryLevel must keep the values 1 to 3 for these levels.
void GAgan::runHistory(int level) {
    if (!list_) return;
    const filters::RunResult r = lists::runFilterCommand(ownCommands_, this, [&](const auto& hook) {
        return filters::runHistoryFilter(*list_, static_cast<filters::HistoryLevel>(level), zoneOf(CurrentZone),
                                         state::state().history, StepAnswer.toLongLong(), hook);
    });
    finishRun(r);
}

void GAgan::Option27_MouseDown(int Button) { askHistory(1, Button); }
void GAgan::Option28_MouseDown(int Button) { askHistory(2, Button); }
void GAgan::Option26_MouseDown(int Button) { askHistory(3, Button); }
void GAgan::Option27up() { runHistory(1); }
void GAgan::Option28up() { runHistory(2); }
void GAgan::Option26up() { runHistory(3); }

// ------------------------------------------------------------ group filters

void GAgan::askGroups(bool keep, int Button) {
    common::WaitCursor wait;
    pressOption(keep ? Option30 : Option31);
    const state::State& s = state::state();
    // The highest number accepted for both the group numbers and the bankers. It depends on the
    // zone, and each zone's size falls back to its maximum when the shape gives none.
    const int limit = filters::numberLimit(zoneOf(CurrentZone), bitnum(),
                                           s.shape.BitnumHou > 0 ? s.shape.BitnumHou : state::cap::MaxNumberHou);
    for (;;) {  // a bad banker count starts over here
        const auto count =
            askWithRetry(QStringLiteral("请输入相克数字的总数目，大小必须在1~9之间。"),
                         QStringLiteral("相克号码总个数"), QStringLiteral("4"), filters::checkGroupCount);
        if (!count) return;
        StepAnswer = *count;
        const QString opening = keep ? QStringLiteral("请输入保留数字的出现最高数目，大小必须在1~")
                                     : QStringLiteral("请输入相克数字的出现最低数目，大小必须在1~");
        // Asks for the group size until it fits the count just entered. The complaint has only an
        // OK button, so Cancel in the input box is the way out.
        for (;;) {
            const auto answer = ask(
                opening + QString::number(*count) + QStringLiteral("之间。") +
                    QStringLiteral("若组合的号码中含有设置个数以上的号码与相克数字中的相同，那么该组号码将被过滤掉"),
                QStringLiteral("相克号码组个数"), QStringLiteral("2"));
            if (!answer) return;  // Cancel ends here too; an empty OK is answered below
            const BoxVerdict v = filters::checkGroupSize(*answer, *count);
            if (v.kind == BoxVerdict::Accept) {
                GroupSize = v.value;
                break;
            }
            complain(v, plat::mb::OKOnly);
        }
        NumberPattern.clear();
        // Cleared on each round, since a bad banker count brings the user back through all these
        // prompts and a smaller count must not leave old numbers behind.
        EnteredNumbers.fill(0);
        for (int i = 1; i <= *count; ++i) {
            const auto n = askNumber(QStringLiteral("请输入第%1个相克数").arg(i), QStringLiteral("相克数输入"), limit);
            if (!n) return;
            EnteredNumbers[size_t(i - 1)] = *n;
        }
        const QString bankerPrompt = keep ? QStringLiteral(
                                                "请输入保留数字的总胆数目（每一组生克号中都必须出现的数字个数），大小必"
                                                "须在0~6之间。如果没有胆则此处填0。")
                                          : QStringLiteral(
                                                "请输入相克数字的总胆数目（每一组生克号中都必须出现的数字个数），大小必"
                                                "须在0~6之间。如果没有胆则此处填0。");
        const QString answer =
            ask(bankerPrompt, QStringLiteral("相克号码总个数"), QStringLiteral("0")).value_or(QString());
        // The raw text is kept until the check accepts it and the number replaces it below. If the
        // prompts end here, the text stays, which is why runGroups converts the value with a test.
        GroupBankerCount = answer;
        const BoxVerdict bv = filters::checkBankerCount(answer);
        if (bv.kind == BoxVerdict::End) return;
        if (bv.kind == BoxVerdict::Complain) {
            if (complain(bv, plat::mb::OKCancel) != plat::mb::OK) return;
            continue;
        }
        GroupBankerCount = bv.value;
        GroupBankers.fill(0);
        // With a banker count of 0 the loop does not run and GroupBankers stays all 0.
        for (int i = 1; i <= bv.value; ++i) {
            const auto n = askNumber(QStringLiteral("请输入第%1%2")
                                         .arg(i)
                                         .arg(keep ? QStringLiteral("个保留胆") : QStringLiteral("个相克胆")),
                                     keep ? QStringLiteral("保留胆输入") : QStringLiteral("相克胆输入"), limit);
            if (!n) return;
            GroupBankers[size_t(i - 1)] = *n;
        }
        break;
    }
    if (Button == 2) {
        // The recorded step must carry everything runGroups reads apart from the zone: the count,
        // the group size, the bankers packed into one text, and all ten number places, unused ones
        // as 0.
        QVariantMap s{{QStringLiteral("sknum"), StepAnswer},
                      {QStringLiteral("skzu"), GroupSize},
                      {QStringLiteral("dan"), filters::bankersText(GroupBankers, GroupBankerCount)}};
        for (int i = 0; i < 10; ++i) s[QStringLiteral("sk%1").arg(i)] = EnteredNumbers[size_t(i)];
        recordStepWith(keep ? StepKeepGroups : StepConflictGroups, s);
        return;
    }
    if (keep)
        Option30up();
    else
        Option31up();
}

// Builds the filter from the stored answers alone, so it also serves calls without prompts. Count,
// group size, numbers and bankers must be set beforehand.
void GAgan::runGroups(bool keep) {
    if (!list_) return;
    filters::GroupFilterSpec groupFilter;
    groupFilter.kind = keep ? filters::GroupFilterKind::Keep : filters::GroupFilterKind::Conflict;
    groupFilter.zone = zoneOf(CurrentZone);
    const int count = std::clamp(StepAnswer.toInt(), 0, filters::MaxGroupNumbers);
    groupFilter.numbers.assign(EnteredNumbers.begin(), EnteredNumbers.begin() + count);
    groupFilter.groupSize = GroupSize;
    bool ok = false;
    // A banker count that is not a number, or is out of range, leaves the banker list empty, and
    // the filter then runs without bankers.
    const int bankers = GroupBankerCount.toInt(&ok);
    if (ok && bankers >= 0 && bankers <= filters::MaxBankers)
        groupFilter.bankers.assign(GroupBankers.begin(), GroupBankers.begin() + bankers);
    const filters::RunResult r = lists::runFilterCommand(
        ownCommands_, this, [&](const auto& hook) { return filters::runGroupFilter(*list_, groupFilter, hook); });
    finishRun(r);
}

void GAgan::Option30_MouseDown(int Button) { askGroups(true, Button); }
void GAgan::Option31_MouseDown(int Button) { askGroups(false, Button); }
void GAgan::Option30up() { runGroups(true); }
void GAgan::Option31up() { runGroups(false); }

// ------------------------------------------------------------ group template

void GAgan::cmdAdmb_Click() {
    // In the window of the group template itself the same button empties the template instead of
    // adding to it.
    if (source_ == lists::ListSource::GroupTemplate) return ClearGroupTemplate();
    if (!list_) return;
    {
        // The block ends the normal cursor before the wait cursor below begins.
        common::NormalCursorWhile normal;
        if (plat::prompter().message(filters::addToTemplateQuestion(), plat::mb::OKCancel,
                                     filters::addToTemplateTitle()) != plat::mb::OK)
            return;
    }
    common::WaitCursor wait;
    // The add only reads the list and leaves the grid as it is.
    // Held across the run, so that what its read found can be told after.
    const auto templ = filters::groupTemplateOf(*list_);
    auto add = [&](bool replaceUnreadable) {
        return lists::runFilterCommand(ownCommands_, this, [&](const auto& hook) {
            return filters::addToGroupTemplate(*list_, hook, replaceUnreadable);
        });
    };
    // The first attempt does not replace a template that cannot be read; it reports it through
    // `unreadable`. Only after a Yes is the add repeated with permission to replace.
    filters::TemplateAddResult r = add(false);
    if (r.unreadable) {
        // The question says what the read found; the notice would say it again.
        if (templ) templ->takeNotice();
        {
            // The second button, No, is the default, so pressing Enter does not replace the
            // template.
            common::NormalCursorWhile normal;
            if (plat::prompter().message(filters::replaceUnreadableTemplateQuestion(r),
                                         plat::mb::YesNo | plat::mb::Exclamation | plat::mb::DefaultButton2,
                                         filters::addToTemplateTitle()) != plat::mb::Yes)
                return;
        }
        r = add(true);
    }
    // Told after the run because the run may be what reads the template. When the question above
    // was asked, that read's notice has already been taken.
    if (templ) tellNotice(*templ);
    // `r` holds the last attempt, so this covers the first add as well as the replacing one.
    if (r.outcome == filters::RunResult::Failed) {
        common::NormalCursorWhile normal;
        plat::prompter().message(filters::failureMessage(QStringLiteral("没有加入组号模板，模板保持原样。"), r.error,
                                                         r.errorNumber, r.sqliteCode),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("数据库错误"));
    }
}

void GAgan::Option43_MouseDown(int Button) {
    common::WaitCursor wait;
    pressOption(Option43);
    if (Button == 2) {
        // This filter asks nothing and has no settings of its own, so the step is recorded by its
        // kind alone.
        recordStepWith(StepTemplateSame, {});
        return;
    }
    Option43up();
}

void GAgan::Option43up() {
    if (!list_) return;
    // Held across the run, as in cmdAdmb_Click, so that a notice from reading the template can be
    // told afterwards.
    const auto templ = filters::groupTemplateOf(*list_);
    const filters::RunResult r = lists::runFilterCommand(
        ownCommands_, this, [&](const auto& hook) { return filters::runTemplateSameNumbers(*list_, hook); });
    if (templ) tellNotice(*templ);
    tellRunFailure(r, QStringLiteral("过滤没有完成，列表保持过滤前的样子。"));
    // The remaining bets with their flag column under "选择".
    shownPage_ = 0;
    // Bound directly rather than through finishRun, whose refresh would not show the flag column.
    // It happens after a failed run too.
    bindView(betlist::BetList::View::ofRemaining(), int(betlist::ListModel::Extra::Excluded),
             {filters::templateFilterColumnHeader()});
    // The count is read from the model, so this must follow bindView.
    setWindowTitle(filters::templateFilterCaption(gridModel()->rowCount()));
}

}  // namespace zonepick::listwindows
