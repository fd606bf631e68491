// The simulated draw's timers, start / pause / reset controls, captions and
// stable counts after each of its events, walked through as a user meets them.
#include "tests/zonepick/Form1/form1_picking_fixture.h"
#include "zonepick/Form1/Form1.h"
#include "zonepick/state/state.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace zonepick;
using namespace zonepick::state;

namespace {

// How a stable count stands after a step, against the count before it.
enum class Stable { Zero, Same, Reached, Any };

// The state expected after one step. The timers are separate flags because a draw can be running
// with only Timer2 active, as right after the start button, before a tick brings Timer1 on.
struct Controls {
    bool timer1, timer2;
    bool start, pause, reset;  // ComSta/meuSta, ComSpd/meuSup, ComRst/meuRst (button and item alike)
    const char* startCaption;
    Stable front, back;
};

// One user action and the state it must leave. Stable::Same compares with the count just before
// this act, not with the start of the walk.
struct Step {
    const char* event;
    std::function<void()> act;
    Controls expect;
};

// Kept as UTF-8 bytes and decoded with QString::fromUtf8 when compared. In these walks the caption
// turns to kGoOn at the first pause or halt and stays so, even while the draw runs again.
constexpr const char* kStart = "开始(&S)";
constexpr const char* kGoOn = "继续(&G)";

// Drives the form by calling its handlers directly and checks the whole set of controls after
// every step, so a control changed by the wrong event is reported with that event's name.
class SimControls : public testing_support::Form1PickingTest {
protected:
    // A click toggles its number, so passing numbers that are already picked removes them.
    void pick(std::initializer_list<int> front, std::initializer_list<int> back) {
        for (int n : front) click(true, n);
        for (int n : back) click(false, n);
    }
    // Runs up to n ticks without waiting for real time, and ends early once Timer2 is off. Timer1
    // is tested after Timer2's handler because that handler can switch it on: after a fresh start
    // Timer1 is off, and the first pass activates it.
    void ticks(int n) {
        for (int i = 0; i < n && form->Timer2->isActive(); ++i) {
            form->Timer2_Timer();
            if (form->Timer1->isActive()) form->Timer1_Timer();
        }
    }

    // Steps share one form and run in order, each starting from what the one before left, so
    // moving or removing a row changes what later rows must expect.
    void walk(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            // Both counts are read before the action, as Same needs the earlier value. With 12
            // before the step, Same accepts only 12 and Zero only 0; with 0 before, the two agree.
            const int frontBefore = form->Sim.StableTicks, backBefore = form->SimHou.StableTicks;
            s.act();
            const Controls& e = s.expect;
            const std::string at = std::string("after: ") + s.event;
            EXPECT_EQ(form->Timer1->isActive(), e.timer1) << at << " (Timer1)";
            EXPECT_EQ(form->Timer2->isActive(), e.timer2) << at << " (Timer2)";
            EXPECT_EQ(form->ComSta->isEnabled(), e.start) << at << " (ComSta)";
            EXPECT_EQ(form->meuSta->isEnabled(), e.start) << at << " (meuSta)";
            EXPECT_EQ(form->ComSpd->isEnabled(), e.pause) << at << " (ComSpd)";
            EXPECT_EQ(form->meuSup->isEnabled(), e.pause) << at << " (meuSup)";
            EXPECT_EQ(form->ComRst->isEnabled(), e.reset) << at << " (ComRst)";
            EXPECT_EQ(form->meuRst->isEnabled(), e.reset) << at << " (meuRst)";
            EXPECT_EQ(form->ComSta->text(), QString::fromUtf8(e.startCaption)) << at << " (ComSta caption)";
            EXPECT_EQ(form->meuSta->text(), QString::fromUtf8(e.startCaption)) << at << " (meuSta caption)";
            const auto stable = [&](Stable want, int now, int before, const char* zone) {
                switch (want) {
                case Stable::Zero: EXPECT_EQ(now, 0) << at << " (" << zone << " stable count)"; break;
                case Stable::Same: EXPECT_EQ(now, before) << at << " (" << zone << " stable count)"; break;
                // At least the threshold, not equal to it, so a count that has run past it also
                // passes.
                case Stable::Reached:
                    EXPECT_GE(now, form->StabilityThreshold) << at << " (" << zone << " stable count)";
                    break;
                case Stable::Any: break;
                }
            };
            stable(e.front, form->Sim.StableTicks, frontBefore, "front");
            stable(e.back, form->SimHou.StableTicks, backBefore, "back");
            // Checked in every step, so a message must be queued inside the action that shows it.
            // Queued earlier, it would still be waiting here and fail the step before.
            EXPECT_TRUE(prompts.allConsumed()) << at << ": a message expected was not shown";
        }
    }
};

// One draw carried from the picks to its end, with buttons and menu items taking turns.
TEST_F(SimControls, StartPauseResumeResetAndStopByStability) {
    open();
    pick({2, 11, 17, 23, 29, 31, 35}, {3, 6, 9});
    form->meuSpd_Click(1);  // 50 stable ticks
    const auto A = Stable::Any, Z = Stable::Zero, S = Stable::Same, R = Stable::Reached;
    // Button and menu do not leave the same state. Resuming by the button shows Timer1 off until
    // the next tick, while the menu leaves it on at once. The reset button zeroes both counts,
    // while the reset menu keeps them. Pausing and resuming keep the counts either way.
    walk({
        {"picks ready", [] {}, {false, false, true, false, false, kStart, Z, Z}},
        {"start button", [&] { form->ComSta_Click(); }, {false, true, false, true, true, kStart, S, S}},
        {"ticks", [&] { ticks(3); }, {true, true, false, true, true, kStart, A, A}},
        {"pause button", [&] { form->ComSpd_Click(); }, {false, false, true, false, true, kGoOn, S, S}},
        {"resume by the start button", [&] { form->ComSta_Click(); }, {false, true, false, true, true, kGoOn, S, S}},
        {"ticks", [&] { ticks(3); }, {true, true, false, true, true, kGoOn, A, A}},
        {"pause menu", [&] { form->meuSup_Click(); }, {false, false, true, false, true, kGoOn, S, S}},
        {"resume by the start menu", [&] { form->meuSta_Click(); }, {true, true, false, true, true, kGoOn, S, S}},
        {"ticks", [&] { ticks(3); }, {true, true, false, true, true, kGoOn, A, A}},
        {"reset button", [&] { form->ComRst_Click(); }, {true, true, false, true, true, kGoOn, Z, Z}},
        {"ticks", [&] { ticks(3); }, {true, true, false, true, true, kGoOn, A, A}},
        {"reset menu", [&] { form->meuRst_Click(); }, {true, true, false, true, true, kGoOn, S, S}},
        {"stop by stability",
         [&] {
             prompts.expectMessage(plat::mb::Cancel, QStringLiteral("预测结果已经得出"));
             runTicks();
         },
         {false, false, true, false, true, kGoOn, R, R}},
    });
    // The pauses, resumes and resets above add nothing to the count; the one finished run makes it
    // 1.
    EXPECT_EQ(form->SimRunCount, 1);
    EXPECT_TRUE(form->meuAgarr->isEnabled());
}

TEST_F(SimControls, AZoneLosingItsPicks) {
    open();
    pick({1, 2, 3, 4, 5, 6, 7}, {1, 2, 3});
    form->meuSpd_Click(1);
    const auto A = Stable::Any, S = Stable::Same;
    walk({
        {"start button", [&] { form->ComSta_Click(); }, {false, true, false, true, true, kStart, S, S}},
        {"ticks", [&] { ticks(5); }, {true, true, false, true, true, kStart, A, A}},
        // Unpicking does not stop the draw; the start stays off while it runs.
        {"back numbers unpicked",
         [&] {
             // The same three numbers clicked a second time, which empties the back zone while the
             // draw is running.
             pick({}, {1, 2, 3});
         },
         {true, true, false, true, true, kStart, S, S}},
        // The next tick cannot draw: the draw halts, and neither start nor
        // reset is offered until the back zone has numbers again.
        {"next tick",
         [&] {
             // One tick is enough to meet the empty zone. The caption becomes kGoOn here although
             // nothing was paused, and both counts stay as they were.
             prompts.expectMessage(plat::mb::OK, QStringLiteral("后区没有参选号码"));
             ticks(1);
         },
         {false, false, false, false, false, kGoOn, S, S}},
        {"back numbers picked again",
         [&] {
             // New numbers bring back the start but not the reset, which returns with the next
             // start.
             pick({}, {4, 5, 6});
         },
         {false, false, true, false, false, kGoOn, S, S}},
        {"resume by the start button", [&] { form->ComSta_Click(); }, {false, true, false, true, true, kGoOn, S, S}},
        {"ticks", [&] { ticks(5); }, {true, true, false, true, true, kGoOn, A, A}},
        // The panel's reset stops the draw: nothing left to pause or restart.
        {"front panel reset", [&] { form->Command45_Click(); }, {false, false, false, false, false, kGoOn, S, S}},
    });
    // Picks again: the start comes back with them; the reset only after a start.
    walk({{"front numbers picked again",
           [&] {
               // The panel reset emptied only the front zone, so front numbers alone are enough
               // for the start to return; 4, 5 and 6 are still picked at the back.
               pick({8, 9, 10, 11, 12, 13}, {});
           },
           {false, false, true, false, false, kGoOn, S, S}}});

    // The back panel's reset and an invert during a draw do the same.
    form->ComSta_Click();
    ticks(5);
    // Without a running Timer1 the next walk would find it off anyway and prove nothing about the
    // reset stopping it.
    ASSERT_TRUE(form->Timer1->isActive());
    walk({{"back panel reset", [&] { form->Command8_Click(); }, {false, false, false, false, false, kGoOn, S, S}}});
    // The back panel's reset left the start off, so back numbers have to be picked again before
    // the draw can start.
    pick({}, {1, 2, 3});
    form->ComSta_Click();
    ticks(5);
    // The invert stops both timers like the panel resets, but here start and reset stay available,
    // as the front zone still has numbers after it.
    walk({{"front invert", [&] { form->Command42_Click(); }, {false, false, true, false, true, kGoOn, S, S}}});
}

// Compares sizes with the 7 front and 3 back picks: 6 of 7 and 2 of 3 stop the draw but leave
// start and reset on, while 3 of 3 turns every control off and opens the list. Only the zone whose
// size was chosen may change its count, hence Any for it and Same for the other.
TEST_F(SimControls, SizeChoicesAndFullSimBets) {
    open();
    pick({2, 11, 17, 23, 29, 31, 35}, {3, 6, 9});
    form->meuSpd_Click(1);
    const auto A = Stable::Any, S = Stable::Same, R = Stable::Reached;
    walk({
        {"start button", [&] { form->ComSta_Click(); }, {false, true, false, true, true, kStart, S, S}},
        {"ticks", [&] { ticks(5); }, {true, true, false, true, true, kStart, A, A}},
        {"front size below the picks",
         [&] { form->meuDanxuan_Click(6); },
         {false, false, true, false, true, kStart, A, S}},
        {"back size below the picks",
         [&] { form->meuDanxuanHou_Click(2); },
         {false, false, true, false, true, kStart, S, A}},
        // Not below: the picks are the prediction and the list opens on them.
        {"back size of all the picks",
         [&] { form->meuDanxuanHou_Click(3); },
         {false, false, false, false, false, kStart, S, A}},
    });
    // Exactly one opening over the whole walk, so the two smaller sizes opened nothing.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], session::ChildWindow::GAgan);

    // SimBets full: the run ends with nothing stored, no message, no next run.
    form->meuDanxuanHou_Click(2);
    // The cap itself is still an accepted count. SimRunCount is set to the same value next, so the
    // stored bets and the run number agree that no room is left.
    ASSERT_TRUE(state::state().sim.setSimBetCount(cap::MaxSimRuns).ok);
    form->SimRunCount = cap::MaxSimRuns;
    // The stop needs no message queued, unlike the one in the first test, and it leaves start and
    // reset on with the caption at kGoOn.
    walk({
        {"start menu with SimBets full", [&] { form->meuSta_Click(); }, {true, true, false, true, true, kStart, A, A}},
        {"stop by stability", [&] { runTicks(); }, {false, false, true, false, true, kGoOn, R, R}},
    });
    // The run number stays at the cap instead of going one past it, and the list has not been
    // opened a second time.
    EXPECT_EQ(form->SimRunCount, cap::MaxSimRuns);
    EXPECT_TRUE(form->meuAgarr->isEnabled());
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
