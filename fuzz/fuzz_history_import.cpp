// The import of a history text into the history database, whole and
// appended, of both programs, over a history of four draws stored by the
// programs' own store step. Whatever the text, the database afterwards holds
// what the history in memory holds, draw for draw, as read back from the
// file by the programs' own readers (zonepick: its tables whole and in
// agreement); an import that changed nothing leaves the four draws, and
// the stored issues keep the rule a start reads them by.
#include "common/history/importcommand.h"
#include "common/history/storedissues.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "digitpick/history/historygame.h"
#include "digitpick/history/import.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/loaders.h"
#include "digitpick/state/state.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "zonepick/history/import.h"
#include "zonepick/history/opendb.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sanitizer/lsan_interface.h>

namespace {

using fuzzing::fileBytes;
using fuzzing::putBytes;

void freshFile(const QString& path, const QByteArray& image) {
    for (const char* side : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(side));
    putBytes(path, image);
}

bool zonepickImport(const QString& db, const QString& text, bool append) {
    namespace zh = zonepick::history;
    namespace zs = zonepick::state;
    static const QByteArray image = fileBytes(QStringLiteral(ZONEPICK_BUILD_DIR "/Lishihaoma.mdb"));
    std::vector<zh::TextDraw> before;
    for (int k = 0; k < 4; ++k)
        before.push_back({2002001 + k, {1 + k, 7 + k, 12 + k, 20 + k, 30 + k, 1 + k, 9 + k}, 0});
    zs::State& s = fuzzing::freshZonepickUser();
    freshFile(db, image);
    bool changed = false;
    {
        auto history = plat::Database::open(db);
        FUZZ_CHECK(bool(zh::replaceHistory(s, *history, before)));
        const zh::ImportOutcome out =
            append ? zh::appendHistoryFile(s, *history, text) : zh::importHistoryFile(s, *history, text);
        changed = out.changed;
        std::vector<zh::TextDraw> memory;
        for (int r = 1; r <= s.history.DrawCount; ++r) {
            zh::TextDraw d;
            d.issue = s.history.HistoryDraws(r, 0);
            for (int c = 0; c < 7; ++c) d.numbers[std::size_t(c)] = s.history.HistoryDraws(r, c + 1);
            memory.push_back(d);
        }
        FUZZ_CHECK(zh::historyProblem(*history).isEmpty());
        // What the program stored it never tells as wrong at the next start.
        FUZZ_CHECK(!common::storedIssueFault(*history));
        const zh::StoredDraws stored = zh::recoverStoredDraws(*history, 35, 12);
        FUZZ_CHECK(stored.lost == 0 && stored.draws == memory);
        if (!changed) FUZZ_CHECK(memory == before);
        if (changed && append)
            FUZZ_CHECK(memory.size() > before.size() && std::equal(before.begin(), before.end(), memory.begin()));
    }
    zs::resetState();
    return changed;
}

bool digitpickImport(const QString& db, const QString& text, bool append) {
    namespace dh = digitpick::history;
    namespace ds = digitpick::state;
    static const QByteArray image = fileBytes(QStringLiteral(DIGITPICK_BUILD_DIR "/Lishihaoma.mdb"));
    std::vector<dh::TextDraw> before;
    for (int k = 0; k < 4; ++k) {
        dh::TextDraw d;
        d.issue = 2004001 + k;
        for (int p = 1; p <= 5; ++p) d.digits[std::size_t(p)] = (k * 3 + p) % 10;
        before.push_back(d);
    }
    ds::State& s = fuzzing::freshDigitpickUser();
    freshFile(db, image);
    bool changed = false;
    {
        auto history = plat::Database::open(db);
        FUZZ_CHECK(bool(dh::replaceHistory(s, *history, before)));
        const dh::HistoryGame game(s);
        dh::HistoryStore store(s, history.get(), nullptr);
        const dh::ImportOutcome out = common::importText(game, store, text, append);
        changed = out.changed;
        const std::vector<dh::TextDraw> memory = dh::storedDraws(s);
        // What the program stored it never tells as wrong at the next start.
        FUZZ_CHECK(!common::storedIssueFault(*history, s.history.OlderRows));
        // The file read back on a copy as the next start reads it, into a
        // state of its own. Not by the downloaded database's check: an
        // appended text may store issues that do not rise, which a
        // downloaded history may not hold.
        history->checkpoint();
        const QString copy = db + QStringLiteral(".read");
        QFile::remove(copy);
        FUZZ_CHECK(QFile::copy(db, copy));
        {
            auto next = std::make_unique<ds::State>();
            next->shape = s.shape;
            auto read = plat::Database::open(copy);
            FUZZ_CHECK(bool(ds::loadFigInto(*next, *read)));
            FUZZ_CHECK(dh::storedDraws(*next) == memory);
        }
        QFile::remove(copy);
        if (!changed) FUZZ_CHECK(memory == before);
        if (changed && append)
            FUZZ_CHECK(memory.size() > before.size() && std::equal(before.begin(), before.end(), memory.begin()));
    }
    ds::resetState();
    return changed;
}

QTemporaryDir* app = nullptr;
fuzzing::YesOrNo* answers = nullptr;

}  // namespace

// The import reads the text aside behind a progress dialog: the application
// is made, and the fonts the dialog shows loaded, before the first input.
// What the platform keeps of them for the process is no leak of a reader.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    __lsan::ScopedDisabler platform;
    new QApplication(*argc, *argv);
    app = new QTemporaryDir;
    answers = new fuzzing::YesOrNo;
    FUZZ_CHECK(QDir(app->path()).mkpath(QStringLiteral("u")));
    plat::setAppFolder(app->path());
    plat::setSettingsRoot(QDir(app->path()).filePath(QStringLiteral("settings")));
    plat::installPrompter(answers);
    const QString text = QDir(app->path()).filePath(QStringLiteral("history.txt"));
    putBytes(text, "2004001 1 2 3 4 5 6 7\n");
    zonepickImport(QDir(app->path()).filePath(QStringLiteral("u/u.mdb")), text, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Tally tally("fuzz_history_import", "the history changed");
    fuzzing::Input in(data, size);
    const bool digits = in.choose(2) == 1;
    const bool append = in.choose(2) == 1;
    answers->yes = in.choose(2) == 1;
    const QString text = QDir(app->path()).filePath(QStringLiteral("history.txt"));
    putBytes(text, in.rest());
    const QString db = QDir(app->path()).filePath(QStringLiteral("u/u.mdb"));
    tally.ran(digits ? digitpickImport(db, text, append) : zonepickImport(db, text, append));
    return 0;
}
