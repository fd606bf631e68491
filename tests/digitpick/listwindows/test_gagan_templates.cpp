// The filter template and the named settings of the digit list window
// offscreen: steps recorded through the window, browsed, trimmed, cleared and
// replayed onto a list built afresh (in the same run and after a restart),
// with the replay's result checked against the same filters run by hand.
#include "common/betlist/betlist.h"
#include "common/platform/db.h"
#include "common/shell/frmFind.h"
#include "common/shell/namedsettings.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/filters/integrated.h"
#include "digitpick/filters/paramfilter.h"
#include "digitpick/listwindows/GAgan.h"
#include "digitpick/listwindows/listwindows.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/state/gameshape.h"
#include "tests/digitpick/listwindows/listwindow_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace digitpick;
using namespace digitpick::state;
using namespace digitpick::lists;
using namespace digitpick::listwindows;
using digitpick::shell::MDIForm1;

namespace {

// A press of a super filter with its answers, by the left button (runs) or
// the right one (records through the template menu).
struct Press {
    std::function<QWidget*(GAgan*)> control;
    QStringList answers;
    // An integrated step: the panel it is pressed with.
    std::optional<filters::FilterSettings> integrated;
};

class Templates : public testing_support::DigitListWindowFixture {
protected:
    void makeGame(int places, const std::vector<testing_support::RealDigitDraw>& draws) {
        makeUser();
        saveGameShape(QStringLiteral("u"), GameShape{places, false, 9, 0, 9});
        testing_support::storeDigitDraws(history, draws);
        places_ = places;
    }
    // The program started (again): the frame, the main window, every digit
    // picked at every place and the list built.
    GAgan* start() {
        frame.reset();
        forgetDigitListWindowStates();
        resetState();
        session::enterUser(QStringLiteral("u"));
        frame = std::make_unique<MDIForm1>();
        frame->show();
        if (!frame->Form_Load()) return nullptr;
        for (int p = 1; p <= places_; ++p) frame->frmmain()->bulkButtons(p)[12]->click();
        return rebuild();
    }
    GAgan* rebuild() {
        // The list window goes, and the picks build a new list.
        closeListWindow(ListSource::Generated);
        frame->buttons["btnZhss"]->click();
        return listWindow(ListSource::Generated);
    }
    void press(GAgan* w, const Press& p, Qt::MouseButton button) {
        if (p.integrated) w->setFilterSettings(*p.integrated);
        for (const QString& a : p.answers) prompts.expectInput(a);
        QTest::mouseClick(p.control(w), button);
        ASSERT_TRUE(prompts.allConsumed());
    }
    void record(GAgan* w, const Press& p) {
        press(w, p, Qt::RightButton);
        w->mnuAdm->hide();
        w->mnuAdf->trigger();
    }
    static std::vector<long long> removedBets(GAgan* w) {
        const auto l = w->storedList()->get();
        std::vector<long long> out;
        for (long long i = 1; i <= l->size(); ++i)
            if (l->excluded(i)) out.push_back(i);
        return out;
    }
    long long steps() {
        auto db = plat::Database::open(working);
        return db->scalar(QStringLiteral("SELECT count(*) FROM moban")).toLongLong();
    }

    // The picker the recall shows, driven once it is up.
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
    long long settingsRows() {
        auto db = plat::Database::open(working);
        return db->scalar(QStringLiteral("SELECT count(*) FROM Canshu")).toLongLong();
    }
    // Every box of the panel with a text of its own, `tag` in each.
    static void fillPanel(GAgan* w, const QString& tag) {
        for (int k = 0; k < GAgan::ParamRows; ++k) {
            const auto& r = w->paramRow(k);
            r.lower->setText(QStringLiteral("%1%2").arg(tag).arg(k));
            r.upper->setText(QStringLiteral("%1%2").arg(tag).arg(k + 50));
            r.values->setText(QStringLiteral(" %1 %2 ").arg(tag).arg(k));
        }
    }

    int places_ = 3;
};

const std::vector<testing_support::RealDigitDraw> kDraws = {{2020001, {1, 2, 3}}, {2020002, {3, 0, 7}}};

Press invertAll() {
    return {[](GAgan* w) { return w->Command2; }, {}, std::nullopt};
}
Press invertLast() {
    return {[](GAgan* w) { return w->Command3; }, {}, std::nullopt};
}
Press pastDraws(QRadioButton* GAgan::*option, const char* periods) {
    return {[option](GAgan* w) { return w->*option; }, {QString::fromLatin1(periods)}, std::nullopt};
}
Press numbers(int member, QStringList digits) {
    QStringList a{QString::number(digits.size())};
    a += digits;
    return {[member](GAgan* w) { return w->Option25[size_t(member)]; }, a, std::nullopt};
}
// Sum 8..20 and the first place 2..7, both kept (AND), or their value lists.
Press integrated(bool mostProbable) {
    filters::FilterSettings s;
    s.mostProbable = mostProbable;
    for (int k = 0; k < filters::DigitParamCount; ++k) {
        s.low[size_t(k)] = QStringLiteral("0");
        s.high[size_t(k)] = QStringLiteral("99");
    }
    s.low[0] = QStringLiteral("8");
    s.high[0] = QStringLiteral("20");
    s.low[6] = QStringLiteral("2");
    s.high[6] = QStringLiteral("7");
    s.list[0] = QStringLiteral(" 10 11 12 13 14 ");
    s.list[6] = QStringLiteral(" 1 3 5 ");
    s.ticks[0] = 1;
    s.ticks[6] = 1;
    return {[](GAgan* w) { return w->Option29; }, {}, s};
}
Press groups(bool keep, int size, QStringList digits) {
    QStringList a{QString::number(digits.size()), QString::number(size)};
    a += digits;
    return {[keep](GAgan* w) { return keep ? w->Option4 : w->Option3; }, a, std::nullopt};
}

TEST_F(Templates, StepsAreRecordedBrowsedTrimmedAndCleared) {
    makeGame(3, kDraws);
    GAgan* w = start();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->HScroll1->maximum(), 1);
    // A menu closed without its item records nothing.
    press(w, pastDraws(&GAgan::Option26, "3"), Qt::RightButton);
    w->mnuAdm->hide();
    EXPECT_EQ(steps(), 0);
    EXPECT_TRUE(w->Label3->text().isEmpty());

    // The first step is named at once; its bar cannot move, a press takes it in.
    record(w, pastDraws(&GAgan::Option26, "3"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("模板过滤第1步，使用“历史同5号滤”单选按钮功能，检索期数为：3"));
    w->st->PendingStepKind = StepInvertAll;
    QTest::mouseClick(w->HScroll1, Qt::LeftButton);
    EXPECT_EQ(w->st->PendingStepKind, StepHistorySameLevel3);

    w->Option1[2]->setChecked(true);  // "是": digits matched in the order typed
    record(w, numbers(0, {QStringLiteral("3"), QStringLiteral("7")}));
    w->Option1[3]->setChecked(true);
    record(w, groups(false, 2, {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")}));
    record(w, invertAll());
    record(w, invertLast());
    EXPECT_EQ(steps(), 5);
    EXPECT_EQ(w->HScroll1->maximum(), 5);
    EXPECT_EQ(w->HScroll1->value(), 1);             // recording does not move the bar
    EXPECT_EQ(w->storedList()->remaining(), 1000);  // and filters nothing

    // Browsing a number step takes its order option, count and digits.
    w->st->EnteredNumbers = {9, 9, 9, 9, 9, 9, 9, 8, 8, 8};
    w->HScroll1->setValue(2);
    EXPECT_EQ(w->Label3->text(),
              QStringLiteral("模板过滤第2步，使用“相克号过滤”单选按钮功能，总个数为：2，分别为：3，7。"));
    EXPECT_TRUE(w->Option1[2]->isChecked());
    EXPECT_EQ(w->st->StepAnswer.toInt(), 2);
    EXPECT_EQ(w->st->EnteredNumbers, (std::array<int, 10>{3, 7, 0, 0, 0, 0, 0, 8, 8, 8}));
    w->HScroll1->setValue(3);
    EXPECT_EQ(w->Label3->text(),
              QStringLiteral(
                  "模板过滤第3步，使用“相克号分组过滤”单选按钮功能，总个数为：4，分别为：1，3，5，7。分为：2个一组"));
    EXPECT_TRUE(w->Option1[3]->isChecked());
    EXPECT_EQ(w->st->GroupSize, 2);
    w->HScroll1->setValue(4);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("模板过滤第4步，使用“全部反选(&U)”按钮功能"));
    EXPECT_EQ(w->st->PendingStepKind, StepInvertAll);
    // Browsing a history step names it only.
    w->HScroll1->setValue(1);
    EXPECT_EQ(w->st->StepAnswer.toInt(), 4);

    // The last step goes, then the whole template after the question.
    w->Command5->click();
    EXPECT_EQ(steps(), 4);
    EXPECT_EQ(w->HScroll1->maximum(), 4);
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("清空"));
    w->Command4->click();
    EXPECT_EQ(steps(), 4);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    w->Command4->click();
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(w->HScroll1->maximum(), 1);
    w->Command5->click();  // nothing left to delete
    w->Command9->click();  // an empty template replays nothing
    EXPECT_EQ(w->storedList()->remaining(), 1000);
    EXPECT_TRUE(prompts.allConsumed());
    record(w, invertAll());
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(w->HScroll1->maximum(), 1);

    // A kind no control records removes nothing, but takes the undo copy.
    press(w, pastDraws(&GAgan::Option27, "0"), Qt::LeftButton);
    ASSERT_EQ(w->storedList()->remaining(), 998);
    w->Command5->click();
    w->database()->execute(QStringLiteral("INSERT INTO moban (idx, intCmdnb, sknum, sk1) VALUES (1, 21, 1, 4)"));
    w->Command9->click();
    EXPECT_EQ(w->storedList()->remaining(), 998);
    w->cmdRetn->click();
    EXPECT_EQ(w->storedList()->remaining(), 998);

    // A deletion the database refuses is told, and the step stays.
    plat::Database::open(working)->execute(
        QStringLiteral("CREATE TRIGGER keep_steps BEFORE DELETE ON moban BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("没有删除"));
    w->Command5->click();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空")).expectMessage(plat::mb::OK, QStringLiteral("没有清空"));
    w->Command4->click();
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(steps(), 1);
}

class TemplateReplay : public Templates {
protected:
    // Runs `presses` by hand (left button): the removed bets after each; then
    // every bet comes back.
    std::vector<std::vector<long long>> runByHand(GAgan* w, const std::vector<Press>& presses) {
        std::vector<std::vector<long long>> after;
        for (const Press& p : presses) {
            press(w, p, Qt::LeftButton);
            after.push_back(removedBets(w));
        }
        w->Command1->click();  // every bet back
        return after;
    }
    void recordAll(GAgan* w, const std::vector<Press>& presses) {
        for (const Press& p : presses) record(w, p);
        EXPECT_EQ(steps(), static_cast<long long>(presses.size()));
    }
};

TEST_F(TemplateReplay, AReplayRunsTheRecordedStepsAndTheUndoTakesBackTheLastOnly) {
    makeGame(3, kDraws);
    GAgan* w = start();
    ASSERT_TRUE(w);
    w->Option1[3]->setChecked(true);
    const std::vector<Press> presses = {
        pastDraws(&GAgan::Option7, "1"),
        integrated(false),
        numbers(2, {QStringLiteral("9")}),
        invertAll(),
        integrated(true),
        groups(true, 2, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}),
        invertLast(),
        numbers(0, {QStringLiteral("4"), QStringLiteral("2")}),
    };
    const auto manual = runByHand(w, presses);
    ASSERT_NE(manual.back(), manual[manual.size() - 2]);
    ASSERT_NE(manual[1], manual[0]);  // each integrated step removes bets
    ASSERT_NE(manual[4], manual[3]);
    recordAll(w, presses);
    // Controls and state changed since: the replay takes what the steps hold.
    w->setFilterSettings(filters::FilterSettings{});
    w->Option1[2]->setChecked(true);
    w->st->EnteredNumbers.fill(5);
    w->Command9->click();
    EXPECT_EQ(removedBets(w), manual.back());
    EXPECT_TRUE(w->Option1[3]->isChecked());
    EXPECT_EQ(w->st->PendingStepKind, StepConflictNumbers);
    EXPECT_TRUE(prompts.allConsumed());
    w->cmdRetn->click();
    EXPECT_EQ(removedBets(w), manual[manual.size() - 2]);

    // On a list built afresh, and after a restart of the program.
    w = rebuild();
    ASSERT_EQ(w->storedList()->remaining(), 1000);
    w->Command9->click();
    EXPECT_EQ(removedBets(w), manual.back());
    w = start();
    ASSERT_TRUE(w);
    w->Command9->click();
    EXPECT_EQ(removedBets(w), manual.back());
}

// A recorded integrated step whose value list names a value no bet of the
// game gives (an AC value of 0, a 3-digit bet's AC value being 1 to 3) is
// refused as the panel's run is: the message, and the list as it was.
TEST_F(TemplateReplay, AStepNamingAValueTheGameCannotGiveIsRefusedOnReplay) {
    makeGame(3, kDraws);
    GAgan* w = start();
    ASSERT_TRUE(w);
    Press impossible = integrated(true);
    impossible.integrated->ticks[22] = 1;
    impossible.integrated->list[22] = QStringLiteral(" 0 2 ");
    record(w, impossible);
    ASSERT_EQ(steps(), 1);
    w->setFilterSettings(filters::FilterSettings{});
    prompts.expectMessage(plat::mb::OK,
                          QStringLiteral("“AC值”的数值列表中“0”超出范围：“AC值”只能是1到3。没有过滤，列表保持原样。"));
    w->Command9->click();
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(removedBets(w), std::vector<long long>{});
    EXPECT_EQ(w->storedList()->remaining(), 1000);
}

TEST_F(TemplateReplay, TenMixedStepsOnTheRealHistoryReplayAfterARebuildAndARestart) {
    makeGame(5, testing_support::newestDigitDraws(4096));
    GAgan* w = start();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->storedList()->size(), 100000);
    const std::vector<Press> presses = {
        pastDraws(&GAgan::Option2, "3"),
        pastDraws(&GAgan::Option27, "0"),
        pastDraws(&GAgan::Option6, "30"),
        numbers(0, {QStringLiteral("1"), QStringLiteral("8")}),
        invertLast(),
        pastDraws(&GAgan::Option5, "200"),
        groups(false, 3, {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6")}),
        invertAll(),
        groups(true, 2, {QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("9")}),
        integrated(true),
    };
    const auto manual = runByHand(w, presses);
    recordAll(w, presses);
    w = rebuild();
    ASSERT_EQ(w->storedList()->remaining(), 100000);
    w->Command9->click();
    EXPECT_EQ(removedBets(w), manual.back());
    EXPECT_LT(w->storedList()->remaining(), 100000);
    w = start();
    ASSERT_TRUE(w);
    w->Command9->click();
    EXPECT_EQ(removedBets(w), manual.back());
}

TEST_F(Templates, NamedSettingsLoadBackTheirModesBoxesOnly) {
    makeGame(3, kDraws);
    GAgan* w = start();
    ASSERT_TRUE(w);
    const QString quoted = QStringLiteral("范围\"设置\"'1");
    // Bounds mode: every box saved, the bounds come back.
    w->Option22->click();
    fillPanel(w, QStringLiteral("1"));
    w->Check1[3]->setChecked(true);
    prompts.expectInput(quoted, QStringLiteral("过滤设置名字"));
    w->Command7->click();
    // Value-list mode, saved twice under one name: each line recalls its own row.
    w->Option36->click();
    fillPanel(w, QStringLiteral("2"));
    prompts.expectInput(QStringLiteral("值列表"));
    w->Command7->click();
    fillPanel(w, QStringLiteral("3"));
    prompts.expectInput(QStringLiteral("值列表"));
    w->Command7->click();
    // Cancel or an empty name saves nothing.
    prompts.expectInput(std::nullopt).expectInput(QStringLiteral(""));
    w->Command7->click();
    w->Command7->click();
    EXPECT_EQ(settingsRows(), 3);
    // Every save writes all its columns (the name, the mode, three a parameter),
    // whatever the mode: no column is NULL.
    {
        plat::Statement st(*w->database(), QStringLiteral("SELECT * FROM Canshu"));
        ASSERT_EQ(st.columnCount(), 2 + 3 * state::DigitParamCount);
        int rows = 0;
        while (st.step()) {
            ++rows;
            for (int c = 0; c < st.columnCount(); ++c)
                EXPECT_FALSE(st.value(c).isNull()) << "row " << rows << " column " << st.columnName(c).toStdString();
        }
        EXPECT_EQ(rows, 3);
    }
    // A save within the same second as another is offered a name of its own.
    QStringList stamped;
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s <= 2; ++s) stamped << common::defaultSettingsName(now.addSecs(s));
    for (const QString& n : stamped)
        w->database()->execute(QStringLiteral("INSERT INTO Canshu (Name) VALUES (?1)"), {n});
    prompts.clearShown();
    prompts.expectInput(std::nullopt);
    w->Command7->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_FALSE(stamped.contains(prompts.shown()[0].def)) << prompts.shown()[0].def.toStdString();
    EXPECT_TRUE(prompts.shown()[0].def.startsWith(QStringLiteral("过滤设置保存于")));
    w->database()->execute(QStringLiteral("DELETE FROM Canshu WHERE Name LIKE '过滤设置保存于%'"));
    EXPECT_TRUE(prompts.allConsumed());

    // The bounds come back in value-list mode; the lists and ticks stay.
    fillPanel(w, QStringLiteral("9"));
    w->Check1[3]->setChecked(false);
    whenPickerShows([&](common::frmFind& p) {
        for (int r = 0; r < p.MSFlexGrid1->model()->rowCount(); ++r)
            if (p.nameAt(r) == quoted) p.chooseRow(r);
    });
    w->Command6->click();
    EXPECT_TRUE(w->Option22->isChecked());
    EXPECT_FALSE(w->Option36->isChecked());
    for (int k = 0; k < GAgan::ParamRows; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w->paramRow(k).lower->text(), QStringLiteral("1%1").arg(k));
        EXPECT_EQ(w->paramRow(k).upper->text(), QStringLiteral("1%1").arg(k + 50));
        EXPECT_EQ(w->paramRow(k).values->text(), QStringLiteral(" 9 %1 ").arg(k));  // the lists stay
    }
    EXPECT_FALSE(w->Check1[3]->isChecked());
    EXPECT_EQ(w->storedList()->remaining(), 1000);  // nothing runs

    // The lists come back in bounds mode, from the line picked of the two of one name.
    for (const int line : {0, 1}) {
        whenPickerShows([&](common::frmFind& p) {
            for (int r = 0, seen = 0; r < p.MSFlexGrid1->model()->rowCount(); ++r)
                if (p.nameAt(r) == QStringLiteral("值列表") && seen++ == line) {
                    p.chooseRow(r);
                    return;
                }
        });
        w->Option22->click();
        w->Command6->click();
        EXPECT_TRUE(w->Option36->isChecked());
        for (int k = 0; k < GAgan::ParamRows; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(w->paramRow(k).values->text(), QStringLiteral(" %1 %2 ").arg(2 + line).arg(k)) << "line " << line;
            EXPECT_EQ(w->paramRow(k).lower->text(), QStringLiteral("1%1").arg(k));  // the bounds stay
        }
    }

    // Closing the picker without a pick loads nothing, whatever was picked before.
    fillPanel(w, QStringLiteral("7"));
    whenPickerShows([](common::frmFind& p) { p.reject(); });
    w->Command6->click();
    EXPECT_EQ(w->paramRow(28).values->text(), QStringLiteral(" 7 28 "));
}

TEST_F(Templates, AnIntegratedStepBrowsedPutsItsPanelBack) {
    makeGame(3, kDraws);
    GAgan* w = start();
    ASSERT_TRUE(w);
    // Two integrated steps as the recording stores them, one per mode.
    filters::FilterSettings lists;
    lists.mostProbable = true;
    filters::FilterSettings bounds;
    for (int k = 0; k < GAgan::ParamRows; ++k) {
        lists.list[size_t(k)] = QStringLiteral(" %1 ").arg(k);
        bounds.low[size_t(k)] = QStringLiteral("%1").arg(k);
        bounds.high[size_t(k)] = QStringLiteral("%1").arg(k + 100);
        lists.ticks[size_t(k)] = k % 2;
        bounds.ticks[size_t(k)] = k >= 26 ? 1 : 0;
    }
    lists.andLogic = false;
    lists.keep = false;
    auto toColumns = [](const QVariantMap& m) {
        common::filters::RecordColumns c;
        for (auto it = m.constBegin(); it != m.constEnd(); ++it) c.emplace_back(it.key(), it.value());
        return c;
    };
    filters::FilterStep integrated;
    integrated.kind = StepIntegrated;
    filters::appendStep(*w->database(), integrated, toColumns(filters::integratedStepColumns(lists)));
    filters::appendStep(*w->database(), integrated, toColumns(filters::integratedStepColumns(bounds)));
    record(w, invertAll());
    ASSERT_EQ(w->HScroll1->maximum(), 3);

    fillPanel(w, QStringLiteral("5"));
    w->Option1[1]->setChecked(false);
    w->Option1[0]->setChecked(true);
    w->KeepMode = true;
    w->HScroll1->setValue(2);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("模板过滤第2步，使用“多参数整合过滤”功能，参数设置详见参数设置列表"));
    EXPECT_TRUE(w->Option22->isChecked());
    EXPECT_EQ(w->paramRow(25).upper->text(), QStringLiteral("125"));
    EXPECT_EQ(w->paramRow(25).values->text(), QStringLiteral(" 5 25 "));  // the lists stay
    EXPECT_TRUE(w->Check1[26]->isChecked() && w->Check1[28]->isChecked());
    EXPECT_FALSE(w->Check1[1]->isChecked());
    w->HScroll1->setValue(1);
    EXPECT_TRUE(w->Option36->isChecked());
    EXPECT_EQ(w->paramRow(25).values->text(), QStringLiteral(" 25 "));
    EXPECT_EQ(w->paramRow(25).lower->text(), QStringLiteral("25"));  // bounds of step 2 stay
    EXPECT_TRUE(w->Check1[1]->isChecked());
    EXPECT_FALSE(w->Check1[28]->isChecked());
    EXPECT_TRUE(w->Option37[1]->isChecked());
    EXPECT_TRUE(w->Option1[1]->isChecked());
    EXPECT_TRUE(w->KeepMode);  // browsing runs no mouse handling
    EXPECT_EQ(w->st->PendingStepKind, StepIntegrated);
    EXPECT_EQ(w->storedList()->remaining(), 1000);
}

}  // namespace
