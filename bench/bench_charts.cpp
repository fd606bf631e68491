// Number trend charts over the 2796 real draws, offscreen. Goals: each chart
// window draws (opened and painted, or activated and painted) in under
// 200 ms; the 3-D chart of seven series over every draw redraws at 30 frames
// a second or more while it is turned, in each of its six types.
#include "../tests/support/real_history.h"
#include "bench/benchreporter.h"
#include "bench/benchzonehistory.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "zonepick/analysis/FrmBigb.h"
#include "zonepick/analysis/FrmBigg.h"
#include "zonepick/analysis/frm3D.h"
#include "zonepick/analysis/frmBigt.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace zonepick::state;
using namespace zonepick::analysis;

using namespace benchsupport;

namespace {

using RealHistory = RealZoneHistory;

RealHistory& history() {
    static RealHistory h;
    return h;
}

const char* const kWindowNames[] = {"FrmBigb overlay", "FrmBigb position", "FrmBigg", "frmBigt", "frm3D"};

// Opened, loaded, shown and drawn once, as the menu item does.
void BM_OpenChart(benchmark::State& st) {
    history();
    const int which = int(st.range(0));
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QWidget> w;
        switch (which) {
        case 0:
        case 1: {
            auto* b = new FrmBigb;
            w.reset(b);
            state().analysis.TrendPosition = which == 0 ? 0 : 3;
            b->resize(1100, 740);
            b->Form_Load();
            b->show();
            b->Form_Activate();
            break;
        }
        case 2: {
            auto* g = new FrmBigg;
            w.reset(g);
            g->resize(1100, 740);
            g->Form_Load();
            g->show();
            g->cmdbzc_Click(2);
            break;
        }
        case 3: {
            auto* s = new frmBigt;
            w.reset(s);
            s->resize(1100, 740);
            s->show();
            s->Form_Activate();
            break;
        }
        default: {
            auto* d = new frm3D;
            w.reset(d);
            d->resize(1100, 740);
            d->Form_Load();
            d->show();
            break;
        }
        }
        // A grab paints the window and every child, shown or not exposed.
        (void)w->grab();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        st.PauseTiming();
        w.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    state().analysis.TrendPosition = 0;
    st.SetLabel(kWindowNames[which]);
}
BENCHMARK(BM_OpenChart)->DenseRange(0, 4)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* const kTypeNames[] = {"3D bar", "3D line", "3D step", "3D area", "2D bar", "2D line"};

// The 3-D chart turned a little before every frame, each frame painted.
void BM_TurnChart(benchmark::State& st) {
    history();
    const auto type = plat::ChartType(st.range(0));
    frm3D w;
    w.resize(int(st.range(1)), int(st.range(1)) * 2 / 3);
    w.Form_Load();
    w.show();
    w.MSChart1->setChartType(type);
    (void)w.MSChart1->grab();
    int frame = 0;
    for (auto _ : st) {
        // Sweep across and back, up and down.
        const double dx = (frame / 40) % 2 ? -6 : 6, dy = (frame / 25) % 2 ? -3 : 3;
        w.MSChart1->setView(w.MSChart1->view().dragged(dx, dy));
        (void)w.MSChart1->grab();
        ++frame;
    }
    st.counters["fps"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
    st.SetLabel(std::string(kTypeNames[st.range(0)]) + " " + std::to_string(st.range(1)) + " px");
}
BENCHMARK(BM_TurnChart)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1100, 1600}})->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv, [](const TimeReporter& reporter) {
        std::printf("\nnumber trend charts over the 2796 real draws:\n");
        for (int w = 0; w < 5; ++w) {
            mostMs(reporter, "BM_OpenChart/" + std::to_string(w) + "/iterations:10/manual_time",
                   std::string(kWindowNames[w]) + " opened and drawn", 200);
        }
        for (int t = 0; t < 6; ++t)
            for (int px : {1100, 1600}) {
                leastFps(reporter, "BM_TurnChart/" + std::to_string(t) + "/" + std::to_string(px) + "/min_time:1.000",
                         "frm3D " + std::string(kTypeNames[t]) + " " + std::to_string(px) + " px, turning", 30);
            }
    });
}
