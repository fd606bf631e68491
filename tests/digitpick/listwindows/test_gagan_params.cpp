// The parameter filters on the digit list window offscreen, as a user meets
// them: a member's option button pressed with bounds or a value list, keep
// and exclude, the grid read back with the member's value column, what is
// refused with a message, the rows a game lacks and the keys the boxes take.
#include "common/betlist/listmodel.h"
#include "digitpick/filters/paramtable.h"
#include "tests/digitpick/listwindows/listwindow_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace digitpick::listwindows;

namespace {

class ParamWindow : public testing_support::DigitListWindowFixture {
protected:
    static void bounds(GAgan* w, int k, const char* low, const char* high) {
        w->paramRow(k).lower->setText(QString::fromUtf8(low));
        w->paramRow(k).upper->setText(QString::fromUtf8(high));
    }
    static QStringList headers(GAgan* w) {
        QStringList h;
        for (int c = 0; c < w->gridModel()->columnCount(); ++c)
            h << w->gridModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return h;
    }
    static QString cell(GAgan* w, int row, int col) { return w->gridModel()->value(row, col).toString(); }
    static int rows(GAgan* w) { return w->gridModel()->rowCount(); }
};

TEST_F(ParamWindow, MembersRunFromTheirButtonsAndTheGridShowsTheirValues) {
    GAgan* w = openEveryBet(3);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->storedList()->remaining(), 1000);

    // Keep sums 0..2: 10 bets, each with its sum beside it.
    bounds(w, 0, "0", "2");
    press(w->OptSh);
    EXPECT_EQ(headers(w), (QStringList{"号码索引", "1位", "2位", "3位", "各位数和"}));
    ASSERT_EQ(rows(w), 10);
    for (int r = 0; r < rows(w); ++r)
        EXPECT_EQ(cell(w, r, 4).toInt(), cell(w, r, 1).toInt() + cell(w, r, 2).toInt() + cell(w, r, 3).toInt()) << r;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("合计：10注："));

    // Exclude a first digit of 0: the position filter shows no value column.
    w->Option1[1]->click();
    EXPECT_FALSE(w->KeepMode);
    bounds(w, 6, "0", "0");
    press(w->OptW[0]);
    EXPECT_EQ(headers(w), (QStringList{"号码索引", "1位", "2位", "3位"}));
    ASSERT_EQ(rows(w), 4);  // 100 101 110 200
    EXPECT_EQ(cell(w, 3, 1), QStringLiteral("2"));

    // The undo takes back only the last run.
    w->cmdRetn->click();
    EXPECT_EQ(rows(w), 10);

    // The AC value keeps its header over the refreshed grid.
    w->Option1[0]->click();
    bounds(w, 22, "2", "2");
    press(w->OptAcz);
    EXPECT_EQ(headers(w).last(), QStringLiteral("数字复杂度"));
    for (int r = 0; r < rows(w); ++r) EXPECT_EQ(cell(w, r, 4), QStringLiteral("2")) << r;
    EXPECT_TRUE(w->OptAcz->styleSheet().contains(QStringLiteral("blue")));
}

// A member runs on the press of any mouse button and records no step;
// selecting its option from the keyboard runs nothing.
TEST_F(ParamWindow, ARightPressRunsAMemberAndTheKeyboardRunsNone) {
    GAgan* w = openEveryBet(3);
    ASSERT_TRUE(w);
    bounds(w, 0, "0", "2");
    press(w->OptSh, Qt::RightButton);
    EXPECT_EQ(w->storedList()->remaining(), 10);
    EXPECT_EQ(headers(w).last(), QStringLiteral("各位数和"));
    EXPECT_FALSE(w->mnuAdm->isVisible());
    EXPECT_EQ(w->database()->rowCount(QStringLiteral("moban")), 0);
    w->Command1->click();
    ASSERT_EQ(w->storedList()->remaining(), 1000);

    bounds(w, 1, "0", "0");
    w->OptSh->setFocus();
    QTest::keyClick(w->OptSh, Qt::Key_Space);
    QTest::keyClick(w->OptSh, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(w->storedList()->remaining(), 1000);
}

TEST_F(ParamWindow, ValueListsAndLastDrawMembersRunInTheMostProbableMode) {
    GAgan* w = openEveryBet(3, {{2024001, {1, 1, 1}}, {2024002, {3, 0, 7}}});
    ASSERT_TRUE(w);
    w->Option36->click();
    // Distinct digits listed "1 2": bets drawn from one or two digit values.
    w->paramRow(21).values->setText(QStringLiteral("1 2"));
    press(w->OptSzgs);
    EXPECT_EQ(w->storedList()->remaining(), 10 + 270);
    EXPECT_EQ(headers(w).last(), QStringLiteral("数字个数"));
    w->Command1->click();  // every bet back

    // Parity as the last draw 3 0 7, listed "3": the value list, not the hidden bounds.
    bounds(w, 26, "0", "0");
    w->paramRow(26).values->setText(QStringLiteral("3"));
    press(w->OptJot);
    EXPECT_EQ(w->storedList()->remaining(), 125);
    EXPECT_EQ(headers(w).last(), QStringLiteral("奇偶重上期"));
    for (int r = 0; r < rows(w); ++r) {
        EXPECT_EQ(cell(w, r, 1).toInt() % 2, 1) << r;
        EXPECT_EQ(cell(w, r, 4), QStringLiteral("3")) << r;
    }
}

TEST_F(ParamWindow, WhatCannotRunIsToldAndChangesNothing) {
    GAgan* w = openEveryBet(3);
    ASSERT_TRUE(w);
    bounds(w, 0, "0", "abc");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("不是数字"));
    press(w->OptSh);
    EXPECT_EQ(w->storedList()->remaining(), 1000);

    // No history: nothing to compare with.
    bounds(w, 23, "0", "9");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("还没有历史号码"));
    press(w->OptCsq);
    EXPECT_EQ(w->storedList()->remaining(), 1000);
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_TRUE(w->OptCsq->styleSheet().isEmpty());
}

TEST_F(ParamWindow, PositionsTheGameLacksHaveNoRowAndBoxesTakeNumbersOnly) {
    GAgan* w = openEveryBet(3);
    ASSERT_TRUE(w);
    for (int p = 0; p < 7; ++p) EXPECT_EQ(w->OptW[size_t(p)]->isHidden(), p >= 3) << p;

    for (QLineEdit* box : {w->txtZf[0], w->txtSh[1], w->txtW[14], w->txt5c[10], w->txtCsj[0], w->txt3c[9]}) {
        box->clear();
        QTest::keyClicks(box, QStringLiteral("1a-2. 5"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), QStringLiteral("12. 5")) << box->objectName().toStdString();
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), QStringLiteral("12. ")) << box->objectName().toStdString();
    }
}

}  // namespace
