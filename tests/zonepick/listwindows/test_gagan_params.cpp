// The list window's parameter side offscreen, over the real history: the
// opening bounds, the zone tab, a period picked for one row or for all, the
// lookup and keep modes, the digit-only boxes, a parameter filter pressed
// in keep and exclude mode, the counting call and the parameter export.
#include "zonepick/listwindows/GAgan.h"

#include "common/betlist/listmodel.h"
#include "tests/support/box_keys.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/stored_list.h"
#include "tests/support/zip_entry.h"
#include "tests/zonepick/filters/real_history_db.h"
#include "tests/zonepick/listwindows/working_db_fixture.h"
#include "zonepick/filters/paramfilter.h"
#include "zonepick/listwindows/listexport.h"
#include "zonepick/state/state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <algorithm>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::state;
using zonepick::lists::ParamMember;

namespace {

class ParamWindow : public list_window_test::WorkingDbFixture {
protected:
    void SetUp() override {
        WorkingDbFixture::SetUp();
        if (HasFatalFailure()) return;
        State& s = state::state();
        filters_test::loadRealHistory(s, appPath(QStringLiteral("u1")));
        // 1..7 in front, 1..3 behind: 63 bets.
        for (int n = 1; n <= 7; ++n) ASSERT_TRUE(s.picks.front.choose(n).ok);
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(s.picks.back.choose(n).ok);
        s.sim.PredictionSize = 7;
        s.sim.PredictionSizeHou = 3;
        s.sim.UsePrediction = false;
        w = std::make_unique<GAgan>();
        w->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_EQ(w->storedList().remaining(), 63);
    }
    void TearDown() override {
        w.reset();
        WorkingDbFixture::TearDown();
    }
    // The range of a history column over the last `n` draws (0: all), as the history arrays hold it.
    static std::pair<int, int> range(Col16 FigParamArrays::*column, int n) {
        const DrawHistory& h = state::state().history;
        const int from = n ? h.DrawCount - n + 1 : 1;
        int lo = 1 << 30, hi = -(1 << 30);
        for (int r = from; r <= h.DrawCount; ++r) {
            const int v = (h.FigParams.*column)[r];
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return {lo, hi};
    }
    static QString text(const GAgan::Boxes& b, int i) { return b[size_t(i)]->text(); }
    static void pick(QComboBox* c, int item) {
        c->setCurrentIndex(item);
        emit c->activated(item);
    }
    // A click on a button's caption, as a hand gives it (a wide button takes
    // clicks only on its indicator and caption).
    static void click(QAbstractButton* b, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(b, button, {}, QPoint(8, b->height() / 2));
    }
    void press(QRadioButton* option, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(option, button, {}, option->rect().center());
        QTest::mouseRelease(option, button, {}, option->rect().center());
    }
    std::vector<long long> remaining() const {
        std::vector<long long> out;
        w->storedList().get()->forEachRemaining([&](long long idx, betlist::Packed) {
            out.push_back(idx);
            return true;
        });
        return out;
    }
    std::unique_ptr<GAgan> w;
};

TEST_F(ParamWindow, OpensWithEveryRowFilledFromTheFrontHistory) {
    auto [lo, hi] = range(&FigParamArrays::Znum, 0);
    EXPECT_EQ(text(w->Text2, 0), QString::number(lo));
    EXPECT_EQ(text(w->Text2, 1), QString::number(hi));
    // Consecutive pairs, from the column that holds them.
    std::tie(lo, hi) = range(&FigParamArrays::Lnum, 0);
    EXPECT_EQ(text(w->Text4, 1), QString::number(hi));
    EXPECT_EQ(text(w->Text2, 2), QStringLiteral("18"));
    EXPECT_EQ(text(w->Text2, 3).count(QLatin1Char(' ')), 19);  // " " and 18 values each with a blank
    EXPECT_TRUE(text(w->Text66, 3) == QStringLiteral("0") && text(w->Text66, 2) == QStringLiteral("9"));
    for (QComboBox* c : w->Combo1) {
        EXPECT_EQ(c->count(), 21);
        EXPECT_EQ(c->currentIndex(), -1);
        EXPECT_EQ(c->placeholderText(), QStringLiteral("所有期"));
    }
    EXPECT_TRUE(w->Option22->isChecked());
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_TRUE(w->KeepMode);
    EXPECT_FALSE(w->valueListsShown());
    EXPECT_FALSE(w->TxtZdqj->isVisible());
    EXPECT_EQ(w->Option66->text(), QStringLiteral("自定区间"));
    EXPECT_FALSE(w->ChkBt[6]->isEnabled());
    for (int i = 0; i < lists::ParamMemberCount; ++i)
        EXPECT_EQ(w->paramOption(ParamMember(i))->objectName(),
                  QString::fromLatin1(lists::paramInfo(ParamMember(i)).option));
}

TEST_F(ParamWindow, ZoneTabSetsControlsAndRefillsFromTheZonesHistory) {
    w->Check1[6]->setChecked(true);  // 1~10区间, off in the back zone
    w->Check1[21]->setChecked(true);
    const QString frontIntervals = text(w->Text8, 1);
    QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
    EXPECT_EQ(w->CurrentZone, 2);
    EXPECT_EQ(w->HistoryTable, QStringLiteral("figHou"));
    EXPECT_FALSE(w->Option9->isEnabled());
    EXPECT_FALSE(w->Check1[6]->isEnabled());
    EXPECT_TRUE(w->Check1[6]->isChecked());  // a tick stays
    EXPECT_FALSE(w->Text8[0]->isEnabled());
    EXPECT_EQ(text(w->Text8, 1), frontIntervals);       // a row off keeps its bounds
    EXPECT_EQ(text(w->Text8, 3), QStringLiteral(" "));  // but its list is rewritten
    EXPECT_FALSE(w->Option66->isEnabled());
    EXPECT_TRUE(w->Check1[21]->isEnabled());
    EXPECT_FALSE(w->Option27->isEnabled());
    EXPECT_EQ(w->Option28->text(), QStringLiteral("历史同2号滤"));
    EXPECT_TRUE(w->ChkBt[1]->isEnabled());
    EXPECT_FALSE(w->ChkBt[3]->isEnabled());
    // The back sums of two numbers, and the back consecutive pairs.
    const DrawHistory& h = state::state().history;
    int lo = 99, hi = 0, pairs = 0;
    for (int r = 1; r <= h.DrawCount; ++r) {
        lo = std::min(lo, int(h.FigHouParams.Znum[r]));
        hi = std::max(hi, int(h.FigHouParams.Znum[r]));
        pairs = std::max(pairs, int(h.FigHouParams.Lnum[r]));
    }
    EXPECT_EQ(text(w->Text2, 0), QString::number(lo));
    EXPECT_EQ(text(w->Text2, 1), QString::number(hi));
    EXPECT_EQ(text(w->Text4, 1), QString::number(pairs));

    QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(2).center());
    EXPECT_EQ(w->CurrentZone, 3);
    EXPECT_FALSE(w->Option13->isVisible());
    EXPECT_FALSE(w->Text12[0]->isEnabled());
    EXPECT_FALSE(w->Option6->isEnabled());
    EXPECT_EQ(w->Option7->text(), QStringLiteral("前后区同号"));
    EXPECT_EQ(w->Check1[15]->text(), QStringLiteral("前后区同号"));
    EXPECT_EQ(w->Option27->text(), QStringLiteral("历史同6号滤"));
    EXPECT_TRUE(w->ChkBt[7]->isVisible());
    EXPECT_FALSE(w->ChkBt[1]->isEnabled());

    QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(0).center());
    EXPECT_EQ(w->HistoryTable, QStringLiteral("fig"));
    EXPECT_TRUE(w->Option13->isVisible());
    EXPECT_EQ(w->Option7->text(), QStringLiteral("首尾差值"));
    EXPECT_EQ(w->Option17->text(), QStringLiteral("第5位"));
    const auto [flo, fhi] = range(&FigParamArrays::Znum, 0);
    EXPECT_EQ(text(w->Text2, 0), QString::number(flo));
    EXPECT_EQ(text(w->Text2, 1), QString::number(fhi));
}

TEST_F(ParamWindow, PeriodsForOneRowOrForAll) {
    pick(w->Combo1[0], 1);  // 前10期 for 各位数和
    auto [lo, hi] = range(&FigParamArrays::Znum, 10);
    EXPECT_EQ(text(w->Text2, 0), QString::number(lo));
    EXPECT_EQ(text(w->Text2, 1), QString::number(hi));
    const QString cnumHigh = text(w->Text21, 1);
    EXPECT_EQ(cnumHigh, QString::number(range(&FigParamArrays::Cnum, 0).second));

    pick(w->Combo1[lists::AllParamsRow], 20);  // 前200期 for every row
    EXPECT_EQ(text(w->Text2, 1), QString::number(range(&FigParamArrays::Znum, 200).second));
    EXPECT_EQ(text(w->Text21, 1), QString::number(range(&FigParamArrays::Cnum, 200).second));
    EXPECT_EQ(w->Combo1[0]->currentIndex(), 1);  // the row's own choice stays shown

    // A row picked afterwards changes that row alone; a list pick changes no bound.
    const QString cnumLow = text(w->Text21, 0), sumList = text(w->Text2, 3);
    pick(w->Combo1[0], 0);
    EXPECT_EQ(text(w->Text2, 1), QString::number(range(&FigParamArrays::Znum, 0).second));
    EXPECT_EQ(text(w->Text21, 0), cnumLow);
    EXPECT_EQ(text(w->Text2, 3), sumList);
    click(w->Option36);
    const QString sumHigh = text(w->Text2, 1);
    pick(w->Combo1[0], 1);
    EXPECT_EQ(text(w->Text2, 1), sumHigh);
    EXPECT_NE(text(w->Text2, 3), sumList);

    // A zone change with a period chosen for all rows takes that period.
    click(w->Option22);
    QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
    const DrawHistory& h = state::state().history;
    int backHigh = 0;
    for (int r = h.DrawCount - 199; r <= h.DrawCount; ++r) backHigh = std::max(backHigh, int(h.FigHouParams.Znum[r]));
    EXPECT_EQ(text(w->Text2, 1), QString::number(backHigh));
}

// The back tab refills every row over the period chosen for all rows
// (Combo1(20)) and over every draw otherwise, whatever one row's own box
// (Combo1(0)) holds.
TEST_F(ParamWindow, ZoneTabRefillsByThePeriodForAllRowsOnly) {
    const DrawHistory& h = state::state().history;
    auto backRange = [&h](Col16 FigHouParamArrays::*column, int n) {
        int lo = 1 << 30, hi = -(1 << 30);
        for (int r = n ? h.DrawCount - n + 1 : 1; r <= h.DrawCount; ++r) {
            const int v = (h.FigHouParams.*column)[r];
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    struct Case {
        const char* name;
        int row0, row20;  // the items picked, -1 none
        int draws;        // the period the back rows must follow
    };
    const Case cases[] = {{"all rows 前10期, row 0 none", -1, 1, 10}, {"row 0 前10期, all rows none", 1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(0).center());
        for (QComboBox* b : w->Combo1) b->setCurrentIndex(-1);
        if (c.row20 >= 0) pick(w->Combo1[lists::AllParamsRow], c.row20);
        if (c.row0 >= 0) pick(w->Combo1[0], c.row0);
        QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
        ASSERT_EQ(w->CurrentZone, 2);
        const auto [lo, hi] = backRange(&FigHouParamArrays::Znum, c.draws);
        EXPECT_EQ(text(w->Text2, 0), QString::number(lo));
        EXPECT_EQ(text(w->Text2, 1), QString::number(hi));
    }
    // The two cases differ, so each catches the other's box.
    EXPECT_NE(backRange(&FigHouParamArrays::Znum, 10), backRange(&FigHouParamArrays::Znum, 0));
}

// Mean and spread at 50 percent, then the back tab with no period chosen:
// the back sums' mean ± their halved spread over every draw.
TEST_F(ParamWindow, ZoneTabRefillsMeanAndSpreadFromTheBackSums) {
    click(w->Option21);
    w->Combo2->setCurrentText(QStringLiteral("50"));
    QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
    ASSERT_EQ(w->CurrentZone, 2);
    const DrawHistory& h = state::state().history;
    double sum = 0;
    int lo = 1 << 30, hi = 0;
    for (int r = 1; r <= h.DrawCount; ++r) {
        const int v = h.FigHouParams.Znum[r];
        sum += v;
        lo = std::min(lo, v), hi = std::max(hi, v);
    }
    const double mean = sum / h.DrawCount;
    const float spread = float(50 * (hi - lo) / 200.0);
    EXPECT_NEAR(text(w->Text2, 0).toDouble(), mean - spread, 1e-9);
    EXPECT_NEAR(text(w->Text2, 1).toDouble(), mean + spread, 1e-9);
}

TEST_F(ParamWindow, LookupAndKeepModes) {
    click(w->Option36);
    EXPECT_TRUE(w->valueListsShown());
    EXPECT_TRUE(w->Text2[3]->isVisible());
    EXPECT_FALSE(w->Text2[0]->isVisible());
    EXPECT_TRUE(w->TxtZdqj->isVisible());
    EXPECT_EQ(w->Option66->text(), QStringLiteral("指定号码"));
    EXPECT_EQ(w->Check1[21]->text(), QStringLiteral("指定号码"));
    // A right press on the mean-spread button selects nothing, so nothing hides.
    QTest::mousePress(w->Option21, Qt::RightButton, {}, QPoint(8, w->Option21->height() / 2));
    QTest::mouseRelease(w->Option21, Qt::RightButton, {}, QPoint(8, w->Option21->height() / 2));
    EXPECT_TRUE(w->Option36->isChecked());
    EXPECT_TRUE(w->valueListsShown());
    click(w->Option21);
    EXPECT_FALSE(w->valueListsShown());
    EXPECT_TRUE(w->Combo2->isEnabled());
    EXPECT_EQ(w->Option66->text(), QStringLiteral("自定区间"));
    // Either mode is one press away.
    click(w->Option36);
    EXPECT_TRUE(w->valueListsShown());
    click(w->Option22);
    EXPECT_TRUE(w->Option22->isChecked());
    EXPECT_FALSE(w->valueListsShown());
    EXPECT_EQ(w->boundsMode(), BoundsMode::MinMax);

    click(w->Option1[1]);
    EXPECT_FALSE(w->KeepMode);
    click(w->Option1[0]);
    EXPECT_TRUE(w->KeepMode);

    // Mean and spread: 50 percent halves the spread around the mean.
    click(w->Option21);
    w->Combo2->setCurrentText(QStringLiteral("50"));
    pick(w->Combo1[0], 0);
    const DrawHistory& h = state::state().history;
    double sum = 0;
    for (int r = 1; r <= h.DrawCount; ++r) sum += h.FigParams.Znum[r];
    const auto [lo, hi] = range(&FigParamArrays::Znum, 0);
    const double mean = sum / h.DrawCount;
    const float spread = float(50 * (hi - lo) / 200.0);
    EXPECT_NEAR(text(w->Text2, 0).toDouble(), mean - spread, 1e-9);
    EXPECT_NEAR(text(w->Text2, 1).toDouble(), mean + spread, 1e-9);
}

TEST_F(ParamWindow, DigitOnlyBoxes) {
    for (QLineEdit* e : {w->Text2[0], w->Text22[2], w->Text21[1]}) {
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("1a2.5 -,x3"));
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(e->text(), QStringLiteral("12.5 3"));
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), QStringLiteral("12.5 "));
    }
    // Nor does a character from an input method.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("五"));
    QApplication::sendEvent(w->Text2[0], &typed);
    EXPECT_EQ(w->Text2[0]->text(), QStringLiteral("12.5 "));
    // These boxes take any character.
    for (QLineEdit* e : {w->Text23[0], w->Text66[3], w->TxtZdqj}) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("a-1"));
        EXPECT_EQ(e->text(), QStringLiteral("a-1"));
    }
    EXPECT_TRUE(GAgan::AcceptNumericKey('7'));
    EXPECT_FALSE(GAgan::AcceptNumericKey('-'));
    EXPECT_FALSE(GAgan::AcceptNumericKey(','));
    EXPECT_TRUE(GAgan::AcceptNumericKey(',', true));

    // A value list takes the separators of a list too, typed or from an input method.
    for (QLineEdit* e : {w->Text2[3], w->Text22[3]}) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("1a2 -,x3;"));
        testing_support::typeKeys(e, QStringLiteral("4，5、6；7　8五"));
        EXPECT_EQ(e->text(), QStringLiteral("12 ,3;4，5、6；7　8"));
    }
    QInputMethodEvent comma;
    comma.setCommitString(QStringLiteral("，9"));
    QApplication::sendEvent(w->Text2[3], &comma);
    EXPECT_EQ(w->Text2[3]->text(), QStringLiteral("12 ,3;4，5、6；7　8，9"));

    // Select all, copy and paste work in every guarded box; a paste a box
    // could not have been typed changes nothing.
    for (QLineEdit* e : {w->Text2[0], w->Text2[1], w->Text2[2], w->Text22[0], w->Text21[2], w->TxtRc[0], w->TxtRc[1]})
        testing_support::checkEditShortcuts(e, QStringLiteral("1. 2"), QStringLiteral("1,2"));
    for (QLineEdit* e : {w->Text2[3], w->Text22[3]})
        testing_support::checkEditShortcuts(e, QStringLiteral("1、2，3;4"), QStringLiteral("1 x"));
}

// A value list takes the separators a player types; any other entry is
// named and nothing changes.
TEST_F(ParamWindow, AValueListTakesCommasAndRefusesAnEntryThatIsNoNumber) {
    click(w->Option36);
    w->Text2[3]->clear();
    QTest::keyClicks(w->Text2[3], QStringLiteral("21,22"));
    testing_support::typeKeys(w->Text2[3], QStringLiteral("，23"));
    EXPECT_EQ(w->Text2[3]->text(), QStringLiteral("21,22，23"));
    press(w->Option23);
    const long long kept = w->storedList().remaining();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 63);
    w->storedList().get()->forEachRemaining([](long long, betlist::Packed b) {
        int sum = 0;
        for (int i = 0; i < 5; ++i) sum += betlist::place(b, i);
        EXPECT_TRUE(sum >= 21 && sum <= 23) << sum;
        return true;
    });
    w->Text2[3]->setText(QStringLiteral("21 2x"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("“2x”"));
    press(w->Option23);
    EXPECT_EQ(w->storedList().remaining(), kept);
    // The integrated filter stops the same way before it runs.
    w->Check1[size_t(lists::ParamMember::Sum)]->setChecked(true);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("“2x”"));
    w->RunIntegratedFilter(1, 0);
    EXPECT_EQ(w->storedList().remaining(), kept);

    // An empty list would keep no bet or exclude none: it is refused in
    // either mode, alone and integrated.
    for (int mode : {0, 1}) {
        click(w->Option1[mode]);
        w->Text2[3]->setText(QStringLiteral(" ，"));
        prompts.expectMessage(plat::mb::OK,
                              QStringLiteral("“各位数和”的数值列表是空的，请填上数字。没有过滤，列表保持原样。"));
        press(w->Option23);
        EXPECT_TRUE(prompts.allConsumed());
        EXPECT_EQ(w->storedList().remaining(), kept);
        prompts.expectMessage(plat::mb::OK, QStringLiteral("“各位数和”的数值列表是空的"));
        w->RunIntegratedFilter(1, 0);
        EXPECT_TRUE(prompts.allConsumed());
        EXPECT_EQ(w->storedList().remaining(), kept);
    }
}

TEST_F(ParamWindow, PressesFilterInKeepAndExcludeMode) {
    // Sums of 1..7 choose five: 15..25; keep 20..25.
    w->Text2[0]->setText(QStringLiteral("20"));
    w->Text2[1]->setText(QStringLiteral("25"));
    press(w->Option23);
    const auto* model = w->gridModel();
    const long long kept = w->storedList().remaining();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 63);
    EXPECT_EQ(model->rowCount(), kept);
    EXPECT_EQ(model->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("各位数和"));
    EXPECT_EQ(w->windowTitle(), GAgan::listCaption(kept));
    for (int r = 0; r < model->rowCount(); ++r) EXPECT_GE(model->value(r, 8).toInt(), 20);
    EXPECT_EQ(w->Option23->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(w->storedList().get()->reason(1).startsWith(QStringLiteral("各位数和大小:15 保留20~25")));

    // Exclude mode, right button: the even counts 2 go.
    click(w->Option1[1]);
    w->Text5[0]->setText(QStringLiteral("2"));
    w->Text5[1]->setText(QStringLiteral("2"));
    press(w->Option4, Qt::RightButton);
    EXPECT_LT(w->storedList().remaining(), kept);
    for (int r = 0; r < model->rowCount(); ++r) EXPECT_NE(model->value(r, 8).toInt(), 2);
    EXPECT_EQ(model->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("偶数个数"));
    // The undo brings back what the last press took.
    w->cmdRetn_Click();
    EXPECT_EQ(w->storedList().remaining(), kept);

    // A position shows no parameter column.
    click(w->Option1[0]);
    w->Text12[0]->setText(QStringLiteral("1"));
    w->Text12[1]->setText(QStringLiteral("1"));
    press(w->Option13);
    EXPECT_EQ(model->columnCount(), 8);
    for (long long idx : remaining()) EXPECT_EQ(betlist::place(w->storedList().get()->bet(idx), 0), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // What the file holds is what the window shows.
    const auto stored = testing_support::readStoredList(w->storedList().databasePath(), w->ListTable);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.remaining(), w->storedList().remaining());
}

TEST_F(ParamWindow, AMemberOffInTheZoneDoesNothingEvenWhenCalled) {
    QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(1).center());
    const auto before = remaining();
    w->Text8[0]->setText(QStringLiteral("9"));
    w->Text8[1]->setText(QStringLiteral("9"));
    w->FilterCount1To10(1, 0);  // as a replayed step would reach it
    EXPECT_EQ(remaining(), before);
    EXPECT_FALSE(w->storedList().get()->values());
    // Nor does it in the integrated filter: the custom interval ticked in the
    // back zone leaves the run to the back sums (3, 4 and 5 against 4~4).
    w->Text2[0]->setText(QStringLiteral("4"));
    w->Text2[1]->setText(QStringLiteral("4"));
    w->Text66[0]->setText(QStringLiteral("9"));
    w->Text66[1]->setText(QStringLiteral("9"));
    w->Check1[size_t(ParamMember::CustomInterval)]->setChecked(true);
    w->Check1[size_t(ParamMember::Sum)]->setChecked(true);
    press(w->Option29);
    const auto kept = remaining();
    EXPECT_EQ(kept.size(), 21u);
    const auto list = w->storedList().get();
    for (long long idx : kept) EXPECT_EQ(betlist::place(list->bet(idx), 5) + betlist::place(list->bet(idx), 6), 4);
}

// Each option's press runs its member's handler, and the integrated filter
// with that member alone ticked calls the same handler: all three leave the
// same bets, each with the member's bounds at the first bet's value.
TEST_F(ParamWindow, EachOptionRunsItsHandlerAloneAndInTheIntegratedFilter) {
    using M = ParamMember;
    const std::pair<M, GAgan::MemberHandler> handlers[] = {
        {M::Sum, &GAgan::FilterSum},
        {M::SumLastDigit, &GAgan::FilterSumLastDigit},
        {M::ConsecutiveCount, &GAgan::FilterConsecutiveCount},
        {M::EvenCount, &GAgan::FilterEvenCount},
        {M::BigCount, &GAgan::FilterBigCount},
        {M::BigLastDigitCount, &GAgan::FilterBigLastDigitCount},
        {M::Count1To10, &GAgan::FilterCount1To10},
        {M::Count11To20, &GAgan::FilterCount11To20},
        {M::Count21Up, &GAgan::FilterCount21Up},
        {M::Position1, &GAgan::FilterPosition1},
        {M::Position2, &GAgan::FilterPosition2},
        {M::Position3, &GAgan::FilterPosition3},
        {M::Position4, &GAgan::FilterPosition4},
        {M::Position5, &GAgan::FilterPosition5},
        {M::MaxGap, &GAgan::FilterMaxGap},
        {M::FirstLastDiff, &GAgan::FilterFirstLastDiff},
        {M::RepeatCount, &GAgan::FilterRepeatCount},
        {M::AcValue, &GAgan::FilterAcValue},
        {M::OmissionSpread, &GAgan::FilterOmissionSpread},
        {M::SmallSum, &GAgan::FilterSmallSum},
        {M::BigSum, &GAgan::FilterBigSum},
        {M::CustomInterval, &GAgan::FilterCustomInterval},
        {M::OddSum, &GAgan::FilterOddSum},
        {M::EvenSum, &GAgan::FilterEvenSum},
        {M::LastDigitSum, &GAgan::FilterLastDigitSum},
        {M::OmissionSum, &GAgan::FilterOmissionSum},
        {M::SameLastDigitCount, &GAgan::FilterSameLastDigitCount},
    };
    ASSERT_EQ(std::size(handlers), size_t(lists::ParamMemberCount));
    const auto all = remaining();
    int narrowed = 0;
    for (const auto& [m, handler] : handlers) {
        SCOPED_TRACE(lists::paramInfo(m).routine);
        EXPECT_EQ(GAgan::memberHandler(m), handler);
        const auto first = lists::paramValue(w->paramFilterSpec(m).value, lists::unpack(w->storedList().get()->bet(1)));
        ASSERT_TRUE(first);
        const GAgan::Boxes& b = w->paramBoxes(m);
        b[0]->setText(QString::number(*first));
        b[1]->setText(QString::number(*first));
        press(w->paramOption(m));
        const auto pressed = remaining();
        if (pressed.size() < all.size()) ++narrowed;
        w->cmdRetn_Click();
        ASSERT_EQ(remaining(), all);

        (w.get()->*handler)(1, 0);
        EXPECT_EQ(remaining(), pressed);
        w->cmdRetn_Click();

        for (QCheckBox* c : w->Check1) c->setChecked(false);
        w->Check1[size_t(m)]->setChecked(true);
        auto palette = w->paramOption(m)->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
        w->paramOption(m)->setPalette(palette);
        press(w->Option29);
        EXPECT_EQ(remaining(), pressed);
        // Called by the integrated filter, the member's option turns blue as pressed.
        EXPECT_EQ(w->paramOption(m)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        w->cmdRetn_Click();
        w->Check1[size_t(m)]->setChecked(false);
        b[0]->setText(QStringLiteral("0"));
        b[1]->setText(QStringLiteral("999"));
    }
    EXPECT_GT(narrowed, 15);
}

TEST_F(ParamWindow, ExportsTheFrontValuesWhateverTheZone) {
    w->Check1[0]->setChecked(true);
    w->Check1[15]->setChecked(true);
    QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(2).center());
    click(w->Option42);
    ASSERT_EQ(desktopOpened.size(), 1);
    const QString path = desktopOpened.front().toLocalFile();
    const QByteArray sheet = testing_support::unzipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // The first bet, 1 2 3 4 5: sum 15, first-last 4 (not the whole draw's shared count).
    EXPECT_TRUE(sheet.contains("<c r=\"G2\"><v>15</v></c>")) << sheet.left(600).toStdString();
    EXPECT_TRUE(sheet.contains("<c r=\"H2\"><v>4</v></c>"));
    EXPECT_TRUE(sheet.contains("<row r=\"64\""));
}

// Without a spreadsheet program the export is still written, and the user
// is told where; a second export is a second file.
TEST_F(ParamWindow, AnExportNothingOpensSaysWhereItIs) {
    w->Check1[0]->setChecked(true);
    QStringList handed;
    plat::setDesktopOpener([&](const QUrl& url) {
        handed << url.toLocalFile();
        return false;
    });
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有找到能打开电子表格文件的程序"));
    click(w->Option42);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(handed[0]));
    EXPECT_TRUE(QFileInfo(handed[0]).fileName().startsWith(QStringLiteral("Zuhe-")));
    EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QDir::toNativeSeparators(handed[0])));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有找到能打开电子表格文件的程序"));
    click(w->Option42);
    ASSERT_EQ(handed.size(), 2);
    EXPECT_NE(handed[0], handed[1]);
}

}  // namespace
