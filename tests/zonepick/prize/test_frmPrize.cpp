// The prize-rule editor offscreen: what it shows from an empty store, what
// a click saves at once, what OK saves (every amount, or none while one is
// not whole), and Ctrl+Tab.
#include "zonepick/prize/frmPrize.h"

#include "common/platform/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"
#include "zonepick/state/state.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace zonepick::prize;

namespace {

// The tests drive a real editor window with clicks and keys, then read the settings store back
// through stored() or open a second editor on it. What was saved is thus checked apart from what
// the first window still shows. Hits and names are expected in the store straight after a click,
// amounts only after OK. The tests share no window, and each sets the current user afresh.
class PrizeEditor : public testing_support::AppFixture {
protected:
    // The user name is set after resetState, so the reset cannot overwrite it.
    void SetUp() override {
        AppFixture::SetUp();
        zonepick::state::resetState();
        zonepick::state::state().user.CurrentUser = QStringLiteral("u");
    }
    // Undoes SetUp in reverse, so the state is reset while the base fixture still stands.
    void TearDown() override {
        zonepick::state::resetState();
        AppFixture::TearDown();
    }
    static QString stored(const QString& section, const QString& key) {
        return plat::GetSetting(QStringLiteral("ZRu"), section, key, QStringLiteral("<none>"));
    }
    // A click on the option's circle.
    static void click(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // Types into an amount box as a user does: every key goes through the box.
    static void retype(QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        // With everything selected, the first key replaces the whole old amount. A short text then
        // leaves open places instead of old digits: "1234" ends as "1234___".
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

}  // namespace

TEST_F(PrizeEditor, EmptyStoreShowsTheDefaults) {
    frmPrize w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("中奖规则管理"));
    ASSERT_EQ(w.tbsOptions->count(), 12);
    EXPECT_EQ(w.tbsOptions->tabText(0), QStringLiteral("5前2后"));
    EXPECT_EQ(w.tbsOptions->tabText(9), QStringLiteral("3红0蓝"));
    EXPECT_EQ(w.tbsOptions->tabToolTip(11), QStringLiteral("十二等奖设置选项"));
    // Tab indexes count from 0 but the data counts from 1, so tab 4 carries pz5.
    EXPECT_EQ(w.tbsOptions->tabData(4).toString(), QStringLiteral("pz5"));
    EXPECT_EQ(w.tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(w.Picture1[0]->isEnabled());
    EXPECT_FALSE(w.Picture1[1]->isEnabled());
    for (int i = 0; i < RuleCount; ++i) {
        SCOPED_TRACE(i + 1);
        const PrizeRule& d = defaultRules()[size_t(i)];
        const std::array<QRadioButton*, 5> fronts{w.Option1[size_t(i)], w.Option2[size_t(i)], w.Option3[size_t(i)],
                                                  w.Option4[size_t(i)], w.Option5[size_t(i)]};
        // Option1 to Option5 stand for 1 to 5 front hits. Comparing each one with k == FrontHits
        // also proves that the other four are off.
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(fronts[size_t(k - 1)]->isChecked(), k == d.FrontHits);
        EXPECT_EQ(w.Option21[size_t(i)]->isChecked(), d.BackHits == 1);
        EXPECT_EQ(w.Option22[size_t(i)]->isChecked(), d.BackHits == 2);
        EXPECT_EQ(w.Option20[size_t(i)]->isChecked(), d.BackHits == 0);
        EXPECT_EQ(w.Combo1[size_t(i)]->currentText(), d.LevelName);
        EXPECT_EQ(w.Combo1[size_t(i)]->count(), 12);
        // An amount that was only read shows as the bare number, 5000 for rule 3, without the
        // zeros a typed amount needs.
        EXPECT_EQ(w.MaskEdBox1[size_t(i)]->displayText(), QString::number(d.Money));
    }
    EXPECT_EQ(w.Combo1[0]->itemText(0), QStringLiteral("特等"));
    EXPECT_EQ(w.Combo1[0]->itemText(11), QStringLiteral("    "));
    EXPECT_EQ(stored("prize1", "Money"), QStringLiteral("<none>"));  // nothing saved by opening
}

TEST_F(PrizeEditor, ClicksSaveHitsAndNamesAtOnce) {
    frmPrize w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The tab is changed before any click because Qt drops mouse clicks on disabled widgets, and
    // only the current rule's panel is expected to be enabled.
    w.tbsOptions->setCurrentIndex(2);  // rule 3: 5 + 0
    EXPECT_TRUE(w.Picture1[2]->isEnabled());
    EXPECT_FALSE(w.Picture1[0]->isEnabled());
    click(w.Option4[2]);
    click(w.Option22[2]);
    // Index 2 in the window is section prize3 in the store. Key "0" holds the front hits and key
    // "1" the back hits.
    EXPECT_EQ(stored("prize3", "0"), QStringLiteral("4"));
    EXPECT_EQ(stored("prize3", "1"), QStringLiteral("2"));
    // The back hits go back to none.
    click(w.Option20[2]);
    EXPECT_EQ(stored("prize3", "1"), QStringLiteral("0"));

    // A name chosen from the list is saved; the last entry is four blanks.
    emit w.Combo1[2]->activated(11);
    EXPECT_EQ(stored("Prizerank", "3"), QStringLiteral("    "));
    // Emitting the signal by hand does not itself move the combo's index, so the saved name has to
    // come from the index passed along.
    emit w.Combo1[2]->activated(1);
    EXPECT_EQ(stored("Prizerank", "3"), QStringLiteral("一等"));
    // Typed text is not.
    w.Combo1[2]->setEditText(QStringLiteral("自编"));
    EXPECT_EQ(stored("Prizerank", "3"), QStringLiteral("一等"));

    // Closing without OK keeps the stored amounts; the clicks stay saved.
    retype(w.MaskEdBox1[2], QStringLiteral("0000001"));
    w.close();
    EXPECT_EQ(stored("prize3", "Money"), QStringLiteral("<none>"));
    // A second editor shows what really reached the store, free of anything the first window kept
    // in its widgets.
    frmPrize again;
    EXPECT_TRUE(again.Option4[2]->isChecked());
    EXPECT_TRUE(again.Option20[2]->isChecked());
    EXPECT_EQ(again.Combo1[2]->currentText(), QStringLiteral("一等"));
    // The typed 0000001 was dropped, so the amount falls back to the default of rule 3.
    EXPECT_EQ(again.MaskEdBox1[2]->displayText(), QStringLiteral("5000"));
}

TEST_F(PrizeEditor, OkStoresEveryAmountOrNoneWhileOneIsNotWhole) {
    frmPrize w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Untouched: every amount stored as read.
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    for (int n = 1; n <= RuleCount; ++n)
        EXPECT_EQ(stored(QStringLiteral("prize%1").arg(n), "Money"),
                  QString::number(defaultRules()[size_t(n - 1)].Money));

    frmPrize e;
    e.show();
    e.tbsOptions->setCurrentIndex(1);
    retype(e.MaskEdBox1[1], QStringLiteral("0060000"));
    e.tbsOptions->setCurrentIndex(3);
    // Seven zeros are a whole amount, not an empty box; the later OK must store them as 0.
    retype(e.MaskEdBox1[3], QStringLiteral("0000000"));
    e.tbsOptions->setCurrentIndex(5);
    retype(e.MaskEdBox1[5], QStringLiteral("1234"));  // half typed
    e.tbsOptions->setCurrentIndex(7);
    retype(e.MaskEdBox1[7], QStringLiteral("0000099"));
    e.tbsOptions->setCurrentIndex(0);
    // The prompt is announced before the click, since the click is what opens it.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("输入奖金额应为7位,不足应用'0'补齐7位!"));
    QTest::mouseClick(e.cmdOK, Qt::LeftButton);
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("输入错误"));
    EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QStringLiteral("3前2后")));
    EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QStringLiteral("各项金额都没有保存")));
    EXPECT_TRUE(e.isVisible());
    // The test left tab 0 showing, so the refused OK itself must have moved to tab 5, which is
    // rule 6.
    EXPECT_EQ(e.tbsOptions->currentIndex(), 5);  // the box to mend is in sight
    // Not even the boxes before the bad one: the store keeps the amounts of the last OK.
    for (int n = 1; n <= RuleCount; ++n)
        EXPECT_EQ(stored(QStringLiteral("prize%1").arg(n), "Money"),
                  QString::number(defaultRules()[size_t(n - 1)].Money))
            << n;
    EXPECT_EQ(e.MaskEdBox1[5]->displayText(), QStringLiteral("1234___"));  // as the user left it

    // The same window is mended and confirmed again, which shows that the refused OK lost none of
    // the other typed amounts.
    retype(e.MaskEdBox1[5], QStringLiteral("0000300"));
    QTest::mouseClick(e.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(e.isVisible());
    // Amounts are stored as numbers, so the padding goes: 0060000 becomes 60000.
    EXPECT_EQ(stored("prize2", "Money"), QStringLiteral("60000"));
    EXPECT_EQ(stored("prize4", "Money"), QStringLiteral("0"));
    EXPECT_EQ(stored("prize6", "Money"), QStringLiteral("300"));
    EXPECT_EQ(stored("prize8", "Money"), QStringLiteral("99"));
    // Reading the rules back gives the same figure; index 7 is section prize8.
    EXPECT_EQ(readRules(rulesApp())[7].Money, 99);
}

TEST_F(PrizeEditor, CtrlTabGoesToTheNextTabAndWraps) {
    frmPrize w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The key is sent to a button inside a page, so the shortcut must work without the focus being
    // on the tab bar.
    w.Option1[0]->setFocus();
    QTest::keyClick(w.Option1[0], Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w.tbsOptions->currentIndex(), 1);
    EXPECT_EQ(w.panels->currentIndex(), 1);
    w.tbsOptions->setCurrentIndex(11);
    QTest::keyClick(&w, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w.tbsOptions->currentIndex(), 0);
    // With Shift held as well the tab must stay where it is; there is no step back from 0 to 11.
    QTest::keyClick(&w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.tbsOptions->currentIndex(), 0);
}
