#pragma once
// What the window and import benches share around Google Benchmark: the
// reporter that keeps each run's figures for the summary after the console
// table, five repetitions of every benchmark unless asked otherwise, the
// figures against their goals in the table every bench ends with, an
// offscreen platform by default, and a prompter that stops the bench on any
// box nobody expected.

#include "bench/benchsupport.h"
#include "common/platform/prompter_scripted.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// Each repetition's adjusted real time (in the benchmark's unit) and its
// "fps" counter where it has one, by benchmark name.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations <= 0 || r.run_type == Run::RT_Aggregate) continue;
            const std::string name = r.benchmark_name();
            times[name].push_back(r.GetAdjustedRealTime());
            if (const auto it = r.counters.find("fps"); it != r.counters.end()) rates[name].push_back(it->second);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> times, rates;
};

// A time of the benchmark `key`, in ms, against its most; a benchmark that
// did not run (filtered out on the command line) gives no figure.
inline void mostMs(const TimeReporter& r, const std::string& key, const std::string& what, double goal) {
    const auto it = r.times.find(key);
    if (it == r.times.end()) return;
    const Spread s = spreadOf(it->second);
    char g[32];
    std::snprintf(g, sizeof g, "< %g ms", goal);
    line(what, s.median, "ms", g, s.median < goal, &s, s.max, s.min);
}

// Frames a second of the benchmark `key` against their least.
inline void leastFps(const TimeReporter& r, const std::string& key, const std::string& what, double goal) {
    const auto it = r.rates.find(key);
    if (it == r.rates.end()) return;
    const Spread s = spreadOf(it->second);
    char g[32];
    std::snprintf(g, sizeof g, ">= %g /s", goal);
    line(what, s.median, "frames/s", g, s.median >= goal, &s, s.min, s.max);
}

// Google Benchmark's own arguments, with five repetitions of every benchmark
// unless the command line names a number.
inline void initBenchmarks(int& argc, char**& argv) {
    static std::vector<char*> args;
    static char repetitions[] = "--benchmark_repetitions=5";
    args.assign(argv, argv + argc);
    bool given = false;
    for (int i = 1; i < argc; ++i) given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!given) args.push_back(repetitions);
    args.push_back(nullptr);
    argc = int(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
}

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
    initBenchmarks(argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return printVerdict();
}

// Any box shown while the bench runs means the step did not go as it should.
inline void abortOnUnexpectedPrompt(plat::ScriptedPrompter& prompts) {
    prompts.onUnexpected = [](const QString& why) {
        std::fprintf(stderr, "unexpected prompt: %s\n", qPrintable(why));
        std::abort();
    };
}

}  // namespace benchsupport
