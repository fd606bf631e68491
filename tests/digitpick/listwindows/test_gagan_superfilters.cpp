// The history and keep/conflict filters of the digit list window offscreen,
// through the scripted prompter: what a press leaves in the list, the undo,
// the template steps a right click records, and the prompts' refusals.
#include "common/betlist/betlist.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "tests/digitpick/listwindows/listwindow_fixture.h"
#include "tests/support/shown_prompts.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace digitpick;
using namespace digitpick::listwindows;

namespace {

class SuperFilters : public testing_support::DigitListWindowFixture {
protected:
    // Three positions, every digit: the 1000 bets 000..999.
    GAgan* openAllOfThree(const std::vector<testing_support::RealDigitDraw>& draws) { return openEveryBet(3, draws); }
    static bool removed(GAgan* w, const char* digits) {
        const auto l = w->storedList()->get();
        const betlist::Packed want = betlist::pack(std::vector<int>{digits[0] - '0', digits[1] - '0', digits[2] - '0'});
        for (long long i = 1; i <= l->size(); ++i)
            if (l->bet(i) == want) return l->excluded(i);
        ADD_FAILURE() << "no bet " << digits;
        return false;
    }
    static long long remaining(GAgan* w) { return w->storedList()->remaining(); }
    QVariant stepValue(int idx, const char* column) {
        auto db = plat::Database::open(working);
        return db->scalar(QStringLiteral("SELECT %1 FROM moban WHERE idx = ?1").arg(QLatin1String(column)), {idx});
    }
    long long steps() {
        auto db = plat::Database::open(working);
        return db->scalar(QStringLiteral("SELECT count(*) FROM moban")).toLongLong();
    }
};

const std::vector<testing_support::RealDigitDraw> kDraws = {{2020001, {1, 2, 3}}, {2020002, {3, 0, 7}}};

}  // namespace

TEST_F(SuperFilters, HistoryFiltersRunUndoAndRecordSteps) {
    GAgan* w = openAllOfThree(kDraws);
    ASSERT_TRUE(w);
    ASSERT_EQ(remaining(w), 1000);
    ASSERT_EQ(w->Option2->text(), QStringLiteral("历史奇偶检索滤"));
    // Three positions: the filters by six, five or four shared places are not offered.
    for (QRadioButton* gone : {w->Option28, w->Option26, w->Option5})
        EXPECT_TRUE(gone->isHidden()) << gone->text().toStdString();
    for (QRadioButton* offered : {w->Option2, w->Option27, w->Option6, w->Option7})
        EXPECT_FALSE(offered->isHidden()) << offered->text().toStdString();

    // Parity over the latest draw (3 0 7): odd, even, odd goes, 5 x 5 x 5 bets.
    prompts.expectInput(QStringLiteral("1"), QStringLiteral("期数"));
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    EXPECT_EQ(remaining(w), 875);
    EXPECT_TRUE(removed(w, "529"));
    EXPECT_FALSE(removed(w, "429"));
    EXPECT_EQ(w->Option2->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("合计：875注："));
    w->cmdRetn->click();
    EXPECT_EQ(remaining(w), 1000);

    // Exact over every draw (0 = all): 307 and 123 go, 703 stays.
    prompts.expectInput(QStringLiteral("0"));
    QTest::mouseClick(w->Option27, Qt::LeftButton);
    EXPECT_EQ(remaining(w), 998);
    EXPECT_TRUE(removed(w, "123"));
    EXPECT_FALSE(removed(w, "703"));
    w->cmdRetn->click();

    // Two places with the newest draw only: 309 goes, 129 (two with the older draw) stays.
    prompts.expectInput(QStringLiteral("1"));
    QTest::mouseClick(w->Option7, Qt::LeftButton);
    EXPECT_TRUE(removed(w, "309"));
    EXPECT_FALSE(removed(w, "129"));
    EXPECT_EQ(w->HistoryStartIssue, 2020002);
    // Three positions never share four: nothing goes.
    w->cmdRetn->click();
    prompts.expectInput(QStringLiteral("0"));
    QTest::mouseClick(w->Option5, Qt::LeftButton);
    EXPECT_EQ(remaining(w), 1000);

    // Letters and a negative count are refused; Cancel on the complaint ends.
    prompts.expectInput(QStringLiteral("abc")).expectMessage(plat::mb::OK, QStringLiteral("请输入数字"));
    prompts.expectInput(QStringLiteral("-1")).expectMessage(plat::mb::Cancel, QStringLiteral("请输入一个正数"));
    QTest::mouseClick(w->Option28, Qt::LeftButton);
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(remaining(w), 1000);

    // The right button records the step with its count, and filters nothing.
    prompts.expectInput(QStringLiteral("2"));
    QTest::mouseClick(w->Option27, Qt::RightButton);
    EXPECT_EQ(w->st->PendingStepKind, StepHistorySameLevel1);
    w->mnuAdm->hide();
    w->mnuAdf->trigger();
    EXPECT_EQ(remaining(w), 1000);
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(stepValue(1, "intCmdnb").toInt(), StepHistorySameLevel1);
    EXPECT_EQ(stepValue(1, "sknum").toInt(), 2);
    // A menu closed without its item adds no step and leaves the last one alone.
    prompts.expectInput(QStringLiteral("5"));
    QTest::mouseClick(w->Option6, Qt::RightButton);
    w->mnuAdm->hide();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(stepValue(1, "sknum").toInt(), 2);
    EXPECT_EQ(stepValue(1, "intCmdnb").toInt(), StepHistorySameLevel1);
}

// A press runs its option's executor, the one the replay runs: called with
// the answers the prompt leaves, and replayed from the step the right button
// records, it removes the bets the press removed.
TEST_F(SuperFilters, ThePressTheExecutorAndTheReplayRemoveTheSameBets) {
    GAgan* w = openEveryBet(4, {{2020001, {1, 2, 3, 4}}, {2020002, {3, 0, 7, 7}}, {2020003, {9, 0, 7, 1}}});
    ASSERT_TRUE(w);
    ASSERT_EQ(remaining(w), 10000);
    struct Case {
        QRadioButton* option;
        void (GAgan::*executor)();
        std::vector<const char*> answers;  // the count (periods or total), the group size, the numbers
        int groupSize;
        std::array<int, 10> entries;
    };
    const Case cases[] = {
        {w->Option2, &GAgan::Option2up, {"2"}, 0, {}},
        {w->Option27, &GAgan::Option27up, {"0"}, 0, {}},
        {w->Option5, &GAgan::Option5up, {"2"}, 0, {}},
        {w->Option6, &GAgan::Option6up, {"0"}, 0, {}},
        {w->Option7, &GAgan::Option7up, {"1"}, 0, {}},
        {w->Option3, &GAgan::Option3up, {"3", "2", "7", "0", "3"}, 2, {7, 0, 3}},
        {w->Option4, &GAgan::Option4up, {"2", "1", "9", "4"}, 1, {9, 4}},
    };
    auto removedNow = [w] {
        std::vector<long long> gone;
        const auto l = w->storedList()->get();
        for (long long i = 1; i <= l->size(); ++i)
            if (l->excluded(i)) gone.push_back(i);
        return gone;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option->objectName().toStdString());
        ASSERT_FALSE(c.option->isHidden());
        for (const char* a : c.answers) prompts.expectInput(QString::fromLatin1(a));
        QTest::mouseClick(c.option, Qt::LeftButton);
        const std::vector<long long> pressed = removedNow();
        EXPECT_FALSE(pressed.empty());
        w->cmdRetn->click();
        ASSERT_EQ(remaining(w), 10000);

        w->st->StepAnswer = QString::fromLatin1(c.answers[0]);
        w->st->GroupSize = c.groupSize;
        w->st->EnteredNumbers = c.entries;
        w->st->NumberPattern.clear();
        (w->*c.executor)();
        EXPECT_EQ(removedNow(), pressed);
        w->cmdRetn->click();

        for (const char* a : c.answers) prompts.expectInput(QString::fromLatin1(a));
        QTest::mouseClick(c.option, Qt::RightButton);
        w->mnuAdm->hide();
        w->mnuAdf->trigger();
        ASSERT_EQ(steps(), 1);
        w->st->StepAnswer = QStringLiteral("5");
        w->st->EnteredNumbers.fill(8);
        w->Command9->click();
        EXPECT_EQ(removedNow(), pressed);
        w->cmdRetn->click();
        w->Command5->click();
        EXPECT_TRUE(prompts.allConsumed());
    }
}

TEST_F(SuperFilters, NumberAndGroupFiltersInBothOrders) {
    GAgan* w = openAllOfThree(kDraws);
    ASSERT_TRUE(w);

    // The group filters are red until first pressed, blue after; the order
    // option's frame says what it decides.
    for (QRadioButton* o : {w->Option3, w->Option4})
        EXPECT_EQ(o->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << o->objectName().toStdString();
    EXPECT_EQ(w->Frame4[1]->toolTip(), QStringLiteral("生克号过滤是否按照输入顺序先后对应"));

    // Conflict groups of 5 then 3, two at a time, in entry order: 593 goes, 395 stays.
    w->Option1[2]->click();
    prompts.expectInput(QStringLiteral("2"), QStringLiteral("1~10"))
        .expectInput(QStringLiteral("2"), QStringLiteral("1~2"))
        .expectInput(QStringLiteral("5"), QStringLiteral("第1个相克数"))
        .expectInput(QStringLiteral("3"), QStringLiteral("第2个相克数"));
    QTest::mouseClick(w->Option3, Qt::LeftButton);
    EXPECT_EQ(w->Option3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(w->Option4->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(removed(w, "593"));
    EXPECT_FALSE(removed(w, "395"));
    // 5 before 3 in three places: 53x, 5x3, x53.
    EXPECT_EQ(remaining(w), 1000 - 28);
    w->cmdRetn->click();
    // In any order both go (the first choice of 否 asks once).
    prompts.expectMessage(plat::mb::OK, QStringLiteral("不根据先后顺序"));
    w->Option1[3]->click();
    prompts.expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("5"))
        .expectInput(QStringLiteral("3"));
    QTest::mouseClick(w->Option3, Qt::LeftButton);
    EXPECT_TRUE(removed(w, "593"));
    EXPECT_TRUE(removed(w, "395"));
    EXPECT_EQ(w->st->EnteredNumbers[0], 3);  // left ascending
    w->cmdRetn->click();

    // A group size above the total is refused naming the total; then keep {4,4}.
    prompts.expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("3"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~2之间的数字"))
        .expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("4"))
        .expectInput(QStringLiteral("4"));
    QTest::mouseClick(w->Option4, Qt::LeftButton);
    EXPECT_TRUE(prompts.allConsumed());
    // Two 4s or three: 3 x 9 + 1.
    EXPECT_EQ(remaining(w), 28);
    w->cmdRetn->click();

    // Numbers: the count's range names the positions; 0.5 and 3.5 are outside it.
    prompts.expectInput(QStringLiteral("abc"), QStringLiteral("1~3之间"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入数字"))
        .expectInput(QStringLiteral("4"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入1~3之间的数字"))
        .expectInput(QStringLiteral("1.5"))
        .expectInput(QStringLiteral("5"))
        .expectInput(QStringLiteral("5"));
    QTest::mouseClick(w->Option25[2], Qt::LeftButton);
    EXPECT_TRUE(prompts.allConsumed());
    // 1.5 is two numbers, both asked: keep 5, 5 leaves the bets with two 5s or more.
    EXPECT_EQ(w->st->StepAnswer.toInt(), 2);
    EXPECT_EQ(remaining(w), 28);
    w->cmdRetn->click();

    // Cancel on a number ends the press with the list as it was.
    prompts.expectInput(QStringLiteral("2")).expectInput(QStringLiteral("1")).expectInput(std::nullopt);
    QTest::mouseClick(w->Option25[0], Qt::LeftButton);
    EXPECT_EQ(remaining(w), 1000);

    // A number is a digit a bet can hold: anything else is refused with the
    // range and asked again, for the number and the group filters alike.
    for (QRadioButton* option : {w->Option25[2], w->Option4}) {
        prompts.expectInput(QStringLiteral("1"));
        if (option == w->Option4) prompts.expectInput(QStringLiteral("1"));
        for (const char* wrong : {"99999", "-1", "12", "2.5"})
            prompts.expectInput(QString::fromLatin1(wrong))
                .expectMessage(plat::mb::OK, QStringLiteral("请输入0~9之间的数字"));
        prompts.expectInput(QStringLiteral("x")).expectMessage(plat::mb::OK, QStringLiteral("请输入数字"));
        prompts.expectInput(QStringLiteral("7"));
        QTest::mouseClick(option, Qt::LeftButton);
        EXPECT_TRUE(prompts.allConsumed());
        // Keep 7: the bets that hold a 7.
        EXPECT_EQ(remaining(w), 1000 - 729);
        w->cmdRetn->click();
    }
    // Cancel after a refused number still leaves the list.
    prompts.expectInput(QStringLiteral("1"))
        .expectInput(QStringLiteral("12"))
        .expectMessage(plat::mb::OK, QStringLiteral("请输入0~9之间的数字"))
        .expectInput(std::nullopt);
    QTest::mouseClick(w->Option25[2], Qt::LeftButton);
    EXPECT_EQ(remaining(w), 1000);

    // A right click records the order, the count, the size and the numbers as typed.
    w->Option1[2]->click();
    prompts.expectInput(QStringLiteral("3"))
        .expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("7"))
        .expectInput(QStringLiteral("2"))
        .expectInput(QStringLiteral("5"));
    QTest::mouseClick(w->Option4, Qt::RightButton);
    w->mnuAdm->hide();
    w->mnuAdf->trigger();
    EXPECT_EQ(remaining(w), 1000);
    EXPECT_EQ(stepValue(1, "intCmdnb").toInt(), StepKeepGroups);
    EXPECT_EQ(stepValue(1, "xianhou").toInt(), 1);
    EXPECT_EQ(stepValue(1, "sknum").toInt(), 3);
    EXPECT_EQ(stepValue(1, "skzu").toInt(), 2);
    EXPECT_EQ(stepValue(1, "sk1").toInt(), 7);
    EXPECT_EQ(stepValue(1, "sk2").toInt(), 2);
    EXPECT_EQ(stepValue(1, "sk3").toInt(), 5);
    EXPECT_EQ(stepValue(1, "sk4").toInt(), 0);
}

TEST_F(SuperFilters, PositionWindowMovesTheMainGridOnly) {
    // Issues out of row order: the window is by issue, the grid by row. The
    // start tells such a history; the window works on it as it is stored.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码第3行的期号2020003不大于上一行的期号2020005"));
    GAgan* w = openAllOfThree({{2020001, {1, 2, 3}}, {2020005, {4, 5, 6}}, {2020003, {7, 8, 9}}, {2020004, {3, 0, 7}}});
    ASSERT_TRUE(w);
    QTableView* grid = frame->frmmain()->MSFlexGrid1;
    plat::setCellGridCurrent(grid, 1, 2);

    // Two periods: row 3 (2020003) starts the window; 2020005 of row 2 is in it, 2020001 is not.
    prompts.expectInput(QStringLiteral("2"));
    QTest::mouseClick(w->Option7, Qt::LeftButton);
    EXPECT_EQ(w->HistoryStartIssue, 2020003);
    EXPECT_EQ(plat::cellGridCurrentRow(grid), 3);
    EXPECT_EQ(plat::cellGridCurrentCol(grid), 1);
    EXPECT_TRUE(removed(w, "459"));
    EXPECT_FALSE(removed(w, "129"));
    w->cmdRetn->click();

    // Every draw (0, or more than are stored): no window, the grid stays.
    for (const char* every : {"0", "9"}) {
        prompts.expectInput(QString::fromLatin1(every));
        QTest::mouseClick(w->Option7, Qt::LeftButton);
        EXPECT_TRUE(removed(w, "129"));
        EXPECT_EQ(w->HistoryStartIssue, 2020003);
        EXPECT_EQ(plat::cellGridCurrentRow(grid), 3);
        w->cmdRetn->click();
    }

    // With no main window the draws still come from the history.
    session::setMainWindow(nullptr);
    prompts.expectInput(QStringLiteral("1"));
    QTest::mouseClick(w->Option7, Qt::LeftButton);
    EXPECT_EQ(w->HistoryStartIssue, 2020004);
    EXPECT_TRUE(removed(w, "301"));
    EXPECT_FALSE(removed(w, "781"));
    EXPECT_EQ(plat::cellGridCurrentRow(grid), 3);
    session::setMainWindow(frame->frmmain());
}

TEST_F(SuperFilters, FreeOrderIsConfirmedOnceAndPatternsAreKept) {
    GAgan* w = openAllOfThree(kDraws);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Option1[3]->isChecked());

    // Declined: nothing settled, 否 stays chosen, the next click asks again.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("不根据先后顺序"));
    w->Option1[3]->click();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("是否选定"));
    EXPECT_EQ(testing_support::lastShown(prompts).buttons, plat::mb::OKCancel);
    // Nothing is sorted, and the question does not warn of a long wait.
    EXPECT_FALSE(testing_support::lastShown(prompts).text.contains(QStringLiteral("比较长的时间")));
    EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QStringLiteral("不需要事先排序")));
    EXPECT_FALSE(w->st->SortedStringsReady);
    EXPECT_TRUE(w->Option1[3]->isChecked());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("不根据先后顺序"));
    w->Option1[3]->click();
    EXPECT_TRUE(w->st->SortedStringsReady);
    // Settled: neither choice asks again.
    w->Option1[2]->click();
    w->Option1[3]->click();
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(remaining(w), 1000);

    // The numbers' pattern: every entry between asterisks, typed order when
    // bound, ascending when free; each run makes its own.
    struct Case {
        int option;  // 2 bound, 3 free
        QRadioButton* press;
        std::vector<const char*> answers;
        const char* pattern;
    };
    const Case cases[] = {
        {2, w->Option25[0], {"2", "3", "1"}, "*3**1*"},
        {3, w->Option25[0], {"2", "3", "1"}, "*1**3*"},
        {2, w->Option25[2], {"2", "1", "2"}, "*1**2*"},
        {2, w->Option3, {"2", "2", "5", "3"}, "*5*3*"},
        {3, w->Option3, {"2", "2", "5", "3"}, "*3*5*"},
        // The last of the groups {7,2} {7,5} {2,5}.
        {2, w->Option4, {"3", "2", "7", "2", "5"}, "*2*5*"},
        {3, w->Option4, {"3", "1", "7", "2", "5"}, "*5*"},
    };
    for (const Case& c : cases) {
        w->Option1[size_t(c.option)]->click();
        for (const char* a : c.answers) prompts.expectInput(QString::fromLatin1(a));
        QTest::mouseClick(c.press, Qt::LeftButton);
        EXPECT_EQ(w->st->NumberPattern, QString::fromLatin1(c.pattern));
        w->cmdRetn->click();
    }
    // A history filter leaves the pattern alone; a new prompt empties it.
    prompts.expectInput(QStringLiteral("0"));
    QTest::mouseClick(w->Option27, Qt::LeftButton);
    EXPECT_EQ(w->st->NumberPattern, QStringLiteral("*5*"));
    w->cmdRetn->click();
    prompts.expectInput(QStringLiteral("1")).expectInput(QStringLiteral("1")).expectInput(QStringLiteral("4"));
    QTest::mouseClick(w->Option4, Qt::RightButton);
    w->mnuAdm->hide();
    EXPECT_TRUE(w->st->NumberPattern.isEmpty());
    EXPECT_EQ(remaining(w), 1000);
}
