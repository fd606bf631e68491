#pragma once
// What the window and import benches share around Google Benchmark: the
// reporter that keeps each run's figures for the summary after the console
// table, an offscreen platform by default, and a prompter that stops the
// bench on any box nobody expected.

#include "common/platform/prompter_scripted.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// Each run's adjusted real time (in the benchmark's unit) and its "fps"
// counter where it has one, by benchmark name.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations <= 0) continue;
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (const auto it = r.counters.find("fps"); it != r.counters.end()) fps[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms, fps;
};

// Windows are drawn offscreen unless a platform was chosen.
inline void preferOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the command line picks under an application, offscreen
// unless a platform was chosen; `summary` reads the figures while the
// application still runs.
inline int runWindowBenchmarks(int argc, char** argv, const std::function<void(const TimeReporter&)>& summary) {
    preferOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

// Any box shown while the bench runs means the step did not go as it should.
inline void abortOnUnexpectedPrompt(plat::ScriptedPrompter& prompts) {
    prompts.onUnexpected = [](const QString& why) {
        std::fprintf(stderr, "unexpected prompt: %s\n", qPrintable(why));
        std::abort();
    };
}

}  // namespace benchsupport
