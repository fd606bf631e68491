// The user's own databases as both programs open them at start (history,
// numsave.mdb, filnum.mdb) and zonepick's wheel databases beside the
// program: good files, one of them changed in rows and schema by the
// input's edit program (sqlite_edits.h), a rebuild offer answered as the
// input says. Whatever the file holds, the opening ends fatal with its
// message or with every database open and the history in memory (zonepick:
// every draw within the largest zones, each zone ascending); zonepick's reader of stored draws counts every draw it
// cannot take as lost; a wheel's rows map into five ascending picks or are
// counted as rejected.
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/settings.h"
#include "digitpick/filters/storedkinds.h"
#include "digitpick/history/opendb.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/state.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "fuzz/sqlite_edits.h"
#include "zonepick/history/opendb.h"
#include "zonepick/lists/listsources.h"
#include "zonepick/picking/rotationdb.h"
#include "zonepick/state/rotationnames.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using fuzzing::fileBytes;
using fuzzing::putBytes;

const char* const kWheels[] = {zonepick::state::kBasicRotationDb, zonepick::state::kSuperRotationDb,
                               zonepick::state::kBankerRotationDb, zonepick::state::kSixRotationDb};

// A program's folder: its templates and wheels, and the good files of user u.
struct Program {
    QTemporaryDir app;
    std::vector<std::pair<QString, QByteArray>> files;  // path, good bytes
    Program(const QString& built, const QString& history, bool wheels) {
        FUZZ_CHECK(app.isValid() && QDir(app.path()).mkpath(QStringLiteral("u")));
        for (const char* t : {"Lishihaoma.mdb", "numsave.mdb", "filnum.mdb"})
            putBytes(QDir(app.path()).filePath(QLatin1String(t)),
                     fileBytes(built + QLatin1Char('/') + QLatin1String(t)));
        files.emplace_back(path(QStringLiteral("u/u.mdb")), fileBytes(history));
        files.emplace_back(path(QStringLiteral("u/numsave.mdb")), fileBytes(built + QStringLiteral("/numsave.mdb")));
        files.emplace_back(path(QStringLiteral("u/filnum.mdb")), fileBytes(built + QStringLiteral("/filnum.mdb")));
        if (wheels)
            for (const char* w : kWheels)
                files.emplace_back(path(QLatin1String(w)), fileBytes(built + QLatin1Char('/') + QLatin1String(w)));
    }
    QString path(const QString& rel) const { return QDir(app.path()).filePath(rel); }
    // Every file good again but file `edited`, which the program changes.
    void lay(std::size_t edited, const QByteArray& program) {
        QDir user(path(QStringLiteral("u")));
        for (const QString& f : user.entryList(QDir::Files)) QFile::remove(user.filePath(f));
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (i == edited)
                fuzzing::editedCopy(files[i].second, files[i].first, program);
            else
                putBytes(files[i].first, files[i].second);
        }
    }
};

// Whether the opening ended with every database open and the history in
// memory; otherwise it ended fatal, with its message.
template <typename Outcome, typename State, typename Databases>
bool openedWhole(const Outcome& out, const State& s, const Databases& own, int maxDraws) {
    if (out.fatal) {
        FUZZ_CHECK(!out.fatalText.isEmpty());
        return false;
    }
    FUZZ_CHECK(s.db.HistoryDb && own.dbSave && s.history.HistoryLoaded);
    FUZZ_CHECK(s.history.DrawCount >= 0 && s.history.DrawCount <= maxDraws);
    return true;
}

// wheel: the edited wheel database (0..3), -1 for none; pick: which count of
// picks its tables are read for.
bool zonepickOpens(Program& p, int wheel, int pick) {
    namespace zh = zonepick::history;
    namespace zs = zonepick::state;
    {
        // The readers a damaged history is judged and rebuilt by, on a copy.
        const QString copy = p.path(QStringLiteral("look.mdb"));
        QFile::remove(copy);
        FUZZ_CHECK(QFile::copy(p.path(QStringLiteral("u/u.mdb")), copy));
        try {
            auto db = plat::Database::open(copy, plat::Database::Mode::ReadOnly);
            zh::historyProblem(*db);
            for (const auto& [bitnum, bitnumHou] : {std::pair{35, 12}, std::pair{30, 16}}) {
                const zh::StoredDraws s = zh::recoverStoredDraws(*db, bitnum, bitnumHou);
                FUZZ_CHECK(s.lost >= 0);
                for (const zh::TextDraw& d : s.draws) FUZZ_CHECK(zh::isValidDraw(d.numbers, bitnum, bitnumHou));
            }
        } catch (const plat::DbError&) {
        }
        QFile::remove(copy);
    }
    zs::State& s = fuzzing::freshZonepickUser();
    bool opened = false;
    {
        zh::Form1Databases own;
        const zh::OpenOutcome out = zh::openUserDatabases(s, own, common::realFileOps());
        opened = openedWhole(out, s, own, zs::cap::MaxDraws);
        if (opened) {
            for (int r = 1; r <= s.history.DrawCount; ++r) {
                std::array<int, 7> n{};
                for (int c = 0; c < 7; ++c) n[std::size_t(c)] = s.history.HistoryDraws(r, c + 1);
                FUZZ_CHECK(zh::isValidDraw(n, zs::cap::MaxNumber, zs::cap::MaxNumberHou));
            }
        }
        own.dropFrequencyRecordsets();
    }
    zs::resetState();
    if (wheel < 0) return opened;

    // The edited wheel: the tables of one count the menus look for.
    namespace src = zonepick::lists::sources;
    auto fronts = [](const std::vector<src::MatrixRow>& rows, int picks) {
        std::vector<int> pool;
        for (int k = 1; k <= picks; ++k) pool.push_back(2 * k);
        const src::RotationFronts f = src::rotationFronts(rows, pool);
        FUZZ_CHECK(f.rejected >= 0 && f.fronts.size() + std::size_t(f.rejected) == rows.size());
        for (const src::Front& front : f.fronts)
            for (int c = 0; c < 5; ++c) {
                FUZZ_CHECK(std::find(pool.begin(), pool.end(), front[std::size_t(c)]) != pool.end());
                FUZZ_CHECK(c == 0 || front[std::size_t(c - 1)] < front[std::size_t(c)]);
            }
    };
    auto count = [pick](int low, int high) { return low + pick % (high - low + 1); };
    if (wheel == 0) {
        const int k = count(zs::kBasicRotationMin, zs::kBasicRotationMax);
        fronts(src::readBasicMatrix(k), k);
        return opened;
    }
    zonepick::picking::RotationDbHolder holder;
    auto table = [&](const QString& name, int picks) {
        const long long rows = holder.rowCount(name);
        if (holder.openRecordset(name) < 0) return;
        const auto read = src::readMatrixRows(zs::state().db.RotationRecordset.get());
        FUZZ_CHECK(rows < 0 || read.empty() || (long long)read.size() == rows);
        fronts(read, picks);
    };
    if (wheel == 1 && holder.open(QLatin1String(zs::kSuperRotationDb))) {
        const int k = count(zs::kSuperRotationMin, zs::kSuperRotationMax);
        for (int code : zs::kSuperRotationCodes) table(zs::superRotationTable(k, code), k);
    }
    if (wheel == 2 && holder.open(QLatin1String(zs::kBankerRotationDb))) {
        const int b = count(zs::kBankerRotationMinBankers, zs::kBankerRotationMaxBankers);
        const int k = count(zs::kBankerRotationMin, zs::kBankerRotationMax);
        for (int code : zs::kBankerRotationCodes) table(zs::bankerRotationTable(b, k, code), k + b);
    }
    if (wheel == 3 && holder.open(QLatin1String(zs::kSixRotationDb))) {
        const int k = count(zs::kSixRotationMin, zs::kSixRotationMax);
        for (int code : zs::kSixRotationCodes) table(zs::sixRotationTable(k, code), k);
    }
    holder.close();
    zs::resetState();
    return opened;
}

bool digitpickOpens() {
    namespace dh = digitpick::history;
    namespace ds = digitpick::state;
    ds::State& s = fuzzing::freshDigitpickUser();
    bool opened = false;
    {
        dh::MainDatabases own;
        const dh::OpenOutcome out = dh::openUserDatabases(s, own, common::realFileOps());
        opened = openedWhole(out, s, own, ds::cap::MaxDraws);
        // A digit outside the game is the main window's to show and cut the
        // grid at: the history holds the draws as stored.
        if (opened) FUZZ_CHECK(s.shape.PositionCount >= 3 && s.shape.PositionCount <= 7);
    }
    ds::resetState();
    return opened;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir settings;
    static fuzzing::YesOrNo answers;
    static const bool once = [] {
        plat::setSettingsRoot(settings.path());
        plat::installPrompter(&answers);
        digitpick::filters::registerStoredKinds();
        digitpick::session::setGameShapeAsker([](const digitpick::state::GameShape&) { return std::nullopt; });
        return true;
    }();
    (void)once;
    static Program zp(QStringLiteral(ZONEPICK_BUILD_DIR), QString::fromUtf8(FUZZ_SEEDS_DIR "/zp_history_db/good.mdb"),
                      true);
    static Program dp(QStringLiteral(DIGITPICK_BUILD_DIR), QString::fromUtf8(FUZZ_SEEDS_DIR "/dp_history_db/good.mdb"),
                      false);
    static fuzzing::Tally tally("fuzz_user_dbs", "every database opened");
    fuzzing::Input in(data, size);
    const bool digits = in.choose(2) == 1;
    Program& p = digits ? dp : zp;
    const std::size_t edited = std::size_t(in.choose(int(p.files.size())));
    answers.yes = in.choose(2) == 1;
    const int pick = in.choose(16);
    p.lay(edited, in.rest());
    plat::setAppFolder(p.app.path());
    plat::setShippedFolder(p.app.path());
    tally.ran(digits ? digitpickOpens() : zonepickOpens(p, int(edited) - 3, pick));
    plat::setAppFolder({});
    plat::setShippedFolder({});
    return 0;
}
