// Writes the seeds the harnesses cannot take from tests/data as they are:
// good history databases of both programs, made from the built templates by
// the programs' own code, stored chunks of generated and scattered bets
// (with their count in the last two bytes, as fuzz_list_chunk reads it), the
// real histories cut to what a text harness's max_len takes whole, with the
// choices of their game at their end, the edit programs of the harnesses that
// change a good database, and a user list written by the program's registry.
#include "common/betlist/generate.h"
#include "common/betlist/store.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "digitpick/history/download.h"
#include "digitpick/history/historytext.h"
#include "digitpick/history/import.h"
#include "fuzz/list_fixture.h"
#include "tests/support/real_history.h"
#include "zonepick/history/import.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

#include <algorithm>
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
// tail alone. Seed "edit<tail>" is the tail alone, "edit<tail>-<op>-<table>"
// the edit of kind op on the table'th table (by name) before that tail:
// fuzz/refused/ names those meant to be refused so.
bool writeEditSeeds(const QDir& out, const QString& sub, const std::vector<QByteArray>& tails, char tables = 4,
                    const std::vector<char>& ops = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    QDir(out.filePath(sub)).removeRecursively();
    out.mkpath(sub);
    auto write = [&](const QString& name, const QByteArray& seed) {
        QFile f(out.filePath(sub + QLatin1Char('/') + name));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(seed) == seed.size();
    };
    for (std::size_t n = 0; n < tails.size(); ++n) {
        const QString name = QStringLiteral("edit%1").arg(n);
        if (!write(name, tails[n])) return false;
        for (const char op : ops)
            for (char t = 0; t < tables; ++t) {
                const char edit[] = {op, t, char(3 * t + 1), 0, 1, 0x7f};
                if (!write(name + QStringLiteral("-%1-%2").arg(int(op)).arg(int(t)),
                           QByteArray(edit, qsizetype(sizeof edit)) + tails[n]))
                    return false;
            }
    }
    return true;
}

// The real draws of the digit game in the program's own history form (one
// draw a line: the seven-digit issue, a blank, the digits), as far as
// `bytes` reach: the published file is CSV, which no reader of the program
// takes.
QByteArray realDigitText(qsizetype bytes) {
    QString written;
    for (const testing_support::RealDigitDraw& d : testing_support::realDigitHistory()) {
        digitpick::history::Digits at{};
        for (std::size_t p = 0; p < d.digits.size() && p + 1 < at.size(); ++p) at[p + 1] = d.digits[p];
        written += digitpick::history::formatHistoryLine(d.issue, at, 5) + QStringLiteral("\r\n");
        if (written.size() > bytes) break;
    }
    return written.toUtf8();
}

QByteArray fileText(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// fuzz_history_import: the texts of each program (the real ones cut to
// their first lines), whole and appended, with the choices at their end.
// Each holds issues after the four draws the harness stores (zonepick's up
// to 2002004, digitpick's to 2004004), so that the append takes some.
bool writeImportSeeds(const QDir& out) {
    out.mkpath(QStringLiteral("history_import"));
    const QString data = QString::fromUtf8(FUZZ_DATA_DIR);
    const std::vector<std::pair<QByteArray, char>> texts = {
        {fileText(data + QStringLiteral("/real/twozone-35-12-history.txt")), 0},
        {fileText(data + QStringLiteral("/fuzz/zp_history.txt")), 0},
        {realDigitText(3000), 1},
        {fileText(data + QStringLiteral("/fuzz/dp_history.txt")), 1}};
    int n = 0;
    for (const auto& [whole, program] : texts) {
        if (whole.isEmpty()) return false;
        QByteArray text = whole.left(3000);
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

// The first lines of `text` that leave room for the longest of `tails`
// within `maxLen` bytes, followed by each of `tails`: the seeds
// <name>-<n> of `sub`.
bool writeTextSeeds(const QDir& out, const QString& sub, const QString& name, const QByteArray& text, qsizetype maxLen,
                    const std::vector<QByteArray>& tails) {
    out.mkpath(sub);
    qsizetype longest = 0;
    for (const QByteArray& tail : tails) longest = std::max(longest, tail.size());
    QByteArray head = text.left(maxLen - longest);
    if (head.size() < text.size()) head.truncate(head.lastIndexOf('\n') + 1);
    int n = 0;
    for (const QByteArray& tail : tails) {
        const QByteArray seed = head + tail;
        QFile f(out.filePath(sub + QStringLiteral("/%1-%2").arg(name).arg(n++)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(seed) != seed.size()) return false;
    }
    return true;
}

// The real histories and the small texts of tests/data/fuzz for the
// harnesses of texts, each read as its game (the choices a harness takes
// from the input's end, last byte first), whole and, where the harness
// offers it, appended after an issue the text goes beyond. digitpick's
// history text is the real draws as the program writes its own.
bool writeRealTextSeeds(const QDir& out) {
    QFile twoZoneFile(testing_support::realTwoZoneHistoryPath()), digitFile(testing_support::realDigitHistoryPath());
    if (!twoZoneFile.open(QIODevice::ReadOnly) || !digitFile.open(QIODevice::ReadOnly)) return false;
    const QByteArray twoZone = twoZoneFile.readAll(), digits = digitFile.readAll();
    const QByteArray written = realDigitText(8192);
    const QString fuzzData = QString::fromUtf8(FUZZ_DATA_DIR "/fuzz/");
    const QByteArray zpHistory = fileText(fuzzData + QStringLiteral("zp_history.txt")),
                     dpHistory = fileText(fuzzData + QStringLiteral("dp_history.txt")),
                     zpBets = fileText(fuzzData + QStringLiteral("zp_bets.txt"));
    if (zpHistory.isEmpty() || dpHistory.isEmpty() || zpBets.isEmpty()) return false;
    // What an earlier build wrote there goes: a seed left over would be run too.
    for (const char* sub : {"text_decoder", "zp_history_text", "dp_history_text", "zp_bets_text", "dp_bets_text"})
        QDir(out.filePath(QLatin1String(sub))).removeRecursively();
    auto bytes = [](std::initializer_list<char> b) { return QByteArray(b.begin(), qsizetype(b.size())); };
    const QString twoZoneName = QStringLiteral("twozone"), digitName = QStringLiteral("digit");
    // A decoder takes no choice.
    return writeTextSeeds(out, QStringLiteral("text_decoder"), twoZoneName, twoZone, 4096, {QByteArray()}) &&
           writeTextSeeds(out, QStringLiteral("text_decoder"), digitName, digits, 4096, {QByteArray()}) &&
           // 35 front and 12 back numbers, whole; the real draws (from 2007)
           // appended after the first issue the harness offers, the small
           // text (2004001 to 2004003) after its first issue.
           writeTextSeeds(out, QStringLiteral("zp_history_text"), twoZoneName, twoZone, 8192,
                          {bytes({0, 0, 7}), bytes({0, 1, 0, 7})}) &&
           writeTextSeeds(out, QStringLiteral("zp_history_text"), QStringLiteral("zp_history"), zpHistory, 8192,
                          {bytes({0, 0, 7}), bytes({1, 1, 0, 7})}) &&
           // Five positions, whole and appended likewise.
           writeTextSeeds(out, QStringLiteral("dp_history_text"), digitName, written, 8192,
                          {bytes({0, 2}), bytes({0, 1, 2})}) &&
           writeTextSeeds(out, QStringLiteral("dp_history_text"), QStringLiteral("dp_history"), dpHistory, 8192,
                          {bytes({0, 2}), bytes({1, 1, 2})}) &&
           // The bet from column 3 (after the issue and the date), 35 and 12
           // numbers; the small text's from column 1.
           writeTextSeeds(out, QStringLiteral("zp_bets_text"), twoZoneName, twoZone, 8192, {bytes({0, 7, 2})}) &&
           writeTextSeeds(out, QStringLiteral("zp_bets_text"), QStringLiteral("zp_bets"), zpBets, 8192,
                          {bytes({0, 7, 0})}) &&
           // Five positions of 0-9, no special number, from column 1.
           writeTextSeeds(out, QStringLiteral("dp_bets_text"), digitName, digits, 8192, {bytes({1, 0, 0, 0, 0, 2})});
}

// fuzz_user_list: the list as the program's registry writes it, a user of
// each kind of password (none, a legacy plain one, a digest of weaker limits
// as an earlier program may have stored, one of the program's own), each
// signed in with the password it takes, in either program's list.
bool writeUserListSeeds(const QDir& out) {
    out.mkpath(QStringLiteral("user_list"));
    QTemporaryDir root;
    if (!root.isValid() || sodium_init() < 0) return false;
    plat::setSettingsRoot(root.path());
    const QString app = QStringLiteral("KXZRSQ");
    common::UserRegistry users(app);
    users.load();
    users.remove(1);
    char weak[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(weak, "pw", 2, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0) return false;
    bool ok = users.add(QStringLiteral("张三"), QString()) == 1 &&
              users.add(QStringLiteral("Bob"), QStringLiteral("secret")) == 2 &&
              users.add(QStringLiteral("Cai"), QString::fromLatin1(weak)) == 3 &&
              users.add(QStringLiteral("Dan"), common::passwordValue(QStringLiteral("pw"))) == 4;
    users.setLastUser(2);
    QFile file(plat::settingsFile(app));
    const QByteArray list = ok && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    plat::setSettingsRoot({});
    // The digests' work as stored, the typed answer ("pw", "secret"), the
    // user, the program.
    const char tails[][4] = {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 2, 0}, {0, 0, 3, 0},
                             {0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 2, 1}, {0, 0, 3, 1}};
    int n = 0;
    for (const auto& tail : tails) {
        const QByteArray seed = list + QByteArray(tail, 4);
        QFile f(out.filePath(QStringLiteral("user_list/list%1").arg(n++)));
        ok =
            ok && !list.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(seed) == seed.size();
    }
    return ok;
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
    // fuzz_pick_template: the choices, last first (zonepick: 35 and 12
    // numbers, a history, three numbers chosen; digitpick: five positions of
    // 0-9, a history, three digits chosen; then the second row deleted and a
    // step of the first kind for 5 added), then the program.
    ok = ok && writeEditSeeds(
                   out, QStringLiteral("pick_template_edits"),
                   {QByteArray("\0\0\0\0\0\205\0\2\3\1\0\7\0", 13), QByteArray("\0\0\205\0\2\3\1\0\0\0\0\2\1", 13)});
    ok = ok && writeUserListSeeds(out);
    ok = ok && writeRealTextSeeds(out);
    if (!ok) std::fprintf(stderr, "fuzz_makeseeds: a seed could not be made\n");
    return ok ? 0 : 1;
}
