// History analysis windows and the statistics windows they open: the time
// from creating a window to its first paint (history already in memory, as
// the main window leaves it), offscreen, over the real history and over a
// generated history of the largest size a user can store. Goals: under
// 200 ms over the real draws, under 1 s over 32,767 draws, for each window.
// The table windows (whole draw, the widest) and the front parameter list the
// same way; the list's re-sort under 200 ms and its copy into Print.xlsx
// (2797 rows by 38) under 1 s, over the real draws.
#include "../tests/support/real_history.h"
#include "bench/benchreporter.h"
#include "bench/benchzonehistory.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/desktop.h"
#include "zonepick/analysis/FrmGs.h"
#include "zonepick/analysis/FrmJcsarr.h"
#include "zonepick/analysis/FrmXg.h"
#include "zonepick/analysis/drawtablewindow.h"
#include "zonepick/analysis/frmGl.h"
#include "zonepick/analysis/frmPic10Apper.h"
#include "zonepick/analysis/frmPicBianhao.h"
#include "zonepick/analysis/frmPicChonghao.h"
#include "zonepick/analysis/frmPicJODS.h"
#include "zonepick/analysis/frmPicJOLianhao.h"
#include "zonepick/analysis/frmPicLianhao.h"
#include "zonepick/analysis/frmPicQj5.h"
#include "zonepick/analysis/frmPicWei.h"
#include "zonepick/analysis/frmPicYL.h"
#include "zonepick/analysis/frmpic.h"
#include "zonepick/analysis/frmpicHou.h"
#include "zonepick/analysis/frmpicQian.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/state/loaders.h"
#include "zonepick/state/state.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace zonepick::state;
using namespace zonepick::analysis;

using namespace benchsupport;

namespace {

struct Draw {
    std::int32_t issue;
    std::array<int, 7> numbers;
};

std::vector<Draw> realDraws() {
    std::vector<Draw> out;
    for (const auto& d : testing_support::realTwoZoneHistory()) out.push_back({d.issue, d.numbers});
    return out;
}

// Draws of a 35 + 12 game from a fixed seed, issues running on.
std::vector<Draw> generatedDraws(int count) {
    std::mt19937 rng(20240601);
    std::vector<Draw> out;
    for (int i = 0; i < count; ++i) {
        Draw d{1000000 + i, {}};
        std::vector<int> front(35), back(12);
        for (int n = 0; n < 35; ++n) front[std::size_t(n)] = n + 1;
        for (int n = 0; n < 12; ++n) back[std::size_t(n)] = n + 1;
        std::shuffle(front.begin(), front.end(), rng);
        std::shuffle(back.begin(), back.end(), rng);
        std::sort(front.begin(), front.begin() + 5);
        std::sort(back.begin(), back.begin() + 2);
        for (int k = 0; k < 5; ++k) d.numbers[std::size_t(k)] = front[std::size_t(k)];
        for (int k = 0; k < 2; ++k) d.numbers[std::size_t(k + 5)] = back[std::size_t(k)];
        out.push_back(d);
    }
    return out;
}

// A user's history database holding `draws` with every parameter, loaded into
// the process state as the main window has it when a window opens.
class History {
public:
    explicit History(const std::vector<Draw>& draws) { (void)storeZoneHistory(dir.path(), draws); }
    ~History() { resetState(); }
    QTemporaryDir dir;
};

constexpr int kWindows = 8;

// Created and loaded as its opener does it.
std::unique_ptr<QWidget> load(int kind) {
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        std::unique_ptr<HistoryWindowBase> w(kind == 0   ? static_cast<HistoryWindowBase*>(new frmpic(nullptr))
                                             : kind == 1 ? static_cast<HistoryWindowBase*>(new frmpicHou(nullptr))
                                                         : static_cast<HistoryWindowBase*>(new frmpicQian(nullptr)));
        w->resize(1024, 700);
        w->Form_Initialize();
        w->Form_Load();
        return w;
    }
    case 3: {
        state().analysis.AnalysisZone = FrontZone;
        state().analysis.FollowStep = 0;
        auto w = std::make_unique<FrmGs>(nullptr);
        w->resize(1024, 700);
        w->Form_Load();
        return w;
    }
    case 4: {
        auto w = std::make_unique<frmGl>();
        w->resize(1024, 700);
        w->Form_Load();
        return w;
    }
    default: {
        const int zone = kind == 5 ? FrontZone : kind == 6 ? BackZone : WholeZone;
        auto w = std::make_unique<FrmXg>(zone);
        w->resize(1024, 700);
        w->Form_Load();
        return w;
    }
    }
}
const char* kindName(int kind) {
    static const char* const names[kWindows] = {"frmpic", "frmpicHou",   "frmpicQian", "FrmGs",
                                                "frmGl",  "FrmXg front", "FrmXg back", "FrmXg whole"};
    return names[kind];
}

std::map<int, std::unique_ptr<History>>& histories() {
    static std::map<int, std::unique_ptr<History>> h;
    return h;
}

History& historyOf(int size) {
    auto& h = histories()[size];
    if (!h) {
        histories().clear();  // one history in the state at a time
        auto& again = histories()[size];
        again = std::make_unique<History>(size == 0 ? realDraws() : generatedDraws(size));
        return *again;
    }
    return *h;
}

// Load to shown: created, initialised, loaded, shown and painted once.
void BM_OpenWindow(benchmark::State& st) {
    const int kind = int(st.range(0));
    historyOf(int(st.range(1)));
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QWidget> w = load(kind);
        w->show();
        w->repaint();
        QApplication::processEvents();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        st.PauseTiming();
        w.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.SetLabel(std::string(kindName(kind)) + (st.range(1) == 0 ? " real" : " generated"));
}

// range(1): 0 the real history, else a generated history of that many draws.
BENCHMARK(BM_OpenWindow)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kWindows - 1, 1), {0}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWindow)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kWindows - 1, 1), {32767}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The table windows and the front parameter list, created and loaded as
// their openers do it: kinds 0..8 the tables over the whole draw, 9 the list.
constexpr int kTables = 10;
const char* tableName(int kind) {
    static const char* const names[kTables] = {"frmPic10Apper",   "frmPicBianhao", "frmPicChonghao", "frmPicLianhao",
                                               "frmPicJOLianhao", "frmPicJODS",    "frmPicQj5",      "frmPicWei",
                                               "frmPicYL",        "FrmJcsarr"};
    return names[kind];
}

std::unique_ptr<QWidget> loadTable(int kind) {
    state().analysis.AnalysisZone = WholeZone;
    state().analysis.ParityKind = 0;
    if (kind == 9) {
        auto w = std::make_unique<FrmJcsarr>();
        w->resize(1024, 700);
        w->Form_Load();
        return w;
    }
    std::unique_ptr<DrawTableWindow> w;
    switch (kind) {
    case 0: w = std::make_unique<frmPic10Apper>(); break;
    case 1: w = std::make_unique<frmPicBianhao>(); break;
    case 2: w = std::make_unique<frmPicChonghao>(); break;
    case 3: w = std::make_unique<frmPicLianhao>(); break;
    case 4: w = std::make_unique<frmPicJOLianhao>(); break;
    case 5: w = std::make_unique<frmPicJODS>(); break;
    case 6: w = std::make_unique<frmPicQj5>(); break;
    case 7: w = std::make_unique<frmPicWei>(); break;
    default: w = std::make_unique<frmPicYL>(); break;
    }
    w->resize(1024, 700);
    w->Form_Load();
    return w;
}

void BM_OpenTable(benchmark::State& st) {
    const int kind = int(st.range(0));
    historyOf(int(st.range(1)));
    int rows = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QWidget> w = loadTable(kind);
        w->show();
        w->repaint();
        QApplication::processEvents();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        st.PauseTiming();
        if (auto* table = qobject_cast<DrawTableWindow*>(w.get()))
            rows = table->sheet().rows();
        else if (auto* list = qobject_cast<common::ParameterListWindow*>(w.get()))
            rows = list->model->rowCount() + 1;
        w.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.SetLabel(std::string(tableName(kind)) + (st.range(1) == 0 ? " real, " : " generated, ") + std::to_string(rows) +
                " grid rows");
}
BENCHMARK(BM_OpenTable)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kTables - 1, 1), {0}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTable)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kTables - 1, 1), {32767}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The front list over the real draws, shown: a double click on the sum column
// (re-read, re-shown, scrolled to its end), then on the issue column.
void BM_ListResort(benchmark::State& st) {
    historyOf(0);
    auto w = std::make_unique<FrmJcsarr>();
    w->resize(1024, 700);
    w->Form_Load();
    w->show();
    QApplication::processEvents();
    int column = 9;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        w->setCurrentColumn(column);
        w->MSFlexGrid1_DblClick();
        w->repaint();
        QApplication::processEvents();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        column = column == 9 ? 0 : 9;
    }
}
BENCHMARK(BM_ListResort)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The front list's copy into Print.xlsx over the real draws (2797 rows by 38).
void BM_ListExport(benchmark::State& st) {
    History& h = historyOf(0);
    plat::setDesktopOpener([](const QUrl&) { return true; });
    auto w = std::make_unique<FrmJcsarr>();
    w->Form_Load();
    w->exportFolder = [&h] { return h.dir.path(); };
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const common::PrintExport r = w->ExportList();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!r.ok) st.SkipWithError(r.error.toStdString().c_str());
    }
    plat::setDesktopOpener(nullptr);
}
BENCHMARK(BM_ListExport)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv, [](const TimeReporter& reporter) {
        std::printf("\nanalysis windows, load to shown (goals: real history < 200 ms, 32767 draws < 1000 ms):\n");
        for (int size : {0, 32767})
            for (int kind = 0; kind < kWindows; ++kind) {
                const std::string name = "BM_OpenWindow/" + std::to_string(kind) + "/" + std::to_string(size) +
                                         "/iterations:" + (size == 0 ? "10" : "5") + "/manual_time";
                mostMs(reporter, name,
                       std::string(kindName(kind)) +
                           (size == 0 ? " over the 2796 real draws" : " over 32767 generated draws"),
                       size == 0 ? 200 : 1000);
            }
        std::printf(
            "\ntable windows (whole draw) and parameter list, load to shown (goals: real < 200 ms, 32767 draws < 1000 "
            "ms):\n");
        for (int size : {0, 32767})
            for (int kind = 0; kind < kTables; ++kind) {
                const std::string name = "BM_OpenTable/" + std::to_string(kind) + "/" + std::to_string(size) +
                                         "/iterations:" + (size == 0 ? "10" : "5") + "/manual_time";
                mostMs(reporter, name,
                       std::string(tableName(kind)) +
                           (size == 0 ? " over the 2796 real draws" : " over 32767 generated draws"),
                       size == 0 ? 200 : 1000);
            }
        for (const auto& [name, label, goal] :
             {std::tuple<const char*, const char*, double>{"BM_ListResort/iterations:10/manual_time", "re-sort", 200},
              {"BM_ListExport/iterations:5/manual_time", "Print.xlsx copy", 1000}}) {
            mostMs(reporter, name, std::string("FrmJcsarr ") + label + " over the real draws", goal);
        }
        histories().clear();
    });
}
