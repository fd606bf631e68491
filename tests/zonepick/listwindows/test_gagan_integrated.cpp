// The list window's integrated filter, named filter settings and filter
// template offscreen: a run by the ticked parameters with tolerance and the
// keep mode it leaves; settings saved by name and loaded back into every
// box; steps recorded with the right button, browsed, replayed on a fresh
// list to the same bets, trimmed.
#include "zonepick/listwindows/GAgan.h"

#include "common/platform/db.h"
#include "common/shell/frmFind.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/stored_list.h"
#include "tests/zonepick/listwindows/working_db_fixture.h"
#include "zonepick/filters/filtersettings.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::state;
using zonepick::lists::ParamMember;
using M = lists::ParamMember;

namespace {

class IntegratedWindow : public list_window_test::WorkingDbFixture {
protected:
    void SetUp() override {
        WorkingDbFixture::SetUp();
        if (HasFatalFailure()) return;
        State& s = state::state();
        // 1..8 in front, 1..2 behind: 56 bets.
        for (int n = 1; n <= 8; ++n) ASSERT_TRUE(s.picks.front.choose(n).ok);
        for (int n = 1; n <= 2; ++n) ASSERT_TRUE(s.picks.back.choose(n).ok);
        s.sim.PredictionSize = 8;
        s.sim.PredictionSizeHou = 2;
        s.sim.UsePrediction = false;
        w = std::make_unique<GAgan>();
        w->open();
        ASSERT_EQ(w->storedList().remaining(), 56);
    }
    void TearDown() override {
        w.reset();
        WorkingDbFixture::TearDown();
    }
    static void press(QWidget* target, Qt::MouseButton button) {
        QTest::mousePress(target, button, {}, QPoint(8, target->height() / 2));
        QTest::mouseRelease(target, button, {}, QPoint(8, target->height() / 2));
    }
    void setBounds(M m, const char* lo, const char* hi) {
        w->paramBoxes(m)[0]->setText(QString::fromUtf8(lo));
        w->paramBoxes(m)[1]->setText(QString::fromUtf8(hi));
    }
    // Sum 17~22, consecutive pairs 1~2, even count 1~2, ticked.
    void threeTicked() {
        setBounds(M::Sum, "17", "22");
        setBounds(M::ConsecutiveCount, "1", "2");
        setBounds(M::EvenCount, "1", "2");
        for (M m : {M::Sum, M::ConsecutiveCount, M::EvenCount}) w->Check1[size_t(m)]->setChecked(true);
    }
    // How many of the three conditions each bet of the list misses.
    static int misses(const Bet& b) {
        int sum = 0, even = 0, cons = 0;
        for (int i = 0; i < 5; ++i) {
            sum += b[size_t(i)];
            even += b[size_t(i)] % 2 == 0;
            if (i && b[size_t(i)] - b[size_t(i - 1)] == 1) ++cons;
        }
        return (sum < 17 || sum > 22) + (cons < 1 || cons > 2) + (even < 1 || even > 2);
    }
    std::set<long long> expected(const std::function<bool(int misses)>& stays) const {
        std::set<long long> out;
        const auto bets = lists::generateBets({1, 2, 3, 4, 5, 6, 7, 8}, 8, {1, 2}, 2);
        for (size_t i = 0; i < bets.size(); ++i)
            if (stays(misses(bets[i]))) out.insert(static_cast<long long>(i + 1));
        return out;
    }
    std::set<long long> remaining() const {
        std::set<long long> out;
        w->storedList().get()->forEachRemaining([&](long long idx, betlist::Packed) {
            out.insert(idx);
            return true;
        });
        return out;
    }
    long long steps() { return w->database()->rowCount(QStringLiteral("moban")); }
    // The picker the load shows, driven once it is up.
    void whenPickerShows(const std::function<void(common::frmFind&)>& act) {
        QTimer::singleShot(0, [act] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<common::frmFind*>(top); p && p->isVisible()) {
                    act(*p);
                    return;
                }
            ADD_FAILURE() << "no picker shown";
        });
    }
    static int rowOf(common::frmFind& p, const QString& name) {
        for (int r = 0; r < p.MSFlexGrid1->model()->rowCount(); ++r)
            if (p.nameAt(r) == name) return r;
        return -1;
    }
    std::unique_ptr<GAgan> w;
};

TEST_F(IntegratedWindow, RunsTheTickedParametersUnderTheTolerance) {
    for (int k = 1; k <= 5; ++k) ASSERT_TRUE(w->ChkBt[size_t(k)]->isChecked());
    threeTicked();
    EXPECT_EQ(w->CheckedCount, 3);
    // The count box left: the percent follows it, truncated.
    w->TxtRc[0]->setText(QStringLiteral("2"));
    w->SyncTolerance(0);
    EXPECT_EQ(w->TxtRc[1]->text(), QStringLiteral("66"));
    w->TxtRc[1]->setText(QStringLiteral("10"));
    w->SyncTolerance(1);
    EXPECT_EQ(w->TxtRc[0]->text(), QStringLiteral("0"));
    w->Check3->setChecked(true);
    w->TxtRc[0]->setText(QStringLiteral("1"));

    // Keep + AND, one miss tolerated.
    press(w->Option29, Qt::LeftButton);
    const auto keepAnd = expected([](int e) { return e <= 1; });
    ASSERT_FALSE(keepAnd.empty());
    ASSERT_LT(keepAnd.size(), 56u);
    EXPECT_EQ(remaining(), keepAnd);
    EXPECT_EQ(w->windowTitle(), GAgan::listCaption(static_cast<long long>(keepAnd.size())));
    EXPECT_TRUE(w->KeepMode);

    // Undo takes the whole run back.
    QTest::mouseClick(w->cmdRetn, Qt::LeftButton);
    EXPECT_EQ(w->storedList().remaining(), 56);

    // Keep + OR, no tolerance: a bet meeting at least one condition stays.
    w->Check3->setChecked(false);
    w->Option37[1]->setChecked(true);
    press(w->Option29, Qt::MiddleButton);  // any button but the right one runs it
    EXPECT_EQ(remaining(), expected([](int e) { return 3 - e > 0; }));
    // What the screen shows is what a single filter does next.
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_TRUE(w->KeepMode);

    // Exclude + AND after an earlier filter: bets it removed stay removed.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    testing_support::markBets(w->storedList(), {{1, true, QStringLiteral("手工删除")}});
    ASSERT_EQ(w->storedList().remaining(), 55);
    w->Option37[0]->setChecked(true);
    w->Option1[1]->setChecked(true);
    press(w->Option29, Qt::LeftButton);
    auto excludeAnd = expected([](int e) { return e > 0; });
    excludeAnd.erase(1);
    EXPECT_EQ(remaining(), excludeAnd);
    EXPECT_FALSE(w->KeepMode);
    EXPECT_EQ(steps(), 0);  // running records nothing

    // Nothing ticked: the count box left changes nothing (no division by zero).
    for (QCheckBox* c : w->Check1) c->setChecked(false);
    EXPECT_EQ(w->CheckedCount, 0);
    w->TxtRc[1]->setText(QStringLiteral("25"));
    w->SyncTolerance(0);
    EXPECT_EQ(w->TxtRc[1]->text(), QStringLiteral("25"));
}

// A box ticked on the front tab that the back tab disables takes no part
// there: with another member it changes nothing, and alone the user is told
// instead of a run that keeps every bet in silence.
TEST_F(IntegratedWindow, ABoxTheZoneDisablesTakesNoPart) {
    // 1~10 at 0~0 on the front tab would remove every bet.
    setBounds(M::Count1To10, "0", "0");
    w->Check1[size_t(M::Count1To10)]->setChecked(true);
    w->TabStrip1_Click(2);
    ASSERT_FALSE(w->Check1[size_t(M::Count1To10)]->isEnabled());
    ASSERT_TRUE(w->Check1[size_t(M::Count1To10)]->isChecked());
    w->Option1[0]->setChecked(true);   // keep
    w->Option37[0]->setChecked(true);  // AND

    prompts.expectMessage(plat::mb::OK, QStringLiteral("勾选的参数在本区都不能过滤"));
    press(w->Option29, Qt::LeftButton);
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(w->storedList().remaining(), 56);

    // With a member of the back zone (every back pair 01 02 sums to 3).
    ASSERT_TRUE(w->Check1[size_t(M::Sum)]->isEnabled());
    setBounds(M::Sum, "3", "3");
    w->Check1[size_t(M::Sum)]->setChecked(true);
    press(w->Option29, Qt::LeftButton);
    EXPECT_EQ(w->storedList().remaining(), 56);
    setBounds(M::Sum, "4", "5");
    press(w->Option29, Qt::LeftButton);
    EXPECT_EQ(w->storedList().remaining(), 0);
}

TEST_F(IntegratedWindow, TheRightButtonRecordsTheStepAndFiltersNothing) {
    threeTicked();
    w->TabStrip1_Click(3);
    w->Option37[1]->setChecked(true);
    press(w->Option29, Qt::RightButton);
    EXPECT_EQ(w->PendingStepKind, StepIntegrated);
    EXPECT_EQ(w->storedList().remaining(), 56);
    w->mnuAdm->hide();  // dismissed: nothing is added
    EXPECT_EQ(steps(), 0);

    press(w->Option29, Qt::RightButton);
    w->mnuAdf->trigger();
    press(w->Option29, Qt::RightButton);
    w->mnuAdf->trigger();
    ASSERT_EQ(steps(), 2);
    EXPECT_EQ(w->HScroll1->maximum(), 2);
    auto rows =
        w->database()->rows(QStringLiteral("SELECT Idx, intCmdnb, intQianHou, opt36, ljh, baoliu, chk0, chk1, chk2, "
                                           "chk3, sh_1, sh, RCcount FROM moban ORDER BY Idx"));
    EXPECT_EQ(rows[1][0].toInt(), 2);
    EXPECT_EQ(rows[0][1].toInt(), 0);
    EXPECT_EQ(rows[0][2].toInt(), 3);  // the tab at the press
    EXPECT_EQ(rows[0][3].toInt(), 0);
    EXPECT_EQ(rows[0][4].toInt(), 0);  // OR
    EXPECT_EQ(rows[0][5].toInt(), 1);  // keep
    EXPECT_EQ((std::vector<int>{rows[0][6].toInt(), rows[0][7].toInt(), rows[0][8].toInt(), rows[0][9].toInt()}),
              (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(rows[0][10].toString(), QStringLiteral("17"));
    EXPECT_TRUE(rows[0][11].isNull());  // the value lists are not written in the bounds mode
    EXPECT_EQ(rows[0][12].toString(), QStringLiteral("1"));
}

TEST_F(IntegratedWindow, SettingsSavedByNameLoadBackIntoEveryBox) {
    // A text of its own in every box the record holds.
    auto fill = [this](const QString& tag) {
        for (int i = 0; i < lists::ParamMemberCount; ++i) {
            const auto m = ParamMember(i);
            if (m == M::CustomInterval) continue;
            for (int b : {0, 1, 3})
                w->paramBoxes(m)[size_t(b)]->setText(QStringLiteral("%1%2.%3").arg(tag).arg(i).arg(b));
        }
        for (int b = 0; b < 4; ++b) w->Text66[size_t(b)]->setText(QStringLiteral("%1z%2").arg(tag).arg(b));
        w->TxtZdqj->setText(tag + QStringLiteral(" 3 5 "));
        w->TxtRc[0]->setText(tag + QStringLiteral("c"));
        w->TxtRc[1]->setText(tag + QStringLiteral("p"));
    };
    fill(QStringLiteral("a"));
    w->paramBoxes(M::Sum)[0]->setText(QString());  // an empty box comes back empty

    // Cancel and an empty name save nothing.
    prompts.expectInput(std::nullopt, QStringLiteral("请输入本次的过滤设置名字")).expectInput(QString());
    w->SaveFilterSettings();
    w->SaveFilterSettings();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("过滤设置保存"));
    EXPECT_TRUE(testing_support::lastShown(prompts).def.startsWith(QStringLiteral("过滤设置保存于")));
    EXPECT_EQ(w->database()->rowCount(QStringLiteral("Canshu")), 0);
    prompts.expectInput(QStringLiteral("范围'设置"));
    w->SaveFilterSettings();
    ASSERT_EQ(w->database()->rowCount(QStringLiteral("Canshu")), 1);

    fill(QStringLiteral("b"));
    // Closing the picker loads nothing.
    whenPickerShows([](common::frmFind& p) { p.reject(); });
    w->LoadFilterSettings();
    EXPECT_EQ(w->paramBoxes(M::Sum)[1]->text(), QStringLiteral("b0.1"));

    whenPickerShows([](common::frmFind& p) { p.chooseRow(rowOf(p, QStringLiteral("范围'设置"))); });
    w->LoadFilterSettings();
    for (int i = 0; i < lists::ParamMemberCount; ++i) {
        const auto m = ParamMember(i);
        SCOPED_TRACE(i);
        if (m == M::CustomInterval) continue;
        EXPECT_EQ(w->paramBoxes(m)[0]->text(), i == 0 ? QString() : QStringLiteral("a%1.0").arg(i));
        EXPECT_EQ(w->paramBoxes(m)[1]->text(), QStringLiteral("a%1.1").arg(i));
        EXPECT_EQ(w->paramBoxes(m)[3]->text(), QStringLiteral("b%1.3").arg(i));  // the other mode's boxes stay
    }
    for (int b = 0; b < 4; ++b) EXPECT_EQ(w->Text66[size_t(b)]->text(), QStringLiteral("az%1").arg(b));
    EXPECT_EQ(w->TxtZdqj->text(), QStringLiteral("b 3 5 "));
    EXPECT_EQ(w->TxtRc[0]->text(), QStringLiteral("ac"));
    EXPECT_EQ(w->TxtRc[1]->text(), QStringLiteral("ap"));

    // The value lists, saved in the most-probable lookup, bring it back.
    w->Option36->setChecked(true);
    fill(QStringLiteral("c"));
    prompts.expectInput(QStringLiteral("列表"));
    w->SaveFilterSettings();
    w->Option22->setChecked(true);
    fill(QStringLiteral("d"));
    whenPickerShows([](common::frmFind& p) { p.chooseRow(rowOf(p, QStringLiteral("列表"))); });
    w->LoadFilterSettings();
    EXPECT_TRUE(w->Option36->isChecked());
    EXPECT_TRUE(w->valueListsShown());
    EXPECT_EQ(w->Option66->text(), QStringLiteral("指定号码"));
    for (int i = 0; i < lists::ParamMemberCount; ++i) {
        const auto m = ParamMember(i);
        if (m == M::CustomInterval) continue;
        EXPECT_EQ(w->paramBoxes(m)[3]->text(), QStringLiteral("c%1.3").arg(i));
        EXPECT_EQ(w->paramBoxes(m)[0]->text(), QStringLiteral("d%1.0").arg(i));
    }
    EXPECT_EQ(w->TxtZdqj->text(), QStringLiteral("c 3 5 "));
    EXPECT_EQ(w->Text66[2]->text(), QStringLiteral("dz2"));  // the interval's ends belong to the bounds
    EXPECT_EQ(w->Text66[0]->text(), QStringLiteral("cz0"));

    // A bounds row loaded in the most-probable lookup leaves it for the
    // bounds, so the boxes shown are the ones the filters then use.
    whenPickerShows([](common::frmFind& p) { p.chooseRow(rowOf(p, QStringLiteral("范围'设置"))); });
    w->LoadFilterSettings();
    EXPECT_TRUE(w->Option22->isChecked());
    EXPECT_FALSE(w->valueListsShown());
    EXPECT_EQ(w->paramBoxes(M::Sum)[1]->text(), QStringLiteral("a0.1"));
    EXPECT_EQ(w->paramBoxes(M::Sum)[3]->text(), QStringLiteral("c0.3"));
    // Loading twice gives the same panel.
    whenPickerShows([](common::frmFind& p) { p.chooseRow(rowOf(p, QStringLiteral("范围'设置"))); });
    w->LoadFilterSettings();
    EXPECT_EQ(w->paramBoxes(M::Sum)[1]->text(), QStringLiteral("a0.1"));
    EXPECT_TRUE(w->Option22->isChecked());

    // Two rows of one name: each line of the picker loads its own row.
    fill(QStringLiteral("e"));
    prompts.expectInput(QStringLiteral("范围'设置"));
    w->SaveFilterSettings();
    for (const auto& [line, tag] : {std::pair{0, "a"}, std::pair{1, "e"}}) {
        fill(QStringLiteral("f"));
        whenPickerShows([line = line](common::frmFind& p) {
            for (int r = 0, seen = 0; r < p.MSFlexGrid1->model()->rowCount(); ++r)
                if (p.nameAt(r) == QStringLiteral("范围'设置") && seen++ == line) p.chooseRow(r);
        });
        w->LoadFilterSettings();
        EXPECT_EQ(w->paramBoxes(M::Sum)[1]->text(), QLatin1String(tag) + QStringLiteral("0.1")) << line;
    }
}

TEST_F(IntegratedWindow, ARecordedTemplateReplaysToTheSameBetsOnAFreshList) {
    // Each step recorded with the right button, then run by hand.
    threeTicked();
    w->Check3->setChecked(true);
    w->TxtRc[0]->setText(QStringLiteral("1"));
    w->ChkBt[2]->setChecked(false);  // what the sums and pairs read, recorded with the step
    press(w->Option29, Qt::RightButton);
    w->mnuAdf->trigger();
    press(w->Option29, Qt::LeftButton);
    const long long afterIntegrated = w->storedList().remaining();
    ASSERT_GT(afterIntegrated, 0);
    ASSERT_LT(afterIntegrated, 56);

    prompts.expectInput(QStringLiteral("2")).expectInput(QStringLiteral("3")).expectInput(QStringLiteral("6"));
    press(w->Option25[0], Qt::RightButton);
    w->mnuAdf->trigger();
    w->Option25up(0);  // the run the left button makes after the same answers
    ASSERT_LT(w->storedList().remaining(), afterIntegrated);

    // Conflict groups with a banker: bets holding 2 of {1,4,7} go unless they hold 4.
    prompts.expectInput(QStringLiteral("3"))
        .expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("1"))
        .expectInput(QStringLiteral("4"))
        .expectInput(QStringLiteral("7"))
        .expectInput(QStringLiteral("1"))
        .expectInput(QStringLiteral("4"));
    press(w->Option31, Qt::RightButton);
    w->mnuAdf->trigger();
    const long long beforeGroups = w->storedList().remaining();
    w->Option31up();
    ASSERT_NE(w->storedList().remaining(), beforeGroups);

    QTest::mouseClick(w->Command3, Qt::RightButton);
    w->mnuAdf->trigger();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    ASSERT_EQ(steps(), 4);
    const auto manual = remaining();
    const QString dan = w->database()->scalar(QStringLiteral("SELECT dan FROM moban WHERE Idx = 3")).toString();
    EXPECT_EQ(dan, QStringLiteral("4"));

    // The panel and the window moved on since.
    for (QCheckBox* c : w->Check1) c->setChecked(false);
    setBounds(M::Sum, "0", "999");
    w->Option1[1]->setChecked(true);
    w->Option37[1]->setChecked(true);
    w->Check3->setChecked(false);
    w->ChkBt[2]->setChecked(true);
    w->GroupBankers.fill(0);
    w->GroupBankerCount = 0;
    w->TabStrip1_Click(2);
    QTest::mouseClick(w->Command1, Qt::LeftButton);  // every bet back
    ASSERT_EQ(w->storedList().remaining(), 56);

    QTest::mouseClick(w->Command9, Qt::LeftButton);
    EXPECT_EQ(remaining(), manual);
    EXPECT_EQ(w->windowTitle(), GAgan::listCaption(static_cast<long long>(manual.size())));
    // The panel holds the integrated step; the zone is the tab's again.
    EXPECT_TRUE(w->Check1[0]->isChecked());
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_TRUE(w->KeepMode);
    EXPECT_EQ(w->paramBoxes(M::Sum)[1]->text(), QStringLiteral("22"));
    EXPECT_EQ(w->CurrentZone, 2);
    EXPECT_EQ(steps(), 4);  // the template is unchanged

    // The same again on the list made fresh once more.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTest::mouseClick(w->Command9, Qt::LeftButton);
    EXPECT_EQ(remaining(), manual);

    // Another list window, with its own panel and bankers, on a list of the
    // same bets: the shared template names its first step on opening and
    // replays to the same bets.
    GAgan other(QStringLiteral("zuheRead"));
    other.open();
    ASSERT_EQ(other.storedList().remaining(), 56);
    EXPECT_EQ(other.HScroll1->maximum(), 4);
    EXPECT_EQ(other.Label3->text(),
              QStringLiteral("前区模板过滤第1步，使用“多参数整合过滤”功能，参数设置详见参数设置列表"));
    QTest::mouseClick(other.Command9, Qt::LeftButton);
    std::set<long long> got;
    other.storedList().get()->forEachRemaining([&](long long idx, betlist::Packed) {
        got.insert(idx);
        return true;
    });
    EXPECT_EQ(got, manual);
}

TEST_F(IntegratedWindow, TheReplayedToleranceIsTheRecordedOneWhateverWasTicked) {
    // Twelve ticks, percent 10, count 5: the run tolerates 5.
    for (int k = 0; k < 12; ++k) w->Check1[size_t(k)]->setChecked(true);
    w->TxtRc[1]->setText(QStringLiteral("10"));
    w->TxtRc[0]->setText(QStringLiteral("5"));
    w->Check3->setChecked(true);
    press(w->Option29, Qt::RightButton);
    w->mnuAdf->trigger();
    for (QCheckBox* c : w->Check1) c->setChecked(false);
    w->TxtRc[0]->setText(QStringLiteral("0"));
    QTest::mouseClick(w->Command9, Qt::LeftButton);
    EXPECT_EQ(w->TxtRc[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(w->CheckedCount, 12);
}

TEST_F(IntegratedWindow, TheBrowserNamesAndTakesEachStep) {
    // Step 1: integrated, on the back tab, OR, exclude.
    threeTicked();
    w->TabStrip1_Click(2);
    w->Option37[1]->setChecked(true);
    w->Option1[1]->setChecked(true);
    w->TxtRc[1]->setText(QStringLiteral("10"));
    w->TxtRc[0]->setText(QStringLiteral("4"));
    press(w->Option29, Qt::RightButton);
    w->mnuAdf->trigger();
    // The first step is named at once, nothing taken.
    EXPECT_EQ(w->Label3->text(),
              QStringLiteral("后区模板过滤第1步，使用“多参数整合过滤”功能，参数设置详见参数设置列表"));
    w->TabStrip1_Click(1);
    // Step 2: conflict numbers 3, 5, 20 on the front tab.
    prompts.expectInput(QStringLiteral("3"))
        .expectInput(QStringLiteral("3"))
        .expectInput(QStringLiteral("5"))
        .expectInput(QStringLiteral("20"));
    press(w->Option25[0], Qt::RightButton);
    w->mnuAdf->trigger();
    // Step 3: the template filter.
    press(w->Option43, Qt::RightButton);
    w->mnuAdf->trigger();
    EXPECT_EQ(w->HScroll1->maximum(), 3);
    EXPECT_EQ(w->HScroll1->value(), 1);  // recording does not move the bar

    w->StepAnswer = 9;
    w->EnteredNumbers.fill(1);
    w->HScroll1->setValue(2);
    EXPECT_EQ(w->Label3->text(),
              QStringLiteral("前区模板过滤第2步，使用“相克号过滤”单选按钮功能，总个数为：3，分别为：3，5，20。"));
    EXPECT_EQ(w->StepAnswer.toInt(), 3);
    EXPECT_EQ(w->EnteredNumbers, (std::array<int, 10>{3, 5, 20, 0, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(w->PendingStepKind, StepConflictNumbers);
    w->HScroll1->setValue(3);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("模板过滤第3步，使用“组合模版同号滤”单选按钮功能"));

    // Back to step 1: its panel comes back, the zone and the list stay.
    for (QCheckBox* c : w->Check1) c->setChecked(false);
    w->Option1[0]->setChecked(true);
    w->Option37[0]->setChecked(true);
    setBounds(M::Sum, "1", "2");
    w->HScroll1->setValue(1);
    EXPECT_TRUE(w->Check1[0]->isChecked() && w->Check1[2]->isChecked() && w->Check1[3]->isChecked());
    EXPECT_FALSE(w->Check1[1]->isChecked());
    EXPECT_TRUE(w->Option37[1]->isChecked());
    EXPECT_TRUE(w->Option1[1]->isChecked());
    EXPECT_FALSE(w->KeepMode);
    EXPECT_EQ(w->paramBoxes(M::Sum)[0]->text(), QStringLiteral("17"));
    EXPECT_EQ(w->TxtRc[0]->text(), QStringLiteral("4"));
    EXPECT_EQ(w->CurrentZone, 1);
    EXPECT_EQ(w->storedList().remaining(), 56);

    // Another list window's trimming: a step no longer there changes nothing.
    w->database()->execute(QStringLiteral("DELETE FROM moban WHERE Idx = 3"));
    const QString before = w->Label3->text();
    w->HScroll1->setValue(3);
    EXPECT_EQ(w->Label3->text(), before);
    EXPECT_EQ(w->PendingStepKind, StepIntegrated);
}

TEST_F(IntegratedWindow, TheLastStepOrTheWholeTemplateIsDeleted) {
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(w->Command2, Qt::RightButton);
        w->mnuAdf->trigger();
    }
    ASSERT_EQ(steps(), 3);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(w->HScroll1->maximum(), 2);
    QTest::mouseClick(w->Command2, Qt::RightButton);
    w->mnuAdf->trigger();
    EXPECT_EQ(w->database()->scalar(QStringLiteral("SELECT max(Idx) FROM moban")).toInt(), 3);

    // Clearing the template every list window shares asks first.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("清空"));
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    EXPECT_EQ(steps(), 3);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(w->HScroll1->maximum(), 1);
    QTest::mouseClick(w->Command5, Qt::LeftButton);  // nothing left to delete
    EXPECT_EQ(steps(), 0);
    QTest::mouseClick(w->Command9, Qt::LeftButton);  // an empty template replays nothing
    EXPECT_EQ(w->storedList().remaining(), 56);
    QTest::mouseClick(w->Command2, Qt::RightButton);
    w->mnuAdf->trigger();
    EXPECT_EQ(w->database()->scalar(QStringLiteral("SELECT Idx FROM moban")).toInt(), 1);
}

}  // namespace

namespace {

TEST_F(IntegratedWindow, TheGroupTemplatesWindowPassesOverTheTemplateFilterStep) {
    prompts.expectMessage(plat::mb::OK, QStringLiteral("加入组号模板"));
    w->cmdAdmb_Click();
    w->StepAnswer = 7;
    press(w->Option43, Qt::RightButton);
    w->mnuAdf->trigger();
    QTest::mouseClick(w->Command2, Qt::RightButton);
    w->mnuAdf->trigger();
    ASSERT_EQ(steps(), 2);

    GAgan t(ListSource::GroupTemplate);
    t.open();
    ASSERT_EQ(t.storedList().remaining(), 56);
    t.StepAnswer = 3;
    t.EnteredNumbers = {9, 9, 9, 9, 9, 0, 0, 0, 0, 0};
    t.HScroll1->setValue(2);
    t.HScroll1->setValue(1);
    EXPECT_EQ(t.Label3->text(),
              QStringLiteral("模板过滤第1步，使用“组合模版同号滤”单选按钮功能（组号模板列表没有此过滤，调用时跳过）"));
    EXPECT_EQ(t.StepAnswer.toInt(), 3);  // nothing taken from it
    EXPECT_EQ(t.EnteredNumbers[0], 9);
    // The replay runs the inversion alone there; the list window runs both.
    QTest::mouseClick(t.Command9, Qt::LeftButton);
    EXPECT_EQ(t.storedList().remaining(), 0);
    QTest::mouseClick(w->Command9, Qt::LeftButton);
    EXPECT_EQ(w->storedList().remaining(), 56);  // the template took every bet, the inversion brought them back
    EXPECT_EQ(w->Label3->text(), QStringLiteral("模板过滤第1步，使用“组合模版同号滤”单选按钮功能"));
}

}  // namespace

namespace {

TEST_F(IntegratedWindow, AStepOfAnUnknownKindRunsNothingAndKeepsTheUndoState) {
    w->StepAnswer = 1;
    w->EnteredNumbers = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    w->Option25up(2);  // keep the bets holding 3
    const long long kept = w->storedList().remaining();
    ASSERT_LT(kept, 56);
    for (int kind : {8, -1, 40})
        w->database()->execute(QStringLiteral("INSERT INTO moban (Idx, intCmdnb, intQianHou, sknum, sk0) "
                                              "VALUES ((SELECT count(*) + 1 FROM moban), ?1, 1, 1, 5)"),
                               {kind});
    QTest::mouseClick(w->Command9, Qt::LeftButton);
    EXPECT_EQ(w->storedList().remaining(), kept);
    w->HScroll1->setMaximum(3);
    w->HScroll1->setValue(3);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("前区模板过滤第3步，无法识别的过滤步骤（类型40），调用时跳过"));
    EXPECT_EQ(w->EnteredNumbers[0], 3);
    // Undo still takes back the number filter run by hand.
    QTest::mouseClick(w->cmdRetn, Qt::LeftButton);
    EXPECT_EQ(w->storedList().remaining(), 56);
}

}  // namespace

// A recorded step whose value list is empty is refused at the replay as the
// press refuses it: the list stays, whatever the box holds when it replays.
TEST_F(IntegratedWindow, AReplayedStepWithAnEmptyValueListIsRefusedAsThePressIs) {
    w->Option36->setChecked(true);
    w->Check1[size_t(M::Sum)]->setChecked(true);
    w->paramBoxes(M::Sum)[3]->setText(QString());
    press(w->Option29, Qt::RightButton);
    w->mnuAdf->trigger();
    ASSERT_EQ(steps(), 1);

    // The box holds a list by the time the template replays; then the panel
    // is in the bounds mode with nothing ticked.
    for (bool boundsMode : {false, true}) {
        w->paramBoxes(M::Sum)[3]->setText(QStringLiteral("20"));
        if (boundsMode) {
            w->Option22->setChecked(true);
            w->Check1[size_t(M::Sum)]->setChecked(false);
        }
        prompts.expectMessage(plat::mb::OK,
                              QStringLiteral("“各位数和”的数值列表是空的，请填上数字。没有过滤，列表保持原样。"));
        QTest::mouseClick(w->Command9, Qt::LeftButton);
        EXPECT_TRUE(prompts.allConsumed()) << boundsMode;
        EXPECT_EQ(w->storedList().remaining(), 56) << boundsMode;
        EXPECT_TRUE(w->paramBoxes(M::Sum)[3]->text().isEmpty()) << boundsMode;
    }
}
