// The whole import of a digit history text: the real history (7721 draws,
// CR LF) read, checked, cut to its newest 4096 draws after the question, and
// stored with every parameter, omission row and probability, the working
// database's copy and the user's history text written.
// Goal: under half a second.
#include "../tests/support/real_history.h"
#include "bench/benchreporter.h"
#include "common/history/importcommand.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/prompter_scripted.h"
#include "common/platform/settings.h"
#include "common/platform/textio.h"
#include "digitpick/history/historygame.h"
#include "digitpick/history/historytext.h"
#include "digitpick/history/import.h"
#include "digitpick/state/state.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

using namespace common::history;
using namespace digitpick::history;
using namespace digitpick::state;

using namespace benchsupport;

namespace {

// Holds the temporary folders and the history text shared by all iterations, and points the
// program's global folders at them while it lives.
class Folder {
public:
    Folder() {
        if (!dir.isValid() || !settings.isValid()) std::abort();
        plat::setAppFolder(dir.path());
        plat::setShippedFolder(QStringLiteral(DIGITPICK_BUILD_DIR));
        plat::setSettingsRoot(settings.path());
        // The databases are copied into this folder before each import, so it must exist first.
        QDir().mkpath(dir.filePath(QStringLiteral("u")));
        text = dir.filePath(QStringLiteral("real.txt"));
        QString all;
        for (const auto& d : testing_support::realDigitHistory()) {
            // Source digits count from 0, the formatted ones from 1; slot 0 stays zero.
            Digits digits{};
            for (int p = 1; p <= 5; ++p)
                digits[static_cast<std::size_t>(p)] = d.digits.at(static_cast<std::size_t>(p - 1));
            all += formatHistoryLine(d.issue, digits, 5) + QStringLiteral("\r\n");
        }
        if (!plat::writeText(text, all)) std::abort();
    }
    // The destructor body runs before the members are destroyed, so the global paths are cleared
    // before the folders they name are deleted.
    ~Folder() {
        plat::setAppFolder({});
        plat::setShippedFolder({});
        plat::setSettingsRoot({});
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
    QTemporaryDir settings;
    QString text;
};

Folder& folder() {
    // Built at the first call and then kept, so the long text is written once and not for every
    // iteration.
    static Folder f;
    return f;
}

void BM_ImportRealHistoryText(benchmark::State& st, plat::ScriptedPrompter& prompts) {
    Folder& f = folder();
    for (auto _ : st) {
        st.PauseTiming();
        // SQLite keeps its write-ahead log and shared memory beside the database. Left behind,
        // they could be taken as belonging to the fresh copy, so all three files go.
        for (const char* name : {"u/u.mdb", "u/filnum.mdb"})
            for (const char* side : {"", "-wal", "-shm"}) QFile::remove(f.path(name) + QLatin1String(side));
        if (!plat::copyTemplate(QStringLiteral("Lishihaoma.mdb"), f.path("u/u.mdb")) ||
            !plat::copyTemplate(QStringLiteral("filnum.mdb"), f.path("u/filnum.mdb")))
            std::abort();
        // A new state and newly copied databases make every iteration import into an empty start,
        // not over the result of the one before.
        auto s = std::make_unique<State>();
        s->user.CurrentUser = QStringLiteral("u");
        auto history = plat::Database::open(f.path("u/u.mdb"));
        auto working = plat::Database::open(f.path("u/filnum.mdb"));
        // The import must raise these two messages: that the text holds more than the 4096 draws
        // allowed, then that 4096 were read. They are set again for every iteration.
        prompts.expectMessage(plat::mb::OK, QStringLiteral("超过了本程序最多能容纳的4096期"));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("已读入4096期历史号码"));
        st.ResumeTiming();

        QElapsedTimer t;
        t.start();
        // Building the game and the store counts as part of the import; opening the databases does
        // not.
        const digitpick::history::HistoryGame game(*s);
        digitpick::history::HistoryStore store(*s, history.get(), working.get());
        const ImportOutcome out = common::importText(game, store, f.text, false);
        // Manual time is given in seconds. With UseManualTime this value is the one reported, so
        // the preparation above stays out of it.
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        // Checked after the clock is read: a run that stored anything but the full 4096 draws must
        // not yield a time.
        if (!out.changed || s->history.DrawCount != cap::MaxDraws) std::abort();
    }
    st.SetLabel("7721 real draws, newest 4096 kept");
}

}  // namespace

int main(int argc, char** argv) {
    // The import reads its text aside with a progress dialog, as the program
    // runs it: a window needs the widget application.
    preferOffscreen();
    QApplication app(argc, argv);
    plat::ScriptedPrompter prompts;
    abortOnUnexpectedPrompt(prompts);
    plat::ScopedPrompter scoped(prompts);
    // The lambda hands the prompter to the benchmark by reference; prompts lives in main until
    // after the runs.
    benchmark::RegisterBenchmark("BM_ImportRealHistoryText",
                                 [&prompts](benchmark::State& st) { BM_ImportRealHistoryText(st, prompts); })
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    initBenchmarks(argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The names come from the reporter, so the suffixes the library adds for iterations and manual
    // time need not be spelled out. The goal is 500 ms.
    for (const auto& [name, runs] : reporter.times)
        mostMs(reporter, name, "digitpick whole import of the real history text (newest 4096 kept)", 500);
    benchmark::Shutdown();
    return printVerdict();
}
