// Writes the seeds the harnesses cannot take from tests/data as they are:
// good history databases of both programs, made from the built templates by
// the programs' own code, and stored chunks of generated and scattered bets
// (with their count in the last two bytes, as fuzz_list_chunk reads it).
#include "common/betlist/generate.h"
#include "common/betlist/store.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "digitpick/history/download.h"
#include "digitpick/history/import.h"
#include "fuzz/list_fixture.h"
#include "zonepick/history/import.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

bool writeChunk(const QString& path, const std::vector<betlist::Packed>& bets) {
    QByteArray part = betlist::encodeNumbers(bets.data(), std::uint32_t(bets.size()));
    if (part.isEmpty()) part = QByteArray(reinterpret_cast<const char*>(bets.data()), qsizetype(bets.size() * 8));
    const std::uint32_t c = std::uint32_t(bets.size()) - 1;
    part.append(char(c & 0xFF));
    part.append(char(c >> 8));
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(part) == part.size();
}

// fuzz_list_store: each field of the fixture's stored list as it stands,
// its number in the last byte.
bool writeListStoreSeeds(const QDir& out) {
    out.mkpath(QStringLiteral("list_store"));
    auto db = plat::Database::memory();
    if (!fuzzing::buildFixtureList(*db, QString::fromUtf8(FUZZ_DATA_DIR "/real/twozone-35-12-history.txt")))
        return false;
    const fuzzing::ListRows rows = fuzzing::readListRows(*db, QStringLiteral("zuhe"));
    for (int f = 0; f < fuzzing::fieldCount(rows); ++f) {
        QByteArray seed = fuzzing::fieldBytes(rows, f);
        seed.append(char(f));
        QFile file(out.filePath(QStringLiteral("list_store/field%1").arg(f)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(seed) != seed.size()) return false;
    }
    return true;
}

// The harnesses that edit a good database (sqlite_edits.h): one edit of
// each kind (of `ops`, when given) on a few tables, followed by each of
// `tails` (the choices the harness takes from the input's end), and each
// tail alone.
bool writeEditSeeds(const QDir& out, const QString& sub, const std::vector<QByteArray>& tails, char tables = 4,
                    const std::vector<char>& ops = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    out.mkpath(sub);
    int n = 0;
    for (const QByteArray& tail : tails) {
        std::vector<QByteArray> programs = {QByteArray()};
        for (const char op : ops)
            for (char t = 0; t < tables; ++t) {
                const char edit[] = {op, t, char(3 * t + 1), 0, 1, 0x7f};
                programs.emplace_back(edit, qsizetype(sizeof edit));
            }
        for (const QByteArray& program : programs) {
            const QByteArray seed = program + tail;
            QFile f(out.filePath(sub + QStringLiteral("/edit%1").arg(n++)));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(seed) != seed.size()) return false;
        }
    }
    return true;
}

// fuzz_history_import: the texts of each program (the real ones cut to
// their first lines), whole and appended, with the choices at their end.
bool writeImportSeeds(const QDir& out) {
    out.mkpath(QStringLiteral("history_import"));
    const std::vector<std::pair<const char*, char>> texts = {{"/real/twozone-35-12-history.txt", 0},
                                                             {"/fuzz/zp_history.txt", 0},
                                                             {"/real/digit-5-history.csv", 1},
                                                             {"/fuzz/dp_history.txt", 1}};
    int n = 0;
    for (const auto& [name, program] : texts) {
        QFile in(QString::fromUtf8(FUZZ_DATA_DIR) + QString::fromUtf8(name));
        if (!in.open(QIODevice::ReadOnly)) return false;
        QByteArray text = in.read(3000);
        if (text.size() == 3000) text.truncate(text.lastIndexOf('\n') + 1);
        for (char append = 0; append < 2; ++append) {
            const char tail[] = {0, append, program};
            const QByteArray seed = text + QByteArray(tail, qsizetype(sizeof tail));
            QFile f(out.filePath(QStringLiteral("history_import/text%1").arg(n++)));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(seed) != seed.size()) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_makeseeds FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const char* sub : {"zp_history_db", "dp_history_db", "list_chunk"}) out.mkpath(QLatin1String(sub));
    bool ok = true;

    // zonepick: the template with four draws.
    const QString zp = out.filePath(QStringLiteral("zp_history_db/good.mdb"));
    QFile::remove(zp);
    ok = ok && QFile::copy(QStringLiteral(ZONEPICK_BUILD_DIR "/Lishihaoma.mdb"), zp);
    QFile::setPermissions(zp, QFile::ReadOwner | QFile::WriteOwner);
    if (ok) {
        auto db = plat::Database::open(zp);
        zonepick::state::State s;
        s.shape.Bitnum = 35;
        s.shape.BitnumHou = 12;
        std::vector<zonepick::history::TextDraw> draws;
        for (int k = 0; k < 4; ++k)
            draws.push_back({2002001 + k, {1 + k, 7 + k, 12 + k, 20 + k, 30 + k, 1 + k, 9 + k}, k + 1});
        ok = bool(zonepick::history::replaceHistory(s, *db, draws));
        db->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }

    // digitpick: the program's own build of a downloaded history.
    plat::setShippedFolder(QStringLiteral(DIGITPICK_BUILD_DIR));
    std::vector<digitpick::history::TextDraw> digits;
    for (int k = 0; k < 4; ++k) {
        digitpick::history::TextDraw d;
        d.issue = 2004001 + k;
        for (int p = 1; p <= 5; ++p) d.digits[std::size_t(p)] = (k * 3 + p) % 10;
        digits.push_back(d);
    }
    const QString dp = out.filePath(QStringLiteral("dp_history_db/good.mdb"));
    ok = ok && bool(digitpick::history::buildHistoryDatabase(dp, digitpick::state::GameShape{}, digits));

    // Stored chunks.
    std::vector<betlist::Packed> generated;
    const std::vector<int> front = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, back = {1, 2, 3, 4, 5};
    betlist::combinations(front, 10, 5, back, 5, 2).run([&](const betlist::Packed* b, std::size_t n) {
        generated.insert(generated.end(), b, b + n);
        return true;
    });
    std::vector<betlist::Packed> scattered;
    std::uint64_t x = 88172645463325252ULL;
    for (int i = 0; i < 300; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        scattered.push_back(x & 0x00FFFFFFFFFFFFFFULL);
    }
    ok = ok && writeChunk(out.filePath(QStringLiteral("list_chunk/generated")), generated) &&
         writeChunk(out.filePath(QStringLiteral("list_chunk/scattered")), scattered);
    ok = ok && writeListStoreSeeds(out);
    ok = ok && writeEditSeeds(out, QStringLiteral("history_db_edits"), {QByteArray("\0\0", 2), QByteArray("\0\1", 2)});
    ok = ok && writeEditSeeds(out, QStringLiteral("filnum_edits"), {QByteArray("\0", 1), QByteArray("\1", 1)});
    ok = ok && writeEditSeeds(out, QStringLiteral("saved_picks_edits"), {QByteArray("\0", 1), QByteArray("\1", 1)});
    // fuzz_user_dbs: the answer, the file edited, the program.
    std::vector<QByteArray> users;
    auto tail = [&users](char yes, char edited, char program) {
        const char t[] = {yes, edited, program};
        users.emplace_back(t, qsizetype(sizeof t));
    };
    for (char e = 0; e < 7; ++e) tail(0, e, 0);
    for (char e = 0; e < 3; ++e) tail(0, e, 1);
    tail(1, 0, 0);
    tail(1, 0, 1);
    // Each opening takes a while: a cell, a row, a table and a column gone.
    ok = ok && writeEditSeeds(out, QStringLiteral("user_dbs_edits"), users, 1, {0, 3, 6, 7, 9});
    ok = ok && writeImportSeeds(out);
    if (!ok) std::fprintf(stderr, "fuzz_makeseeds: a seed could not be made\n");
    return ok ? 0 : 1;
}
