// Parameter trend and distribution charts over the 2796 real draws,
// offscreen, for the whole draw. Goals: each window opened and drawn (made,
// loaded, shown and painted) in under 200 ms; the value distribution on its
// widest column (the omission sums) and the parameter trend redraw on an
// activation, painted, in under 50 ms each.
#include "../tests/support/real_history.h"
#include "bench/benchreporter.h"
#include "bench/benchzonehistory.h"
#include "common/analysis/frm3Dtec.h"
#include "common/analysis/frm3Dtj.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "zonepick/analysis/firCir.h"
#include "zonepick/analysis/frmNh.h"
#include "zonepick/analysis/frmTec.h"
#include "zonepick/analysis/frmTec2.h"
#include "zonepick/analysis/frmTec3.h"
#include "zonepick/analysis/frmTec4.h"
#include "zonepick/analysis/frmTec5.h"
#include "zonepick/analysis/paramsources.h"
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

// The real history as the parameter charts first show it: the sum of the
// last digits, no pie picked.
class RealHistory : public RealZoneHistory {
public:
    RealHistory() {
        State& s = state();
        s.analysis.AnalysisColumn = QStringLiteral("Zynum");
        s.analysis.PieMode = -1;
    }
};

RealHistory& history() {
    static RealHistory h;
    return h;
}

const char* const kWindowNames[] = {"frmTec", "frmTec2", "frmTec3",  "frmTec4", "frmTec5",
                                    "frmNh",  "frm3Dtj", "frm3Dtec", "firCir"};
constexpr int kWindows = 9;

template <typename W>
std::unique_ptr<QWidget> loaded() {
    auto w = std::make_unique<W>();
    w->resize(1100, 740);
    w->Form_Load();
    w->show();
    return w;
}

// Made, loaded, shown and painted once, as the menu item does.
void BM_OpenParamChart(benchmark::State& st) {
    history();
    const int which = int(st.range(0));
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QWidget> w;
        switch (which) {
        case 0: w = loaded<frmTec>(); break;
        case 1: w = loaded<frmTec2>(); break;
        case 2: w = loaded<frmTec3>(); break;
        case 3: w = loaded<frmTec4>(); break;
        case 4: w = loaded<frmTec5>(); break;
        case 5: w = loaded<frmNh>(); break;
        case 6: {
            auto* d = new common::frm3Dtj(distributionSource());
            w.reset(d);
            d->resize(1100, 740);
            d->show();
            d->Form_Activate();
            break;
        }
        case 7: {
            auto* d = new common::frm3Dtec(trendSource());
            w.reset(d);
            d->resize(1100, 740);
            d->show();
            d->Form_Activate();
            break;
        }
        default: w = loaded<firCir>(); break;
        }
        // The chart views lay out their scenes from the event loop; a grab then paints everything.
        QApplication::processEvents();
        (void)w->grab();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        st.PauseTiming();
        w.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.SetLabel(kWindowNames[which]);
}
BENCHMARK(BM_OpenParamChart)
    ->DenseRange(0, kWindows - 1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// An open chart coming to the front again: rebuilt from the database and
// painted. 0: the distribution of the omission sums, 1: their trend, 2: the
// distribution of the sums, which has the most bars of the whole draw.
void BM_Activate(benchmark::State& st) {
    history();
    state().analysis.AnalysisColumn = st.range(0) == 2 ? QStringLiteral("Znum") : QStringLiteral("Zynum");
    std::unique_ptr<common::frm3Dtj> distribution;
    std::unique_ptr<common::frm3Dtec> trend;
    QWidget* w = nullptr;
    if (st.range(0) != 1) {
        distribution = std::make_unique<common::frm3Dtj>(distributionSource());
        w = distribution.get();
    } else {
        trend = std::make_unique<common::frm3Dtec>(trendSource());
        w = trend.get();
    }
    w->resize(1100, 740);
    w->show();
    auto* chart = static_cast<plat::ChartWindow*>(w);
    chart->Form_Activate();
    QApplication::processEvents();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        chart->Form_Activate();
        QApplication::processEvents();
        (void)w->grab();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    if (distribution) st.counters["bars"] = double(distribution->distribution().rowCount());
    static const char* const labels[] = {"frm3Dtj Zynum", "frm3Dtec Zynum", "frm3Dtj Znum"};
    st.SetLabel(labels[st.range(0)]);
    state().analysis.AnalysisColumn = QStringLiteral("Zynum");
}
BENCHMARK(BM_Activate)->DenseRange(0, 2)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv, [](const TimeReporter& reporter) {
        std::printf("\nparameter charts over the 2796 real draws (whole draw):\n");
        for (int w = 0; w < kWindows; ++w) {
            mostMs(reporter, "BM_OpenParamChart/" + std::to_string(w) + "/iterations:10/manual_time",
                   std::string(kWindowNames[w]) + " opened and drawn", 200);
        }
        const char* const activated[] = {"frm3Dtj on Zynum", "frm3Dtec on Zynum", "frm3Dtj on Znum"};
        for (int k = 0; k < 3; ++k) {
            mostMs(reporter, "BM_Activate/" + std::to_string(k) + "/iterations:30/manual_time",
                   std::string(activated[k]) + " activated and drawn", 50);
        }
    });
}
