#pragma once
// What the window and import benches share around Google Benchmark: the
// reporter that keeps each run's figures for the summary after the console
// table, an offscreen platform by default, and a prompter that stops the
// bench on any box nobody expected.

#include "common/platform/prompter_scripted.h"

#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

// Any box shown while the bench runs means the step did not go as it should.
inline void abortOnUnexpectedPrompt(plat::ScriptedPrompter& prompts) {
    prompts.onUnexpected = [](const QString& why) {
        std::fprintf(stderr, "unexpected prompt: %s\n", qPrintable(why));
        std::abort();
    };
}

}  // namespace benchsupport
