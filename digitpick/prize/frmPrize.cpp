/*
 * Lets the user edit the prize rules of a digit game, with one tab per level, for either the
 * special-number rules or the run rules. The shared base editor supplies the frame, while this
 * class fills in the hit controls, the loading and the storing. Clicks on a run, the special tick
 * or the group pick are stored at once, whereas amounts arrive together through storeAmounts. Tabs
 * count from 0 and stored levels from 1, so the handlers add 1 on the way out. At most one editor
 * is tracked as open at a time.
 */
#include "digitpick/prize/frmPrize.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace digitpick::prize {

namespace {

// Indexed by level - 1 for both kinds; the run rules have fewer levels and use just the first
// entries.
const char* const kTips[SpecialLevels] = {"一等奖设置选项", "二等奖设置选项", "三等奖设置选项", "四等奖设置选项",
                                          "五等奖设置选项", "六等奖设置选项", "七等奖设置选项", "八等奖设置选项",
                                          "九等奖设置选项", "十等奖设置选项"};

QString caption(RuleKind kind, int level) {
    // Two levels share each base count, with the special hit first: level 1 gives 6基1特, level 2
    // gives 6基0特, level 3 gives 5基1特 and level 10 gives 2基0特. The run kind simply counts down:
    // level 1 is 中7基, level 6 is 中2基.
    if (kind == RuleKind::Special) return QStringLiteral("%1基%2特").arg(6 - (level - 1) / 2).arg(level % 2);
    return QStringLiteral("中%1基").arg(8 - level);
}

}  // namespace

QString DigitPrizeEditor::noteText(RuleKind kind) {
    const QString gap = QStringLiteral("   ");
    // The special set counts its nine graded levels beside the top prize;
    // the run set has six levels in all.
    if (kind == RuleKind::Special)
        return QStringLiteral("说明:(1)如果本地奖项少于9种,请将剩余的几种奖金设置为0.") + gap +
               QStringLiteral("(2)中奖金额修改时必须输入是7位,不足须用0补齐.") + gap +
               QStringLiteral("(3)“特别号选中”打勾表示“是”，不打勾表示“非”。") + gap +
               QStringLiteral(
                   "(4)中奖号码个数、特别号和奖项等级选中后立即保存；"
                   "金额在按“确定”后一起保存，有一项金额不是7位数字时各项金额都不保存。");
    return QStringLiteral("说明:(1)如果本地奖项少于6种,请将剩余的几种奖金设置为0.") + gap +
           QStringLiteral("(2)中奖金额修改时必须输入是7位,不足须用0补齐.") + gap +
           QStringLiteral(
               "(3)中奖号码个数、奖项等级和“是否组选”选中后立即保存；"
               "金额在按“确定”后一起保存，有一项金额不是7位数字时各项金额都不保存。");
}

DigitPrizeEditor::DigitPrizeEditor(RuleKind kind, QWidget* parent)
    : PrizeEditor(parent), kind_(kind), app_(rulesApp()) {
    std::vector<Tab> tabs;
    for (int n = 1; n <= levelCount(kind); ++n) tabs.push_back({caption(kind, n), QString::fromUtf8(kTips[n - 1])});
    // Sized before build, because buildHits stores its buttons in these rows. Loading comes last
    // for the same reason: it ticks controls that must already exist.
    options_.assign(tabs.size(), {});
    build(kind == RuleKind::Special ? QStringLiteral("frmPrize") : QStringLiteral("frmPrize1"), tabs, noteText(kind));
    resize(560, 420);
    LoadPrizeRules();
}

// Gives nullptr for a tab or run out of bounds, and also for a run that no button was made for.
QRadioButton* DigitPrizeEditor::Option(int run, int index) const {
    if (index < 0 || index >= int(options_.size()) || run < 0 || run > 7) return nullptr;
    return options_[size_t(index)][size_t(run)];
}

QWidget* DigitPrizeEditor::buildHits(int i, QWidget* panel) {
    auto* hits = new QWidget(panel);
    auto* row = new QHBoxLayout(hits);
    row->setContentsMargins(0, 0, 0, 0);
    auto* runs = new QGroupBox(QStringLiteral("正选号"), hits);
    auto* runGrid = new QGridLayout(runs);
    auto* group = new QButtonGroup(runs);
    int slot = 0;
    // Highest run first, filling columns of three from top to bottom: slot 4 lands in row 1,
    // column 1.
    for (int run = highestRun(); run >= lowestRun(); --run, ++slot) {
        auto* b = new QRadioButton(QStringLiteral("%1数选中").arg(run), runs);
        b->setObjectName(QStringLiteral("Option%1_%2").arg(run).arg(i));
        options_[size_t(i)][size_t(run)] = b;
        group->addButton(b, run);
        runGrid->addWidget(b, slot % 3, slot / 3);
        // `clicked` fires for the user's clicks but not for setChecked, so loading the rules
        // doesn't write them straight back.
        connect(b, &QRadioButton::clicked, this, [this, i, run] { Option_Click(i, run); });
    }
    row->addWidget(runs, 1);
    if (kind_ == RuleKind::Special) {
        auto* frame = new QGroupBox(QStringLiteral("特别号"), hits);
        auto* fl = new QVBoxLayout(frame);
        auto* tick = new QCheckBox(QStringLiteral("特别号选中"), frame);
        tick->setObjectName(QStringLiteral("Check1_%1").arg(i));
        fl->addWidget(tick);
        // Appended, not indexed, so the tabs must be built in ascending order for Check1[i] to
        // belong to tab i.
        Check1.push_back(tick);
        row->addWidget(frame);
        connect(tick, &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
    }
    return hits;
}

QWidget* DigitPrizeEditor::buildBesideOk() {
    // The special rules have no group pick, so groupPick isn't created for them; loadRules tests
    // the pointer before using it.
    if (kind_ == RuleKind::Special) return nullptr;
    groupPick = new QCheckBox(QStringLiteral("是否组选"), this);
    groupPick->setObjectName(QStringLiteral("Check1"));
    connect(groupPick, &QCheckBox::clicked, this, [this](bool on) { saveGroupPick(app_, on); });
    return groupPick;
}

QStringList DigitPrizeEditor::offeredNames() const { return offeredLevelNames(kind_); }

void DigitPrizeEditor::loadRules() {
    const RuleSet rules = readRules(app_, kind_);
    if (groupPick) groupPick->setChecked(readGroupPick(app_));
    for (int i = 0; i < levels(); ++i) {
        const DigitRule& r = rules.levels[size_t(i)];
        // The highest run has a button on every tab, so it serves as the way to reach that tab's
        // button group.
        QRadioButton* any = Option(highestRun(), i);
        // A stored run outside the offered range is looked up as run 0 instead.
        common::checkOnly(any->group(),
                          Option(r.MatchRun >= lowestRun() && r.MatchRun <= highestRun() ? r.MatchRun : 0, i));
        // Exactly 1 counts as a hit; any other stored value leaves the box unticked.
        if (kind_ == RuleKind::Special) Check1[size_t(i)]->setChecked(r.SpecialHit == 1);
        showLevel(i, r.LevelName, r.Money);
    }
}

void DigitPrizeEditor::Option_Click(int index, int run) { saveMatchRun(app_, kind_, index + 1, run); }

void DigitPrizeEditor::Check1_Click(int index) {
    saveSpecialHit(app_, index + 1, Check1[size_t(index)]->isChecked() ? 1 : 0);
}

void DigitPrizeEditor::storeLevelName(int level, const QString& name) { saveLevelName(app_, kind_, level, name); }

void DigitPrizeEditor::storeAmounts(const std::vector<std::int32_t>& amounts) {
    // Bounded by both counts, so a shorter list of amounts writes just the levels it covers.
    for (int n = 1; n <= levels() && n <= int(amounts.size()); ++n) saveMoney(app_, n, amounts[size_t(n - 1)]);
}

DigitPrizeEditor* showPrizeRules(RuleKind kind) {
    // QPointer turns null by itself once the closed editor is deleted, so a later call makes a new
    // one instead of raising a dead window.
    static QPointer<DigitPrizeEditor> open;
    if (open && open->kind() != kind) {
        open->close();
        // Deletion after close is deferred by Qt, so the pointer would still be set here; clearing
        // it by hand lets the new kind be created below.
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
