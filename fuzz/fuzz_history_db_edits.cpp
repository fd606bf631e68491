// The checks of a downloaded history database of both programs, on a good
// download changed in its rows and schema by the input's edit program
// (sqlite_edits.h): neither changes the file; what zonepick passes is a
// whole history whose draws its own reader of stored draws reads back, one
// an issue, none lost, from the first issue it names to the last; what
// digitpick takes is 1..4096 draws of digits 0..9 at the game's positions,
// one an issue, from its first to its last.
#include "digitpick/history/download.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "fuzz/sqlite_edits.h"
#include "zonepick/history/download.h"
#include "zonepick/history/opendb.h"

#include "common/platform/db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace {

using fuzzing::fileBytes;

bool zonepickCheck(const QString& path, int bitnum, int bitnumHou) {
    const QByteArray before = fileBytes(path);
    const zonepick::history::HistoryDbCheck c = zonepick::history::checkHistoryDatabase(path, bitnum, bitnumHou);
    FUZZ_CHECK(fileBytes(path) == before);
    if (!c.ok) {
        FUZZ_CHECK(!c.problem.isEmpty());
        return false;
    }
    FUZZ_CHECK(c.draws > 0 && c.badRows == 0);
    // What was passed is read back as it was counted, by a copy: the
    // reader below opens for writing.
    const QString copy = path + QStringLiteral(".read");
    QFile::remove(copy);
    FUZZ_CHECK(QFile::copy(path, copy));
    {
        auto db = plat::Database::open(copy, plat::Database::Mode::ReadOnly);
        const zonepick::history::StoredDraws s = zonepick::history::recoverStoredDraws(*db, bitnum, bitnumHou);
        FUZZ_CHECK(s.lost == 0 && int(s.draws.size()) == c.draws);
        std::set<std::int32_t> issues;
        for (const auto& d : s.draws) {
            FUZZ_CHECK(zonepick::history::isValidDraw(d.numbers, bitnum, bitnumHou));
            FUZZ_CHECK(issues.insert(d.issue).second);
        }
        FUZZ_CHECK(s.draws.front().issue == c.firstIssue && s.draws.back().issue == c.lastIssue);
    }
    QFile::remove(copy);
    return true;
}

bool digitpickCheck(const QString& path, int positions) {
    const QByteArray before = fileBytes(path);
    const digitpick::history::HistoryDbCheck c = digitpick::history::readDownloadedHistory(path, positions);
    FUZZ_CHECK(fileBytes(path) == before);
    if (!c.ok) {
        FUZZ_CHECK(!c.problem.isEmpty());
        return false;
    }
    FUZZ_CHECK(!c.draws.empty() && c.draws.size() <= 4096);
    FUZZ_CHECK(c.draws.front().issue == c.firstIssue && c.draws.back().issue == c.lastIssue);
    std::set<std::int32_t> issues;
    for (const digitpick::history::TextDraw& d : c.draws) {
        FUZZ_CHECK(issues.insert(d.issue).second);
        for (int p = 0; p < int(d.digits.size()); ++p) {
            const int v = d.digits[std::size_t(p)];
            FUZZ_CHECK(p >= 1 && p <= positions ? (v >= 0 && v <= 9) : v == 0);
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static fuzzing::Tally tally("fuzz_history_db_edits", "a history passed");
    static const QByteArray zp = fileBytes(QString::fromUtf8(FUZZ_SEEDS_DIR "/zp_history_db/good.mdb"));
    static const QByteArray dp = fileBytes(QString::fromUtf8(FUZZ_SEEDS_DIR "/dp_history_db/good.mdb"));
    fuzzing::Input in(data, size);
    const bool digits = in.choose(2) == 1;
    // The usual game mostly, sometimes another one.
    const int game = in.choose(16);
    const QString path = QDir(dir.path()).filePath(QStringLiteral("download.mdb"));
    fuzzing::editedCopy(digits ? dp : zp, path, in.rest());
    if (digits)
        tally.ran(digitpickCheck(path, game < 12 ? 5 : 3 + game % 5));
    else
        tally.ran(game < 12 ? zonepickCheck(path, 35, 12) : zonepickCheck(path, 28 + game % 9, 12 + game % 13));
    return 0;
}
