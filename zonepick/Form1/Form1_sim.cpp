// Form1: game rules, prediction sizes and the simulated draw.
#include "zonepick/Form1/Form1.h"
#include "zonepick/Form1/form1_internal.h"
#include "zonepick/lists/runprogress.h"
#include "zonepick/listwindows/generatedlist.h"
#include "zonepick/picking/picks.h"
#include "zonepick/picking/simdraw.h"

#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include <algorithm>

namespace zonepick::Form1 {

using picking::Zone;

bool Form1::drawRunning() const { return Timer1->isActive() || Timer2->isActive(); }

void Form1::stopSim() {
    Timer1->stop();
    Timer2->stop();
}

// A panel command that stops a running draw leaves nothing to pause.
void Form1::stopSimByPanel() {
    if (drawRunning()) {
        ComSpd->setEnabled(false);
        meuSup->setEnabled(false);
    }
    stopSim();
    dropSeriesResult();
}

// The list shows the bets of a series only while that series is the draw's
// latest result: anything that starts the draw again, stops it from the
// panels, or changes its sizes or its series count ends that.
void Form1::dropSeriesResult() { state::state().sim.SimMultiMode = false; }

// The zone's picks are its prediction: the first k of them, ascending.
void Form1::predictionFromPicks(bool front, int k) {
    state::SimState& sim = state::state().sim;
    const std::vector<int> picks =
        picking::picksAscending(front ? state::state().picks.front : state::state().picks.back);
    common::Slots<int>& prediction = front ? sim.Prediction : sim.PredictionHou;
    prediction.fill(0);
    for (int i = 0; i < k && i < static_cast<int>(picks.size()) && i < prediction.size(); ++i)
        prediction[i] = picks[static_cast<std::size_t>(i)];
}

// The list on the draw's result: the series' bets when a series has just
// ended; otherwise each zone's prediction, and for a zone without one its
// picks, ascending. That zone's prediction and size stand again once the
// list is built, so the draw keeps its settings.
void Form1::openPredictionList(session::ChildWindow window) {
    state::State& s = state::state();
    state::SimState& sim = s.sim;
    sim.UsePrediction = true;
    if (window == session::ChildWindow::GAgan && listwindows::generatedList()) {
        // An open list only comes forward, with its list as it is.
        zonepick::Form1::openListWindow(this, window, session::OpenMode::Show);
        return;
    }
    const picking::ListZone zones[2] = {
        picking::listZone(sim.Prediction, sim.PredictionSize, state::cap::MaxNumber, 16, s.picks.front),
        picking::listZone(sim.PredictionHou, sim.PredictionSizeHou, state::cap::MaxNumberHou, 8, s.picks.back)};
    if (!sim.SimMultiMode)
        for (int z = 0; z < 2; ++z)
            if (zones[z].tooMany) {
                plat::prompter().message(
                    QStringLiteral("%1还没有摇奖预测结果，它的%2个参选号码超过了预测最多能容纳的%3个，无法排列组合。\n"
                                   "请先摇奖得出预测结果，或用“复选组合排列”列出全部参选号码的组合。")
                        .arg(z == 0 ? QStringLiteral("前区") : QStringLiteral("后区"))
                        .arg(zones[z].numbers.size())
                        .arg(z == 0 ? 16 : 8),
                    plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("排列组合"));
                return;
            }
    const common::Slots<int> heldFront = sim.Prediction, heldBack = sim.PredictionHou;
    const int heldSize = sim.PredictionSize, heldSizeHou = sim.PredictionSizeHou;
    const bool fill = !sim.SimMultiMode;
    for (int z = 0; z < 2 && fill; ++z) {
        if (!zones[z].fromPicks) continue;
        common::Slots<int>& prediction = z == 0 ? sim.Prediction : sim.PredictionHou;
        prediction.fill(0);
        const auto& numbers = zones[z].numbers;
        for (std::size_t i = 0; i < numbers.size(); ++i) prediction[static_cast<int>(i)] = numbers[i];
        (z == 0 ? sim.PredictionSize : sim.PredictionSizeHou) = static_cast<int>(numbers.size());
    }
    // While a list run pumps events the window opens after it ends, and
    // then reads what is handed over here: it must stay.
    const bool deferred = common::RunProgress::running();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    zonepick::Form1::openListWindow(this, window, session::OpenMode::Show);
    QApplication::restoreOverrideCursor();
    if (deferred) return;
    if (fill && zones[0].fromPicks) {
        sim.Prediction = heldFront;
        sim.PredictionSize = heldSize;
    }
    if (fill && zones[1].fromPicks) {
        sim.PredictionHou = heldBack;
        sim.PredictionSizeHou = heldSizeHou;
    }
}

void Form1::clearSimZone(bool front) {
    state::SimState& sim = state::state().sim;
    if (front) {
        Sim.clear(sim.Prediction);
    } else {
        SimHou.clear(sim.PredictionHou);
    }
}

void Form1::showSimZone(bool front) {
    const state::State& s = state::state();
    const picking::SimZone& z = front ? Sim : SimHou;
    const int K = front ? s.sim.PredictionSize : s.sim.PredictionSizeHou;
    const int N = front ? s.shape.Bitnum : s.shape.BitnumHou;
    const int C = front ? s.picks.front.ChosenCount : s.picks.back.ChosenCount;
    const common::Slots<int>& pred = front ? s.sim.Prediction : s.sim.PredictionHou;
    const int labels = front ? 16 : 8;
    for (int i = 0; i < K && i < labels; ++i) {
        const auto si = static_cast<std::size_t>(i);
        (front ? Label1[si] : lblHou1[si])->setText(QString::number(z.MachinePick[si]));
        (front ? Label2[si] : lblHou2[si])->setText(QString::number(pred[i]));
    }
    // Boxes exist for front 1..35 and back 1..15; larger numbers have no bar.
    for (int n = 1; n <= N; ++n) {
        const int box = front ? n : 35 + n;
        if ((front && n > 35) || box > 50) break;
        // The bar is 13 px wide: it shows the whole percent, its tip the share.
        const double share = z.SimShare[static_cast<std::size_t>(n)];
        Label6[static_cast<std::size_t>(box)]->setText(QString::number(qRound(share)));
        Label6[static_cast<std::size_t>(box)]->setToolTip(QString::number(share, 'g', 15) + u'%');
        QFrame* pic = Picture2[static_cast<std::size_t>(box)];
        auto* bar = pic->findChild<QFrame*>(QStringLiteral("bar"));
        if (!bar) {
            bar = new QFrame(pic);
            bar->setObjectName(QStringLiteral("bar"));
            bar->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 255);"));
            bar->lower();
            bar->show();
        }
        // The box is 6 units long; the bar grows from the bottom.
        const double len = std::clamp(z.barLength(n, C) / 6.0, 0.0, 1.0);
        const int h = static_cast<int>(std::lround(len * pic->height()));
        bar->setGeometry(0, pic->height() - h, pic->width(), h);
    }
}

void Form1::refreshSizeBetCount() {
    const state::State& s = state::state();
    if (!picking::sizeRefreshDue(FrontMultipleSize, BackMultipleSize, s.sim.PredictionSize, s.sim.PredictionSizeHou))
        return;
    Zhushu(FrontMultipleSize, 5 - s.picks.front.BankerCount, BackMultipleSize, 2 - s.picks.back.BankerCount);
}

// ---- rules ----

void Form1::meuS_Click(int Index) { applyZoneSize(true, Index); }

void Form1::meuSHou_Click(int Index) { applyZoneSize(false, Index); }

// A zone size from the rule menus: stored for the user, the zone's figures
// cleared, and its boxes above the size disabled.
void Form1::applyZoneSize(bool front, int n) {
    const int lo = front ? 28 : 12, hi = front ? 36 : 24;
    if (n < lo || n > hi) return;
    state::State& s = state::state();
    for (int k = lo; k <= hi; ++k)
        (front ? meuS[static_cast<std::size_t>(k)] : meuSHou[static_cast<std::size_t>(k)])->setChecked(k == n);
    (front ? s.shape.Bitnum : s.shape.BitnumHou) = n;
    s.shape.computeIdealMean();
    plat::SaveSetting(zonepick::Form1::userSettingsApp(), QStringLiteral("Initial"),
                      front ? QStringLiteral("Bitnum") : QStringLiteral("BitnumHou"), QString::number(n));
    RedLine->hide();
    clearSimZone(front);
    dropSeriesResult();
    // Numbers above the new size cannot stay picked: they would flow into bets.
    state::PickSet& p = front ? s.picks.front : s.picks.back;
    for (int k = n + 1; k <= hi; ++k) {
        p.unchoose(k);
        p.unmarkBanker(k);
    }
    for (int k = 1; k <= hi; ++k)
        (front ? Command1[static_cast<std::size_t>(k)] : Command2[static_cast<std::size_t>(k)])->setEnabled(k <= n);
    if (front)
        for (int i = 1; i <= 35; ++i) {
            Picture2[static_cast<std::size_t>(i)]->setEnabled(i <= n);
            Label6[static_cast<std::size_t>(i)]->setEnabled(i <= n);
        }
    afterPickChange(front);
}

void Form1::meuSpd_Click(int item) {
    const int v = picking::speedValue(item);
    if (v == 0) return;
    StabilityCoefficient = v;
    StabilityThreshold = v;
    plat::SaveSetting(zonepick::Form1::userSettingsApp(), QStringLiteral("Initial"), QStringLiteral("Wd"),
                      QString::number(v));
    for (int k = 1; k <= 12; ++k) meuSpdItems[static_cast<std::size_t>(k)]->setChecked(k == item);
}

// After a size choice: start and reset when the draw has something to
// choose from, otherwise all six off; pause off either way.
void Form1::setSizeControls(bool ready) {
    ComSta->setEnabled(ready);
    ComRst->setEnabled(ready);
    meuSta->setEnabled(ready);
    meuRst->setEnabled(ready);
    ComSpd->setEnabled(false);
    meuSup->setEnabled(false);
}

void Form1::meuDanxuan_Click(int k) { applyPredictionSize(true, k); }

void Form1::meuDanxuanHou_Click(int k) { applyPredictionSize(false, k); }

// A prediction size of one zone: the draw stops and starts over for it; when
// the zone holds no more numbers than the size, the picks are the prediction
// and the list opens on them.
void Form1::applyPredictionSize(bool front, int k) {
    const int lo = front ? 5 : 2, hi = front ? 16 : 8;
    if (k < lo || k > hi) return;
    state::State& s = state::state();
    (front ? FrontMultipleSize : BackMultipleSize) = k;
    meuAgarr->setEnabled(false);
    clearSimZone(front);
    for (int i = lo; i <= hi; ++i)
        (front ? meuDanxuan[static_cast<std::size_t>(i)] : meuDanxuanHou[static_cast<std::size_t>(i)])
            ->setChecked(i == k);
    (front ? s.sim.PredictionSize : s.sim.PredictionSizeHou) = k;
    if (!front)
        for (int i = 0; i < 8; ++i) {
            lblHou1[static_cast<std::size_t>(i)]->setVisible(i < k);
            lblHou2[static_cast<std::size_t>(i)]->setVisible(i < k);
        }
    stopSim();
    dropSeriesResult();
    const state::PickSet& p = front ? s.picks.front : s.picks.back;
    const bool ready = k < p.ChosenCount;
    setSizeControls(ready);
    if (!ready) {
        predictionFromPicks(front, k);
        openPredictionList(session::ChildWindow::GAgan);
    }
    refreshSizeBetCount();
}

void Form1::mnuDtuo_Click(int k) { applyDragSize(true, k); }

void Form1::mnuDtuoHou_Click(int k) { applyDragSize(false, k); }

// A drag size of one zone: the draw starts over for it, and when the zone
// holds no more numbers than the size the picks are the prediction.
void Form1::applyDragSize(bool front, int k) {
    const int items = front ? 16 : 8;
    if (k < 1 || k > items) return;
    state::State& s = state::state();
    meuAgarr->setEnabled(false);
    clearSimZone(front);
    (front ? Sim : SimHou).StableTicks = 0;
    for (int i = 1; i <= items; ++i)
        (front ? mnuDtuo[static_cast<std::size_t>(i)] : mnuDtuoHou[static_cast<std::size_t>(i)])->setChecked(i == k);
    (front ? s.sim.PredictionSize : s.sim.PredictionSizeHou) = k;
    stopSim();
    dropSeriesResult();
    const state::PickSet& p = front ? s.picks.front : s.picks.back;
    const bool ready = k < p.ChosenCount;
    setSizeControls(ready);
    if (!ready) predictionFromPicks(front, k);
    refreshSizeBetCount();
}

void Form1::mnuMilt_Click() {
    const auto answer = plat::prompter().inputEx(QStringLiteral("请输入单词摇奖生成注数！"),
                                                 QStringLiteral("摇奖注数设置"), QStringLiteral("1"));
    if (!answer || answer->trimmed().isEmpty()) return;
    const auto runs = picking::parseSimBetCount(*answer);
    if (!runs) {
        plat::prompter().message(QStringLiteral("请输入整数数字"), plat::mb::OKOnly, QStringLiteral("输入错误"));
        return;
    }
    state::SimState& sim = state::state().sim;
    if (common::Status st = sim.setSimBetCount(std::max(*runs, 0)); !st) {
        plat::prompter().message(st.message, plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("输入错误"));
        return;
    }
    // The new count holds from the next start; the list shows a series only
    // once one has ended.
    dropSeriesResult();
}

// ---- start, pause, reset, arrange ----

void Form1::ComSta_Click() {
    state::State& s = state::state();
    SimRunCount = 0;
    meuAgarr->setEnabled(true);
    if (s.sim.PredictionSize < s.picks.front.ChosenCount) {
        if (auto why = picking::simBlocker(s.picks.front.ChosenCount, s.picks.back.ChosenCount, s.sim.PredictionSize,
                                           s.sim.PredictionSizeHou, StabilityThreshold)) {
            stopSim();
            plat::prompter().message(*why, plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("摇奖"));
            return;
        }
        meuAgarr->setEnabled(false);
        dropSeriesResult();
        Timer2->start();
        ComSta->setEnabled(false);
        meuSta->setEnabled(false);
        meuSup->setEnabled(true);
        ComSpd->setEnabled(true);
        ComRst->setEnabled(true);
        meuRst->setEnabled(true);
    } else {
        ComSta->setEnabled(false);
        meuSta->setEnabled(false);
        ComRst->setEnabled(false);
        meuRst->setEnabled(false);
        meuSup->setEnabled(true);
        ComSpd->setEnabled(true);
        stopSim();
    }
}

void Form1::meuSta_Click() {
    const state::State& s = state::state();
    if (auto why = picking::simBlocker(s.picks.front.ChosenCount, s.picks.back.ChosenCount, s.sim.PredictionSize,
                                       s.sim.PredictionSizeHou, StabilityThreshold)) {
        plat::prompter().message(*why, plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("摇奖"));
        return;
    }
    meuAgarr->setEnabled(true);
    dropSeriesResult();
    RedLine->show();
    Timer1->start();
    Timer2->start();
    ComSta->setEnabled(false);
    meuSta->setEnabled(false);
    meuSup->setEnabled(true);
    ComSpd->setEnabled(true);
}

void Form1::ComSpd_Click() {
    stopSim();
    meuAgarr->setEnabled(true);
    ComSta->setText(QStringLiteral("继续(&G)"));
    meuSta->setText(QStringLiteral("继续(&G)"));
    ComSta->setEnabled(true);
    meuSta->setEnabled(true);
    meuSup->setEnabled(false);
    ComSpd->setEnabled(false);
}

void Form1::meuSup_Click() { ComSpd_Click(); }

void Form1::ComRst_Click() {
    clearSimZone(true);
    dropSeriesResult();
    Sim.StableTicks = 0;
    SimHou.StableTicks = 0;
    Timer1->start();
    Timer2->start();
    ComSta->setEnabled(false);
    meuSta->setEnabled(false);
    meuSup->setEnabled(true);
    ComSpd->setEnabled(true);
    meuAgarr->setEnabled(false);
}

void Form1::meuRst_Click() {
    clearSimZone(true);
    dropSeriesResult();
    Timer1->start();
    Timer2->start();
    ComSta->setEnabled(false);
    meuSta->setEnabled(false);
    meuSup->setEnabled(true);
    ComSpd->setEnabled(true);
}

void Form1::meuAgarr_Click() {
    openPredictionList(state::state().picks.front.HasBankers ? session::ChildWindow::Gdanagan
                                                             : session::ChildWindow::GAgan);
}

// ---- the ticks ----

// A tick that cannot run pauses the draw (timers off, the controls as after
// a pause) and gives the reason when one is known. Start and reset stay off
// until the picks let a draw run again.
void Form1::haltSim() {
    const state::State& s = state::state();
    ComSpd_Click();
    const auto why = picking::simBlocker(s.picks.front.ChosenCount, s.picks.back.ChosenCount, s.sim.PredictionSize,
                                         s.sim.PredictionSizeHou, StabilityThreshold);
    const bool can = !why && s.picks.StartReady[0] && s.picks.StartReady[1];
    ComSta->setEnabled(can);
    meuSta->setEnabled(can);
    ComRst->setEnabled(can);
    meuRst->setEnabled(can);
    if (why) plat::prompter().message(*why, plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("摇奖"));
}

void Form1::Timer1_Timer() {
    state::State& s = state::state();
    if (!Sim.tick(simRandom_, s.picks.front.ChosenNumbers, s.picks.front.ChosenCount, s.shape.Bitnum,
                  s.sim.PredictionSize, s.sim.Prediction)) {
        haltSim();
        return;
    }
    showSimZone(true);
}

void Form1::Timer2_Timer() {
    state::State& s = state::state();
    // A run that can never end stops here with the reason, instead of ticking forever.
    if (picking::simBlocker(s.picks.front.ChosenCount, s.picks.back.ChosenCount, s.sim.PredictionSize,
                            s.sim.PredictionSizeHou, StabilityThreshold)) {
        haltSim();
        return;
    }
    if (!SimHou.tick(simRandom_, s.picks.back.ChosenNumbers, s.picks.back.ChosenCount, s.shape.BitnumHou,
                     s.sim.PredictionSizeHou, s.sim.PredictionHou)) {
        haltSim();
        return;
    }
    showSimZone(false);
    if (!Timer1->isActive()) Timer1->start();
    if (!Timer2->isActive()) Timer2->start();
    if (picking::runFinished(Sim, SimHou, StabilityThreshold)) finishRun();
}

void Form1::finishRun() {
    state::State& s = state::state();
    stopSim();
    meuAgarr->setEnabled(true);
    ComSta->setText(QStringLiteral("继续(&G)"));
    meuSta->setText(QStringLiteral("继续(&G)"));
    ComSta->setEnabled(true);
    meuSta->setEnabled(true);
    ComSpd->setEnabled(false);
    meuSup->setEnabled(false);
    ComRst->setEnabled(true);
    meuRst->setEnabled(true);
    // SimBets is full: the run is not stored and nothing follows.
    if (SimRunCount >= state::cap::MaxSimRuns) return;
    ++SimRunCount;
    (void)s.sim.setSimBet(SimRunCount, picking::runBet(s.sim.Prediction, s.sim.PredictionHou));
    if (SimRunCount < s.sim.SimBetCount) {
        ComRst_Click();
        return;
    }
    // A series that has just ended is what the list shows, until the draw
    // or its sizes change.
    s.sim.SimMultiMode = s.sim.SimBetCount >= 1;
    const int answer = plat::prompter().message(
        QStringLiteral("预测结果已经得出！是否现在就将结果排列组合出来，以便再观察参数和缩水过滤？"),
        plat::mb::OKCancel | plat::mb::Question, QStringLiteral("通告"));
    if (answer == plat::mb::OK) meuAgarr_Click();
}

}  // namespace zonepick::Form1
