// The lists the main window's commands hand to the list window, read back
// from the list `zuhe` that the window stored in filnum.mdb, and what an
// open list keeps.
#include "common/platform/db.h"
#include "tests/support/stored_list.h"
#include "tests/zonepick/Form1/form1_picking_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/listwindows/GAgan.h"
#include "zonepick/listwindows/generatedlist.h"
#include "zonepick/picking/frmnmFind.h"
#include "zonepick/picking/simdraw.h"
#include "zonepick/shell/toolbar.h"
#include "zonepick/state/state.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace common::base;
using namespace zonepick;
using namespace zonepick::Form1;
using namespace zonepick::lists;
using namespace zonepick::listwindows;
using namespace zonepick::picking;
using namespace zonepick::state;

namespace {

using Bet = std::array<int, 7>;

// Every 5-subset of the front pool with every 2-subset of the back pool, the
// back pair changing fastest: the list's row order.
std::vector<Bet> expand(const std::vector<int>& front, const std::vector<int>& back) {
    // With P front and H back numbers this gives C(P,5) * C(H,2) bets: six front and three back
    // numbers make 6 * 3 = 18. Fewer than five front or two back numbers give an empty result. The
    // indices rise in step, so each bet keeps the order of its input pools; callers pass ascending
    // pools to get ascending bets.
    std::vector<Bet> out;
    const int P = static_cast<int>(front.size()), H = static_cast<int>(back.size());
    for (int a = 0; a < P; ++a)
        for (int b = a + 1; b < P; ++b)
            for (int c = b + 1; c < P; ++c)
                for (int d = c + 1; d < P; ++d)
                    for (int e = d + 1; e < P; ++e)
                        for (int j = 0; j < H; ++j)
                            for (int k = j + 1; k < H; ++k) {
                                // Subscripts are int, so that the loop bounds and sums stay
                                // signed; the casts are gathered in these two helpers.
                                const auto f = [&](int i) { return front[static_cast<std::size_t>(i)]; };
                                const auto g = [&](int i) { return back[static_cast<std::size_t>(i)]; };
                                out.push_back({f(a), f(b), f(c), f(d), f(e), g(j), g(k)});
                            }
    return out;
}

// Takes its argument by value, so the constants passed in keep their own order.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The enumerators index the `commands` table in caseName, so a new one needs a name at the same
// position there, and a place in allCases and in the test's switch.
enum class Command { SizeFront, SizeBack, Arrange, List, Series };
// Likewise tied by position to `befores` in caseName.
enum class Before { NoDraw, DrawEnded, SeriesEnded, SeriesEntered, SeriesEndedThenRecounted };

struct Case {
    Command command;
    Before before;
    bool frontAscending;
    bool backAscending;
};

// GoogleTest needs each parameter name to be unique and made of letters, digits and underscores.
// All four fields of the case enter the name, as in "meuAgarr_DrawEnded_FrontAsc_BackMixed", so no
// two cases share one.
std::string caseName(const testing::TestParamInfo<Case>& info) {
    static const char* const commands[] = {"meuDanxuan", "meuDanxuanHou", "meuAgarr", "mnuLst", "mnuMilt"};
    static const char* const befores[] = {"NoDraw", "DrawEnded", "SeriesEnded", "SeriesEntered",
                                          "SeriesEndedThenRecounted"};
    const Case& c = info.param;
    return std::string(commands[static_cast<int>(c.command)]) + "_" + befores[static_cast<int>(c.before)] + "_Front" +
           (c.frontAscending ? "Asc" : "Mixed") + "_Back" + (c.backAscending ? "Asc" : "Mixed");
}

// Six numbers, so that size 6 in the test takes all of them. The mixed array holds the same
// numbers in another clicking order, which lets one expected list serve both.
const std::vector<int> kFront{3, 9, 14, 22, 27, 31};
const std::vector<int> kFrontMixed{27, 9, 31, 3, 22, 14};
// Three back numbers, the count that the back size command of the test is given.
const std::vector<int> kBack{2, 7, 11};
const std::vector<int> kBackMixed{11, 2, 7};

class ListRows : public testing_support::Form1PickingTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        Form1PickingTest::SetUp();
        // The real list window, built on the user's filnum.mdb.
        session::setWindowOpener(session::ChildWindow::GAgan, {});
    }

    // Starts the draw with the start button and runs it until the end of
    // the run (or series) asks whether to arrange; `answer` replies.
    void runToEnd(int answer) {
        // The answer is queued before the start, because the question comes up inside the ticks
        // below, where nothing else could reply.
        prompts.expectMessage(answer, QStringLiteral("预测结果已经得出"));
        form->ComSta_Click();
        ASSERT_TRUE(form->Timer2->isActive());
        runTicks();
        ASSERT_FALSE(form->Timer2->isActive());
        ASSERT_TRUE(prompts.allConsumed());
    }
    void enterSeries(const QString& runs) {
        // The input box opens inside the click, so its reply has to be waiting. This only enters
        // the number of runs; runToEnd does the drawing.
        prompts.expectInput(runs, QStringLiteral("摇奖生成注数"));
        form->mnuMilt_Click();
    }
    // Reads the prediction the state holds at this moment. Slots start at 0 here, unlike the bets
    // of a series. EXPECT is used because the ASSERT macros return without a value and do not
    // compile in a function that returns one.
    static std::vector<int> prediction(bool front) {
        const SimState& sim = state::state().sim;
        const int K = front ? sim.PredictionSize : sim.PredictionSizeHou;
        const Slots<int>& p = front ? sim.Prediction : sim.PredictionHou;
        EXPECT_TRUE(picking::predictionComplete(p, K, front ? 36 : 24)) << "no prediction to compare with";
        std::vector<int> out;
        for (int i = 0; i < K; ++i) out.push_back(p[i]);
        return out;
    }
    // Turns the table of the series into bets. Its rows and columns count from 1: columns 1 to 5
    // are the front numbers, 6 and 7 the back ones. The row count is the number of runs entered,
    // so call this only when a series of that length has ended.
    static std::vector<Bet> seriesBets() {
        const SimState& sim = state::state().sim;
        std::vector<Bet> out;
        for (int r = 1; r <= sim.SimBetCount; ++r) {
            Bet b{};
            for (int c = 1; c <= 7; ++c) b[static_cast<std::size_t>(c - 1)] = sim.SimBets(r, c);
            out.push_back(b);
        }
        return out;
    }
    // Reads the table from the file and not from the window, so the test sees what was really
    // stored. A failed read is reported with its error text.
    std::vector<Bet> zuhe() const {
        const auto stored =
            testing_support::readStoredList(appPath(QStringLiteral("u/filnum.mdb")), QStringLiteral("zuhe"));
        EXPECT_TRUE(stored) << stored.result.error.toStdString();
        return stored.bets();
    }
};

TEST_P(ListRows, TheListHoldsTheBetsOfTheCommand) {
    const Case c = GetParam();
    open();
    // The clicking order is the thing varied here; the expected lists below are built from sorted
    // pools, so the order must leave no trace in the stored rows.
    for (int n : c.frontAscending ? kFront : kFrontMixed) click(true, n);
    for (int n : c.backAscending ? kBack : kBackMixed) click(false, n);
    form->meuSpd_Click(1);  // 50 stable ticks

    switch (c.before) {
    case Before::NoDraw: break;
    // Cancel declines the arranging offered at the end of the draw, so that the command under test
    // is the one that opens the list.
    case Before::DrawEnded: runToEnd(plat::mb::Cancel); break;
    case Before::SeriesEnded:
        enterSeries(QStringLiteral("2"));
        runToEnd(plat::mb::Cancel);
        // Both runs must have ended, or seriesBets would read rows that no run filled.
        ASSERT_EQ(form->SimRunCount, 2);
        break;
    case Before::SeriesEntered: enterSeries(QStringLiteral("2")); break;
    case Before::SeriesEndedThenRecounted:
        enterSeries(QStringLiteral("2"));
        runToEnd(plat::mb::Cancel);
        // Entering a new count after the series has ended changes the number of rows without
        // drawing them. Arranging must then fall back to the prediction, not to the bets of the
        // old series.
        enterSeries(QStringLiteral("3"));
        break;
    }
    // SeriesEntered is left out on purpose: a count was entered but nothing was drawn, so there is
    // no prediction yet.
    const bool drawn = c.before == Before::DrawEnded || c.before == Before::SeriesEnded ||
                       c.before == Before::SeriesEndedThenRecounted;
    const std::vector<int> front = sorted(kFront), back = sorted(kBack);
    // Read before the command runs, since a size command replaces the prediction of its own zone.
    // With no draw the picks stand in for the prediction, so NoDraw expects the full 6 * 3 = 18
    // bets.
    const std::vector<int> drawnFront = drawn ? prediction(true) : front;
    const std::vector<int> drawnBack = drawn ? prediction(false) : back;

    std::vector<Bet> expected;
    switch (c.command) {
    case Command::SizeFront:  // six of six: the picks are the front prediction
        form->meuDanxuan_Click(6);
        // Only the front prediction is replaced by the picks; the back zone still comes from the
        // draw, if there was one. Two drawn back numbers would thus give 6 * 1 = 6 bets.
        expected = expand(front, drawnBack);
        break;
    case Command::SizeBack:
        form->meuDanxuanHou_Click(3);
        // The mirror case: all three back picks with the front numbers of the draw. Five drawn
        // front numbers would give 1 * 3 = 3 bets.
        expected = expand(drawnFront, back);
        break;
    case Command::Arrange:
        form->meuAgarr_Click();
        // Only a series that has ended, with its count unchanged, is listed run by run. The other
        // states are expanded from the two pools.
        expected = c.before == Before::SeriesEnded ? seriesBets() : expand(drawnFront, drawnBack);
        break;
    case Command::List:
        form->mnuLst_Click();
        // This command lists the picks whatever was drawn before, so the drawn pools play no part.
        expected = expand(front, back);
        break;
    case Command::Series:
        enterSeries(QStringLiteral("2"));
        // OK accepts the arranging at the end of the series, which opens the list without a
        // further command.
        runToEnd(plat::mb::OK);
        expected = seriesBets();
        ASSERT_EQ(expected.size(), 2u);
        // The expected bets come from the program's own state, so comparing the rows with them
        // would not notice a bad draw. Each bet is therefore also checked by itself: ascending in
        // both zones and made of picked numbers only.
        for (const Bet& b : expected) {
            EXPECT_TRUE(std::is_sorted(b.begin(), b.begin() + 5));
            EXPECT_LT(b[5], b[6]);
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(std::count(front.begin(), front.end(), b[static_cast<std::size_t>(i)]))
                    << b[static_cast<std::size_t>(i)];
            for (int i = 5; i < 7; ++i)
                EXPECT_TRUE(std::count(back.begin(), back.end(), b[static_cast<std::size_t>(i)]))
                    << b[static_cast<std::size_t>(i)];
        }
        break;
    }
    ASSERT_NE(listwindows::generatedList(), nullptr) << "no list window opened";
    // An empty expectation would match an empty table and prove nothing.
    ASSERT_FALSE(expected.empty());
    const std::vector<Bet> rows = zuhe();
    // Vectors compare element by element, so the order of the rows counts as well as their
    // content.
    EXPECT_EQ(rows, expected);
    for (const Bet& b : rows) EXPECT_EQ(std::count(b.begin(), b.end(), 0), 0) << "a bet with 00";
    EXPECT_EQ(listwindows::generatedList()->windowTitle(), GAgan::listCaption(static_cast<long long>(expected.size())));
}

std::vector<Case> allCases() {
    std::vector<Case> out;
    // 5 commands, 5 states before and 2 * 2 clicking orders make 100 cases.
    for (Command cmd : {Command::SizeFront, Command::SizeBack, Command::Arrange, Command::List, Command::Series})
        for (Before b : {Before::NoDraw, Before::DrawEnded, Before::SeriesEnded, Before::SeriesEntered,
                         Before::SeriesEndedThenRecounted})
            for (bool fa : {true, false})
                for (bool ba : {true, false}) out.push_back({cmd, b, fa, ba});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Commands, ListRows, testing::ValuesIn(allCases()), caseName);

// A size command opens the list while the other zone holds more picks than
// its prediction can take and no draw has predicted it: the user is told why,
// instead of a list with a zone cut short.
TEST_F(ListRows, ZoneWithTooManyPicksForAPredictionIsTold) {
    // A plain TEST_F on the parameterised fixture: it gets no parameter, so GetParam() must not be
    // called here.
    open();
    // Six picks for size 6 suit the front zone, which leaves the ten back picks as the only
    // obstacle.
    for (int n : kFront) click(true, n);
    for (int n = 1; n <= 10; ++n) click(false, n);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("后区还没有摇奖预测结果"));
    form->meuDanxuan_Click(6);
    EXPECT_EQ(listwindows::generatedList(), nullptr);
    // The draw keeps the back size it had.
    EXPECT_EQ(state::state().sim.PredictionSizeHou, 2);
}

// ---- an open list comes forward as it is ----

struct OpenCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Receives the form when the test runs, because no form exists yet when the cases are
    // registered.
    std::function<void(zonepick::Form1::Form1&)> command;
};

class OpenListKeepsItsExclusions : public testing_support::Form1PickingTest,
                                   public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenListKeepsItsExclusions, CommandBringsTheOpenListForward) {
    session::setWindowOpener(session::ChildWindow::GAgan, {});
    QMdiArea* area = openInFrame();
    for (int n : kFrontMixed) click(true, n);
    for (int n : kBackMixed) click(false, n);
    form->mnuLst_Click();
    // The QPointer turns null when the window is destroyed, so a list that was closed and replaced
    // cannot pass for the one opened here.
    QPointer<GAgan> list = listwindows::generatedList();
    ASSERT_TRUE(list);
    // Six front and three back picks: 6 * 3 = 18 bets.
    ASSERT_EQ(list->windowTitle(), GAgan::listCaption(18));
    // Two bets excluded by hand, then the main window comes forward.
    list->MSFlexGrid1_DblClick(0);
    list->MSFlexGrid1_DblClick(3);
    ASSERT_EQ(list->windowTitle(), GAgan::listCaption(16));
    area->setActiveSubWindow(host);
    // The last entry in stacking order is the topmost window. Without this check the later one
    // could pass although the command raised nothing.
    ASSERT_EQ(area->subWindowList(QMdiArea::StackingOrder).back(), host);
    // The picks change, so a list built anew would differ.
    click(true, 33);
    // Now seven front and four back picks: a list built anew would hold 21 * 6 = 126 bets, far
    // from the 16 still expected.
    click(false, 12);

    GetParam().command(*form);

    ASSERT_TRUE(list) << "the open list was closed";
    EXPECT_EQ(listwindows::generatedList(), list.data());
    EXPECT_EQ(list->windowTitle(), GAgan::listCaption(16));
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).back()->widget(), list.data());
    const auto stored =
        testing_support::readStoredList(appPath(QStringLiteral("u/filnum.mdb")), QStringLiteral("zuhe"));
    // Excluding a bet marks its row and does not delete it, so the table still holds 18. The
    // clicked rows 0 and 3 are stored as 1 and 4, counted from 1.
    EXPECT_EQ(stored.size(), 18);
    EXPECT_EQ(stored.excluded(), (std::vector<long long>{1, 4}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OpenListKeepsItsExclusions,
    testing::Values(OpenCase{"mnuLst", [](zonepick::Form1::Form1& f) { f.mnuLst_Click(); }},
                    OpenCase{"meuDanxuan", [](zonepick::Form1::Form1& f) { f.meuDanxuan_Click(7); }},
                    OpenCase{"meuDanxuanHou", [](zonepick::Form1::Form1& f) { f.meuDanxuanHou_Click(4); }},
                    OpenCase{"meuAgarr", [](zonepick::Form1::Form1& f) { f.meuAgarr_Click(); }},
                    // More back picks than a prediction holds: nothing to refuse,
                    // as the open list is not built anew.
                    OpenCase{"meuDanxuanWithManyBackPicks",
                             [](zonepick::Form1::Form1& f) {
                                 // Adds six to the back picks 2, 7, 11 and 12, which makes ten.
                                 for (int n : {1, 3, 4, 5, 6, 8}) f.cmdClkHou(n);
                                 f.meuDanxuan_Click(7);
                             }},
                    OpenCase{
                        "minimisedThenMnuLst",
                        [](zonepick::Form1::Form1& f) {
                            // The list is the widget inside a QMdiSubWindow, so it is the parent
                            // that gets minimised. The command must bring it forward from that
                            // state too.
                            qobject_cast<QMdiSubWindow*>(listwindows::generatedList()->parentWidget())->showMinimized();
                            f.mnuLst_Click();
                        }}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// ---- the picks' list after the draw's menus ----

// What happened before a list of the picks is asked for: the size menus
// that leave a prediction behind (or empty it), a smaller zone, and a saved
// pick recalled into the smaller zone.
class PickListAfterTheDraw;
struct StaleCase {
    const char* name;
    // Takes the fixture as well as the form, so that a case can use sizeMenuList and recallSaved;
    // this is why those two are public.
    std::function<void(zonepick::Form1::Form1&, PickListAfterTheDraw&)> before;
};

struct Opener {
    const char* name;
    std::function<void(zonepick::Form1::Form1&)> open;
};

// Each way of leaving an outdated prediction is combined with each way of opening the list: 5 * 3
// = 15 tests, all expecting the same bets.
class PickListAfterTheDraw : public testing_support::Form1PickingTest,
                             public testing::WithParamInterface<std::tuple<StaleCase, Opener>> {
protected:
    void SetUp() override {
        Form1PickingTest::SetUp();
        // The real list windows, for the toolbar and the menus alike.
        listwindows::registerListWindows(nullptr);
    }
    void TearDown() override {
        // Undoes the set-up in reverse: the list goes first, then the openers, then the base
        // fixture with its form.
        closeList();
        listwindows::unregisterListWindows();
        Form1PickingTest::TearDown();
    }

public:
    // A size menu that lists the picks as the prediction; the list window
    // it opened is closed again, as the user did.
    void sizeMenuList(bool front) {
        // The sizes equal the picks of the test, eight front and two back. A size not below the
        // number of picks opens the list instead of waiting for a draw.
        if (front)
            form->meuDanxuan_Click(8);
        else
            form->meuDanxuanHou_Click(2);
        ASSERT_NE(listwindows::generatedList(), nullptr);
        closeList();
    }
    void recallSaved() {
        // The picker is modal and blocks the click that opens it, so the choice is arranged
        // beforehand. The message follows because the saved 33 lies above the zone of 30.
        whenModal([](QWidget* w) {
            auto* picker = qobject_cast<frmnmFind*>(w);
            ASSERT_NE(picker, nullptr);
            picker->chooseRow(0);
        });
        prompts.expectMessage(plat::mb::OK, QStringLiteral("超出了现在的号码范围"));
        form->mnuCall_Click();
    }
};

TEST_P(PickListAfterTheDraw, StoresTheBetsOfThePicks) {
    const auto& [stale, opener] = GetParam();
    open();
    // The saved pick holds a number the smaller zone will not have.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 33}) click(true, n);
    for (int n : {3, 7}) click(false, n);
    prompts.expectInput(QStringLiteral("大"), QStringLiteral("请输入本次选号结果的名字"));
    form->mnuSave_Click();
    // A second click unpicks 33. The saved set keeps nine front numbers while the window has
    // eight.
    click(true, 33);
    ASSERT_EQ(state::state().picks.front.ChosenCount, 8);

    stale.before(*form, *this);
    // Checked before the list is opened, so a message missing from the preparation is not blamed
    // on the opener.
    ASSERT_TRUE(prompts.allConsumed());

    opener.open(*form);
    ASSERT_NE(listwindows::generatedList(), nullptr) << "no list window opened";
    const auto stored =
        testing_support::readStoredList(appPath(QStringLiteral("u/filnum.mdb")), QStringLiteral("zuhe"));
    ASSERT_TRUE(stored);
    // C(8,5) * C(2,2) = 56 bets. The recall case ends on the same picks, because 33 is left out
    // there.
    EXPECT_EQ(stored.bets(), expand({1, 2, 3, 4, 5, 6, 7, 8}, {3, 7}));
    EXPECT_EQ(listwindows::generatedList()->windowTitle(), GAgan::listCaption(56));
}

INSTANTIATE_TEST_SUITE_P(
    Openers, PickListAfterTheDraw,
    testing::Combine(
        testing::
            Values(StaleCase{"FrontSizeMenu", [](zonepick::Form1::Form1&, auto& t) { t.sizeMenuList(true); }},
                   StaleCase{"BackSizeMenu", [](zonepick::Form1::Form1&, auto& t) { t.sizeMenuList(false); }},
                   // A smaller size then empties the front prediction.
                   StaleCase{"FrontSizeMenuThenSmaller",
                             [](zonepick::Form1::Form1& f, auto& t) {
                                 t.sizeMenuList(true);
                                 f.meuDanxuan_Click(6);
                             }},
                   StaleCase{"FrontSizeMenuThenSmallerZone",
                             [](zonepick::Form1::Form1& f, auto& t) {
                                 t.sizeMenuList(true);
                                 // All eight picks are below 30, so shrinking the zone must leave
                                 // the list unchanged.
                                 f.meuS_Click(30);
                             }},
                   StaleCase{
                       "RecallAfterSmallerZone",
                       [](zonepick::Form1::Form1& f, auto& t) {
                           t.sizeMenuList(true);
                           f.meuS_Click(30);
                           t.recallSaved();
                       }}),
        testing::Values(Opener{"ToolbarButton",
                               [](zonepick::Form1::Form1&) { shell::Toolbar2_ButtonClick(QStringLiteral("btnZhss")); }},
                        Opener{
                            "ToolbarEntry",
                            [](zonepick::Form1::Form1&) { shell::Toolbar2_ButtonMenuClick(QStringLiteral("danshi")); }},
                        Opener{"ListMenu", [](zonepick::Form1::Form1& f) { f.mnuLst_Click(); }})),
    [](const testing::TestParamInfo<std::tuple<StaleCase, Opener>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
