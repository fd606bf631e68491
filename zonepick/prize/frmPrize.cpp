#include "zonepick/prize/frmPrize.h"

#include "common/platform/prompter.h"
#include "common/prize/prizeeditor.h"
#include "zonepick/state/state.h"

#include <QButtonGroup>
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

namespace zonepick::prize {

namespace {

const char* const kCaptions[RuleCount] = {"5前2后", "5前1后", "5前0后", "4前2后", "4前1后", "3前2后",
                                          "4前0后", "3前1后", "2前2后", "3红0蓝", "1前2后", "2前1后"};
const char* const kTips[RuleCount] = {"一等奖设置选项", "二等奖设置选项", "三等奖设置选项", "四等奖设置选项",
                                      "五等奖设置选项", "六等奖设置选项", "七等奖设置选项", "八等奖设置选项",
                                      "九等奖设置选项", "十等奖设置选项", "十一等奖设置选项", "十二等奖设置选项"};

void checkOnly(QButtonGroup* group, QAbstractButton* button) {
    // An exclusive group cannot clear its last checked button.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(b == button);
    group->setExclusive(true);
}

}  // namespace

QString frmPrize::tabCaption(int rule) { return QString::fromUtf8(kCaptions[rule - 1]); }
QString frmPrize::tabToolTip(int rule) { return QString::fromUtf8(kTips[rule - 1]); }

frmPrize::frmPrize(QWidget* parent) : QWidget(parent), app_(rulesApp()) {
    build();
    LoadPrizeRules();
}

void frmPrize::build() {
    setObjectName(QStringLiteral("frmPrize"));
    setWindowTitle(QStringLiteral("中奖规则管理"));
    resize(820, 380);  // every tab in sight

    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->setExpanding(false);
    tbsOptions->setUsesScrollButtons(true);
    panels = new QStackedWidget(this);
    for (int i = 0; i < RuleCount; ++i) {
        const int n = i + 1;
        const int tab = tbsOptions->addTab(tabCaption(n));
        tbsOptions->setTabToolTip(tab, tabToolTip(n));
        tbsOptions->setTabData(tab, QStringLiteral("pz") + QString::number(n));

        auto* panel = new QWidget(panels);
        panel->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Picture1[size_t(i)] = panel;
        auto* grid = new QGridLayout(panel);

        auto* f1 = new QGroupBox(QStringLiteral("前区号"), panel);
        Frame1[size_t(i)] = f1;
        auto* f1l = new QHBoxLayout(f1);
        auto* frontGroup = new QButtonGroup(f1);
        PerRule<QRadioButton>* fronts[5] = {&Option1, &Option2, &Option3, &Option4, &Option5};
        for (int k = 1; k <= 5; ++k) {
            auto* b = new QRadioButton(QStringLiteral("%1数选中").arg(k), f1);
            b->setObjectName(QStringLiteral("Option%1_%2").arg(k).arg(i));
            (*fronts[k - 1])[size_t(i)] = b;
            frontGroup->addButton(b, k);
            f1l->addWidget(b);
            connect(b, &QRadioButton::clicked, this, [this, i, k] { Option_Click(i, k); });
        }
        f1l->addStretch();
        grid->addWidget(f1, 0, 0, 1, 2);

        auto* f2 = new QGroupBox(QStringLiteral("后区号"), panel);
        Frame2[size_t(i)] = f2;
        auto* f2l = new QHBoxLayout(f2);
        auto* backGroup = new QButtonGroup(f2);
        const std::pair<PerRule<QRadioButton>*, int> backs[] = {{&Option20, 0}, {&Option21, 1}, {&Option22, 2}};
        for (const auto& [array, k] : backs) {
            auto* b = new QRadioButton(QStringLiteral("%1数选中").arg(k), f2);
            b->setObjectName(QStringLiteral("Option2%1_%2").arg(k).arg(i));
            (*array)[size_t(i)] = b;
            backGroup->addButton(b, k);
            f2l->addWidget(b);
            connect(b, &QRadioButton::clicked, this, [this, i, k = k] { OptionHou_Click(i, k); });
        }
        f2l->addStretch();
        grid->addWidget(f2, 1, 0, 1, 2);

        grid->addWidget(new QLabel(QStringLiteral("奖项等级设定:"), panel), 2, 0);
        auto* combo = new QComboBox(panel);
        combo->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        Combo1[size_t(i)] = combo;
        grid->addWidget(combo, 2, 1);
        connect(combo, &QComboBox::activated, this, [this, i](int chosen) { Combo1_Click(i, chosen); });

        grid->addWidget(new QLabel(QStringLiteral("单注中奖金额:"), panel), 3, 0);
        auto* money = new QLineEdit(panel);
        money->setObjectName(QStringLiteral("MaskEdBox1_%1").arg(i));
        money->setMaxLength(common::PrizeAmountPlaces);
        common::installPrizeAmountSwitch(money);
        MaskEdBox1[size_t(i)] = money;
        grid->addWidget(money, 3, 1);
        grid->setRowStretch(4, 1);
        panels->addWidget(panel);
    }

    Label2 = new QLabel(QStringLiteral("提示:本地彩票没有的奖级,请将其单注中奖金额设为0;"
                                       "金额请输入7位数字,不足7位的在前面用0补齐(如500元输入0000500),按“确定”后保存."),
                        this);
    Label2->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);

    auto* top = new QVBoxLayout(this);
    top->addWidget(tbsOptions);
    top->addWidget(panels, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2, 1);
    bottom->addWidget(cmdOK);
    top->addLayout(bottom);

    connect(tbsOptions, &QTabBar::currentChanged, this, [this](int) { tbsOptions_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmPrize::cmdOK_Click);
}

QRadioButton* frmPrize::frontOption(int index, int hits) const {
    switch (hits) {
    case 1: return Option1[size_t(index)];
    case 2: return Option2[size_t(index)];
    case 3: return Option3[size_t(index)];
    case 4: return Option4[size_t(index)];
    case 5: return Option5[size_t(index)];
    default: return nullptr;
    }
}

void frmPrize::LoadPrizeRules() {
    const PrizeRuleSet rules = readRules(app_);
    toState(rules);
    for (int i = 0; i < RuleCount; ++i) {
        const PrizeRule& r = rules[size_t(i)];
        QRadioButton* front = frontOption(i, r.FrontHits);
        checkOnly(Option1[size_t(i)]->group(), front);
        QRadioButton* back = r.BackHits == 1 ? Option21[size_t(i)] : r.BackHits == 2 ? Option22[size_t(i)] : Option20[size_t(i)];
        checkOnly(Option21[size_t(i)]->group(), back);
        QComboBox* combo = Combo1[size_t(i)];
        combo->clear();
        combo->addItems(offeredLevelNames());
        combo->setCurrentIndex(-1);
        combo->setEditText(r.LevelName);
        common::showPrizeAmount(MaskEdBox1[size_t(i)], r.Money);
    }
    tbsOptions->setCurrentIndex(0);
    tbsOptions_Click();
}

void frmPrize::tbsOptions_Click() {
    const int tab = tbsOptions->currentIndex();
    for (int i = 0; i < RuleCount; ++i) Picture1[size_t(i)]->setEnabled(i == tab);
    if (tab >= 0) panels->setCurrentIndex(tab);
}

void frmPrize::Option_Click(int index, int frontHits) {
    const int n = index + 1;
    state().prize.PrizeHits(n, 0) = frontHits;
    saveFrontHits(app_, n, frontHits);
}

void frmPrize::OptionHou_Click(int index, int backHits) {
    const int n = index + 1;
    state().prize.PrizeHits(n, 1) = backHits;
    saveBackHits(app_, n, backHits);
}

void frmPrize::Combo1_Click(int index, int chosen) {
    QComboBox* combo = Combo1[size_t(index)];
    // Only a name chosen from the list is saved; typed text is not.
    if (chosen < 0 || chosen >= combo->count()) return;
    const QString name = combo->itemText(chosen);
    const int n = index + 1;
    state().prize.PrizeLevelNames[n] = name;
    saveLevelName(app_, n, name);
}

void frmPrize::cmdOK_Click() {
    for (int i = 0; i < RuleCount; ++i) {
        const int n = i + 1;
        QLineEdit* box = MaskEdBox1[size_t(i)];
        const auto money = common::prizeAmountOf(box);
        if (!money) {
            // The rules before this one are saved; this one and those after keep their amounts.
            tbsOptions->setCurrentIndex(i);
            plat::prompter().message(common::prizeAmountErrorText(tabCaption(n), box->displayText()),
                                     plat::mb::OKOnly | plat::mb::Exclamation, common::prizeAmountErrorTitle());
            box->setFocus();
            return;
        }
        state().prize.PrizeMoney[n] = *money;
        saveMoney(app_, n, *money);
    }
    close();
}

void frmPrize::keyPressEvent(QKeyEvent* event) {
    const int target =
        common::ctrlTabTarget(event->key(), event->modifiers(), tbsOptions->currentIndex(), tbsOptions->count());
    if (target < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    tbsOptions->setCurrentIndex(target);
    event->accept();
}

frmPrize* showPrizeRules() {
    static QPointer<frmPrize> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* w = new frmPrize;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    open = w;
    return w;
}

}  // namespace zonepick::prize
