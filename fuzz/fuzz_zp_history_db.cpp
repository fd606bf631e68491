// zonepick's check of a downloaded history database: it never changes the
// file, whatever it holds, and a database it passes holds draws.
#include "fuzz/fuzz_support.h"
#include "zonepick/history/download.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    fuzzing::Input in(data, size);
    const int bitnum = in.choose(2) ? 35 : 28 + in.choose(9);
    const int bitnumHou = in.choose(2) ? 12 : 12 + in.choose(13);
    const QByteArray bytes = in.rest();
    const QString path = QDir(dir.path()).filePath(QStringLiteral("download.mdb"));
    // A journal left by the input before belongs to that input alone.
    for (const char* side : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(side));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    const zonepick::HistoryDbCheck c = zonepick::checkHistoryDatabase(path, bitnum, bitnumHou);
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == bytes);
    if (c.ok) FUZZ_CHECK(c.draws > 0 && c.badRows == 0);
    else FUZZ_CHECK(!c.problem.isEmpty());
    return 0;
}
