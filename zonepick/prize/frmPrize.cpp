/*
 * Supplies the zonepick parts of the shared prize editor: the tabs, the hit buttons, and the
 * loading and saving of rules. The constructor builds the tabs first and then loads the stored
 * rules into their buttons. A click on a hit button is saved at once, whereas amounts arrive
 * together through storeAmounts. Tabs and button arrays count from 0, but rules in the store count
 * from 1, so the handlers convert between them.
 */
#include "zonepick/prize/frmPrize.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zonepick::prize {

namespace {

const char* const kCaptions[RuleCount] = {"5前2后", "5前1后", "5前0后", "4前2后", "4前1后", "3前2后",
                                          "4前0后", "3前1后", "2前2后", "3红0蓝", "1前2后", "2前1后"};
const char* const kTips[RuleCount] = {"一等奖设置选项", "二等奖设置选项", "三等奖设置选项",   "四等奖设置选项",
                                      "五等奖设置选项", "六等奖设置选项", "七等奖设置选项",   "八等奖设置选项",
                                      "九等奖设置选项", "十等奖设置选项", "十一等奖设置选项", "十二等奖设置选项"};

}  // namespace

// Rules count from 1 and must lie in 1..RuleCount: rule 4 reads kCaptions[3], "4前2后". The tooltip
// table follows the same order.
QString frmPrize::ruleCaption(int rule) { return QString::fromUtf8(kCaptions[rule - 1]); }
QString frmPrize::ruleToolTip(int rule) { return QString::fromUtf8(kTips[rule - 1]); }

// app_ has to be set before the body runs, because loading and saving use it. Build and load are
// called here rather than in the base constructor, where virtual calls would not yet reach the
// overrides of this class.
frmPrize::frmPrize(QWidget* parent) : PrizeEditor(parent), app_(rulesApp()) {
    std::vector<Tab> tabs;
    for (int n = 1; n <= RuleCount; ++n) tabs.push_back({ruleCaption(n), ruleToolTip(n)});
    build(QStringLiteral("frmPrize"), tabs,
          QStringLiteral("提示：本地彩票没有的奖级，请将其单注中奖金额设为0；金额请输入7位数字，"
                         "不足7位的在前面用0补齐（如500元输入0000500）。"
                         "所选的中奖号码个数和奖项等级立即保存；金额在按“确定”后一起保存，"
                         "有一项金额不是7位数字时各项金额都不保存。"));
    resize(820, 380);  // every tab in sight
    LoadPrizeRules();
}

QWidget* frmPrize::buildHits(int i, QWidget* panel) {
    auto* hits = new QWidget(panel);
    auto* column = new QVBoxLayout(hits);
    column->setContentsMargins(0, 0, 0, 0);

    auto* f1 = new QGroupBox(QStringLiteral("前区号"), hits);
    Frame1[size_t(i)] = f1;
    auto* f1l = new QHBoxLayout(f1);
    // Front and back buttons get separate groups, so one choice of each can stand at the same
    // time.
    auto* frontGroup = new QButtonGroup(f1);
    PerRule<QRadioButton>* fronts[5] = {&Option1, &Option2, &Option3, &Option4, &Option5};
    for (int k = 1; k <= 5; ++k) {
        auto* b = new QRadioButton(QStringLiteral("%1数选中").arg(k), f1);
        b->setObjectName(QStringLiteral("Option%1_%2").arg(k).arg(i));
        (*fronts[k - 1])[size_t(i)] = b;
        frontGroup->addButton(b, k);
        f1l->addWidget(b);
        // clicked isn't emitted by setChecked, unlike toggled, so setting a button from code
        // doesn't write the rule back to the store.
        connect(b, &QRadioButton::clicked, this, [this, i, k] { Option_Click(i, k); });
    }
    f1l->addStretch();
    column->addWidget(f1);

    auto* f2 = new QGroupBox(QStringLiteral("后区号"), hits);
    Frame2[size_t(i)] = f2;
    auto* f2l = new QHBoxLayout(f2);
    auto* backGroup = new QButtonGroup(f2);
    const std::pair<PerRule<QRadioButton>*, int> backs[] = {{&Option20, 0}, {&Option21, 1}, {&Option22, 2}};
    for (const auto& [array, k] : backs) {
        auto* b = new QRadioButton(QStringLiteral("%1数选中").arg(k), f2);
        // The digit 2 belongs to the name: k = 1 on tab 3 gives "Option21_3".
        b->setObjectName(QStringLiteral("Option2%1_%2").arg(k).arg(i));
        (*array)[size_t(i)] = b;
        backGroup->addButton(b, k);
        f2l->addWidget(b);
        // k = k gives the handler its own int; the local table is gone by the time a click
        // arrives.
        connect(b, &QRadioButton::clicked, this, [this, i, k = k] { OptionHou_Click(i, k); });
    }
    f2l->addStretch();
    column->addWidget(f2);
    column->addStretch();
    return hits;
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

QStringList frmPrize::offeredNames() const { return offeredLevelNames(); }

void frmPrize::loadRules() {
    const PrizeRuleSet rules = readRules(app_);
    for (int i = 0; i < RuleCount; ++i) {
        const PrizeRule& r = rules[size_t(i)];
        // The group is reached through a button, so buildHits must have filled the arrays already.
        // Front hits outside 1..5 select no button, while back hits other than 1 or 2 fall to
        // Option20.
        common::checkOnly(Option1[size_t(i)]->group(), frontOption(i, r.FrontHits));
        QRadioButton* back = r.BackHits == 1   ? Option21[size_t(i)]
                             : r.BackHits == 2 ? Option22[size_t(i)]
                                               : Option20[size_t(i)];
        common::checkOnly(Option21[size_t(i)]->group(), back);
        showLevel(i, r.LevelName, r.Money);
    }
}

void frmPrize::Option_Click(int index, int frontHits) { saveFrontHits(app_, index + 1, frontHits); }

void frmPrize::OptionHou_Click(int index, int backHits) { saveBackHits(app_, index + 1, backHits); }

void frmPrize::storeLevelName(int level, const QString& name) { saveLevelName(app_, level, name); }

void frmPrize::storeAmounts(const std::vector<std::int32_t>& amounts) {
    // A shorter vector leaves the remaining rules as stored, and extra amounts are ignored.
    for (int n = 1; n <= RuleCount && n <= int(amounts.size()); ++n) saveMoney(app_, n, amounts[size_t(n - 1)]);
}

frmPrize* showPrizeRules() {
    // The QPointer turns null when the closed window is deleted, so the next call creates a new
    // editor that reads the rules afresh.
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
