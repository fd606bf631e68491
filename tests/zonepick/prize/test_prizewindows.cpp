// The prize windows in the frame, as a user meets them: the real history
// imported, a list built from picks and narrowed, the prize check against
// the last real draw, its record listed by the profit report; the
// six-number check on a six-number list; the wheel view printed.
#include "zonepick/prize/GAganDj.h"
#include "zonepick/prize/GAganfDj.h"
#include "zonepick/prize/aganFRote.h"
#include "zonepick/prize/frmPrize.h"
#include "zonepick/prize/hitgridmodel.h"
#include "zonepick/prize/prizerecord.h"
#include "zonepick/prize/registerprizewindows.h"

#include "common/betlist/generate.h"
#include "common/betlist/store.h"
#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/textio.h"
#include "common/prize/frmYk.h"
#include "tests/support/pdf_text.h"
#include "tests/support/prize_editor.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/stored_list.h"
#include "tests/zonepick/frame_fixture.h"
#include "tests/zonepick/prize/record_support.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/shell/toolbar.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <set>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::state;
using namespace zonepick::prize;

namespace {

// Runs the real frame and drives it through its menus and buttons. The helpers set the picks
// directly in the process state, find open child windows by type and read grid cells as shown.
class PrizeWindows : public testing_support::FrameFixture {
protected:
    void TearDown() override {
        // The profit report is a top-level window and not a child of the MDI area, so it is
        // deleted here, before the frame is taken down. topLevelWidgets returns a list of its own,
        // which deleting does not disturb.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<common::frmYk*>(w)) delete w;
        FrameFixture::TearDown();
    }
    // Replaces the picks of both zones. A refused number ends this helper but not the calling
    // test, as a fatal assertion returns from its own function.
    static void pick(const std::vector<int>& front, const std::vector<int>& back) {
        auto& p = state::state().picks;
        p.front.clear();
        p.back.clear();
        for (int n : front) ASSERT_TRUE(p.front.choose(n).ok);
        for (int n : back) ASSERT_TRUE(p.back.choose(n).ok);
    }
    // Collects the widgets of type W inside the MDI area. An empty result is how the tests tell
    // that a window was closed or never opened.
    template <typename W>
    std::vector<W*> windows() const {
        std::vector<W*> out;
        for (QMdiSubWindow* sub : frame->mdiArea->subWindowList())
            if (auto* w = qobject_cast<W*>(sub->widget())) out.push_back(w);
        return out;
    }
    static QString cell(QAbstractItemModel* m, int row, int col) { return m->index(row, col).data().toString(); }
    // Picks around the last draw, so that bets of every class of hits are
    // listed: ten front, four back.
    static void pickAround(const testing_support::RealDraw& last) {
        // The drawn numbers go in first, then the smallest others fill up. A front of 3 7 15 22 31
        // gains 1 2 4 5 6. Inserting a number already there leaves the size as it is, so the loop
        // just goes on.
        std::set<int> front(last.numbers.begin(), last.numbers.begin() + 5);
        for (int n = 1; front.size() < 10; ++n) front.insert(n);
        std::set<int> back(last.numbers.begin() + 5, last.numbers.end());
        for (int n = 1; back.size() < 4; ++n) back.insert(n);
        pick({front.begin(), front.end()}, {back.begin(), back.end()});
    }
};

// Wins are counted by level name, apart for remaining and filtered bets. A level without a win has
// no entry, so readers must test count() before at(). The highest class stays -1 while no
// remaining bet was seen.
struct Expected {
    std::map<QString, long long> kept, filtered;
    long long keptBets = 0, income = 0;
    long long maxHitsClass = -1;
};

// The check done by hand: whole numbers shared, the lowest rule asking for
// exactly that pair.
Expected byHand(const betlist::BetList& list, const testing_support::RealDraw& d,
                const PrizeRuleSet& rules = defaultRules()) {
    // Works from the raw numbers and does not call the checking code, so the windows are compared
    // with an independent result. Rules are passed in so that edited ones can be checked too.
    Expected e;
    const std::set<int> front(d.numbers.begin(), d.numbers.begin() + 5), back(d.numbers.begin() + 5, d.numbers.end());
    for (long long idx = 1; idx <= list.size(); ++idx) {
        const Bet b = lists::unpack(list.bet(idx));
        int f = 0, k = 0;
        for (int i = 0; i < 5; ++i) f += front.count(b[size_t(i)]) ? 1 : 0;
        for (int i = 5; i < 7; ++i) k += back.count(b[size_t(i)]) ? 1 : 0;
        const bool out = list.excluded(idx);
        if (!out) {
            ++e.keptBets;
            // Front hits weigh three because back hits run from 0 to 2, so the front decides
            // first: 5+0 gives 15 and 4+2 gives 14. The best possible, 5+2, gives 17.
            e.maxHitsClass = std::max<long long>(e.maxHitsClass, f * 3 + k);
        }
        for (const PrizeRule& r : rules) {
            // The first rule that asks for exactly this pair wins and ends the search. Two rules
            // with the same level name, such as 3+2 and 4+0 by default, add to one count.
            if (r.FrontHits != f || r.BackHits != k) continue;
            (out ? e.filtered : e.kept)[r.LevelName] += 1;
            // A filtered bet is counted under its level but earns nothing.
            if (!out) e.income += r.Money;
            break;
        }
    }
    return e;
}

}  // namespace

TEST_F(PrizeWindows, ChecksAListAgainstTheLastRealDrawAndRecordsIt) {
    importRealHistory();
    const testing_support::RealDraw last = testing_support::realTwoZoneHistory().back();
    // The draw used for the expected figures must be the last one in the imported history, or the
    // window would check against another draw.
    ASSERT_EQ(state::state().history.HistoryDraws(state::state().history.DrawCount, 0), last.issue);

    pickAround(last);
    // ChosenNumbers counts from 1, and pickAround chose the numbers in ascending order, so element
    // 1 is the smallest.
    const int smallestPick = state::state().picks.front.ChosenNumbers[1];
    main()->mnuLst->trigger();
    ASSERT_EQ(windows<GAgan>().size(), 1u);
    lists::StoredList& stored = windows<GAgan>().front()->storedList();
    // Five of ten front numbers give 252 choices and two of four back numbers give 6, so 1512
    // bets.
    ASSERT_EQ(stored.size(), 252 * 6);
    // A filter removed every bet holding the smallest pick.
    std::vector<testing_support::BetMark> marks;
    // Front numbers stand in ascending order in a bet, so one that holds the smallest pick has it
    // first. That is the case for 126 * 6 = 756 bets, which leaves 756.
    for (long long idx = 1; idx <= stored.size(); ++idx)
        if (lists::unpack(stored.get()->bet(idx))[0] == smallestPick)
            marks.push_back({idx, true, QStringLiteral("保留号过滤")});
    testing_support::markBets(stored, marks);
    // Has to come after the marks, since it sorts bets into kept and filtered by their flag.
    const Expected e = byHand(*stored.get(), last);
    // Guards against an empty comparison: with no wins on either side, the level checks below
    // would just compare zeros.
    ASSERT_GT(e.kept.size(), 2u);
    ASSERT_FALSE(e.filtered.empty());

    main()->mnuzhInq->trigger();
    EXPECT_EQ(state::state().handoff.PrizeCheckTable, QStringLiteral("zuhe"));
    ASSERT_EQ(windows<GAganDj>().size(), 1u);
    GAganDj* w = windows<GAganDj>().front();
    EXPECT_EQ(prizeCheckWindow(), w);
    EXPECT_TRUE(w->isVisible());

    // Amounts: cost 2 a remaining bet, income by the rules, the balance coloured by its sign.
    const long long cost = e.keptBets * 2;
    EXPECT_EQ(w->Label6->text(), QString::number(cost) + QStringLiteral("元"));
    EXPECT_EQ(w->Label1->text(), QString::number(e.income) + QStringLiteral("元"));
    EXPECT_EQ(w->Label8->text(), QString::number(e.income - cost) + QStringLiteral("元"));
    // Green stands for a balance above zero; zero itself is expected in red.
    EXPECT_EQ(w->Label8->palette().color(QPalette::WindowText),
              e.income - cost > 0 ? QColor(Qt::darkGreen) : QColor(Qt::red));
    EXPECT_TRUE(w->Label7[1]->text().contains(QString::number(marks.size())));

    // The level grid: eight levels kept, "被滤" at row 14, the same eight filtered.
    auto* levels = w->levelModel();
    EXPECT_EQ(levels->text(0, 1), QStringLiteral("奖级"));
    EXPECT_EQ(levels->text(0, 2), QStringLiteral("中注"));
    // Row 0 holds the titles, rows 1 to 8 the kept levels, row 14 the heading of the filtered part
    // and rows 15 to 22 its levels, which makes 23.
    ASSERT_EQ(levels->gridRows(), 23);
    EXPECT_EQ(levels->text(14, 1), QStringLiteral("被滤"));
    for (int c = 1; c <= 8; ++c) {
        const QString name = QString::number(c) + QStringLiteral("等奖");
        EXPECT_EQ(levels->text(c, 1), name);
        EXPECT_EQ(levels->text(c, 2), QString::number(e.kept.count(name) ? e.kept.at(name) : 0)) << c;
        EXPECT_EQ(levels->text(14 + c, 2), QString::number(e.filtered.count(name) ? e.filtered.at(name) : 0)) << c;
        // LevelWinCounts starts at 0 while the grid rows start at 1, hence c - 1.
        EXPECT_EQ(w->LevelWinCounts[size_t(c - 1)], e.kept.count(name) ? e.kept.at(name) : 0);
    }

    // The grids: remaining bets in list order, filtered ones with their reason.
    HitGridModel* kept = w->remainingModel();
    HitGridModel* out = w->filteredModel();
    ASSERT_EQ(kept->rowCount(), e.keptBets);
    ASSERT_EQ(out->rowCount(), (int)marks.size());
    // Column 0 is the bet number and 1 to 7 its numbers, so the front hits stand in column 8 and
    // the back hits in 9. The filtered grid adds the reason in column 12.
    EXPECT_EQ(kept->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("中前"));
    EXPECT_EQ(out->headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("过滤缘故"));
    EXPECT_EQ(cell(out, 0, 12), QStringLiteral("保留号过滤"));
    EXPECT_EQ(cell(out, 0, 1), QString::number(smallestPick));
    EXPECT_LT(cell(kept, 0, 0).toLongLong(), cell(kept, 1, 0).toLongLong());

    // Sorted by hits: the best remaining bet first, in both grids.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Remembered now because showing a page below puts the grid back in list order. The record is
    // later compared with this bet.
    const long long bestIdx = kept->keyAt(0);
    EXPECT_EQ(cell(kept, 0, 8).toInt() * 3 + cell(kept, 0, 9).toInt(), e.maxHitsClass);
    EXPECT_GE(cell(kept, 0, 8).toInt(), cell(kept, kept->rowCount() - 1, 8).toInt());
    EXPECT_EQ(kept->headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("奖金"));
    // A page of bet numbers in list order; letters are refused and the grid stays.
    w->Text1->setText(QStringLiteral("1"));
    QTest::mouseClick(w->Command111, Qt::LeftButton);
    EXPECT_EQ(kept->rowCount(), e.keptBets);
    EXPECT_LT(cell(kept, 0, 0).toLongLong(), cell(kept, 1, 0).toLongLong());
    w->Text2->setText(QStringLiteral("二"));
    // The expected prompt is registered before the click that raises it.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("请输入数字"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(out->rowCount(), (int)marks.size());

    // Return: the record is written and the profit report lists it.
    QTest::mouseClick(w->cmdQut, Qt::LeftButton);
    // Lets the events of closing run, so that the window is gone before the next line looks for
    // it.
    QApplication::processEvents();
    EXPECT_TRUE(windows<GAganDj>().empty());
    const QStringList records = common::listPrizeRecordFiles(recordFolder(folder));
    ASSERT_EQ(records.size(), 1);
    const QStringList lines = plat::readLines(records[0]);
    // Fatal, since the header lines are read by index below and a short file would be read past
    // its end.
    ASSERT_GE(lines.size(), 18);
    EXPECT_EQ(lines[2], QStringLiteral("组号方式:复选/胆拖组合缩水"));
    EXPECT_EQ(lines[3], QStringLiteral("开奖期数:%1").arg(last.issue));
    EXPECT_EQ(lines[13], QStringLiteral("购买%1注").arg(e.keptBets));
    EXPECT_EQ(lines[15], QStringLiteral("收入%1圆").arg(e.income));
    // Two bets a line, rounded up: 756 bets take 378 lines after the 18 of the header.
    EXPECT_EQ(lines.size(), 18 + (e.keptBets + 1) / 2);
    // The record follows the sort: the best bet first.
    EXPECT_TRUE(lines[18].startsWith(zonepick_test::betSegment(lists::shape(), stored.get()->bet(bestIdx))));

    main()->meuRepot->trigger();
    common::frmYk* report = nullptr;
    // The report is not in the MDI area, so windows() can't find it and the top-level widgets are
    // searched.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<common::frmYk*>(top)) report = r;
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isModal());
    ASSERT_EQ(report->List1->count(), 1);
    EXPECT_TRUE(report->List1->item(0)->text().startsWith(QStringLiteral("兑奖日期:")));
    EXPECT_TRUE(report->RichTextBox1->toPlainText().contains(QStringLiteral("开奖期数:%1").arg(last.issue)));
}

// Rules changed in the rule editor, as a user changes them, grade the next
// check and name its levels, in the window and in the record: rule 1 pays
// less, and the last rule asks for one front and one back number under a
// name of its own, so that two front and one back win nothing any more.
TEST_F(PrizeWindows, RulesEditedInTheEditorGradeTheCheckAndNameItsRecord) {
    // No bet is filtered in this test, so all 1512 listed bets count as remaining.
    importRealHistory();
    const testing_support::RealDraw last = testing_support::realTwoZoneHistory().back();
    pickAround(last);
    main()->mnuLst->trigger();
    ASSERT_EQ(windows<GAgan>().size(), 1u);
    lists::StoredList& stored = windows<GAgan>().front()->storedList();

    main()->meuPlc->trigger();
    frmPrize* editor = nullptr;
    // Takes a visible editor, so one that is still in memory but hidden is passed over.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<frmPrize*>(top); e && e->isVisible()) editor = e;
    ASSERT_NO_FATAL_FAILURE(testing_support::expectPrizeEditorLevels(editor, RuleCount));
    ASSERT_TRUE(editor->Option1[11] && editor->Option21[11]) << "rule 12 has no hit options";
    // Mouse and key events are sent like a user's, so the editor has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    // Clicks near the left edge, on the round indicator. The middle of a wide radio button can lie
    // beyond its text, where a click has no effect.
    const auto click = [](QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); };
    // Selecting the whole text first makes the typed digits replace the old amount. The amounts
    // are typed as seven digits with leading zeros, and "0000077" counts as 77.
    const auto retype = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    // The page must be in front before its controls are used, as controls on a hidden page get no
    // clicks. A failed assertion here leaves just the lambda.
    const auto tab = [editor](int index) {
        QTest::mouseClick(editor->tbsOptions, Qt::LeftButton, {}, editor->tbsOptions->tabRect(index).center());
        ASSERT_EQ(editor->tbsOptions->currentIndex(), index);
    };
    tab(11);
    // Index 11 is rule 12. These two options set it to one front and one back number, in place of
    // its default 2+1.
    click(editor->Option1[11]);
    click(editor->Option21[11]);
    // Down through the offered names to the eleventh, "十等".
    editor->Combo1[11]->setFocus();
    for (int k = 0; k < 11; ++k) QTest::keyClick(editor->Combo1[11], Qt::Key_Down);
    ASSERT_EQ(editor->Combo1[11]->currentText(), QStringLiteral("十等"));
    retype(editor->MaskEdBox1[11], QStringLiteral("0000077"));
    tab(0);
    retype(editor->MaskEdBox1[0], QStringLiteral("0000100"));
    QTest::mouseClick(editor->cmdOK, Qt::LeftButton);
    QApplication::processEvents();

    // The same edits made by hand: rule 1 pays 100 and rule 12 becomes 1+1 for 77. The other ten
    // rules stay at their defaults.
    PrizeRuleSet rules = defaultRules();
    rules[0].Money = 100;
    rules[11] = {1, 1, 77, QStringLiteral("十等")};
    const Expected e = byHand(*stored.get(), last, rules);
    const auto keptOf = [&e](const QString& name) { return e.kept.count(name) ? e.kept.at(name) : 0; };
    // The picks give 25 fronts with one hit and 4 backs with one hit, so 100 bets win by the new
    // rule. Exactly one bet hits 5+2.
    ASSERT_GT(keptOf(QStringLiteral("十等")), 0);
    ASSERT_EQ(keptOf(QStringLiteral("1等奖")), 1);
    const QStringList levels = levelRows(rules);
    // The eight default names and the new one. Level 8 keeps its row although rule 12 left it,
    // because 3+0 and 1+2 still carry that name.
    ASSERT_EQ(levels.size(), 9);

    main()->mnuzhInq->trigger();
    ASSERT_EQ(windows<GAganDj>().size(), 1u);
    GAganDj* w = windows<GAganDj>().front();
    EXPECT_EQ(w->Label1->text(), QString::number(e.income) + QStringLiteral("元"));
    auto* grid = w->levelModel();
    for (int row = 1; row <= levels.size(); ++row) {
        const QString& name = levels[row - 1];
        EXPECT_EQ(grid->text(row, 1), name) << row;
        EXPECT_EQ(grid->text(row, 2), QString::number(keptOf(name))) << row;
    }
    // Each bet's level and prize as the grid shows them.
    HitGridModel* kept = w->remainingModel();
    ASSERT_EQ(kept->rowCount(), e.keptBets);
    std::set<std::pair<int, int>> classes;
    for (int row = 0; row < kept->rowCount(); ++row) {
        const int f = cell(kept, row, 8).toInt(), b = cell(kept, row, 9).toInt();
        // matchRule answers with a rule number from 1, or 0 for no win. A bet without a win must
        // show blank cells for level and prize, not a zero.
        const int rule = matchRule(rules, f, b);
        const PrizeRule* r = rule ? &rules[size_t(rule - 1)] : nullptr;
        classes.insert({f, b});
        ASSERT_EQ(cell(kept, row, 10), r ? r->LevelName : QString()) << f << "+" << b;
        ASSERT_EQ(cell(kept, row, 11), r ? QString::number(r->Money) : QString()) << f << "+" << b;
    }
    // Makes sure that the loop met the three pairs the edit touched: 1+1, which now wins, 2+1,
    // which no longer does, and 5+2, which pays less.
    for (const auto& c : {std::pair{1, 1}, std::pair{2, 1}, std::pair{5, 2}})
        EXPECT_TRUE(classes.count(c)) << c.first << "+" << c.second;

    // The record names the levels of the check and counts its income.
    QTest::mouseClick(w->cmdQut, Qt::LeftButton);
    QApplication::processEvents();
    const QStringList records = common::listPrizeRecordFiles(recordFolder(folder));
    ASSERT_EQ(records.size(), 1);
    const QStringList lines = plat::readLines(records[0]);
    ASSERT_GE(lines.size(), 5 + levels.size());
    // The level lines start after the five lines on the check and follow levelRows, so the nine
    // names here take one line more than the default rules would.
    for (int k = 0; k < levels.size(); ++k)
        EXPECT_EQ(lines[5 + k], QStringLiteral("%1中出%2注").arg(levels[k]).arg(keptOf(levels[k])));
    EXPECT_TRUE(lines.contains(QStringLiteral("收入%1圆").arg(e.income)));
}

// The list is there but the history is empty, so the message about the history has to come up.
// After the import the same commands get as far as the missing list.
TEST_F(PrizeWindows, EmptyHistoryOrNoListIsToldAndOpensNothing) {
    pick({1, 2, 3, 4, 5, 6}, {1, 2});
    main()->mnuLst->trigger();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码是空的"));
    main()->mnuzhInq->trigger();
    EXPECT_TRUE(windows<GAganDj>().empty());
    prompts.expectMessage(plat::mb::OK, QStringLiteral("历史号码是空的"));
    shell::Toolbar2_ButtonMenuClick("zhcx70");
    EXPECT_TRUE(windows<GAganfDj>().empty());

    importRealHistory();
    // The list built above is the plain one. The rotation list and the six-number list were never
    // made, and each has a message of its own.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("还没有旋转矩阵组合列表"));
    main()->mnuRtInq->trigger();
    EXPECT_TRUE(windows<GAganDj>().empty());
    prompts.expectMessage(plat::mb::OK, QStringLiteral("还没有生成前区复式组合列表"));
    shell::Toolbar2_ButtonMenuClick("zhcx70");
    EXPECT_TRUE(windows<GAganfDj>().empty());

    // The toolbar checks the list anew each time.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("还没有旋转矩阵组合列表"));
    shell::Toolbar2_ButtonClick("btnChaxun");
    // The rotation command left its table as the one to check, so the toolbar button asks for the
    // same missing list again.
    EXPECT_EQ(state::state().handoff.PrizeCheckTable, QStringLiteral("zuheRote"));
    prompts.clearShown();
    // Points the toolbar at the list that does exist, without going through its menu command.
    state::state().handoff.PrizeCheckTable = QStringLiteral("zuhe");
    shell::Toolbar2_ButtonClick("btnChaxun");
    ASSERT_EQ(windows<GAganDj>().size(), 1u);
    // QPointer turns null when the window is destroyed. That shows that the second click replaced
    // the window and did not merely bring the old one to the front.
    QPointer<GAganDj> first = windows<GAganDj>().front();
    shell::Toolbar2_ButtonClick("btnChaxun");
    QApplication::processEvents();
    EXPECT_FALSE(first);
    EXPECT_EQ(windows<GAganDj>().size(), 1u);
}

// 模板中奖查询 on a group template that holds no bet, never filled or
// cleared in its window, says what is empty and how to fill it and opens no
// window; on a template with bets it opens on them.
TEST_F(PrizeWindows, AnEmptyGroupTemplateIsToldAndOpensNothing) {
    importRealHistory();
    const QString empty = QStringLiteral(
        "组号模板是空的，没有组合可以对奖。\n"
        "请先在组合列表窗口中点“添加到组号模板”，把列表中的组合加入组号模板，再做模板中奖查询。");
    // Run once before the template is filled and once after it is cleared. The second time a check
    // window from the filled template is still open, and the command has to close it as well.
    const auto expectEmptyTold = [&](const char* when) {
        SCOPED_TRACE(when);
        // Forgets earlier prompts, so the count of exactly one below concerns this command alone.
        prompts.clearShown();
        prompts.expectMessage(plat::mb::OK, QStringLiteral("组号模板是空的"));
        main()->mnuMbInq->trigger();
        // Deletes now whatever was scheduled with deleteLater, so that a window on its way out is
        // not counted as open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(windows<GAganDj>().empty());
        ASSERT_TRUE(prompts.allConsumed());
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(testing_support::lastShown(prompts).text, empty);
        EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("模板中奖查询"));
    };
    expectEmptyTold("never filled");

    // Six front numbers give six choices of five and two back numbers give one pair, hence the six
    // rows expected below.
    pick({1, 2, 3, 4, 5, 6}, {1, 2});
    main()->mnuLst->trigger();
    ASSERT_EQ(windows<GAgan>().size(), 1u);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("加入组号模板"));
    windows<GAgan>().front()->cmdAdmb->click();
    main()->mnuMbInq->trigger();
    ASSERT_EQ(windows<GAganDj>().size(), 1u);
    EXPECT_EQ(windows<GAganDj>().front()->remainingModel()->rowCount(), 6);

    main()->mnuCallZhmb->trigger();
    GAgan* templ = nullptr;
    // The template opens in the same kind of window as the list, so two are open. The caption of
    // the button tells them apart: it clears in the template window and adds in the other.
    for (GAgan* w : windows<GAgan>())
        if (w->cmdAdmb->text() == QStringLiteral("清空组号模板(&A)")) templ = w;
    ASSERT_TRUE(templ);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    templ->cmdAdmb->click();
    expectEmptyTold("cleared");
}

// The six-number check on an engine list of six-number bets stored as the
// six-number list of the working database.
TEST_F(PrizeWindows, SixNumberCheckCountsPagesAndSorts) {
    importRealHistory();
    const testing_support::RealDraw last = testing_support::realTwoZoneHistory().back();
    // The five drawn front numbers are in the pool, so some bets hold all of them. The smallest
    // other numbers fill it up to 14.
    std::vector<int> pool(last.numbers.begin(), last.numbers.begin() + 5);
    for (int n = 1; pool.size() < 14; ++n)
        if (std::find(pool.begin(), pool.end(), n) == pool.end()) pool.push_back(n);
    std::sort(pool.begin(), pool.end());
    {
        // The inner block releases the database, the list and the edit before the window is opened
        // on the same table.
        auto db = plat::Database::open(appPath(QStringLiteral("u/filnum.mdb")));
        const auto r = betlist::build(QStringLiteral("zuhef"), betlist::Shape::sixNumber(35),
                                      betlist::combinations(pool, 14, 6, {}, 0, 0), db.get());
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        // Six of fourteen numbers: 3003 choices.
        ASSERT_EQ(r.count, 3003);
        // A filter removed the first 1000 bets.
        betlist::Edit edit(*r.list);
        edit.pass([](betlist::ChunkCursor& cur) {
            std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
            // Here i counts within the chunk, not over the list. The figure of 1000 filtered bets
            // holds because the 3003 bets fit in one chunk; a second chunk would get marks as
            // well.
            for (std::uint32_t i = 0; i < 1000 && i < cur.count; ++i) ex[i / 64] |= std::uint64_t{1} << (i % 64);
        });
        ASSERT_TRUE(r.list->commit(edit).ok());
    }
    main()->mnufsInq->trigger();
    ASSERT_EQ(windows<GAganfDj>().size(), 1u);
    GAganfDj* w = windows<GAganfDj>().front();
    HitGridModel* m = w->gridModel();
    ASSERT_EQ(m->rowCount(), 2003);
    // 2003 remaining bets at 12 each make 24036.
    EXPECT_EQ(w->Label6->text(), QStringLiteral("24036元"));
    EXPECT_EQ(m->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("中基号"));
    // The number shown is the place in the whole list, so the first remaining bet after 1000
    // filtered ones is 1001.
    EXPECT_EQ(cell(m, 0, 0), QStringLiteral("1001"));
    const std::set<int> drawn(last.numbers.begin(), last.numbers.begin() + 5);
    // The first, a middle and the last row. The hits are counted against the five front numbers of
    // the draw alone.
    for (int row : {0, 500, 2002}) {
        int hits = 0;
        for (int c = 1; c <= 6; ++c) hits += drawn.count(cell(m, row, c).toInt()) ? 1 : 0;
        EXPECT_EQ(cell(m, row, 7).toInt(), hits) << row;
    }
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Five is the most a bet can hit, since just five front numbers are drawn.
    EXPECT_EQ(cell(m, 0, 7), QStringLiteral("5"));
    EXPECT_EQ(m->rowCount(), 2003);
    w->Text1->setText(QStringLiteral("1"));
    QTest::mouseClick(w->Command111, Qt::LeftButton);
    EXPECT_EQ(m->rowCount(), 2003);
    w->Text1->setText(QStringLiteral("0"));
    QTest::mouseClick(w->Command111, Qt::LeftButton);
    // Page 0 is taken as a number, without a prompt, and shows no bets. The cost stays as it was
    // because it belongs to the whole list and not to the page.
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(w->Label6->text(), QStringLiteral("24036元"));
    QTest::mouseClick(w->cmdQut, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(windows<GAganfDj>().empty());
}

// A text gives a page or no value at all. Blanks around the number are accepted, and zero and
// negative pages pass through as they are. Letters, an empty text, infinity and 1e30, which is
// beyond the range of long long, give no value.
TEST(SixNumberPage, RoundsHalfToEvenAndRefusesNonNumbers) {
    const struct {
        const char* text;
        std::optional<long long> page;
    } cases[] = {{"1", 1},
                 {"2", 2},
                 {"0", 0},
                 {"-3", -3},
                 {"2.5", 3},
                 {"3.5", 3},
                 {"4.5", 5},
                 {"1.4", 1},
                 {" 2 ", 2},
                 {"abc", std::nullopt},
                 {"", std::nullopt},
                 {"1e30", std::nullopt},
                 {"inf", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(sixNumberPage(QString::fromUtf8(c.text)), c.page) << c.text;
}

// The wheel view from the wheel menu: bets of the chosen numbers, the cost,
// the preview sheet, and the direct print to PDF.
TEST_F(PrizeWindows, WheelViewShowsAndPrints) {
    // The numbers are chosen out of order on purpose; opening the menu sorts them, and it has to
    // come before the check that the wheel command is enabled.
    pick({31, 2, 17, 5, 9, 22, 14, 28}, {1, 2});
    main()->mnuFuxj_Click();  // opening the menu sorts the picks and finds the tables
    ASSERT_TRUE(main()->F6RT55->isEnabled());
    main()->F6RT55->trigger();
    ASSERT_EQ(windows<aganFRote>().size(), 1u);
    aganFRote* w = windows<aganFRote>().front();
    const long long count = w->WheelBetCount();
    ASSERT_GT(count, 5);
    // A bet here holds six numbers and costs 12, the same as in the six-number check.
    EXPECT_EQ(w->Label6->text(), QString::number(count * 12) + QStringLiteral("圆"));
    const std::set<QString> chosen{"02", "05", "09", "14", "17", "22", "28", "31"};
    for (const QString& bet : w->bets()) {
        // Six two-digit numbers, each with one blank, make 18 characters.
        ASSERT_EQ(bet.size(), 18);
        for (const QString& n : bet.split(' ', Qt::SkipEmptyParts)) EXPECT_TRUE(chosen.count(n)) << n.toStdString();
    }
    auto* grid = w->gridModel();
    // Five bets to a row, rounded up, and one title row. Twelve bets would give 11 / 5 + 1 = 3
    // rows and the title, so 4.
    EXPECT_EQ(grid->gridRows(), int((count - 1) / 5 + 1) + 1);
    EXPECT_EQ(grid->text(1, 0), QStringLiteral("1"));
    // Column 0 holds the row number, so column 2 shows the second bet, which is element 1 of
    // bets().
    EXPECT_EQ(grid->text(1, 2), w->bets()[1]);
    // The shared state counts bets from 1 while bets() counts from 0. The element after the last
    // bet must be empty, so nothing of a longer wheel is left there.
    EXPECT_EQ(state::state().rotation.RotationBetText[1], w->bets()[0]);
    EXPECT_TRUE(state::state().rotation.RotationBetText[int(count) + 1].isEmpty());

    // The preview goes down the purchase-sheet road.
    desktopOpened.clear();
    QTest::mouseClick(w->CmdPrint0, Qt::LeftButton);
    ASSERT_FALSE(desktopOpened.isEmpty());

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = appPath(QStringLiteral("wheel.pdf"));
    printer.setOutputFileName(pdf);
    prompts.expectPrinter(true);
    ASSERT_TRUE(w->printDirect(printer));
    const QStringList printed = testing_support::pdfTextLines(pdf);
    // Five bets to a printed line, rounded up, without a title line.
    ASSERT_EQ(printed.size(), (count + 4) / 5);
    // Bet numbers are padded to the width of the largest one. With twelve bets the first would be
    // printed as <01>.
    const int width = int(QString::number(count).size());
    EXPECT_TRUE(printed[0].startsWith(QStringLiteral("<%1>").arg(1, width, 10, QLatin1Char('0'))))
        << printed[0].toStdString();
    EXPECT_TRUE(printed[0].contains(w->bets()[0].trimmed()));
    EXPECT_TRUE(printed[0].contains(QStringLiteral("<%1>").arg(5, width, 10, QLatin1Char('0'))));

    // An open view keeps its wheel.
    main()->F6RT44->trigger();
    EXPECT_EQ(windows<aganFRote>().size(), 1u);
    EXPECT_EQ(windows<aganFRote>().front()->WheelBetCount(), count);
}
