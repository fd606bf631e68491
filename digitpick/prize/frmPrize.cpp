#include "digitpick/prize/frmPrize.h"

#include "common/platform/prompter.h"
#include "common/prize/prizeeditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace digitpick::prize {

namespace {

const char* const kTips[SpecialLevels] = {"一等奖设置选项", "二等奖设置选项", "三等奖设置选项", "四等奖设置选项",
                                          "五等奖设置选项", "六等奖设置选项", "七等奖设置选项", "八等奖设置选项",
                                          "九等奖设置选项", "十等奖设置选项"};

void checkOnly(QButtonGroup* group, QAbstractButton* button) {
    // An exclusive group cannot clear its last checked button.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(b == button);
    group->setExclusive(true);
}

}  // namespace

DigitPrizeEditor::DigitPrizeEditor(RuleKind kind, QWidget* parent) : QWidget(parent), kind_(kind), app_(rulesApp()) {
    build();
    LoadPrizeRules();
}

QString DigitPrizeEditor::tabCaption(int level) const {
    if (kind_ == RuleKind::Special)
        return QStringLiteral("%1基%2特").arg(6 - (level - 1) / 2).arg(level % 2);
    return QStringLiteral("中%1基").arg(8 - level);
}

QRadioButton* DigitPrizeEditor::Option(int run, int index) const {
    if (index < 0 || index >= int(options_.size()) || run < 0 || run > 7) return nullptr;
    return options_[size_t(index)][size_t(run)];
}

void DigitPrizeEditor::build() {
    const bool special = kind_ == RuleKind::Special;
    setObjectName(special ? QStringLiteral("frmPrize") : QStringLiteral("frmPrize1"));
    setWindowTitle(QStringLiteral("中奖规则管理"));
    resize(560, 420);

    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->setExpanding(false);
    tbsOptions->setUsesScrollButtons(true);
    panels = new QStackedWidget(this);
    options_.assign(size_t(levels()), {});
    for (int i = 0; i < levels(); ++i) {
        const int n = i + 1;
        const int tab = tbsOptions->addTab(tabCaption(n));
        tbsOptions->setTabToolTip(tab, QString::fromUtf8(kTips[i]));
        tbsOptions->setTabData(tab, QStringLiteral("pz") + QString::number(n));

        auto* panel = new QWidget(panels);
        panel->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Picture1.push_back(panel);
        auto* grid = new QGridLayout(panel);

        auto* runs = new QGroupBox(QStringLiteral("正选号"), panel);
        auto* runGrid = new QGridLayout(runs);
        auto* group = new QButtonGroup(runs);
        int slot = 0;
        for (int run = highestRun(); run >= lowestRun(); --run, ++slot) {
            auto* b = new QRadioButton(QStringLiteral("%1数选中").arg(run), runs);
            b->setObjectName(QStringLiteral("Option%1_%2").arg(run).arg(i));
            options_[size_t(i)][size_t(run)] = b;
            group->addButton(b, run);
            runGrid->addWidget(b, slot % 3, slot / 3);
            connect(b, &QRadioButton::clicked, this, [this, i, run] { Option_Click(i, run); });
        }
        grid->addWidget(runs, 0, 0, 4, 1);
        if (special) {
            auto* frame = new QGroupBox(QStringLiteral("特别号"), panel);
            auto* fl = new QVBoxLayout(frame);
            auto* tick = new QCheckBox(QStringLiteral("特别号选中"), frame);
            tick->setObjectName(QStringLiteral("Check1_%1").arg(i));
            fl->addWidget(tick);
            Check1.push_back(tick);
            grid->addWidget(frame, 0, 1, 4, 1);
            connect(tick, &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
        }
        grid->addWidget(new QLabel(QStringLiteral("奖项等级设定:"), panel), 0, 2);
        auto* combo = new QComboBox(panel);
        combo->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        Combo1.push_back(combo);
        grid->addWidget(combo, 1, 2);
        connect(combo, &QComboBox::activated, this, [this, i](int chosen) { Combo1_Click(i, chosen); });
        grid->addWidget(new QLabel(QStringLiteral("单注中奖金额:"), panel), 2, 2);
        auto* money = new QLineEdit(panel);
        money->setObjectName(QStringLiteral("MaskEdBox1_%1").arg(i));
        money->setMaxLength(common::PrizeAmountPlaces);
        common::installPrizeAmountSwitch(money);
        MaskEdBox1.push_back(money);
        grid->addWidget(money, 3, 2);
        panels->addWidget(panel);
    }

    QString note = QStringLiteral("说明:(1)如果本地奖项少于%1种,请将剩余的几种奖金设置为0.   "
                                  "(2)中奖金额修改时必须输入是7位,不足须用0补齐.")
                       .arg(levels());
    if (special) note += QStringLiteral("   (3)“特别号选中”打勾表示“是”,不打勾表示“非”.");
    Label2 = new QLabel(note, this);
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
    auto* right = new QVBoxLayout;
    if (!special) {
        groupPick = new QCheckBox(QStringLiteral("是否组选"), this);
        groupPick->setObjectName(QStringLiteral("Check1"));
        right->addWidget(groupPick);
        connect(groupPick, &QCheckBox::clicked, this, [this](bool on) { saveGroupPick(app_, on); });
    }
    right->addWidget(cmdOK);
    bottom->addLayout(right);
    top->addLayout(bottom);

    connect(tbsOptions, &QTabBar::currentChanged, this, [this](int) { tbsOptions_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &DigitPrizeEditor::cmdOK_Click);
}

void DigitPrizeEditor::LoadPrizeRules() {
    const RuleSet rules = readRules(app_, kind_);
    if (groupPick) groupPick->setChecked(readGroupPick(app_));
    for (int i = 0; i < levels(); ++i) {
        const DigitRule& r = rules.levels[size_t(i)];
        QRadioButton* any = Option(highestRun(), i);
        checkOnly(any->group(), Option(r.MatchRun >= lowestRun() && r.MatchRun <= highestRun() ? r.MatchRun : 0, i));
        if (kind_ == RuleKind::Special) Check1[size_t(i)]->setChecked(r.SpecialHit == 1);
        QComboBox* combo = Combo1[size_t(i)];
        combo->clear();
        combo->addItems(offeredLevelNames(kind_));
        combo->setCurrentIndex(-1);
        combo->setEditText(r.LevelName);
        common::showPrizeAmount(MaskEdBox1[size_t(i)], r.Money);
    }
    tbsOptions->setCurrentIndex(0);
    tbsOptions_Click();
}

void DigitPrizeEditor::tbsOptions_Click() {
    const int tab = tbsOptions->currentIndex();
    for (int i = 0; i < levels(); ++i) Picture1[size_t(i)]->setEnabled(i == tab);
    if (tab >= 0) panels->setCurrentIndex(tab);
}

void DigitPrizeEditor::Option_Click(int index, int run) { saveMatchRun(app_, kind_, index + 1, run); }

void DigitPrizeEditor::Check1_Click(int index) {
    saveSpecialHit(app_, index + 1, Check1[size_t(index)]->isChecked() ? 1 : 0);
}

void DigitPrizeEditor::Combo1_Click(int index, int chosen) {
    QComboBox* combo = Combo1[size_t(index)];
    // Only a name chosen from the list is saved; typed text is not.
    if (chosen < 0 || chosen >= combo->count()) return;
    saveLevelName(app_, kind_, index + 1, combo->itemText(chosen));
}

void DigitPrizeEditor::cmdOK_Click() {
    std::vector<std::int32_t> amounts;
    for (int i = 0; i < levels(); ++i) {
        QLineEdit* box = MaskEdBox1[size_t(i)];
        const auto money = common::prizeAmountOf(box);
        if (!money) {
            // Nothing is saved until every box holds a whole amount.
            tbsOptions->setCurrentIndex(i);
            plat::prompter().message(QStringLiteral("“%1”的单注中奖金额“%2”不是7位数字,各项金额都没有保存.\n"
                                                    "输入奖金额应为7位,不足应用'0'补齐7位!")
                                         .arg(tabCaption(i + 1), box->displayText()),
                                     plat::mb::OKOnly | plat::mb::Exclamation, common::prizeAmountErrorTitle());
            box->setFocus();
            return;
        }
        amounts.push_back(*money);
    }
    for (int i = 0; i < levels(); ++i) saveMoney(app_, i + 1, amounts[size_t(i)]);
    close();
}

void DigitPrizeEditor::keyPressEvent(QKeyEvent* event) {
    const int target =
        common::ctrlTabTarget(event->key(), event->modifiers(), tbsOptions->currentIndex(), tbsOptions->count());
    if (target < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    tbsOptions->setCurrentIndex(target);
    event->accept();
}

DigitPrizeEditor* showPrizeRules(RuleKind kind) {
    static QPointer<DigitPrizeEditor> open;
    if (open && open->kind() != kind) {
        open->close();
        open = nullptr;
    }
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    DigitPrizeEditor* w = kind == RuleKind::Special ? static_cast<DigitPrizeEditor*>(new frmPrize)
                                                    : static_cast<DigitPrizeEditor*>(new frmPrize1);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    open = w;
    return w;
}

}  // namespace digitpick::prize
