// The parameter side of the list window: the zone tab, the lookup and keep
// modes, the period lists and bounds from history, the digit-only boxes and
// the parameter filters. The handlers read the controls, call the plain code
// of zonepick/filters and show what it left.
#include "zonepick/listwindows/GAgan.h"

#include "common/base/waitcursor.h"
#include "common/betlist/listmodel.h"
#include "common/filters/boxkeys.h"
#include "common/filters/paramfilter.h"
#include "common/platform/prompter.h"
#include "zonepick/filters/filters_common.h"
#include "zonepick/filters/paramfilter.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/state/rangeboxes.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace zonepick::listwindows {

namespace {

using zonepick::lists::ParamMember;
using M = lists::ParamMember;

// Each member's box array, option button and handler, by Check1 index.
struct MemberControls {
    // These are pointers to members, not to controls: they say which field of a window to use and
    // are resolved with this->*. One constant table therefore serves whatever window asks, even
    // before its controls are built.
    GAgan::Boxes GAgan::*boxes;
    QRadioButton* GAgan::*option;
    GAgan::MemberHandler handler;
};

// The rows are found by the numeric value of ParamMember, so their order is part of the meaning.
// Two rows swapped would still compile and give a parameter the boxes and handler of another.
// Counting from 0, FirstLastDiff is row 15 and CustomInterval row 21, the same numbers applyZone
// and customCaption use on Check1.
constexpr MemberControls kMembers[] = {
    {&GAgan::Text2, &GAgan::Option23, &GAgan::FilterSum},
    {&GAgan::Text3, &GAgan::Option3, &GAgan::FilterSumLastDigit},
    {&GAgan::Text4, &GAgan::Option2, &GAgan::FilterConsecutiveCount},
    {&GAgan::Text5, &GAgan::Option4, &GAgan::FilterEvenCount},
    {&GAgan::Text6, &GAgan::Option5, &GAgan::FilterBigCount},
    {&GAgan::Text7, &GAgan::Option8, &GAgan::FilterBigLastDigitCount},
    {&GAgan::Text8, &GAgan::Option9, &GAgan::FilterCount1To10},
    {&GAgan::Text9, &GAgan::Option10, &GAgan::FilterCount11To20},
    {&GAgan::Text10, &GAgan::Option11, &GAgan::FilterCount21Up},
    {&GAgan::Text12, &GAgan::Option13, &GAgan::FilterPosition1},
    {&GAgan::Text13, &GAgan::Option14, &GAgan::FilterPosition2},
    {&GAgan::Text14, &GAgan::Option15, &GAgan::FilterPosition3},
    {&GAgan::Text15, &GAgan::Option16, &GAgan::FilterPosition4},
    {&GAgan::Text16, &GAgan::Option17, &GAgan::FilterPosition5},
    {&GAgan::Text19, &GAgan::Option6, &GAgan::FilterMaxGap},
    {&GAgan::Text20, &GAgan::Option7, &GAgan::FilterFirstLastDiff},
    {&GAgan::Text21, &GAgan::Option20, &GAgan::FilterRepeatCount},
    {&GAgan::Text22, &GAgan::Option24, &GAgan::FilterAcValue},
    {&GAgan::Text27, &GAgan::Option12, &GAgan::FilterOmissionSpread},
    {&GAgan::Text28, &GAgan::Option39, &GAgan::FilterSmallSum},
    {&GAgan::Text29, &GAgan::Option40, &GAgan::FilterBigSum},
    {&GAgan::Text66, &GAgan::Option66, &GAgan::FilterCustomInterval},
    {&GAgan::Text23, &GAgan::Option32, &GAgan::FilterOddSum},
    {&GAgan::Text24, &GAgan::Option33, &GAgan::FilterEvenSum},
    {&GAgan::Text25, &GAgan::Option34, &GAgan::FilterLastDigitSum},
    {&GAgan::Text26, &GAgan::Option35, &GAgan::FilterOmissionSum},
    {&GAgan::Text30, &GAgan::Option41, &GAgan::FilterSameLastDigitCount},
};
// This checks the number of rows, not their order: a new member has to be put at its own place by
// hand.
static_assert(std::size(kMembers) == lists::ParamMemberCount, "a row for each parameter member");

const QString kPeriodTip = QStringLiteral("选择检索期数范围来检索历史号码参数最值或均值差幅自动设置过滤条件");

// The combo box is editable, so its text can be something other than a listed percentage. A text
// that yields no 16-bit number counts as 0.
int spreadPercent(const QComboBox* c) { return lists::toInt16(lists::boxNumber(c->currentText())).value_or(0); }

// A null text leaves the box empty, and a width of 0 leaves it free to grow, as the value lists
// need. The parent owns the box.
QLineEdit* box(QWidget* parent, const QString& name, const char* text, int width) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    if (text) b->setText(QString::fromUtf8(text));
    if (width > 0) b->setFixedWidth(width);
    return b;
}

}  // namespace

// Gives the window's own array, so the pointers in it are the ones buildParamControls stored. For
// most members the slots are low, high, count and value list. CustomInterval is the exception: its
// slots 0 and 1 bound the number of hits, 2 and 3 are the ends of the interval, and its list is
// TxtZdqj.
const GAgan::Boxes& GAgan::paramBoxes(ParamMember m) const { return this->*kMembers[size_t(m)].boxes; }

GAgan::MemberHandler GAgan::memberHandler(ParamMember m) { return kMembers[size_t(m)].handler; }

// ------------------------------------------------------------------ layout

void GAgan::buildParamControls(QWidget* panel, QBoxLayout* lay) {
    TabStrip1 = new QTabBar(panel);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    // The order of the tabs is fixed by applyZone, which selects the tab at the zone number less
    // one.
    for (const char* t : {"前区参数过滤", "后区参数过滤", "全区参数过滤"}) TabStrip1->addTab(QString::fromUtf8(t));
    lay->addWidget(TabStrip1);

    auto* Frame1 = new QGroupBox(QStringLiteral("参数检索设置方式"), panel);
    auto* f1 = new QGridLayout(Frame1);
    Option21 = new QRadioButton(QStringLiteral("均值差幅查询"), Frame1);
    Option22 = new QRadioButton(QStringLiteral("范围查询"), Frame1);
    Option36 = new QRadioButton(QStringLiteral("最值查询（出现概率最大的若干个参数）"), Frame1);
    Option22->setChecked(true);
    Combo2 = new QComboBox(Frame1);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    for (const char* p :
         {"100", "90", "80", "75", "70", "66", "60", "50", "40", "33", "30", "25", "20", "16", "12", "10", "05"})
        Combo2->addItem(QString::fromLatin1(p));
    Combo2->setCurrentIndex(0);
    Combo2->setFixedWidth(64);
    Combo1[lists::AllParamsRow] = new QComboBox(Frame1);
    f1->addWidget(Option21, 0, 0);
    f1->addWidget(Combo2, 0, 1);
    f1->addWidget(new QLabel(QStringLiteral("%"), Frame1), 0, 2);
    f1->addWidget(Option22, 0, 3);
    f1->addWidget(Option36, 1, 0, 1, 4);
    f1->addWidget(new QLabel(QStringLiteral("所有参数检索"), Frame1), 2, 0);
    f1->addWidget(Combo1[lists::AllParamsRow], 2, 1, 1, 3);
    lay->addWidget(Frame1);

    auto* Frame4 = new QGroupBox(QStringLiteral("参数过滤设置方式"), panel);
    auto* kl = new QHBoxLayout(Frame4);
    Option1[0] = new QRadioButton(QStringLiteral("保留"), Frame4);
    Option1[1] = new QRadioButton(QStringLiteral("排除"), Frame4);
    Option1[0]->setChecked(true);
    kl->addWidget(Option1[0]);
    kl->addWidget(Option1[1]);
    kl->addStretch();
    lay->addWidget(Frame4);

    // One row a parameter: its button, the bounds (Frame9) or in the
    // most-probable mode the value list (Frame10), and its period list.
    auto* Frame2 = new QGroupBox(QStringLiteral("参数过滤选择"), panel);
    auto* g = new QGridLayout(Frame2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    int r = 0;
    // Two numbers run side by side: row is the parameter's number in the lists and the index into
    // Combo1, while r is merely the line of the grid. Changing the order on screen therefore
    // leaves the period lists with their parameters.
    for (int row : lists::screenRowOrder()) {
        const lists::ParamInfo& info = *lists::paramOfRow(row);
        const auto m = info.member;
        auto* opt = new QRadioButton(QString::fromUtf8(info.caption), Frame2);
        opt->setObjectName(QString::fromLatin1(info.option));
        opt->installEventFilter(this);
        // The button is kept twice: by member, so that paramControlEvent can find the member from
        // a press, and in its named field, which code such as applyZone uses directly.
        paramOptions_[size_t(m)] = opt;
        this->*kMembers[size_t(m)].option = opt;
        Boxes& b = this->*kMembers[size_t(m)].boxes;
        const QString name = QString::fromLatin1(info.boxes);
        b[0] = box(Frame2, name + QStringLiteral("(0)"), info.low, 44);
        b[1] = box(Frame2, name + QStringLiteral("(1)"), info.high, 44);
        // Box 2 says how many of the most frequent values to fetch, and box 3 receives them. Box 3
        // gets no fixed width because the list can be long.
        b[2] = box(Frame2, name + QStringLiteral("(2)"), info.count, 32);
        b[3] = box(Frame2, name + QStringLiteral("(3)"), nullptr, 0);
        b[3]->setMinimumWidth(150);
        auto* to = new QLabel(QStringLiteral("到"), Frame2);
        auto* ge = new QLabel(QStringLiteral("个"), Frame2);
        g->addWidget(opt, r, 0);
        g->addWidget(b[0], r, 1);
        g->addWidget(to, r, 2);
        g->addWidget(b[1], r, 3);
        // The value list takes the place of the bounds (a position's parity
        // boxes stay beside it); a long list shows whole in its tip.
        g->addWidget(b[2], r, 1);
        g->addWidget(ge, r, 2);
        g->addWidget(b[3], r, 3);
        QLineEdit* list = b[3];
        // The list is both sender and context, so the connection ends with the box. The plain
        // pointer is captured, not the reference b.
        connect(list, &QLineEdit::textChanged, list, [list](const QString& t) { list->setToolTip(t.trimmed()); });
        // The two groups share grid columns 1 to 3, so only one of them may be visible at a time.
        // showValueLists swaps them by these arrays; a widget added to those cells must join one
        // of the groups or it will lie over the other.
        boundsWidgets_[size_t(m)] = {b[0], to, b[1]};
        listWidgets_[size_t(m)] = {b[2], ge, b[3]};
        if (lists::isPosition(m)) {
            const int k = lists::positionOf(m);
            auto* odd = new QCheckBox(QStringLiteral("奇"), Frame2);
            auto* even = new QCheckBox(QStringLiteral("偶"), Frame2);
            odd->setChecked(true);
            even->setChecked(true);
            // Position k owns Check2(2k+2) for odd and Check2(2k+3) for even: 4 and 5 for position
            // 1, 12 and 13 for position 5. applyZone and paramFilterSpec use the same sum, and the
            // recorded parities run over 4 to 13.
            Check2[size_t(2 * k + 2)] = odd;
            Check2[size_t(2 * k + 3)] = even;
            g->addWidget(odd, r, 7);
            g->addWidget(even, r, 8);
        }
        Combo1[size_t(row)] = new QComboBox(Frame2);
        g->addWidget(Combo1[size_t(row)], r, 9);
        // Joining digitBoxes_ only marks the boxes for screening. The event filter is installed on
        // them in connectParamControls, so this has to happen before that call.
        if (info.digitKeys)
            for (QLineEdit* e : b) digitBoxes_ << e;
        ++r;
    }
    // The custom interval: (3) 至 (2) 区间个数：(0) 到 (1) 个; the listed
    // numbers of the most-probable mode stand over the interval.
    Option66 = new QRadioButton(QStringLiteral("自定区间"), Frame2);
    Option66->setObjectName(QStringLiteral("Option66"));
    Option66->installEventFilter(this);
    paramOptions_[size_t(M::CustomInterval)] = Option66;
    g->addWidget(Option66, r, 0);
    auto* cl = new QHBoxLayout;
    // Box 3 is the start of the interval and box 2 its end, the order in which paramFilterSpec
    // reads them. With the opening values the interval is 0 to 9, and 0 to 9 of its numbers may
    // occur.
    Text66[3] = box(Frame2, QStringLiteral("Text66(3)"), "0", 44);
    Text66[2] = box(Frame2, QStringLiteral("Text66(2)"), "9", 44);
    Text66[0] = box(Frame2, QStringLiteral("Text66(0)"), "0", 44);
    Text66[1] = box(Frame2, QStringLiteral("Text66(1)"), "9", 44);
    auto* zhi = new QLabel(QStringLiteral("至"), Frame2);
    TxtZdqj = new QLineEdit(Frame2);
    TxtZdqj->setObjectName(QStringLiteral("TxtZdqj"));
    TxtZdqj->setPlaceholderText(QStringLiteral("号码用空格分开"));
    TxtZdqj->hide();
    // These three give way to TxtZdqj in the most-probable mode. The hit bounds are left out of
    // the group, as they apply to the interval and to the listed numbers alike.
    intervalWidgets_ = {Text66[3], zhi, Text66[2]};
    cl->addWidget(Text66[3]);
    cl->addWidget(zhi);
    cl->addWidget(Text66[2]);
    cl->addWidget(TxtZdqj, 1);
    cl->addWidget(new QLabel(QStringLiteral("区间个数："), Frame2));
    cl->addWidget(Text66[0]);
    cl->addWidget(new QLabel(QStringLiteral("到"), Frame2));
    cl->addWidget(Text66[1]);
    cl->addWidget(new QLabel(QStringLiteral("个"), Frame2));
    cl->addStretch();
    g->addLayout(cl, r, 1, 1, 9);
    // Column 10 is empty and takes the spare width, so the controls stay together at the left.
    g->setColumnStretch(10, 1);
    lay->addWidget(Frame2);

    for (int i = 0; i < lists::PeriodRows; ++i) {
        QComboBox* c = Combo1[size_t(i)];
        if (!c) continue;
        c->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
        c->setPlaceholderText(lists::periodPlaceholder());
        c->setToolTip(kPeriodTip);
        c->setMinimumContentsLength(6);
    }

    auto* posBox = new QGroupBox(panel);
    auto* pl = new QHBoxLayout(posBox);
    // The boxes are counted from 1 to match their captions; the other loops over ChkBt start at 1
    // too.
    for (int k = 1; k <= 7; ++k) {
        ChkBt[size_t(k)] = new QCheckBox(QStringLiteral("%1位").arg(k), posBox);
        ChkBt[size_t(k)]->setObjectName(QStringLiteral("ChkBt(%1)").arg(k));
        ChkBt[size_t(k)]->setChecked(true);
        ChkBt[size_t(k)]->setToolTip(QStringLiteral("彩色参数是否按照所选位计算过滤"));
        pl->addWidget(ChkBt[size_t(k)]);
    }
    // The back numbers of the whole draw always count.
    ChkBt[6]->setEnabled(false);
    ChkBt[7]->setEnabled(false);
    pl->addStretch();
    lay->addWidget(posBox);
}

// Has to run after the controls are built and digitBoxes_ is filled. Radio buttons send toggled
// both when they go on and when they go off, so most handlers here act on the first alone;
// Option36 needs both, to show and to hide the value lists.
void GAgan::connectParamControls() {
    connect(Option1[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetKeepMode(0);
    });
    connect(Option1[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetKeepMode(1);
    });
    // The boxes follow the selected lookup mode, whatever selected it.
    connect(Option21, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        // The shared state learns the mode before the display changes. When Option36 is the button
        // being left, its own handler runs as well; both show the bounds, so the order of the two
        // signals does not matter.
        st_->Bounds = lists::BoundsMode::MeanSpread;
        SelectMeanSpreadMode();
    });
    connect(Option22, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        st_->Bounds = lists::BoundsMode::MinMax;
        SelectMinMaxMode();
    });
    connect(Option36, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            st_->Bounds = lists::BoundsMode::MostProbable;
            SelectMostProbableMode();
        } else {
            LeaveMostProbableMode();
        }
    });
    // The signal activated comes from a choice by the user, not from setCurrentIndex in code.
    // Filling or clearing the period lists therefore starts no search of the history.
    for (int i = 0; i < lists::PeriodRows; ++i)
        if (QComboBox* c = Combo1[size_t(i)])
            connect(c, &QComboBox::activated, this, [this, i] { ComputeParamBounds(i); });
    // The tolerance boxes already have this filter from buildIntegratedControls. Qt does not add
    // the same filter object twice, so each event still comes once.
    for (QLineEdit* e : digitBoxes_) e->installEventFilter(this);
    // Option22 was checked before anything was connected, so no signal has set the display for it.
    // Without these calls the bounds and the value lists would both stand in the same cells.
    const bool lists = Option36->isChecked();
    showValueLists(lists);
    customCaption(lists ? QStringLiteral("指定号码") : QStringLiteral("自定区间"));
}

// Serves two kinds of control: a press on a parameter's button goes to its handler, and input into
// the digit boxes is screened. True means the control does not get the event.
bool GAgan::paramControlEvent(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < lists::ParamMemberCount; ++i) {
            // The button is recognised by its pointer, and the index where it is found is the
            // ParamMember itself.
            if (watched != paramOptions_[size_t(i)]) continue;
            auto* m = static_cast<QMouseEvent*>(event);
            const int button = m->button() == Qt::RightButton ? 2 : m->button() == Qt::MiddleButton ? 4 : 1;
            const Qt::KeyboardModifiers k = m->modifiers();
            const int shift =
                (k & Qt::ShiftModifier ? 1 : 0) | (k & Qt::ControlModifier ? 2 : 0) | (k & Qt::AltModifier ? 4 : 0);
            (this->*memberHandler(ParamMember(i)))(button, shift);
            // The radio button does not see the press; runParamMember selects it through
            // pressOption instead.
            return true;
        }
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || !digitBoxes_.contains(edit)) return false;
    // A member's value list (box 3) takes the separators its reader reads.
    bool list = false;
    for (int i = 0; i < lists::ParamMemberCount; ++i) list = list || paramBoxes(ParamMember(i))[3] == edit;
    // Judges a whole text, where AcceptNumericKey below judges one character. The same test is
    // handed to both helpers, so text that comes in one piece meets the same rule in either.
    const auto takes = [list](const QString& t) { return common::filters::acceptsNumericText(t, list); };
    // The helper answers in three ways: true eats the event, false lets it through at once, and no
    // value means that the checks below still have to decide.
    if (const auto eaten = common::filters::eatsOtherInput(*edit, *event, takes)) return *eaten;
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (const auto eaten = common::filters::eatsShortcut(*k, takes)) return *eaten;
    // Enter is eaten with a beep, so it reaches neither the line edit nor a default button of the
    // window.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        QApplication::beep();
        return true;
    }
    // The text of the key decides, not its code. Backspace carries character 8 and so passes as an
    // editing key, while a letter goes on to the check below. One character that is not accepted
    // rejects the whole key press.
    const QString typed = k->text();
    // Editing keys and shortcuts (arrows, Delete, Ctrl+C) carry no character to screen.
    if (typed.isEmpty() || typed[0].unicode() < 32 || typed[0].unicode() == 127) return false;
    for (QChar c : typed)
        if (!AcceptNumericKey(c.unicode(), list)) {
            QApplication::beep();
            return true;
        }
    return false;
}

// --------------------------------------------------------------- the zone tab

void GAgan::applyZone(int zone) {
    CurrentZone = zone == state::FrontZone || zone == state::BackZone ? zone : state::WholeZone;
    const lists::ZoneControls z = lists::zoneControls(CurrentZone);
    HistoryTable = z.historyTable;
    for (int i = 0; i < lists::ParamMemberCount; ++i) {
        const auto m = ParamMember(i);
        QRadioButton* opt = paramOptions_[size_t(i)];
        opt->setEnabled(z.option[size_t(i)]);
        opt->setVisible(z.optionShown[size_t(i)]);
        Check1[size_t(i)]->setEnabled(z.check[size_t(i)]);
        // Its option and tick box have been set above; only the boxes are passed over.
        if (m == M::CustomInterval) continue;  // its boxes belong to no zone
        for (QLineEdit* b : paramBoxes(m)) b->setEnabled(z.boxes[size_t(i)]);
        if (lists::isPosition(m)) {
            const int k = lists::positionOf(m);
            Check2[size_t(2 * k + 2)]->setEnabled(z.boxes[size_t(i)]);
            Check2[size_t(2 * k + 3)]->setEnabled(z.boxes[size_t(i)]);
        }
    }
    for (int k = 1; k <= 7; ++k) {
        ChkBt[size_t(k)]->setEnabled(z.chkBt[size_t(k)]);
        ChkBt[size_t(k)]->setVisible(z.chkBtShown[size_t(k)]);
    }
    Option27->setEnabled(z.option27);
    // An empty caption means the zone has none of its own for this button, so the text already
    // there stays.
    if (!z.option27Caption.isEmpty()) Option27->setText(z.option27Caption);
    Option28->setText(z.option28Caption);
    Option26->setText(z.option26Caption);
    Option7->setText(z.firstLastCaption);
    // Check1(15) is the tick box of FirstLastDiff, the member of Option7, so both show the same
    // caption.
    Check1[15]->setText(z.firstLastCaption);
    // Selecting the tab from code would otherwise send currentChanged, as if the user had changed
    // the zone once more. The blocker lasts to the end of the function.
    const QSignalBlocker quiet(TabStrip1);
    TabStrip1->setCurrentIndex(CurrentZone - 1);
}

// The argument is a zone number, not a tab index, since it goes to applyZone unchanged. The zone
// comes first because it sets HistoryTable, from which both ways of filling the boxes read; the
// other way round the bounds would come from the zone just left.
void GAgan::TabStrip1_Click(int tab) {
    applyZone(tab);
    // Every row over the period chosen for all of them, or over every draw.
    if (Combo1[lists::AllParamsRow]->currentIndex() < 0)
        FillOpeningBounds();
    else
        ComputeParamBounds(lists::AllParamsRow);
}

// ------------------------------------------------------ periods and bounds

void GAgan::FillPeriodLists() {
    for (QComboBox* c : Combo1) {
        c->clear();
        for (const lists::PeriodItem& p : lists::periodItems()) c->addItem(p.text, p.draws);
        // Adding the first item can make it current, so the selection is cleared after the
        // filling. An index of -1 shows the placeholder and is what the other methods take for no
        // period chosen.
        c->setCurrentIndex(-1);
    }
}

// Fills both kinds of box, the bounds and the value lists, so that a change of lookup mode finds
// values in either. The threshold 0 takes in every draw. ComputeParamBounds, in contrast, fills
// only the kind in use.
void GAgan::FillOpeningBounds() {
    for (int row : lists::boundsRowOrder()) {
        const lists::ParamInfo& info = *lists::paramOfRow(row);
        const Boxes& b = paramBoxes(info.member);
        // The first argument is 1 for the mean spread and 0 for lowest and highest. With the
        // most-probable mode selected it is 0 as well, so the hidden bounds then hold the plain
        // range.
        state::FillRange(Option21->isChecked() ? 1 : 0, b[0], b[1], QString::fromLatin1(info.column), 0, HistoryTable,
                         spreadPercent(Combo2));
    }
    for (int row : lists::valueListRowOrder()) {
        const lists::ParamInfo& info = *lists::paramOfRow(row);
        const Boxes& b = paramBoxes(info.member);
        // A count that does not fit leaves the row's list as it is.
        if (const auto n = lists::countOf(b[2]->text())) {
            state::BuildCsGailv(*n, b[3], QString::fromLatin1(info.column), 0, HistoryTable);
            b[3]->setCursorPosition(0);  // the most frequent values in sight
        }
    }
}

// Index is a row of Combo1: a parameter's own row, or AllParamsRow to fill the parameters
// together. An index out of range, a row without a list or a list with nothing chosen changes
// nothing.
void GAgan::ComputeParamBounds(int Index) {
    if (Index < 0 || Index >= lists::PeriodRows) return;
    QComboBox* c = Combo1[size_t(Index)];
    if (!c || c->currentIndex() < 0) return;
    const int drawCount = state::state().history.DrawCount;
    auto threshold = [&] { return lists::periodThreshold(drawCount, c->currentData().toInt()); };
    const bool lists = Option36->isChecked();
    // The threshold comes from the list that was used, not from the list of the row being filled.
    // Called for AllParamsRow, it gives the rows one common period whatever their own lists show.
    auto one = [&](int row) {
        const lists::ParamInfo& info = *lists::paramOfRow(row);
        const Boxes& b = paramBoxes(info.member);
        const QString column = QString::fromLatin1(info.column);
        if (lists) {
            // As at the opening, a count that cannot be read leaves the present list in place
            // instead of clearing it.
            if (const auto n = lists::countOf(b[2]->text())) {
                state::BuildCsGailv(*n, b[3], column, threshold(), HistoryTable);
                b[3]->setCursorPosition(0);
            }
        } else {
            state::FillRange(Option21->isChecked() ? 1 : 0, b[0], b[1], column, threshold(), HistoryTable,
                             spreadPercent(Combo2));
        }
    };
    if (Index != lists::AllParamsRow) {
        one(Index);
        return;
    }
    // The two modes walk different row orders, because the sets of rows with bounds and with value
    // lists are given separately.
    for (int row : lists ? lists::valueListRowOrder() : lists::boundsRowOrder()) one(row);
}

// ------------------------------------------------------ the mode switches

void GAgan::SetKeepMode(int) { KeepMode = Option1[0]->isChecked(); }

// Swaps visibility only: the hidden boxes keep their texts, and panelSettings still reads them.
// The custom interval has its own widgets to swap, since its boxes are not laid out like those of
// the other rows.
void GAgan::showValueLists(bool on) {
    valueListsShown_ = on;
    for (int i = 0; i < lists::ParamMemberCount; ++i) {
        for (QWidget* w : boundsWidgets_[size_t(i)]) w->setVisible(!on);
        for (QWidget* w : listWidgets_[size_t(i)]) w->setVisible(on);
    }
    for (QWidget* w : intervalWidgets_) w->setVisible(!on);
    TxtZdqj->setVisible(on);
}

void GAgan::customCaption(const QString& caption) {
    Option66->setText(caption);
    // Check1(21) is the tick box of CustomInterval, so the button and the tick box change their
    // wording together.
    Check1[21]->setText(caption);
}

// Changes the display and computes nothing: the bounds keep their values until a period is chosen
// or the zone changes.
void GAgan::SelectMeanSpreadMode() {
    Combo2->setEnabled(true);
    showValueLists(false);
    customCaption(QStringLiteral("自定区间"));
}

void GAgan::SelectMinMaxMode() {
    showValueLists(false);
    customCaption(QStringLiteral("自定区间"));
}

void GAgan::SelectMostProbableMode() {
    showValueLists(true);
    customCaption(QStringLiteral("指定号码"));
}

void GAgan::LeaveMostProbableMode() {
    // If Option36 is selected after all, the value lists belong on screen and nothing is hidden.
    if (Option36->isChecked()) return;
    showValueLists(false);
    customCaption(QStringLiteral("自定区间"));
}

bool GAgan::AcceptNumericKey(int KeyAscii, bool list) { return lists::acceptsKey(KeyAscii, list); }

// ------------------------------------------------------------- the filters

filters::ParamFilterSpec GAgan::paramFilterSpec(ParamMember m) const {
    filters::ParamFilterSpec s;
    s.value.member = m;
    s.value.zone = CurrentZone;
    for (int k = 1; k <= 7; ++k) s.value.ticked[size_t(k)] = ChkBt[size_t(k)]->isChecked();
    s.value.mostProbable = Option36->isChecked();
    s.value.ctx = filters::contextOf(state::state());
    // The context is taken from the shared state first and the interval fields are then written
    // over it. In the other order the values typed here would be lost.
    s.value.ctx.customLow = lists::intervalEnd(Text66[3]->text());
    s.value.ctx.customHigh = lists::intervalEnd(Text66[2]->text());
    s.value.ctx.customList = TxtZdqj->text();
    // KeepMode is used, not the Option1 button, because the integrated run sets a mode of its own
    // while it collects the filters of its members.
    s.keep = KeepMode;
    s.caption = paramOptions_[size_t(m)]->text();
    const Boxes& b = paramBoxes(m);
    s.low = b[0]->text();
    s.high = b[1]->text();
    s.list = b[3]->text();
    if (m == M::CustomInterval) {
        // Box 3 of the interval is its start, not a list, so the text copied above is dropped; the
        // listed numbers travel in customList. Boxes 0 and 1 are right as low and high: they bound
        // how many numbers fall in the interval.
        s.list.clear();
        s.intervalLow = Text66[3]->text();
        s.intervalHigh = Text66[2]->text();
    }
    if (lists::isPosition(m)) {
        const int k = lists::positionOf(m);
        s.odd = Check2[size_t(2 * k + 2)]->isChecked();
        s.even = Check2[size_t(2 * k + 3)]->isChecked();
    }
    return s;
}

// The common body of the parameter handlers. Depending on button and shift it either hands its
// filter to the integrated run or filters the list by this parameter alone.
void GAgan::runParamMember(ParamMember m, int Button, int Shift) {
    common::WaitCursor wait;
    pressOption(paramOptions_[size_t(m)]);
    // Tested before the list, because in this mode nothing is filtered here. Outside an integrated
    // run integratedCalls_ is null, and such a call does no more than select the button.
    if (filters::callModeOf(Button, Shift) == filters::FilterCallMode::CountMisses) {
        // The integrated filter counts its members' misses in one pass.
        if (integratedCalls_) integratedCalls_->push_back(paramFilterSpec(m));
        return;
    }
    if (!list_) return;
    const filters::ParamFilterSpec filter = paramFilterSpec(m);
    // A member with nothing to compute in the window's zone leaves the list as it is.
    if (!filters::paramFilterRuns(filter)) return;
    // The wait cursor is set for the whole function; the message is shown with the normal one for
    // as long as it is open.
    if (const auto why = filters::refusal(filter)) {
        common::NormalCursorWhile normal;
        plat::prompter().message(*why, plat::mb::OKOnly | plat::mb::Exclamation, filter.caption);
        return;
    }
    const filters::RunResult r = lists::runFilterCommand(
        ownCommands_, this, [&](const auto& hook) { return filters::runParamFilter(*list_, filter, hook); });
    tellRunFailure(r, QStringLiteral("过滤没有完成，列表保持过滤前的样子。"));
    const lists::ParamInfo& info = lists::paramInfo(m);
    // A parameter with a grid header passes it on with true; one without passes false and an empty
    // text. The rows are shown after a failure too, once the user has been told.
    ShowRemainingRows(info.gridHeader != nullptr, info.gridHeader ? QString::fromUtf8(info.gridHeader) : QString());
}

// One function a parameter, since kMembers stores pointers to members with this signature and such
// a pointer cannot carry the ParamMember along. The member named in each body must be that of its
// row in the table, or a press would read another parameter's boxes.
void GAgan::FilterSum(int Button, int Shift) { runParamMember(M::Sum, Button, Shift); }
void GAgan::FilterSumLastDigit(int Button, int Shift) { runParamMember(M::SumLastDigit, Button, Shift); }
void GAgan::FilterConsecutiveCount(int Button, int Shift) { runParamMember(M::ConsecutiveCount, Button, Shift); }
void GAgan::FilterEvenCount(int Button, int Shift) { runParamMember(M::EvenCount, Button, Shift); }
void GAgan::FilterBigCount(int Button, int Shift) { runParamMember(M::BigCount, Button, Shift); }
void GAgan::FilterBigLastDigitCount(int Button, int Shift) { runParamMember(M::BigLastDigitCount, Button, Shift); }
void GAgan::FilterCount1To10(int Button, int Shift) { runParamMember(M::Count1To10, Button, Shift); }
void GAgan::FilterCount11To20(int Button, int Shift) { runParamMember(M::Count11To20, Button, Shift); }
void GAgan::FilterCount21Up(int Button, int Shift) { runParamMember(M::Count21Up, Button, Shift); }
void GAgan::FilterPosition1(int Button, int Shift) { runParamMember(M::Position1, Button, Shift); }
void GAgan::FilterPosition2(int Button, int Shift) { runParamMember(M::Position2, Button, Shift); }
void GAgan::FilterPosition3(int Button, int Shift) { runParamMember(M::Position3, Button, Shift); }
void GAgan::FilterPosition4(int Button, int Shift) { runParamMember(M::Position4, Button, Shift); }
void GAgan::FilterPosition5(int Button, int Shift) { runParamMember(M::Position5, Button, Shift); }
void GAgan::FilterMaxGap(int Button, int Shift) { runParamMember(M::MaxGap, Button, Shift); }
void GAgan::FilterFirstLastDiff(int Button, int Shift) { runParamMember(M::FirstLastDiff, Button, Shift); }
void GAgan::FilterRepeatCount(int Button, int Shift) { runParamMember(M::RepeatCount, Button, Shift); }
void GAgan::FilterAcValue(int Button, int Shift) { runParamMember(M::AcValue, Button, Shift); }
void GAgan::FilterOmissionSpread(int Button, int Shift) { runParamMember(M::OmissionSpread, Button, Shift); }
void GAgan::FilterSmallSum(int Button, int Shift) { runParamMember(M::SmallSum, Button, Shift); }
void GAgan::FilterBigSum(int Button, int Shift) { runParamMember(M::BigSum, Button, Shift); }
// Uses the same path as the others; what is special about the interval is settled in
// paramFilterSpec.
void GAgan::FilterCustomInterval(int Button, int Shift) { runParamMember(M::CustomInterval, Button, Shift); }
void GAgan::FilterOddSum(int Button, int Shift) { runParamMember(M::OddSum, Button, Shift); }
void GAgan::FilterEvenSum(int Button, int Shift) { runParamMember(M::EvenSum, Button, Shift); }
void GAgan::FilterLastDigitSum(int Button, int Shift) { runParamMember(M::LastDigitSum, Button, Shift); }
void GAgan::FilterOmissionSum(int Button, int Shift) { runParamMember(M::OmissionSum, Button, Shift); }
void GAgan::FilterSameLastDigitCount(int Button, int Shift) { runParamMember(M::SameLastDigitCount, Button, Shift); }

}  // namespace zonepick::listwindows
