// The parameter filters on the digit list window offscreen, as a user meets
// them: a member's option button pressed with bounds or a value list, keep
// and exclude, the grid read back with the member's value column, what is
// refused with a message, the rows a game lacks and the keys the boxes take.
#include "common/betlist/listmodel.h"
#include "digitpick/filters/paramtable.h"
#include "tests/digitpick/listwindows/listwindow_fixture.h"
#include "tests/support/box_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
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

// A value list is typed as a player types it, the separators of either width
// between the values, and pasted; 保留 keeps the bets of the listed values.
TEST_F(ParamWindow, AValueListIsTypedAndPastedWithItsSeparators) {
    GAgan* w = openEveryBet(3);
    ASSERT_TRUE(w);
    w->Option36->click();
    QLineEdit* values = w->paramRow(0).values;
    values->clear();
    QTest::keyClicks(values, QStringLiteral("21,22"));
    testing_support::typeKeys(values, QStringLiteral("、23；24，25　"));
    QTest::keyClicks(values, QStringLiteral(";26 27x"));
    EXPECT_EQ(values->text(), QStringLiteral("21,22、23；24，25　;26 27"));
    press(w->OptSh);
    // Sums 21..27 of three digits mirror sums 0..6: C(9, 3).
    EXPECT_EQ(w->storedList()->remaining(), 84);
    w->Command1->click();
    ASSERT_EQ(w->storedList()->remaining(), 1000);

    // Pasted, the list is read the same; a clipboard with a letter pastes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("0、1，2"));
    QTest::keyClick(values, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(values, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(values->text(), QStringLiteral("0、1，2"));
    press(w->OptSh);
    EXPECT_EQ(w->storedList()->remaining(), 1 + 3 + 6);
    w->Command1->click();

    // Select all, copy and paste work in every box of every row; a bound box
    // takes no separator.
    for (int k = 0; k < 29; ++k) {
        const GAgan::ParamRow& r = w->paramRow(k);
        if (r.option->isHidden()) continue;
        for (QLineEdit* box : {r.lower, r.upper, r.count})
            testing_support::checkEditShortcuts(box, QStringLiteral("1. 2"), QStringLiteral("1,2"));
        testing_support::checkEditShortcuts(r.values, QStringLiteral("1、2，3;4"), QStringLiteral("1 x"));
    }
    QLineEdit* low = w->paramRow(0).lower;
    low->clear();
    QTest::keyClicks(low, QStringLiteral("1,2;3"));
    testing_support::typeKeys(low, QStringLiteral("，、；"));
    EXPECT_EQ(low->text(), QStringLiteral("123"));
}

// A value no bet of the game can give, or no value at all, is refused with
// the box and the values it can hold named, in keep and exclude mode, and the
// list stays. Two draws are stored: the omission figures are at most 2.
TEST_F(ParamWindow, AValueListTheMemberCannotMeetIsRefused) {
    GAgan* w = openEveryBet(3, {{2020001, {1, 2, 3}}, {2020002, {3, 0, 7}}});
    ASSERT_TRUE(w);
    w->Option36->click();
    w->paramRow(0).values->setText(QStringLiteral("0 1"));
    press(w->OptSh);
    ASSERT_EQ(w->storedList()->remaining(), 4);
    const struct {
        int row;
        QRadioButton* option;
        const char* list;
        const char* message;
    } cases[] = {
        {0, w->OptSh, "21 212223",
         "“各位数和”的数值列表中“212223”超出范围：“各位数和”只能是0到27。没有过滤，列表保持原样。"},
        {1, w->OptDs, "99", "“大数个数”的数值列表中“99”超出范围：“大数个数”只能是0到3。没有过滤，列表保持原样。"},
        {1, w->OptDs, "-1", "“大数个数”的数值列表中“-1”超出范围：“大数个数”只能是0到3。没有过滤，列表保持原样。"},
        {22, w->OptAcz, "1 0", "“AC值”的数值列表中“0”超出范围：“AC值”只能是1到3。没有过滤，列表保持原样。"},
        {24, w->OptThs, "3", "“同号个数”的数值列表中“3”超出范围：“同号个数”只能是0到1。没有过滤，列表保持原样。"},
        {21, w->OptSzgs, "0", "“数字个数”的数值列表中“0”超出范围：“数字个数”只能是1到3。没有过滤，列表保持原样。"},
        {28, w->OptSjt, "2 3", "“升降同上期”的数值列表中“3”超出范围：“升降同上期”只能是0到2。没有过滤，列表保持原样。"},
        {14, w->Opt5c[1], "4 25",
         "“偶数和”的数值列表中“25”超出范围：“偶数和”只能是0到24之间的偶数。没有过滤，列表保持原样。"},
        {14, w->Opt5c[1], "3",
         "“偶数和”的数值列表中“3”超出范围：“偶数和”只能是0到24之间的偶数。没有过滤，列表保持原样。"},
        {16, w->Opt5c[3], "13", "“小数和”的数值列表中“13”超出范围：“小数和”只能是0到12。没有过滤，列表保持原样。"},
        {15, w->Opt5c[2], "2", "“大数和”的数值列表中“2”超出范围：“大数和”只能是0、5到27。没有过滤，列表保持原样。"},
        {17, w->Opt5c[4], "6 99999",
         "“遗漏和”的数值列表中“99999”超出范围：“遗漏和”只能是0到6。没有过滤，列表保持原样。"},
        {0, w->OptSh, "", "“各位数和”的数值列表是空的，请填上数字。没有过滤，列表保持原样。"},
        {1, w->OptDs, " ；", "“大数个数”的数值列表是空的，请填上数字。没有过滤，列表保持原样。"},
    };
    for (bool keep : {true, false}) {
        w->Option1[keep ? 0 : 1]->click();
        for (const auto& c : cases) {
            w->paramRow(c.row).values->setText(QString::fromUtf8(c.list));
            prompts.expectMessage(plat::mb::OK, QString::fromUtf8(c.message));
            press(c.option);
            EXPECT_TRUE(prompts.allConsumed()) << c.list;
            EXPECT_EQ(w->storedList()->remaining(), 4) << c.list << " keep=" << keep;
        }
    }
    // Nor does the integrated filter run with such a list ticked.
    w->Option1[0]->click();
    w->paramRow(1).check->setChecked(true);
    w->paramRow(1).values->setText(QStringLiteral("1 9"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("“9”超出范围"));
    w->Option29->click();
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(w->storedList()->remaining(), 4);
    w->paramRow(1).check->setChecked(false);
    w->paramRow(22).check->setChecked(true);
    w->paramRow(22).values->setText(QStringLiteral("0"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("“AC值”的数值列表中“0”超出范围：“AC值”只能是1到3。"));
    w->Option29->click();
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(w->storedList()->remaining(), 4);

    // What the game can give runs: an omission sum of 6 (the omission rows
    // stored with the two draws are all 0 here, so no bet keeps it), and of
    // 000 001 010 100 only 010 has the AC value 3.
    w->paramRow(17).values->setText(QStringLiteral("6"));
    press(w->Opt5c[4]);
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(w->storedList()->remaining(), 0);
    w->cmdRetn->click();
    ASSERT_EQ(w->storedList()->remaining(), 4);
    w->paramRow(22).values->setText(QStringLiteral("3"));
    w->Option29->click();
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(w->storedList()->remaining(), 1);
}

}  // namespace
