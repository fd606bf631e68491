// The list window on each of its other sources, offscreen: what its load
// shows (rows, order, idx, caption) on small lists with known bets, what it
// leaves in the working database, and the group template's clearing.
#include "zonepick/listwindows/GAgan.h"

#include "common/betlist/listmodel.h"
#include "common/platform/db.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"
#include "tests/support/stored_list.h"
#include "tests/zonepick/listwindows/working_db_fixture.h"
#include "zonepick/filters/grouptemplate.h"
#include "zonepick/lists/listsources.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/picking/betstext.h"
#include "zonepick/state/state.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace zonepick;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::state;

namespace {

class SourceWindow : public list_window_test::WorkingDbFixture {
protected:
    void SetUp() override {
        WorkingDbFixture::SetUp();
        forgetListWindowStates();
    }
    void TearDown() override {
        forgetListWindowStates();
        WorkingDbFixture::TearDown();
    }

    // `n` distinct bets, numbered in order: bet i has i spread over its places.
    static std::vector<Bet> someBets(int n) {
        std::vector<Bet> out;
        for (int i = 0; i < n; ++i) {
            int v = i;
            Bet b{};
            // Five distinct front numbers from the digits of i in base 7.
            for (int p = 0; p < 5; ++p) {
                b[size_t(p)] = 1 + p * 7 + v % 7;
                v /= 7;
            }
            b[5] = 1 + v % 6;
            b[6] = 7 + (v / 6) % 6;
            out.push_back(b);
        }
        return out;
    }
    std::shared_ptr<lists::StoredList> stored(const QString& table) const { return lists::openList(path, table); }
    void build(const QString& table, const std::vector<Bet>& bets) const {
        const auto r = stored(table)->build(lists::betsSource(bets));
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    void exclude(const QString& table, const std::vector<long long>& idx) const {
        std::vector<testing_support::BetMark> marks;
        for (long long i : idx) marks.emplace_back(i, true, QStringLiteral("f"));
        testing_support::markBets(*stored(table), marks);
    }
    // The rows the grid shows: idx, then the seven numbers.
    static std::vector<std::vector<int>> rows(GAgan& w) {
        std::vector<std::vector<int>> out;
        auto* m = w.gridModel();
        for (int r = 0; r < m->rowCount(); ++r) {
            std::vector<int> row;
            for (int c = 0; c < 8; ++c) row.push_back(m->value(r, c).toInt());
            out.push_back(row);
        }
        return out;
    }
    static std::vector<long long> shownIdx(GAgan& w) {
        std::vector<long long> out;
        for (int r = 0; r < w.gridModel()->rowCount(); ++r) out.push_back(w.gridModel()->keyAt(r));
        return out;
    }
    static std::vector<long long> range(long long from, long long to) {
        std::vector<long long> out;
        for (long long i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    void page(GAgan& w, int n) {
        w.Text1->setText(QString::number(n));
        w.Command111_Click();
    }
};

// ------------------------------------------------------------ recalled list

TEST_F(SourceWindow, RecalledListOpensOnTheRemainingBetsNumbered1To10000) {
    build(QStringLiteral("zuhe"), someBets(25000));
    std::vector<long long> gone;
    for (long long i = 1; i <= 3000; ++i) gone.push_back(i * 3);  // 3 .. 9000
    exclude(QStringLiteral("zuhe"), gone);

    GAgan w(ListSource::Recalled);
    w.open();
    EXPECT_EQ(w.ListTable, QStringLiteral("zuhe"));
    EXPECT_EQ(w.gridModel()->rowCount(), 7000);
    // The list's remaining total, then the first page's own count.
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(22000) + QStringLiteral("，本页7000注"));
    EXPECT_EQ(w.gridModel()->keyAt(0), 1);
    EXPECT_EQ(w.gridModel()->keyAt(2), 4);
    EXPECT_EQ(w.gridModel()->keyAt(6999), 10000);
    page(w, 2);
    EXPECT_EQ(shownIdx(w), range(10001, 20000));
    page(w, 3);
    EXPECT_EQ(shownIdx(w), range(20001, 25000));
    // Nothing of it changed the list.
    EXPECT_EQ(testing_support::readStoredList(path, QStringLiteral("zuhe")).remaining(), 22000);
}

// A first page filtered out whole opens the first page that holds a bet,
// its number in the page box; the pages are counted as every list window
// counts them, by bet number.
TEST_F(SourceWindow, RecalledListWithItsFirstPageRemovedOpensOnTheNextPageHoldingABet) {
    build(QStringLiteral("zuhe"), someBets(32000));
    exclude(QStringLiteral("zuhe"), range(1, 20000));
    exclude(QStringLiteral("zuhe"), {20001, 20003});
    GAgan w(ListSource::Recalled);
    w.open();
    EXPECT_EQ(w.Text1->text(), QStringLiteral("3"));
    EXPECT_EQ(w.shownPage(), 3);
    EXPECT_EQ(w.PageLabel->text(), QStringLiteral("第3页/共4页"));
    EXPECT_EQ(shownIdx(w).front(), 20002);
    EXPECT_EQ(w.gridModel()->rowCount(), 9998);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(11998) + QStringLiteral("，本页9998注"));
    // The pages before it are there, empty.
    page(w, 1);
    EXPECT_EQ(w.gridModel()->rowCount(), 0);
    EXPECT_EQ(w.PageLabel->text(), QStringLiteral("第1页/共4页"));
    page(w, 4);
    EXPECT_EQ(shownIdx(w), range(30001, 32000));
    w.close();

    // No bet left at all: page 1, and the count says none.
    exclude(QStringLiteral("zuhe"), range(20001, 32000));
    GAgan again(ListSource::Recalled);
    again.open();
    EXPECT_EQ(again.Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(again.PageLabel->text(), QStringLiteral("第1页/共4页"));
    EXPECT_EQ(again.gridModel()->rowCount(), 0);
    EXPECT_EQ(again.windowTitle(), GAgan::listCaption(0));
}

// Nothing stored yet is an empty list: the caption counts 0, never the bare
// design text.
TEST_F(SourceWindow, RecallsWithoutAListOpenEmptyWithACountOf0) {
    for (ListSource s :
         {ListSource::Recalled, ListSource::ReadFromText, ListSource::RotationRecalled, ListSource::GroupTemplate}) {
        SCOPED_TRACE(sources::formName(s).toStdString());
        GAgan w(s);
        w.open();
        EXPECT_EQ(w.gridModel()->rowCount(), 0);
        EXPECT_EQ(w.windowTitle(), GAgan::listCaption(0));
        // The filter boxes are filled all the same.
        EXPECT_EQ(w.Combo1[0]->count(), 21);
        EXPECT_FALSE(testing_support::readStoredList(path, sources::listTable(s))) << "a list was made";
    }
}

// ------------------------------------------------------------ text bets

TEST_F(SourceWindow, TextListShowsEveryRemainingBetInTheOrderOfTheLines) {
    const std::vector<picking::TextBet> bets{{9, 1, 5, 3, 7, 2, 1}, {1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 1, 2}};
    ASSERT_EQ(picking::storeBets(path, bets), 3);
    {
        GAgan w(ListSource::ReadFromText);
        w.open();
        EXPECT_EQ(w.ListTable, QStringLiteral("zuheRead"));
        // As read: neither sorted nor reordered.
        EXPECT_EQ(rows(w), (std::vector<std::vector<int>>{
                               {1, 9, 1, 5, 3, 7, 2, 1}, {2, 1, 2, 3, 4, 5, 6, 7}, {3, 11, 12, 13, 14, 15, 1, 2}}));
        EXPECT_EQ(w.windowTitle(), GAgan::listCaption(3));
        w.MSFlexGrid1_DblClick(1);  // bet 2 excluded by hand
        w.close();
    }
    GAgan again(ListSource::ReadFromText);
    again.open();
    EXPECT_EQ(shownIdx(again), (std::vector<long long>{1, 3}));
    EXPECT_EQ(again.windowTitle(), GAgan::listCaption(2));
}

TEST_F(SourceWindow, ATextOfMoreThanAPageShowsAtOnceAndStillPages) {
    const std::vector<Bet> bets = someBets(12000);
    ASSERT_EQ(picking::storeBets(path, {bets.begin(), bets.end()}), 12000);
    exclude(QStringLiteral("zuheRead"), {10001});
    GAgan w(ListSource::ReadFromText);
    w.open();
    EXPECT_EQ(w.gridModel()->rowCount(), 11999);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(11999));
    EXPECT_EQ(w.gridModel()->keyAt(11998), 12000);
    page(w, 2);
    EXPECT_EQ(shownIdx(w), range(10002, 12000));
}

// ------------------------------------------------------------ rotation lists

TEST_F(SourceWindow, RotationListFromTheBasicWheelThenRecalled) {
    State& s = state::state();
    for (int n : {33, 4, 8, 12, 15, 19, 22, 26, 29, 31}) ASSERT_TRUE(s.picks.front.choose(n).ok);
    for (int n : {11, 2, 6}) ASSERT_TRUE(s.picks.back.choose(n).ok);
    s.sim.PredictionSizeHou = 1;  // left from elsewhere: every back pair is still paired
    const std::vector<sources::MatrixRow> matrix = sources::readBasicMatrix(10);
    ASSERT_GT(matrix.size(), 2u);
    const std::vector<int> picks{4, 8, 12, 15, 19, 22, 26, 29, 31, 33};
    auto front = [&](size_t row) {
        std::vector<int> f;
        for (int p : matrix[row]) f.push_back(picks[size_t(p - 1)]);
        return f;
    };

    GAgan w(ListSource::RotationMatrix);
    w.open();
    const long long R = (long long)matrix.size();
    const auto shown = rows(w);
    ASSERT_EQ((long long)shown.size(), 3 * R);
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(3 * R));
    EXPECT_EQ(shownIdx(w), range(1, 3 * R));
    // Bets 1..3: row 1 with (2,6), (2,11), (6,11); bet 4: row 2 with (2,6).
    const int pairs[3][2] = {{2, 6}, {2, 11}, {6, 11}};
    for (int q = 0; q < 3; ++q) {
        EXPECT_EQ(std::vector<int>(shown[size_t(q)].begin() + 1, shown[size_t(q)].begin() + 6), front(0));
        EXPECT_EQ(shown[size_t(q)][6], pairs[q][0]);
        EXPECT_EQ(shown[size_t(q)][7], pairs[q][1]);
    }
    EXPECT_EQ(std::vector<int>(shown[3].begin() + 1, shown[3].begin() + 6), front(1));
    EXPECT_EQ(shown[3][6], 2);

    // A filter took every other bet; the recalled rotation list shows the rest in idx order.
    std::vector<long long> gone;
    for (long long i = 2; i <= 3 * R; i += 2) gone.push_back(i);
    const long long left = 3 * R - (long long)gone.size();
    exclude(QStringLiteral("zuheRote"), gone);
    w.close();
    GAgan recalled(ListSource::RotationRecalled);
    recalled.open();
    EXPECT_EQ(recalled.ListTable, QStringLiteral("zuheRote"));
    EXPECT_EQ(recalled.gridModel()->rowCount(), left);
    EXPECT_EQ(recalled.windowTitle(), GAgan::listCaption(left));
    const auto ids = shownIdx(recalled);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(ids[1], 3);
    recalled.close();

    // A second load replaces the list whole, from 1 again.
    GAgan again(ListSource::RotationMatrix);
    again.open();
    EXPECT_EQ(again.storedList().size(), 3 * R);
    EXPECT_EQ(again.storedList().remaining(), 3 * R);
}

TEST_F(SourceWindow, RotationWithoutAMatrixOrBackPairsIsAnEmptyList) {
    State& s = state::state();
    build(QStringLiteral("zuheRote"), someBets(30));
    // Eight picks: no basic wheel for them.
    for (int n = 1; n <= 8; ++n) ASSERT_TRUE(s.picks.front.choose(n).ok);
    for (int n : {2, 6}) ASSERT_TRUE(s.picks.back.choose(n).ok);
    {
        GAgan w(ListSource::RotationMatrix);
        w.open();
        EXPECT_EQ(w.gridModel()->rowCount(), 0);
        EXPECT_EQ(w.windowTitle(), GAgan::listCaption(0));
    }
    EXPECT_EQ(testing_support::readStoredList(path, QStringLiteral("zuheRote")).size(), 0);  // the last list went

    // Nine picks and two back picks: one bet a row; one back pick: none.
    ASSERT_TRUE(s.picks.front.choose(9).ok);
    const long long R = (long long)sources::readBasicMatrix(9).size();
    {
        GAgan w(ListSource::RotationMatrix);
        w.open();
        EXPECT_EQ(w.gridModel()->rowCount(), R);
    }
    s.picks.back.unchoose(6);
    GAgan w(ListSource::RotationMatrix);
    w.open();
    EXPECT_EQ(w.gridModel()->rowCount(), 0);
}

TEST_F(SourceWindow, RotationRowsOutsideThePicksAreLeftOutAndTold) {
    State& s = state::state();
    for (int n : {3, 9, 14, 20, 27, 31}) ASSERT_TRUE(s.picks.front.choose(n).ok);
    for (int n : {1, 5}) ASSERT_TRUE(s.picks.back.choose(n).ok);
    auto db = plat::Database::memory();
    db->execute(
        QStringLiteral("CREATE TABLE m (fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER, fig5 INTEGER)"));
    db->execute(QStringLiteral("INSERT INTO m VALUES (1,2,3,4,5), (2,3,4,5,7), (2,3,4,5,6)"));
    s.db.RotationRecordset = plat::Recordset::openTable(*db, QStringLiteral("m"));
    s.db.RotationRecordset->moveLast();  // wherever the opener left it
    s.rotation.RotationMode = true;
    prompts.expectMessage(plat::mb::OK, QStringLiteral("旋转矩阵中有1行"));
    GAgan w(ListSource::RotationMatrix);
    w.open();
    s.db.RotationRecordset.reset();
    EXPECT_EQ(rows(w), (std::vector<std::vector<int>>{{1, 3, 9, 14, 20, 27, 1, 5}, {2, 9, 14, 20, 27, 31, 1, 5}}));
}

// ------------------------------------------------------------ banker / drag

TEST_F(SourceWindow, BankerDragListIsBuiltIntoZuheAndRecalled) {
    State& s = state::state();
    for (int n : {22, 3, 15, 9}) ASSERT_TRUE(s.picks.front.choose(n).ok);
    for (int n : {7, 20}) ASSERT_TRUE(s.picks.front.markBanker(n).ok);
    for (int n : {11, 2, 5}) ASSERT_TRUE(s.picks.back.choose(n).ok);
    build(QStringLiteral("zuhe"), someBets(40));  // the last generated list goes
    GAgan w(ListSource::BankerDrag);
    w.open();
    EXPECT_EQ(w.ListTable, QStringLiteral("zuhe"));
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(12));
    const auto shown = rows(w);
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown[0], (std::vector<int>{1, 3, 7, 9, 15, 20, 2, 5}));
    EXPECT_EQ(shown[3], (std::vector<int>{4, 3, 7, 9, 20, 22, 2, 5}));
    const auto file = testing_support::readStoredList(path, QStringLiteral("zuhe"));
    ASSERT_EQ(file.size(), 12);
    EXPECT_EQ(file.bets()[11], (Bet{7, 9, 15, 20, 22, 5, 11}));

    // Two back bankers: the list agrees with the count the picking window shows.
    w.close();
    ASSERT_TRUE(s.picks.back.markBanker(11).ok);
    ASSERT_TRUE(s.picks.back.markBanker(2).ok);
    w.open();
    EXPECT_EQ(w.windowTitle(), GAgan::listCaption(4));
    for (const auto& r : rows(w)) {
        EXPECT_EQ(r[6], 2);
        EXPECT_EQ(r[7], 11);
    }

    GAgan recalled(ListSource::Recalled);
    recalled.open();
    EXPECT_EQ(recalled.gridModel()->rowCount(), 4);
    EXPECT_EQ(rows(recalled), rows(w));
}

// ------------------------------------------------------------ group template

TEST_F(SourceWindow, GroupTemplateWindowClearsItsTemplateAndNothingElse) {
    // A list window on zuhe adds its bets to the template.
    State& s = state::state();
    for (int n = 1; n <= 6; ++n) ASSERT_TRUE(s.picks.front.choose(n).ok);
    for (int n = 1; n <= 2; ++n) ASSERT_TRUE(s.picks.back.choose(n).ok);
    s.sim.PredictionSize = 6;
    s.sim.PredictionSizeHou = 2;
    GAgan list;
    list.open();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("加入组号模板"));
    list.cmdAdmb_Click();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("加入组号模板"));
    list.cmdAdmb_Click();  // the same bets again: kept once

    GAgan t(ListSource::GroupTemplate);
    t.open();
    EXPECT_EQ(t.ListTable, QStringLiteral("zuheMoban"));
    EXPECT_EQ(t.cmdAdmb->text(), QStringLiteral("清空组号模板(&A)"));
    EXPECT_TRUE(t.Option43->isHidden());
    EXPECT_FALSE(list.Option43->isHidden());
    EXPECT_EQ(shownIdx(t), range(1, 6));
    EXPECT_EQ(t.windowTitle(), GAgan::listCaption(6));
    // Filtering the template changes the stored template.
    t.MSFlexGrid1_DblClick(0);
    t.close();
    t.open();
    EXPECT_EQ(shownIdx(t), range(2, 6));

    // Cancel changes nothing.
    prompts.expectMessage(plat::mb::Cancel,
                          QStringLiteral("是否把目前组号模板清空？清空后可以重新添加新的组号模板。)"));
    t.cmdAdmb_Click();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("清空组号模板"));
    EXPECT_EQ(t.gridModel()->rowCount(), 5);
    EXPECT_EQ(testing_support::readStoredList(path, QStringLiteral("zuheMoban")).size(), 6);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    t.cmdAdmb_Click();
    EXPECT_EQ(t.gridModel()->rowCount(), 0);
    EXPECT_EQ(t.gridModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("1位"));
    EXPECT_EQ(t.gridModel()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("7位"));
    EXPECT_EQ(t.windowTitle(), GAgan::listCaption(0));
    const auto file = testing_support::readStoredList(path, QStringLiteral("zuheMoban"));
    ASSERT_TRUE(file) << "an empty template stays a list";
    EXPECT_EQ(file.size(), 0);

    // The other window keeps its list, its steps and its settings.
    EXPECT_EQ(list.gridModel()->rowCount(), 6);
    list.Command1_Click();
    EXPECT_EQ(list.storedList().remaining(), 6);
    QTest::mouseClick(list.Command2, Qt::RightButton);
    list.mnuAdm->hide();
    list.mnuAdf->trigger();
    EXPECT_EQ(list.database()->scalar(QStringLiteral("SELECT count(*) FROM moban")).toInt(), 1);
    EXPECT_EQ(list.HScroll1->maximum(), 1);
    ASSERT_TRUE(list.CanshuRecordset);
    list.CanshuRecordset->requery();

    // Clearing an empty template leaves it empty; the next add refills it from 1.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    t.cmdAdmb_Click();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("加入组号模板"));
    list.cmdAdmb_Click();
    EXPECT_EQ(shownIdx(t), range(1, 6));  // the open template window follows
}

TEST_F(SourceWindow, ClearingAMissingTemplateMakesAnEmptyOne) {
    GAgan t(ListSource::GroupTemplate);
    t.open();
    EXPECT_EQ(t.windowTitle(), GAgan::listCaption(0));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("清空"));
    t.cmdAdmb_Click();
    EXPECT_EQ(t.windowTitle(), GAgan::listCaption(0));
    EXPECT_EQ(testing_support::readStoredList(path, QStringLiteral("zuheMoban")).size(), 0);
    EXPECT_TRUE(testing_support::readStoredList(path, QStringLiteral("zuheMoban")));
}

// ------------------------------------------------------------ windows apart

TEST_F(SourceWindow, TwoWindowsOnOneListKeepTheirOwnKeepMode) {
    build(QStringLiteral("zuhe"), someBets(50));
    GAgan recalled(ListSource::Recalled);
    recalled.open();
    recalled.Option1[1]->setChecked(true);  // 排除
    State& s = state::state();
    for (int n = 1; n <= 6; ++n) ASSERT_TRUE(s.picks.front.choose(n).ok);
    for (int n = 1; n <= 2; ++n) ASSERT_TRUE(s.picks.back.choose(n).ok);
    GAgan generated(ListSource::Generated);
    generated.open();
    EXPECT_TRUE(generated.KeepMode);
    EXPECT_TRUE(generated.Option1[0]->isChecked());
    EXPECT_FALSE(recalled.KeepMode);
    EXPECT_TRUE(recalled.Option1[1]->isChecked());
    // The list is shared: the recalled window shows the new list.
    EXPECT_EQ(recalled.gridModel()->rowCount(), 6);
    // The next window of a form finds its own record again.
    recalled.close();
    GAgan again(ListSource::Recalled);
    again.open();
    EXPECT_FALSE(again.KeepMode);
    GAgan banker(ListSource::BankerDrag);
    EXPECT_TRUE(banker.KeepMode);
}

}  // namespace
