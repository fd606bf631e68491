// Start-up of digitpick's main window: from its creation to its first paint,
// offscreen, for a user whose history database holds the newest 4096 real
// draws with every parameter and omission column filled (the most a user can
// store). The databases are opened, the history loaded, the options, figures
// and grid built, as after entering from the start-up window.
// Goal: well under a second (< 300 ms).
#include "../tests/support/digit_history_db.h"
#include "bench/benchreporter.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/prompter_scripted.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/state.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

using namespace digitpick;
using namespace digitpick::state;

using namespace benchsupport;

namespace {

// A program folder with user "u" and the newest 4096 draws, every column filled.
class UserFolder {
public:
    UserFolder() {
        if (!dir.isValid() || !settings.isValid()) std::abort();
        plat::setAppFolder(dir.path());
        plat::setShippedFolder(QStringLiteral(DIGITPICK_BUILD_DIR));
        plat::setSettingsRoot(settings.path());
        if (!common::makeUserFolder(dir.path(), QStringLiteral("u"), session::userProgram().createSet)) std::abort();
        const QString history = dir.filePath(QStringLiteral("u/u.mdb"));
        testing_support::storeDigitDraws(history, testing_support::newestDigitDraws(cap::MaxDraws));
        auto db = plat::Database::open(history);
        QStringList sets;
        int k = 0;
        for (const QString& c : db->columns(QStringLiteral("fig"))) {
            const QString lower = c.toLower();
            if (lower == QLatin1String("idx") || (lower.startsWith(QLatin1String("fig")) && lower.size() == 4))
                continue;
            sets << QStringLiteral("[%1] = (idx * %2) % 11").arg(c).arg(++k);
        }
        db->execute(QStringLiteral("UPDATE fig SET %1").arg(sets.join(QStringLiteral(", "))));
        QStringList omission;
        for (int n = 10; n <= 79; ++n) omission << QStringLiteral("ylqs%1 = (rowid + %1) % 23").arg(n);
        db->execute(QStringLiteral("UPDATE Ylqs SET %1").arg(omission.join(QStringLiteral(", "))));
    }
    ~UserFolder() {
        plat::setAppFolder({});
        plat::setShippedFolder({});
        plat::setSettingsRoot({});
    }
    QTemporaryDir dir;
    QTemporaryDir settings;
};

UserFolder& folder() {
    static UserFolder f;
    return f;
}

// Created, databases opened, history loaded, loaded, shown and painted once.
void BM_OpenMainWindow(benchmark::State& st) {
    folder();
    for (auto _ : st) {
        resetState();
        session::enterUser(QStringLiteral("u"));
        QElapsedTimer t;
        t.start();
        auto w = std::make_unique<Frmmain::Frmmain>();
        w->resize(1024, 700);
        if (!w->initialise()) std::abort();
        w->show();
        w->repaint();
        QApplication::processEvents();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        st.PauseTiming();
        if (state::state().history.DrawCount != cap::MaxDraws) std::abort();
        w.reset();
        state::state().db.closeAll();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.SetLabel("4096 real draws");
}

BENCHMARK(BM_OpenMainWindow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    QApplication app(argc, argv);
    // Any box shown while opening would mean the history did not open as it should.
    plat::ScriptedPrompter prompts;
    abortOnUnexpectedPrompt(prompts);
    plat::ScopedPrompter scoped(prompts);
    initBenchmarks(argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const auto& [name, runs] : reporter.times)
        mostMs(reporter, name, "digitpick main window, created to shown over 4096 real draws", 300);
    resetState();
    benchmark::Shutdown();
    return printVerdict();
}
