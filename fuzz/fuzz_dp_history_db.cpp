// digitpick's reader of a downloaded history database: it never changes the
// file, whatever it holds, and every draw of a database it takes has a digit
// 0..9 at each of the game's positions and nothing beyond.
#include "digitpick/history/download.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static fuzzing::Tally tally("fuzz_dp_history_db", "a history taken");
    // The whole input is the file: a database cut short by a choice taken
    // from its end would no longer be one. The game has five positions,
    // then as many as the size picks.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("download.mdb"));
    // A journal left by the input before belongs to that input alone.
    for (const char* side : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(side));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    bool passed = false;
    for (const int positions : {5, 3 + int(size % 5)}) {
        const digitpick::history::HistoryDbCheck c = digitpick::history::readDownloadedHistory(path, positions);
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == bytes);
        if (!c.ok) {
            FUZZ_CHECK(!c.problem.isEmpty());
            continue;
        }
        FUZZ_CHECK(!c.draws.empty());
        passed = true;
        for (const digitpick::history::TextDraw& d : c.draws)
            for (int p = 0; p < int(d.digits.size()); ++p) {
                const int v = d.digits[std::size_t(p)];
                FUZZ_CHECK(p >= 1 && p <= positions ? (v >= 0 && v <= 9) : v == 0);
            }
    }
    tally.ran(passed);
    return 0;
}
