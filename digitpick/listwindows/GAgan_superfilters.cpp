// The history and keep/conflict filters of the list window's 超级过滤 frame:
// the prompts ask through the prompter, the plain filter code runs over the
// list, the grid shows what remains.
#include "common/base/waitcursor.h"
#include "common/history/historyprompts.h"
#include "common/lists/listwindowparts.h"
#include "common/lists/runprogress.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "digitpick/filters/filters_groups.h"
#include "digitpick/filters/filters_history.h"
#include "digitpick/filters/filters_numbers.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/session/shellmenus.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace digitpick::listwindows {

namespace {

using filters::HistoryFilter;

// One option per history filter, in the frame's order (the step kinds'):
// its prompt is its MouseDown, its executor what the prompt and the replay run.
struct HistoryOption {
    // A pointer to the window's member rather than to a button: one table serves every window of
    // the class, and each use reads it through its own window, as in this->*h.option.
    // buildSuperFilters fills the member, so the table gives a usable button only after that.
    QRadioButton* GAgan::*option;
    const char* name;
    const char* caption;
    HistoryFilter filter;
    // The step kind written to the filter template when the right button records this option
    // instead of running it.
    int kind;
    void (GAgan::*prompt)(int Button);
    // Takes no argument: the number of draws comes from st->StepAnswer, which the prompt or the
    // replay must have set beforehand.
    void (GAgan::*executor)();
};

// The row's place is its identity. The Ask and up handlers pass it as a fixed number, and the
// replay computes it as the step kind minus StepHistoryParity, so Option26 is row 3 in
// AskHistorySameLevel3, in Option26up and for StepHistorySameLevel3. Moving a row means changing
// all three.
const HistoryOption kHistory[] = {
    {&GAgan::Option2, "Option2", "历史奇偶检索滤", HistoryFilter::Parity, StepHistoryParity, &GAgan::AskHistoryParity,
     &GAgan::Option2up},
    {&GAgan::Option27, "Option27", "历史同7号滤", HistoryFilter::Exact, StepHistorySameLevel1,
     &GAgan::AskHistorySameLevel1, &GAgan::Option27up},
    {&GAgan::Option28, "Option28", "历史同6号滤", HistoryFilter::Same6, StepHistorySameLevel2,
     &GAgan::AskHistorySameLevel2, &GAgan::Option28up},
    {&GAgan::Option26, "Option26", "历史同5号滤", HistoryFilter::Same5, StepHistorySameLevel3,
     &GAgan::AskHistorySameLevel3, &GAgan::Option26up},
    {&GAgan::Option5, "Option5", "历史同4号滤", HistoryFilter::Same4, StepHistorySameLevel4,
     &GAgan::AskHistorySameLevel4, &GAgan::Option5up},
    {&GAgan::Option6, "Option6", "历史同3号滤", HistoryFilter::Same3, StepHistorySameLevel5,
     &GAgan::AskHistorySameLevel5, &GAgan::Option6up},
    {&GAgan::Option7, "Option7", "历史同2号滤", HistoryFilter::Same2, StepHistorySameLevel6,
     &GAgan::AskHistorySameLevel6, &GAgan::Option7up},
};
// Checks that there are as many rows as history step kinds. It does not check their order, so two
// swapped rows would still compile.
static_assert(std::size(kHistory) == size_t(StepHistorySameLevel6 - StepHistoryParity + 1));

const QString kInputError() { return QStringLiteral("输入错误"); }

QString freeOrderQuestion() {
    return QStringLiteral(
        "选择该选项后，相生相克过滤所选择的号码将不根据先后顺序对应组合结果，而是组合结果任意位出现满足相应生克或者过滤"
        "号码条件的都将被滤掉。"
        "过滤时直接比较每注的各位数字，不需要事先排序，不会多花时间。"
        "选择“取消”也按任意位对应，下次选择“否”时再询问。请继续？");
}

void complain(const QString& text) {
    // The callers hold a wait cursor for the whole handler; the normal one returns while the box
    // is open and ends with this function.
    common::NormalCursorWhile normal;
    plat::prompter().message(text, plat::mb::OKOnly | plat::mb::Exclamation, kInputError());
}

// nullopt when the box is cancelled.
std::optional<QString> ask(const QString& prompt, const QString& title, const QString& def = {}) {
    common::NormalCursorWhile normal;
    return plat::prompter().inputEx(prompt, title, def);
}

// A count within 1..high; an empty answer or Cancel ends (nullopt).
std::optional<int> askCount(const QString& prompt, const QString& title, const QString& def, int high,
                            bool emptyComplains) {
    // Each refused answer is followed by a complaint and the same question again with the same
    // default. With emptyComplains set, an empty answer goes on to the number checks, and only
    // Cancel ends the loop.
    for (;;) {
        const auto answer = ask(prompt, title, def);
        if (!answer || (!emptyComplains && answer->trimmed().isEmpty())) return std::nullopt;
        if (!plat::isNumeric(*answer)) {
            complain(QStringLiteral("请输入数字"));
            continue;
        }
        // A number can still be refused here for its range: with high 5, an answer of 6 gives no
        // count, the complaint names 1~5, and the loop asks again.
        if (const auto n = filters::countAnswer(*answer, 1, high)) return n;
        complain(QStringLiteral("请输入1~%1之间的数字").arg(high));
    }
}

// `count` digits, each asked until it is one; Cancel ends (nullopt) and
// leaves the list as it is.
std::optional<std::array<int, 10>> askEntries(int count, const QString& what, const QString& title) {
    // Ten slots whatever the count, with 0 in those not asked for. The index is not checked, so
    // count must not exceed 10. The caller gets the digits only when all of them have been
    // entered.
    std::array<int, 10> entries{};
    for (int i = 1; i <= count; ++i) {
        for (;;) {
            const auto answer = ask(QStringLiteral("请输入第%1%2").arg(i).arg(what), title);
            if (!answer) return std::nullopt;
            if (const auto v = filters::entryAnswer(*answer)) {
                entries[size_t(i - 1)] = *v;
                break;
            }
            // The answer is already refused at this point; the test only picks the message, one
            // for text that is no number and one for a number outside the range.
            if (!plat::isNumeric(*answer))
                complain(QStringLiteral("请输入数字"));
            else
                complain(QStringLiteral("请输入%1~%2之间的数字").arg(filters::EntryLow).arg(filters::EntryHigh));
        }
    }
    return entries;
}

// superFilterPress consumes the mouse press, so the button would not select itself; it is checked
// here. The blue is set before any question is asked and stays when the prompt is cancelled.
void markPressed(QRadioButton* option) {
    QPalette pal = option->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    option->setPalette(pal);
    option->setChecked(true);
}

// The stored answer may be a double from the history prompt, an int from a count prompt, or text.
// Going through the string form reads them all alike, and text that is no number counts as 0.
double answerNumber(const QVariant& v) {
    const QString t = v.toString();
    return plat::isNumeric(t) ? plat::leadingNumber(t.trimmed()) : 0;
}

// Writes sk1 to sk<count>, including slots nobody filled. Two entered numbers 3 and 8 with count 7
// give sk1=3, sk2=8 and 0 in sk3 to sk7, so a reader needs the sknum column to tell entries from
// filler.
QVariantMap enteredColumns(const std::array<int, 10>& e, int count) {
    QVariantMap m;
    for (int i = 1; i <= count; ++i) m[QStringLiteral("sk%1").arg(i)] = e[size_t(i - 1)];
    return m;
}

}  // namespace

// Needs Frame3, its layout and PositionCount to be set already. The window becomes the event
// filter of each button, and superFilterPress later finds the handler by comparing button
// pointers.
void GAgan::buildSuperFilters() {
    auto add = [this](const QString& name, const QString& caption, const QString& tip) {
        auto* o = new QRadioButton(caption, Frame3);
        o->setObjectName(name);
        if (!tip.isEmpty()) o->setToolTip(tip);
        o->installEventFilter(this);
        Frame3Layout->addWidget(o);
        return o;
    };
    for (const HistoryOption& h : kHistory) {
        QString tip;
        if (h.filter == HistoryFilter::Parity)
            tip = QStringLiteral("检索指定期数内的历史号码的奇偶性，与之奇偶性相同的当前组合将被过滤掉");
        else if (h.filter == HistoryFilter::Exact)
            tip = QStringLiteral("检索指定期数号码，凡当前组合与之相同的组合将被过滤");
        else
            tip = QStringLiteral("在指定期数内检索历史号码的基本号，每组有%1个号码与之相同则滤掉")
                      .arg(filters::historyThreshold(h.filter));
        // Stores the new button in the window's own member named by the table row, which is what
        // the prompts and the press handler read.
        this->*h.option = add(QLatin1String(h.name), QString::fromUtf8(h.caption), tip);
        // A bet shares at most the game's positions with a draw: a filter that
        // needs more would never remove one, so the game does not offer it.
        if (filters::historyThreshold(h.filter) > PositionCount) (this->*h.option)->hide();
    }
    // The order carries meaning: index 0, 1 or 2 is added to StepConflictNumbers for the recorded
    // step and cast to betlist::NumberKind for the run. Reordering the captions alone would make a
    // button run another rule.
    const char* const numbers[3] = {"相克号过滤", "相生号过滤", "保留号过滤"};
    for (int i = 0; i < 3; ++i)
        Option25[size_t(i)] = add(QStringLiteral("Option25_%1").arg(i), QString::fromUtf8(numbers[i]), {});
    Option3 = add(QStringLiteral("Option3"), QStringLiteral("相克号分组过滤"), {});
    Option4 = add(QStringLiteral("Option4"), QStringLiteral("保留号分组过滤"), {});
    // Red until first pressed, then blue like every pressed option.
    for (QRadioButton* o : {Option3, Option4}) {
        // The same palette role that markPressed sets, so the first press replaces the red.
        QPalette pal = o->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
        o->setPalette(pal);
    }
}

bool GAgan::superFilterPress(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* m = static_cast<QMouseEvent*>(event);
    // Right gives 2, which the handlers take as "record a step"; middle gives 4 and any other
    // button 1, and both of these run the filter.
    const int button = m->button() == Qt::RightButton ? 2 : m->button() == Qt::MiddleButton ? 4 : 1;
    for (const HistoryOption& h : kHistory)
        if (watched == this->*h.option) {
            (this->*h.prompt)(button);
            // The press ends here, unlike on a parameter row's option, where it goes on to the
            // button. The handler has already checked the option through markPressed.
            return true;
        }
    for (int i = 0; i < 3; ++i)
        if (watched == Option25[size_t(i)]) {
            Option25_MouseDown(i, button);
            return true;
        }
    if (watched == Option3) {
        AskConflictGroups(button);
        return true;
    }
    if (watched == Option4) {
        AskKeepGroups(button);
        return true;
    }
    return false;
}

// Only a chosen 否 frees the order. With neither 是 nor 否 chosen, the numbers are still matched by
// position.
bool GAgan::orderBound() const { return !Option1[3]->isChecked(); }

void GAgan::confirmFreeOrder() {
    // The free order reads each bet's digits as it matches them: nothing is
    // sorted beforehand, and the question says so. Either answer leaves 否
    // chosen; OK only settles it for this opening.
    const int answer = plat::prompter().message(freeOrderQuestion(), plat::mb::OKCancel, QStringLiteral("是否选定"));
    if (answer == plat::mb::OK) st->SortedStringsReady = true;
}

// ------------------------------------------------------------ history filters

void GAgan::askHistory(int which, int Button) {
    // The index is not checked here; the seven Ask handlers pass 0 to 6.
    const HistoryOption& h = kHistory[which];
    common::WaitCursor wait;
    markPressed(this->*h.option);
    std::optional<double> n;
    {
        common::NormalCursorWhile normal;
        // The parity prompt's complaints have OK alone; the others' offer Cancel.
        n = common::askDrawCount(plat::prompter(),
                                 QStringLiteral("请输入过滤检索历史号码的期数，所填数字表示最近前若干期，缺省将检索所有"
                                                "期，所检索到的历史开出号码将被滤除。"),
                                 QStringLiteral("历史过滤"), state::state().history.DrawCount,
                                 common::RecountRules{false, h.filter != HistoryFilter::Parity});
    }
    if (!n) {
        // Cancel drops the earlier answer as well, so an old number of draws does not stay behind
        // as if it had just been given.
        st->StepAnswer = QString();
        return;
    }
    // Must come before the executor call, because runHistory takes its number of draws from here
    // and not from a parameter.
    st->StepAnswer = *n;
    if (Button == 2) {
        RecordStep(h.kind, {{QStringLiteral("sknum"), *n}});
        return;
    }
    (this->*h.executor)();
}

void GAgan::AskHistoryParity(int Button) { askHistory(0, Button); }
void GAgan::AskHistorySameLevel1(int Button) { askHistory(1, Button); }
void GAgan::AskHistorySameLevel2(int Button) { askHistory(2, Button); }
void GAgan::AskHistorySameLevel3(int Button) { askHistory(3, Button); }
void GAgan::AskHistorySameLevel4(int Button) { askHistory(4, Button); }
void GAgan::AskHistorySameLevel5(int Button) { askHistory(5, Button); }
void GAgan::AskHistorySameLevel6(int Button) { askHistory(6, Button); }

// The executors ask nothing, so the prompt and the template replay can share them; both leave the
// number of draws in st->StepAnswer first.
void GAgan::Option2up() { runHistory(0); }
void GAgan::Option27up() { runHistory(1); }
void GAgan::Option28up() { runHistory(2); }
void GAgan::Option26up() { runHistory(3); }
void GAgan::Option5up() { runHistory(4); }
void GAgan::Option6up() { runHistory(5); }
void GAgan::Option7up() { runHistory(6); }

// The replay's step of `which` (kind minus StepHistoryParity).
void GAgan::replayHistory(int which) {
    // A step index outside the table is ignored, and the list stays as it is.
    if (which >= 0 && which < int(std::size(kHistory))) (this->*kHistory[which].executor)();
}

void GAgan::runHistory(int which) {
    if (!list_) return;
    // Filled by the filter run through the pointer passed below. A startRow above 0 means there is
    // a beginning to show; otherwise HistoryStartIssue keeps its earlier value.
    filters::DrawWindow window;
    const double n = answerNumber(st->StepAnswer);
    const betlist::CommandResult r =
        common::runOwnCommand(ownCommands_, windowTitle(), QStringLiteral("正在过滤…"), this, [&](const auto& hook) {
            return filters::runHistoryFilter(*list_, kHistory[which].filter, n, state::state().history, positions(),
                                             &window, hook);
        });
    // A failed run leaves before the start issue, the main window's row and this grid are touched,
    // so they go on showing the state before the filter.
    if (!commandLanded(r, QStringLiteral("过滤没有完成，列表保持过滤前的样子。"))) return;
    if (window.startRow > 0) {
        HistoryStartIssue = window.startIssue;
        // The main window's grid shows where the window began; the draws
        // themselves came from the history, not from the grid.
        session::showMainHistoryRow(window.startRow);
    }
    xianshijb();
}

// ------------------------------------------- conflict, companion, keep numbers

void GAgan::Option25_MouseDown(int Index, int Button) {
    common::WaitCursor wait;
    markPressed(Option25[size_t(Index)]);
    // The upper limit of the count: with five positions, 1 to 5 numbers can be asked for.
    const int p = positions();
    // The count is read once, rounded, and that many numbers are asked and kept.
    const auto count = askCount(
        QStringLiteral("相生表示所选的若干个号码单独出现的时候全部过滤掉，只有全部出现或者全部不出现的时候才保留；"
                       "相克表示所选号码全部同时出现的时候将过滤掉；保留号表示所选的号码只有全部出现的时候才保留。"
                       "请输入相生/相克数字的数目，大小必须在1~%1之间。")
            .arg(p),
        QStringLiteral("相生/相克/保留个数"), QStringLiteral("2"), p, false);
    if (!count) return;
    const auto entries =
        askEntries(*count, QStringLiteral("个相生/相克/保留数"), QStringLiteral("相生/相克/保留数输入"));
    // Cancelling either prompt returns before anything is stored, so the previous answer and
    // numbers in st stay whole. The history prompt differs: its Cancel clears the answer.
    if (!entries) return;
    st->StepAnswer = *count;
    st->NumberPattern.clear();
    st->EnteredNumbers = *entries;
    if (Button == 2) {
        QVariantMap columns = enteredColumns(*entries, 7);
        // The order in force at recording time goes into the step, 1 for matching by position and
        // 0 for the free order, so a replay need not depend on what the screen shows then.
        columns[QStringLiteral("xianhou")] = orderBound() ? 1 : 0;
        columns[QStringLiteral("sknum")] = *count;
        // The three number step kinds must be consecutive and in the order of the Option25 buttons
        // for this sum to name the right one.
        RecordStep(StepConflictNumbers + Index, columns);
        return;
    }
    Option25up(Index);
}

void GAgan::Option25up(int Index) {
    if (!list_) return;
    // The answer may come from a recorded step, so it is bounded again: 12 becomes 10, the size of
    // EnteredNumbers, and text that is no number becomes 0, which leads to the branch without a
    // rule.
    const int count = std::clamp(plat::roundHalfEven(answerNumber(st->StepAnswer)), 0, 10);
    const bool bound = orderBound();
    if (!bound) {
        // The free order keeps the numbers ascending, as it matches them.
        std::sort(st->EnteredNumbers.begin(), st->EnteredNumbers.begin() + count);
        st->SortedStringsReady = true;
    }
    // Copied after the sort, so the pattern and the filter see the numbers in the same order.
    const std::vector<int> entries(st->EnteredNumbers.begin(), st->EnteredNumbers.begin() + count);
    // Made afresh on every run, so no earlier step's pattern stays in it.
    st->NumberPattern = QString::fromLatin1(betlist::digitNumberPattern(entries));
    betlist::CommandResult r;
    if (Index < 0 || Index > 2 || entries.empty()) {
        // No rule: the undo copy is taken and the list shown again.
        common::OwnCommand own(ownCommands_);
        // No filter runs here, so this command's own result is what the check below judges.
        r = list_->takeUndoCopy();
    } else {
        r = common::runOwnCommand(
            ownCommands_, windowTitle(), QStringLiteral("正在过滤…"), this, [&](const auto& hook) {
                // The cast relies on NumberKind having the values 0, 1 and 2 in the order of the
                // buttons; the test above keeps other indexes out.
                return filters::runNumberFilter(*list_, static_cast<betlist::NumberKind>(Index), bound, entries, hook);
            });
    }
    if (!commandLanded(r, QStringLiteral("过滤没有完成，列表保持过滤前的样子。"))) return;
    xianshijb();
}

// ------------------------------------------------------------- group filters

void GAgan::askGroups(bool keep, int Button) {
    common::WaitCursor wait;
    markPressed(keep ? Option4 : Option3);
    const QString what = keep ? QStringLiteral("保留") : QStringLiteral("相克");
    // The default is 4 numbers. Cancel or an empty answer ends the whole question here, while at
    // the next prompt only Cancel does.
    const auto total =
        askCount(QStringLiteral("请输入%1数字的总数目，大小必须在1~%2之间。").arg(what).arg(filters::MaxGroupNumbers),
                 QStringLiteral("%1号码总个数").arg(what), QStringLiteral("4"), filters::MaxGroupNumbers, false);
    if (!total) return;
    // A group cannot be larger than the total just given: with 4 numbers the size may be 1 to 4.
    const auto size = askCount(QStringLiteral("请输入%1数字的分组每组数目，大小必须在1~%2之间。").arg(what).arg(*total),
                               QStringLiteral("%1号码组个数").arg(what), QStringLiteral("2"), *total, true);
    if (!size) return;
    const auto entries = askEntries(*total, QStringLiteral("个%1数").arg(what), QStringLiteral("%1数输入").arg(what));
    if (!entries) return;
    // Total, group size and numbers are stored together once all the prompts are answered, so a
    // Cancel halfway cannot leave a new total beside old numbers.
    st->StepAnswer = *total;
    st->GroupSize = *size;
    st->NumberPattern.clear();
    st->EnteredNumbers = *entries;
    if (Button == 2) {
        // Ten number columns, where a number filter step has seven, because a group filter's total
        // is not limited by the positions of a bet.
        QVariantMap columns = enteredColumns(*entries, 10);
        columns[QStringLiteral("xianhou")] = orderBound() ? 1 : 0;
        columns[QStringLiteral("sknum")] = *total;
        columns[QStringLiteral("skzu")] = *size;
        RecordStep(keep ? StepKeepGroups : StepConflictGroups, columns);
        return;
    }
    if (keep)
        Option4up();
    else
        Option3up();
}

void GAgan::AskConflictGroups(int Button) { askGroups(false, Button); }
void GAgan::AskKeepGroups(int Button) { askGroups(true, Button); }
void GAgan::Option3up() { runGroups(false); }
void GAgan::Option4up() { runGroups(true); }

void GAgan::runGroups(bool keep) {
    if (!list_) return;
    // Bounded again because a replayed step brings its own total; the value is used as an offset
    // into EnteredNumbers just below.
    const int count = std::clamp(plat::roundHalfEven(answerNumber(st->StepAnswer)), 0, filters::MaxGroupNumbers);
    const bool bound = orderBound();
    if (!bound) {
        // The sort goes across all entered numbers, not within each group: 8, 3, 5, 1 becomes 1,
        // 3, 5, 8 whatever the group size. With groups of one the numbers keep the order they were
        // entered in.
        if (st->GroupSize > 1) std::sort(st->EnteredNumbers.begin(), st->EnteredNumbers.begin() + count);
        st->SortedStringsReady = true;
    }
    const std::vector<int> entries(st->EnteredNumbers.begin(), st->EnteredNumbers.begin() + count);
    const int groupSize = st->GroupSize;
    // Set before the run, so the pattern in st is the new one even when the filter does not land.
    st->NumberPattern = QString::fromLatin1(betlist::digitLastGroupPattern(entries, groupSize));
    const betlist::CommandResult r = common::runOwnCommand(
        ownCommands_, windowTitle(), QStringLiteral("正在过滤…"), this,
        [&](const auto& hook) { return filters::runGroupFilter(*list_, keep, bound, entries, groupSize, hook); });
    if (!commandLanded(r, QStringLiteral("过滤没有完成，列表保持过滤前的样子。"))) return;
    xianshijb();
}

}  // namespace digitpick::listwindows
