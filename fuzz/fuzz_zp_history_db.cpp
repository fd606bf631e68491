// zonepick's check of a downloaded history database: it never changes the
// file, whatever it holds, and a database it passes holds draws.
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "zonepick/history/download.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static fuzzing::Tally tally("fuzz_zp_history_db", "a history passed");
    // The whole input is the file: a database cut short by a choice taken
    // from its end would no longer be one. The game is the usual one, then
    // one the size picks.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("download.mdb"));
    // A journal left by the input before belongs to that input alone.
    for (const char* side : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(side));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    bool passed = false;
    for (const auto& [bitnum, bitnumHou] : {std::pair{35, 12}, std::pair{28 + int(size % 9), 12 + int(size % 13)}}) {
        const zonepick::history::HistoryDbCheck c = zonepick::history::checkHistoryDatabase(path, bitnum, bitnumHou);
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == bytes);
        if (c.ok)
            FUZZ_CHECK(c.draws > 0 && c.badRows == 0);
        else
            FUZZ_CHECK(!c.problem.isEmpty());
        passed |= c.ok;
    }
    tally.ran(passed);
    return 0;
}
