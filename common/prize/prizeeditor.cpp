/*
 * Builds and runs a tabbed editor for prize levels, where a derived class supplies the rules, the
 * hit controls and the storage. The derived constructor calls build, then LoadPrizeRules, which
 * has loadRules fill the levels through showLevel. After that the tab bar alone decides which
 * panel is in front and enabled. Level names go to the derived class as they are picked, while
 * amounts stay in their boxes until OK parses them together and hands them over as one vector. The
 * helpers before the class hold the amount-box state and the parsing.
 */
#include "common/prize/prizeeditor.h"

#include "common/base/ownedwindows.h"
#include "common/platform/prompter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace common {
inline namespace prize {

namespace {

// The state lives on the box itself as a dynamic property. A box that never had it set yields an
// invalid variant, which reads as false, so it counts as not switched.
const char* const kSwitched = "prizeAmountSwitched";

class AmountSwitch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Any key, before the box handles it: a key that only moves the
        // focus switches the box too.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            // ShortcutOverride comes ahead of KeyPress for the same key, so the second event
            // usually finds the box already switched.
            if (auto* box = qobject_cast<QLineEdit*>(watched); box && !prizeAmountSwitched(box))
                switchPrizeAmountBox(box);
        }
        // The event is not consumed, so the key that caused the switch still reaches the box:
        // typing 1 over 500 first gives 0000500, then 1000500.
        return false;
    }
};

}  // namespace

void showPrizeAmount(QLineEdit* box, std::int32_t money) {
    // The mask has to go before the text is set, or the plain number would be fitted into the
    // seven places from the left.
    box->setInputMask(QString());
    box->setProperty(kSwitched, false);
    box->setText(QString::number(money));
}

// The box is the filter's parent and deletes it along with itself.
void installPrizeAmountSwitch(QLineEdit* box) { box->installEventFilter(new AmountSwitch(box)); }

void switchPrizeAmountBox(QLineEdit* box) {
    // A second call must not run the rest: it would pad a half-typed amount with zeros and move
    // the cursor back to the start.
    if (prizeAmountSwitched(box)) return;
    QString digits;
    for (QChar c : box->text())
        if (c >= u'0' && c <= u'9') digits += c;
    if (digits.size() > PrizeAmountPlaces) digits = digits.right(PrizeAmountPlaces);
    box->setProperty(kSwitched, true);
    box->setEnabled(true);
    box->setInputMask(QStringLiteral("9999999;_"));
    // 500 becomes 0000500. Without digits the text stays empty and the mask shows seven blanks,
    // which parsePrizeAmount refuses.
    box->setText(digits.isEmpty() ? QString() : digits.rightJustified(PrizeAmountPlaces, QLatin1Char('0')));
    box->setCursorPosition(0);
}

bool prizeAmountSwitched(const QLineEdit* box) { return box->property(kSwitched).toBool(); }

std::optional<std::int32_t> parsePrizeAmount(const QString& shown) {
    // The length limit also keeps the sum below in range: the largest result is 9999999, far
    // inside 32 bits.
    if (shown.isEmpty() || shown.size() > PrizeAmountPlaces) return std::nullopt;
    std::int32_t v = 0;
    for (QChar c : shown) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

PrizeAmounts readPrizeAmounts(const QStringList& shown) {
    PrizeAmounts r;
    for (int i = 0; i < shown.size(); ++i) {
        const auto money = parsePrizeAmount(shown[i]);
        if (!money) {
            // Amounts read before the bad one are dropped, so a caller cannot store part of a set:
            // "0000500", "00__000" gives no amounts and firstBad 1. An empty list is ok, with no
            // amounts.
            r.amounts.clear();
            r.firstBad = i;
            return r;
        }
        r.amounts.push_back(*money);
    }
    return r;
}

QString prizeAmountErrorText(const QString& rule, const QString& shown) {
    // Both values go into one arg call, so a "%2" inside the caption is not taken for a
    // placeholder.
    return QStringLiteral(
               "“%1”的单注中奖金额“%2”不是7位数字，各项金额都没有保存。\n"
               "输入奖金额应为7位,不足应用'0'补齐7位!")
        .arg(rule, shown);
}

const QString& prizeAmountErrorTitle() {
    static const QString title = QStringLiteral("输入错误");
    return title;
}

int ctrlTabTarget(int key, Qt::KeyboardModifiers modifiers, int current, int count) {
    // The keypad flag is ignored, but Shift or Alt beside Ctrl gives -1. With four tabs, 3 leads
    // to 0, and so does a current of -1.
    if (key != Qt::Key_Tab || (modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier || count < 1) return -1;
    return current + 1 >= count ? 0 : current + 1;
}

void checkOnly(QButtonGroup* group, QAbstractButton* button) {
    // An exclusive group cannot clear its last checked button.
    group->setExclusive(false);
    // setChecked emits toggled for the buttons that change but not clicked, so handlers of user
    // clicks do not run.
    for (QAbstractButton* b : group->buttons()) b->setChecked(b == button);
    group->setExclusive(true);
}

PrizeEditor::PrizeEditor(QWidget* parent) : QWidget(parent) { common::makeOwnedWindow(this); }

QString PrizeEditor::tabCaption(int level) const {
    return level >= 1 && level <= levels() ? tabs_[size_t(level - 1)].caption : QString();
}

// Calls the virtual buildHits and buildBesideOk, so it cannot run from this class's own
// constructor. The control vectors are only appended to, and index i in each of them must stay the
// level of tab i.
void PrizeEditor::build(const QString& objectName, const std::vector<Tab>& tabs, const QString& note) {
    tabs_ = tabs;
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("中奖规则管理"));

    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->setExpanding(false);
    tbsOptions->setUsesScrollButtons(true);
    panels = new QStackedWidget(this);
    for (int i = 0; i < levels(); ++i) {
        const int tab = tbsOptions->addTab(tabs_[size_t(i)].caption);
        tbsOptions->setTabToolTip(tab, tabs_[size_t(i)].toolTip);
        tbsOptions->setTabData(tab, QStringLiteral("pz") + QString::number(i + 1));

        auto* panel = new QWidget(panels);
        panel->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Picture1.push_back(panel);
        auto* row = new QHBoxLayout(panel);
        row->addWidget(buildHits(i, panel), 1);

        auto* right = new QVBoxLayout;
        right->addWidget(new QLabel(QStringLiteral("奖项等级设定:"), panel));
        auto* combo = new QComboBox(panel);
        combo->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        combo->setEditable(true);
        // Pressing Enter on typed text adds no entry, so the list remains exactly the offered
        // names.
        combo->setInsertPolicy(QComboBox::NoInsert);
        Combo1.push_back(combo);
        right->addWidget(combo);
        // activated fires only for a choice by the user, so refilling the list in showLevel stores
        // nothing.
        connect(combo, &QComboBox::activated, this, [this, i](int chosen) { Combo1_Click(i, chosen); });
        right->addWidget(new QLabel(QStringLiteral("单注中奖金额:"), panel));
        auto* money = new QLineEdit(panel);
        money->setObjectName(QStringLiteral("MaskEdBox1_%1").arg(i));
        money->setMaxLength(PrizeAmountPlaces);
        installPrizeAmountSwitch(money);
        MaskEdBox1.push_back(money);
        right->addWidget(money);
        right->addStretch();
        row->addLayout(right);
        panels->addWidget(panel);
    }

    Label2 = new QLabel(note, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    QPalette p = Label2->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label2->setPalette(p);
    cmdOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);

    auto* top = new QVBoxLayout(this);
    top->addWidget(tbsOptions);
    top->addWidget(panels, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2, 1);
    auto* okColumn = new QVBoxLayout;
    if (QWidget* beside = buildBesideOk()) okColumn->addWidget(beside);
    okColumn->addWidget(cmdOK);
    bottom->addLayout(okColumn);
    top->addLayout(bottom);

    // Connected last on purpose: adding the first tab already emits currentChanged, and
    // tbsOptions_Click would then index Picture1 before it has its panels.
    connect(tbsOptions, &QTabBar::currentChanged, this, [this](int) { tbsOptions_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &PrizeEditor::cmdOK_Click);
}

void PrizeEditor::showLevel(int index, const QString& name, std::int32_t money) {
    if (index < 0 || index >= levels()) return;
    QComboBox* combo = Combo1[size_t(index)];
    combo->clear();
    combo->addItems(offeredNames());
    // Filling an empty combo box selects its first entry; clearing the selection keeps that from
    // passing for the stored name.
    combo->setCurrentIndex(-1);
    // A stored name that is no entry of the list shows as it is.
    combo->setEditText(name);
    showPrizeAmount(MaskEdBox1[size_t(index)], money);
}

void PrizeEditor::LoadPrizeRules() {
    loadRules();
    tbsOptions->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when the first tab is already current,
    // and the panels would keep their old enabled state.
    tbsOptions_Click();
}

void PrizeEditor::tbsOptions_Click() {
    const int tab = tbsOptions->currentIndex();
    // With no current tab (-1) this disables all panels, and the stack keeps the page it had.
    for (int i = 0; i < levels(); ++i) Picture1[size_t(i)]->setEnabled(i == tab);
    if (tab >= 0) panels->setCurrentIndex(tab);
}

void PrizeEditor::Combo1_Click(int index, int chosen) {
    if (index < 0 || index >= levels()) return;
    QComboBox* combo = Combo1[size_t(index)];
    if (chosen < 0 || chosen >= combo->count()) return;
    // Controls count from 0 and stored levels from 1: the first tab's combo box stores level 1.
    storeLevelName(index + 1, combo->itemText(chosen));
}

void PrizeEditor::cmdOK_Click() {
    QStringList shown;
    // displayText keeps the blank places that text() drops.
    for (QLineEdit* box : MaskEdBox1) shown << box->displayText();
    // The boxes are read in level order, so firstBad is at once a tab index and a box index. An
    // untouched box still shows its plain number, and "500" parses without padding.
    const PrizeAmounts read = readPrizeAmounts(shown);
    if (!read.ok()) {
        const int bad = read.firstBad;
        // Changing the tab enables the bad box's panel through tbsOptions_Click; in a disabled
        // panel the box could not take the focus below.
        tbsOptions->setCurrentIndex(bad);
        plat::prompter().message(prizeAmountErrorText(tabCaption(bad + 1), shown[bad]),
                                 plat::mb::OKOnly | plat::mb::Exclamation, prizeAmountErrorTitle());
        MaskEdBox1[size_t(bad)]->setFocus();
        return;
    }
    storeAmounts(read.amounts);
    close();
}

void PrizeEditor::keyPressEvent(QKeyEvent* event) {
    // Only keys that the focused child left unaccepted arrive here; those that are not Ctrl+Tab go
    // on to QWidget.
    const int target = ctrlTabTarget(event->key(), event->modifiers(), tbsOptions->currentIndex(), tbsOptions->count());
    if (target < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    tbsOptions->setCurrentIndex(target);
    event->accept();
}

}  // namespace prize
}  // namespace common
