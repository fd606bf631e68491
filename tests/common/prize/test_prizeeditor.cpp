// The prize-rule editor both programs share: the amount box and its switch
// to seven places, the reading of the amounts, Ctrl+Tab, and the shell with
// a small game of its own: the tab in front, names stored at once, OK.
#include "common/prize/prizeeditor.h"

#include "common/platform/prompter.h"
#include "common/platform/prompter_scripted.h"
#include "tests/support/shown_prompts.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <map>

using namespace common::prize;

// An underscore stands for an open place and makes the whole text unreadable, so "1234___" gives
// no amount instead of 1234. Seven digits are the upper limit and not a requirement: "5" reads as
// 5 and "0000500" as 500, but the eight digits of "12345678" are refused. Full-width digits are
// refused too, although Unicode counts them as digits.
TEST(PrizeAmount, OnlyWholeAmountsAreRead) {
    const struct {
        const char* shown;
        std::optional<std::int32_t> amount;
    } cases[] = {
        {"5000000", 5000000},       {"0000000", 0},
        {"0000500", 500},           {"5", 5},
        {"9999999", 9999999},       {"1234___", std::nullopt},
        {"_______", std::nullopt},  {"", std::nullopt},
        {"12 34", std::nullopt},    {"-5", std::nullopt},
        {"12345678", std::nullopt}, {"５００", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parsePrizeAmount(QString::fromUtf8(c.shown)), c.amount) << c.shown;
}

TEST(PrizeAmount, FirstKeySwitchesToSevenPlacesKeepingTheAmount) {
    QLineEdit box;
    installPrizeAmountSwitch(&box);
    showPrizeAmount(&box, 5000);
    EXPECT_FALSE(prizeAmountSwitched(&box));
    EXPECT_EQ(box.displayText(), QStringLiteral("5000"));
    EXPECT_EQ(parsePrizeAmount(box.displayText()), 5000);

    box.show();
    box.setFocus();
    // The key below moves the cursor and types nothing, so the change from 5000 to 0005000 comes
    // from the switch alone.
    box.setCursorPosition(0);
    QTest::keyClick(&box, Qt::Key_Right);  // any key switches
    EXPECT_TRUE(prizeAmountSwitched(&box));
    EXPECT_EQ(box.displayText(), QStringLiteral("0005000"));
    EXPECT_EQ(parsePrizeAmount(box.displayText()), 5000);

    // Typed over the whole box: four digits leave three places open.
    box.selectAll();
    // The digits fill the seven places from the left, and the rest stay open instead of being
    // padded. A half-typed amount is therefore refused and never taken for a smaller one.
    QTest::keyClicks(&box, QStringLiteral("1234"));
    EXPECT_EQ(box.displayText(), QStringLiteral("1234___"));
    EXPECT_EQ(parsePrizeAmount(box.displayText()), std::nullopt);
    box.selectAll();
    // Seven zeros are a real amount of 0, which must stay distinct from the missing value of an
    // unreadable box.
    QTest::keyClicks(&box, QStringLiteral("0000000"));
    EXPECT_EQ(parsePrizeAmount(box.displayText()), 0);
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("12a34567"));  // letters do not go in
    EXPECT_EQ(parsePrizeAmount(box.displayText()), 1234567);

    // Shown anew, the box is plain again.
    showPrizeAmount(&box, 200);
    EXPECT_FALSE(prizeAmountSwitched(&box));
    EXPECT_EQ(box.displayText(), QStringLiteral("200"));
}

// The arguments are the key, its modifiers, the current tab and the number of tabs; -1 means the
// key is not a tab change. With twelve tabs, tab 0 leads to 1, and tab 11, the last, wraps to 0.
TEST(PrizeTabs, CtrlTabAloneMovesToTheNextTabWithWrap) {
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier, 0, 12), 1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier, 11, 12), 0);
    // Shift is tried with both key codes because Qt usually reports Shift+Tab as Key_Backtab.
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 3, 12), -1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3, 12), -1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::NoModifier, 3, 12), -1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, 3, 12), -1);
    EXPECT_EQ(ctrlTabTarget(Qt::Key_A, Qt::ControlModifier, 3, 12), -1);
    // With no tabs there is nowhere to go, and the wrap must not divide by a count of zero.
    EXPECT_EQ(ctrlTabTarget(Qt::Key_Tab, Qt::ControlModifier, 0, 0), -1);
}

TEST(PrizeAmounts, EveryBoxOrTheFirstBadOne) {
    EXPECT_EQ(readPrizeAmounts({"5000000", "0000300", "5"}).amounts, (std::vector<std::int32_t>{5000000, 300, 5}));
    EXPECT_TRUE(readPrizeAmounts({}).ok());
    // The boxes at 1 and 3 are both unreadable; firstBad counts from 0 and names the earlier one.
    // The good 5000000 before it is not handed back either, so a caller cannot store part of a
    // set.
    const PrizeAmounts bad = readPrizeAmounts({"5000000", "12_____", "0000300", "_______"});
    EXPECT_EQ(bad.firstBad, 1);
    EXPECT_TRUE(bad.amounts.empty());  // nothing to store
}

namespace {

// A game of three levels whose hits are one box each; its store is a map.
class ThreeLevels : public PrizeEditor {
public:
    // build and LoadPrizeRules are called here because the overrides below are reached only once
    // the base constructor has finished. The members are initialised before this body runs, so the
    // overrides can already use them.
    ThreeLevels() {
        build(QStringLiteral("three"), {{"一", "一等奖"}, {"二", "二等奖"}, {"三", "三等奖"}},
              QStringLiteral("说明。"));
        LoadPrizeRules();
    }
    // The check boxes belong to the panels they are created in; these pointers only give access to
    // them.
    std::vector<QCheckBox*> hits;
    // Keyed by the level number as text, counted from 1, while tabs, boxes and amounts count from
    // 0: the name on tab 1 is stored under "2".
    std::map<QString, QString> store;
    std::vector<std::int32_t> amounts{100, 20, 3};
    // Tells a store that never happened from one that wrote the same values again.
    int amountWrites = 0;

protected:
    QWidget* buildHits(int index, QWidget* panel) override {
        auto* b = new QCheckBox(QStringLiteral("中"), panel);
        b->setObjectName(QStringLiteral("hit%1").arg(index));
        hits.push_back(b);
        return b;
    }
    QStringList offeredNames() const override { return {"甲", "乙", "无"}; }
    void loadRules() override {
        // The count comes before the lookup because operator[] on a map would insert an empty
        // entry for a level without a name. A test below relies on level "3" still being absent
        // after loading.
        for (int i = 0; i < levels(); ++i)
            showLevel(i, store.count(QString::number(i + 1)) ? store[QString::number(i + 1)] : "甲",
                      amounts[size_t(i)]);
    }
    void storeLevelName(int level, const QString& name) override { store[QString::number(level)] = name; }
    void storeAmounts(const std::vector<std::int32_t>& a) override {
        amounts = a;
        ++amountWrites;
    }
};

// Home uses up the first key press, which switches the box to seven places, so the selection after
// it covers the switched text. The typed digits then replace the whole amount: "12" leaves
// "12_____".
void retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    box->selectAll();
    QTest::keyClicks(box, text);
}

}  // namespace

TEST(PrizeEditorShell, OnlyTheChosenTabIsInFrontAndEnabled) {
    plat::ScriptedPrompter prompts;
    prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    plat::ScopedPrompter scoped(prompts);
    ThreeLevels w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("中奖规则管理"));
    EXPECT_EQ(w.tbsOptions->tabToolTip(2), QStringLiteral("三等奖"));
    EXPECT_EQ(w.tbsOptions->tabData(2).toString(), QStringLiteral("pz3"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("说明。"));
    // The order jumps over a tab and then goes back, and it ends on tab 1, so the return to the
    // first tab after loading is a visible change.
    for (int tab : {0, 2, 1}) {
        w.tbsOptions->setCurrentIndex(tab);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(w.Picture1[size_t(i)]->isEnabled(), i == tab) << tab << i;
            EXPECT_EQ(w.Picture1[size_t(i)]->isVisible(), i == tab) << tab << i;
        }
        EXPECT_EQ(w.panels->currentIndex(), tab);
    }
    // Opening anew shows the first tab.
    w.LoadPrizeRules();
    EXPECT_EQ(w.tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(w.Picture1[0]->isEnabled());
    EXPECT_FALSE(w.Picture1[1]->isEnabled());
}

TEST(PrizeEditorShell, NamesChosenFromTheListAreStoredAtOnceTypedOnesNever) {
    plat::ScriptedPrompter prompts;
    prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    plat::ScopedPrompter scoped(prompts);
    ThreeLevels w;
    w.show();
    EXPECT_EQ(w.Combo1[1]->count(), 3);
    EXPECT_EQ(w.Combo1[1]->currentText(), QStringLiteral("甲"));
    // Emitted by hand because QComboBox sends activated only when the user picks an entry. Entry 1
    // is 乙, and box 1 is level 2.
    emit w.Combo1[1]->activated(1);
    EXPECT_EQ(w.store[QStringLiteral("2")], QStringLiteral("乙"));
    // Changing the text of the box sends no activated, so nothing reaches the store.
    w.Combo1[2]->setEditText(QStringLiteral("自编"));
    EXPECT_EQ(w.store.count(QStringLiteral("3")), 0u);
    // A stored name that is no entry shows as it is.
    w.store[QStringLiteral("3")] = QStringLiteral("旧名");
    w.LoadPrizeRules();
    EXPECT_EQ(w.Combo1[2]->currentText(), QStringLiteral("旧名"));
    EXPECT_EQ(w.amountWrites, 0);
}

TEST(PrizeEditorShell, OkStoresEveryAmountOrNoneAndShowsTheBadBox) {
    plat::ScriptedPrompter prompts;
    prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    plat::ScopedPrompter scoped(prompts);
    ThreeLevels w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    retype(w.MaskEdBox1[0], QStringLiteral("0000777"));
    w.tbsOptions->setCurrentIndex(2);
    retype(w.MaskEdBox1[2], QStringLiteral("12"));
    // Moves away from the faulty box, so that OK itself has to bring its tab back to the front.
    w.tbsOptions->setCurrentIndex(0);
    // The answer is queued before the click because the message comes up while the click is being
    // handled.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("“三”的单注中奖金额“12_____”不是7位数字"));
    w.cmdOK->click();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("输入错误"));
    EXPECT_EQ(w.amountWrites, 0);
    // The first box already holds a readable 777, yet the old 100 stays: one bad box holds back
    // the whole set.
    EXPECT_EQ(w.amounts, (std::vector<std::int32_t>{100, 20, 3}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.tbsOptions->currentIndex(), 2);
    EXPECT_TRUE(w.Picture1[2]->isEnabled());

    retype(w.MaskEdBox1[2], QStringLiteral("0000012"));
    w.cmdOK->click();
    EXPECT_EQ(w.amountWrites, 1);
    // The middle box was never touched, so it still shows a plain "20", which reads as 20 beside
    // the seven-place 0000777 and 0000012.
    EXPECT_EQ(w.amounts, (std::vector<std::int32_t>{777, 20, 12}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(prompts.allConsumed());
}
