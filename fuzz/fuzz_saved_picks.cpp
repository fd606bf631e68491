// The saved picks of both programs (numsave.mdb) as the recall commands and
// the pick templates read them: a good file, a few sets saved in it by the
// programs' own writers, changed in rows and schema by the input's edit
// program (sqlite_edits.h), opened as the programs open it at start, then
// every set of the file loaded by its serial. Loading changes nothing in the
// file and ends at once whatever a row claims. zonepick's set holds no more
// numbers in a part than the part's row has columns, or is refused with a
// text naming the row; digitpick's holds at most ten digits 0..9 a position,
// none twice.
#include "common/platform/db.h"
#include "common/platform/dbversion.h"
#include "digitpick/history/dbkinds.h"
#include "digitpick/picking/savedpicks.h"
#include "digitpick/picking/selection.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "fuzz/sqlite_edits.h"
#include "zonepick/history/dbkinds.h"
#include "zonepick/picking/savedpicks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace {

// The bytes of a writable copy at `path` of template `from`, after `fill`
// wrote into it.
template <typename Fill>
QByteArray filledTemplate(const QString& from, const QString& path, Fill&& fill) {
    QFile::remove(path);
    FUZZ_CHECK(QFile::copy(from, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        auto db = plat::Database::open(path);
        fill(*db);
        db->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    return fuzzing::fileBytes(path);
}

QByteArray zonepickFixture(const QString& path) {
    return filledTemplate(QStringLiteral(ZONEPICK_BUILD_DIR "/numsave.mdb"), path, [](plat::Database& db) {
        for (int set = 0; set < 3; ++set) {
            zonepick::state::PickState picks;
            for (int k = 0; k < 6 + 4 * set; ++k) (void)picks.front.choose(1 + (5 * k + set) % 35);
            if (set > 0) (void)picks.front.markBanker(2 + set);
            for (int k = 0; k < 2 + set; ++k) (void)picks.back.choose(1 + (3 * k + set) % 12);
            if (set == 2) (void)picks.back.markBanker(11);
            zonepick::picking::saveSet(db, QStringLiteral("选号%1").arg(set), picks);
        }
    });
}

QByteArray digitpickFixture(const QString& path) {
    return filledTemplate(QStringLiteral(DIGITPICK_BUILD_DIR "/numsave.mdb"), path, [](plat::Database& db) {
        for (int set = 0; set < 3; ++set) {
            digitpick::state::DigitSelection s;
            for (int p = 1; p <= 7; ++p)
                for (int k = 0; k < (p + set) % 11; ++k) (void)digitpick::picking::toggle(s, p, (3 * k + p) % 10);
            digitpick::picking::saveSelection(db, QStringLiteral("选号%1").arg(set), s, 3 + 2 * set);
        }
    });
}

// The serials a table of the file holds, as whole numbers; none when the
// table or its column is gone.
std::set<int> serialsIn(plat::Database& db, const QString& table) {
    std::set<int> out;
    try {
        for (const QVariantList& r : db.rows(QStringLiteral("SELECT DISTINCT Idx FROM ") + plat::quoteId(table)))
            out.insert(r.value(0).toInt());
    } catch (const plat::DbError&) {
    }
    return out;
}

// How many f columns, f1 on, a table has: what one of its rows can hold.
int numberColumns(plat::Database& db, const QString& table) {
    const QStringList cols = db.columns(table);
    int n = 0;
    auto has = [&cols](const QString& name) {
        return std::any_of(cols.begin(), cols.end(),
                           [&name](const QString& c) { return c.compare(name, Qt::CaseInsensitive) == 0; });
    };
    while (has(QStringLiteral("f%1").arg(n + 1))) ++n;
    return n;
}

bool zonepickLoads(plat::Database& db) {
    namespace zp = zonepick::picking;
    std::set<int> serials;
    std::array<int, 4> columns{};
    for (int part = 0; part < 4; ++part) {
        const QString table = zp::savedTable(static_cast<zp::SavedPart>(part));
        const std::set<int> in = serialsIn(db, table);
        serials.insert(in.begin(), in.end());
        try {
            columns[std::size_t(part)] = db.tableExists(table) ? numberColumns(db, table) : 0;
        } catch (const plat::DbError&) {
        }
    }
    int loaded = 0;
    for (const int idx : serials) {
        QString refused;
        const auto set = zp::loadSet(db, idx, &refused);
        if (!set) {
            FUZZ_CHECK(refused.isEmpty() || refused.contains(QStringLiteral("Idx为%1)").arg(idx)));
            continue;
        }
        FUZZ_CHECK(refused.isEmpty() && set->idx == idx);
        for (int part = 0; part < 4; ++part)
            FUZZ_CHECK(int(set->parts[std::size_t(part)].size()) <= columns[std::size_t(part)]);
        ++loaded;
    }
    return loaded > 0;
}

bool digitpickLoads(plat::Database& db) {
    int loaded = 0;
    for (const int idx : serialsIn(db, QStringLiteral("SAVE"))) {
        const auto set = digitpick::picking::loadSet(db, idx);
        if (!set) continue;
        FUZZ_CHECK(set->idx == idx);
        for (const std::vector<int>& digits : set->digits) {
            FUZZ_CHECK(digits.size() <= 10);
            FUZZ_CHECK(std::set<int>(digits.begin(), digits.end()).size() == digits.size());
            for (const int d : digits) FUZZ_CHECK(d >= 0 && d <= 9);
        }
        ++loaded;
    }
    return loaded > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static fuzzing::Tally tally("fuzz_saved_picks", "a set loaded");
    static const QByteArray zp = zonepickFixture(QDir(dir.path()).filePath(QStringLiteral("zp.mdb")));
    static const QByteArray dp = digitpickFixture(QDir(dir.path()).filePath(QStringLiteral("dp.mdb")));
    fuzzing::Input in(data, size);
    const bool digits = in.choose(2) == 1;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("numsave.mdb"));
    fuzzing::editedCopy(digits ? dp : zp, path, in.rest());
    bool passed = false;
    try {
        auto db = plat::Database::open(path);
        plat::upgradeDatabase(*db, digits ? digitpick::history::savedPicksKind() : zonepick::history::savedPicksKind());
        const QByteArray opened = fuzzing::fileBytes(path);
        passed = digits ? digitpickLoads(*db) : zonepickLoads(*db);
        FUZZ_CHECK(fuzzing::fileBytes(path) == opened);
    } catch (const plat::DbError&) {
        // A file the opening refuses is told at the start (fuzz_user_dbs);
        // nothing of it is recalled.
    }
    tally.ran(passed);
    return 0;
}
