// The integrated filter and the filter bounds from history on the digit list
// window offscreen, as a user meets them: the panel read and written as plain
// data, bounds filled from a chooser in either mode, the ticked members run
// at once under AND/OR and keep/exclude, and the step a right press records.
#include "common/betlist/listmodel.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/filters/paramtable.h"
#include "digitpick/filters/templatesteps.h"
#include "digitpick/history/import.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/listwindows/listwindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/listwindows/listwindow_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace digitpick;
using namespace digitpick::history;
using namespace digitpick::state;
using namespace digitpick::lists;
using namespace digitpick::listwindows;
using digitpick::shell::MDIForm1;

namespace {

class IntegratedWindow : public testing_support::DigitListWindowFixture {
protected:
    // Every bet of `positions` digits, the history `draws` stored with their parameters.
    GAgan* openEveryBet(int positions, const std::vector<TextDraw>& draws = {}) {
        makeUser();
        const GameShape shape{positions, false, 9, 0, 9};
        saveGameShape(QStringLiteral("u"), shape);
        if (!draws.empty()) {
            State tmp;
            tmp.shape = shape;
            auto db = plat::Database::open(history);
            if (!replaceHistory(tmp, *db, draws)) return nullptr;
        }
        frame = std::make_unique<MDIForm1>();
        frame->show();
        if (!frame->Form_Load()) return nullptr;
        for (int p = 1; p <= positions; ++p) frame->frmmain()->bulkButtons(p)[12]->click();
        frame->buttons["btnZhss"]->click();
        return listWindow(ListSource::Generated);
    }
};

}  // namespace

TEST_F(IntegratedWindow, ThePanelReadsAndWritesAsPlainData) {
    GAgan* w = openEveryBet(3);
    ASSERT_TRUE(w);
    filters::FilterSettings s = w->filterSettings();
    EXPECT_FALSE(s.mostProbable);
    EXPECT_TRUE(s.andLogic);
    EXPECT_TRUE(s.keep);
    EXPECT_EQ(s.ticks, decltype(s.ticks){});
    s.mostProbable = true;
    s.andLogic = false;
    s.keep = false;
    s.ticks[0] = 1;
    s.ticks[5] = 2;
    s.low[22] = "3";
    s.high[22] = "4";
    s.list[0] = " 12 13 ";
    w->setFilterSettings(s);
    EXPECT_TRUE(w->Option36->isChecked());
    EXPECT_EQ(w->FrameBounds->currentIndex(), 1);
    EXPECT_TRUE(w->Option37[1]->isChecked());
    EXPECT_TRUE(w->Option1[1]->isChecked());
    EXPECT_FALSE(w->KeepMode);
    EXPECT_EQ(w->Check1[0]->checkState(), Qt::Checked);
    EXPECT_EQ(w->Check1[5]->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w->txtAcz[0]->text(), "3");
    EXPECT_EQ(w->txtSh[3]->text(), " 12 13 ");
    EXPECT_EQ(w->filterSettings(), s);
}

namespace {

// 25 draws of three digits: the first 15 sum to 0 and 27 by turns, the last
// 10 to 12, 12, 12, 15, 15, 10, 20, 20, 20, 20.
std::vector<TextDraw> twentyFiveDraws() {
    std::vector<TextDraw> out;
    auto add = [&](std::array<int, 3> d) {
        TextDraw t;
        t.issue = 2024001 + int(out.size());
        for (int p = 1; p <= 3; ++p) t.digits[size_t(p)] = d[size_t(p - 1)];
        out.push_back(t);
    };
    for (int i = 0; i < 15; ++i) add(i % 2 ? std::array<int, 3>{9, 9, 9} : std::array<int, 3>{0, 0, 0});
    for (auto d : {std::array<int, 3>{4, 4, 4},
                   {3, 4, 5},
                   {6, 6, 0},
                   {5, 5, 5},
                   {7, 7, 1},
                   {2, 4, 4},
                   {9, 9, 2},
                   {9, 2, 9},
                   {2, 9, 9},
                   {9, 9, 2}})
        add(d);
    return out;
}

void pick(QComboBox* c, int item) {
    c->setCurrentIndex(item);
    emit c->activated(item);
}

}  // namespace

TEST_F(IntegratedWindow, BoundsFromAChooserThenTheIntegratedRunKeepsTheShownKeepMode) {
    GAgan* w = openEveryBet(3, twentyFiveDraws());
    ASSERT_TRUE(w);
    // The load filled every row from every draw.
    EXPECT_EQ(w->txtSh[0]->text(), "0");
    EXPECT_EQ(w->txtSh[1]->text(), "27");

    // The latest 10 draws: the digit sums run from 10 to 20.
    ASSERT_EQ(w->Combo1[0]->itemData(1).toInt(), 10);
    pick(w->Combo1[0], 1);
    EXPECT_EQ(w->txtSh[0]->text(), "10");
    EXPECT_EQ(w->txtSh[1]->text(), "20");
    EXPECT_EQ(w->txtDS[1]->text(), "3");  // other rows keep what the load gave them
    EXPECT_EQ(w->txtDS[0]->text(), "0");
    // Chooser 20 fills every row; the row choosers keep what they show.
    EXPECT_EQ(w->txtW[0]->text(), "0");
    pick(w->Combo1[20], 1);
    EXPECT_EQ(w->txtW[0]->text(), "2");  // first digits of the last 10: 2 to 9
    EXPECT_EQ(w->txtW[1]->text(), "9");
    EXPECT_EQ(w->txtSh[0]->text(), "10");
    EXPECT_EQ(w->Combo1[6]->currentIndex(), -1);

    // The most-probable mode: the two most frequent sums; the bounds stay.
    w->Option36->click();
    EXPECT_EQ(w->FrameBounds->currentIndex(), 1);
    w->txtSh[2]->setText("2");
    pick(w->Combo1[0], 1);
    EXPECT_EQ(w->txtSh[3]->text(), " 20 12 ");
    EXPECT_EQ(w->txtSh[0]->text(), "10");
    // Chooser 21 serves the row of Check1(20) (remainder 2), not the next row.
    const QString distinct = w->txtSzgs[3]->text();
    w->txt3c[11]->setText("1");
    pick(w->Combo1[21], 1);
    EXPECT_EQ(w->txt3c[8]->text(), " 1 ");  // the last 10 draws hold one digit of 2, 5, 8 six times
    EXPECT_EQ(w->txtSzgs[3]->text(), distinct);

    // Integrated: the sum's list alone under OR + keep is that filter alone, kept.
    w->OptCz[0]->click();
    EXPECT_EQ(w->Frame2->currentIndex(), 1);
    w->Check1[0]->setChecked(true);
    w->Option37[1]->click();
    w->Option29->click();
    long long sums = 0, firstOneOrTwo = 0;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 10; ++c)
                if (a + b + c == 12 || a + b + c == 20) ++sums, firstOneOrTwo += a == 1 || a == 2;
    EXPECT_EQ(w->storedList()->remaining(), sums);
    EXPECT_TRUE(w->KeepMode);
    EXPECT_TRUE(w->Option29->styleSheet().contains("blue"));
    // "否" hides the ticks; they still count.
    w->OptCz[1]->click();
    EXPECT_EQ(w->Frame2->currentIndex(), 0);
    EXPECT_TRUE(w->Check1[0]->isChecked());

    // A single filter afterwards keeps, as 保留 shows.
    w->txtW[14]->setText(" 1 2 ");
    press(w->OptW[0]);
    EXPECT_EQ(w->storedList()->remaining(), firstOneOrTwo);
    w->cmdRetn->click();
    EXPECT_EQ(w->storedList()->remaining(), sums);

    // AND + exclude over what remains: the rows that fail the sum's list: none.
    w->Option37[0]->click();
    w->Option1[1]->click();
    w->Option29->click();
    EXPECT_EQ(w->storedList()->remaining(), 0);
    EXPECT_FALSE(w->KeepMode);
    w->cmdRetn->click();
    EXPECT_EQ(w->storedList()->remaining(), sums);
}

// Two ticked members with a value column: the grid shows the last one's
// values under its header, bet by bet, and so does the stored list.
TEST_F(IntegratedWindow, TheValueColumnAfterARunIsTheLastTickedMembers) {
    GAgan* w = openEveryBet(3);
    ASSERT_TRUE(w);
    for (int k = 0; k < GAgan::ParamRows; ++k) {
        w->paramRow(k).lower->setText(QStringLiteral("0"));
        w->paramRow(k).upper->setText(QStringLiteral("99"));
    }
    // The sum (row 0) within 5..20 and the span (row 25) within 2..7, AND + keep.
    w->txtSh[0]->setText(QStringLiteral("5"));
    w->txtSh[1]->setText(QStringLiteral("20"));
    w->txtZf[0]->setText(QStringLiteral("2"));
    w->txtZf[1]->setText(QStringLiteral("7"));
    w->OptCz[0]->click();
    w->Check1[0]->setChecked(true);
    w->Check1[25]->setChecked(true);
    w->Option29->click();
    const auto* model = w->gridModel();
    ASSERT_GT(model->rowCount(), 0);
    ASSERT_LT(model->rowCount(), 1000);
    ASSERT_EQ(model->columnCount(), 5);
    EXPECT_EQ(model->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("振幅极差"));
    for (int r = 0; r < model->rowCount(); ++r) {
        int lo = 9, hi = 0, sum = 0;
        for (int c = 1; c <= 3; ++c) {
            const int d = model->value(r, c).toInt();
            lo = std::min(lo, d), hi = std::max(hi, d), sum += d;
        }
        ASSERT_EQ(model->value(r, 4).toInt(), hi - lo) << "row " << r;
        EXPECT_TRUE(sum >= 5 && sum <= 20 && hi - lo >= 2 && hi - lo <= 7) << "row " << r;
    }
    // "Last" is in the boxes' order, not the order they were ticked in.
    w->Command1->click();
    w->Check1[25]->setChecked(false);
    w->Check1[0]->setChecked(false);
    w->Check1[1]->setChecked(true);
    w->Check1[0]->setChecked(true);
    w->Option29->click();
    EXPECT_EQ(model->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("大数个数"));
}

TEST_F(IntegratedWindow, TheRightButtonRecordsTheStepAndFiltersNothing) {
    GAgan* w = openEveryBet(3, twentyFiveDraws());
    ASSERT_TRUE(w);
    w->Option36->click();
    w->txtSh[3]->setText(" 20 12 ");
    w->Check1[0]->setChecked(true);
    w->Check1[4]->setCheckState(Qt::PartiallyChecked);
    w->Option37[1]->click();
    QTest::mouseClick(w->Option29, Qt::RightButton);
    ASSERT_TRUE(w->mnuAdm->isVisible());
    w->mnuAdm->hide();
    w->mnuAdf->trigger();
    EXPECT_EQ(w->storedList()->remaining(), 1000);
    const auto step = filters::readStep(*w->database(), 1);
    ASSERT_TRUE(step);
    const QVariantMap* row = &step->row;
    EXPECT_EQ(row->value("intcmdnb").toInt(), 0);
    EXPECT_EQ(row->value("opt36").toInt(), 1);
    EXPECT_EQ(row->value("sh").toString(), " 20 12 ");
    EXPECT_TRUE(row->value("sh_1").isNull());
    EXPECT_EQ(row->value("chk0").toInt(), 1);
    EXPECT_EQ(row->value("chk4").toInt(), 2);
    EXPECT_EQ(row->value("chk5").toInt(), 0);
    EXPECT_EQ(row->value("ljh").toInt(), 0);
    EXPECT_EQ(row->value("baoliu").toInt(), 1);
    // Read back into the panel as recorded.
    filters::FilterSettings back = filters::settingsFromRow(*row, w->filterSettings());
    EXPECT_EQ(back, w->filterSettings());
}
