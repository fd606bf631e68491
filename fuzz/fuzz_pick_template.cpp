// The pick templates of both programs' working database (filnum.mdb, table
// Xhmb): a good file with a step of every kind written by the programs' own
// writer (addStep), changed in rows and schema by the input's edit program
// (sqlite_edits.h), opened as the pick-template window opens it, its steps
// read (loadSteps), shown as the window's grid shows them and each run
// alone (runPickTemplate) on a board the input partly fills, in a game the
// input picks. Whatever the file holds, the steps are read in stored order
// or refused in words; a run only ticks (zonepick) or adds (digitpick)
// numbers the game takes, never one already chosen, and no more than the
// step's number asks for; a step of a kind or a position the game lacks
// does nothing; digitpick's saved-set step toggles within the game's shape.
// Then the window's edits of the steps read: deleting the row the user
// clicked removes that step and no other, adding a step puts it last.
#include "common/platform/db.h"
#include "digitpick/picking/picktemplate.h"
#include "digitpick/picking/selection.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "fuzz/sqlite_edits.h"
#include "zonepick/picking/picktemplate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace {

namespace zp = zonepick::picking;
namespace dp = digitpick::picking;

// The bytes of a writable copy at `path` of template `from` with `steps`
// (cmd, nmb) added by the program's writer.
QByteArray templateWith(const QString& from, const QString& path, const std::vector<std::pair<int, int>>& steps,
                        void (*add)(plat::Database&, int, int)) {
    QFile::remove(path);
    FUZZ_CHECK(QFile::copy(from, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        auto db = plat::Database::open(path);
        for (const auto& [cmd, nmb] : steps) add(*db, cmd, nmb);
        db->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    return fuzzing::fileBytes(path);
}

// Every kind once, with the numbers the window's input boxes offer and a
// saved set that exists (1) and one that does not (9).
QByteArray zonepickFixture(const QString& path) {
    std::vector<std::pair<int, int>> steps;
    for (int cmd = 0; cmd <= 7; ++cmd) steps.emplace_back(cmd, zp::stepDefault(cmd).toInt());
    steps.emplace_back(zp::SavedSelection, 1);
    steps.emplace_back(zp::SavedSelection, 9);
    return templateWith(QStringLiteral(ZONEPICK_BUILD_DIR "/filnum.mdb"), path, steps, &zp::addStep);
}

QByteArray digitpickFixture(const QString& path) {
    std::vector<std::pair<int, int>> steps;
    for (int cmd = 0; cmd < dp::kStepKinds; ++cmd)
        if (cmd != dp::SavedSelection) steps.emplace_back(cmd, dp::promptDefault(cmd).toInt());
    steps.emplace_back(dp::SavedSelection, 1);
    steps.emplace_back(dp::SavedSelection, 9);
    return templateWith(QStringLiteral(DIGITPICK_BUILD_DIR "/filnum.mdb"), path, steps, &dp::addStep);
}

// The steps as the window reads them: a file without Xhmb, or whose steps
// cannot be read, is refused with words (DbError), nothing run.
template <typename Step, typename Load>
std::optional<std::vector<Step>> readSteps(const QString& path, Load load) {
    try {
        auto db = plat::Database::open(path);
        if (!db->tableExists(QStringLiteral("Xhmb"))) return std::nullopt;
        const long long rows = db->scalar(QStringLiteral("SELECT count(*) FROM Xhmb")).toLongLong();
        std::vector<Step> steps = load(*db);
        FUZZ_CHECK((long long)steps.size() == rows);
        return steps;
    } catch (const plat::DbError& e) {
        FUZZ_CHECK(!e.message().isEmpty());
        return std::nullopt;
    }
}

// The kinds and numbers of `steps`, in their order.
template <typename Step>
std::vector<std::pair<int, int>> kinds(const std::vector<Step>& steps) {
    std::vector<std::pair<int, int>> out;
    for (const Step& s : steps) out.emplace_back(s.cmd, s.nmb);
    return out;
}

// The window's edits of the steps it read: deleting the step of the row the
// user clicked (1-based; 0 or past the end deletes nothing) removes that step
// and no other, the rest numbered 1..n in stored order; adding a step puts
// it last. A write the file refuses is told and leaves the steps as they
// were.
template <typename Step, typename Load, typename Delete, typename Add>
void checkEdits(const QString& path, const std::vector<Step>& steps, int row, int cmd, int nmb, Load load,
                Delete deleteStep, Add addStep) {
    std::vector<std::pair<int, int>> expected = kinds(steps);
    const bool deletes = row >= 1 && row <= int(steps.size());
    try {
        auto db = plat::Database::open(path);
        try {
            deleteStep(*db, row);
            if (deletes) expected.erase(expected.begin() + (row - 1));
        } catch (const plat::DbError&) {
        }
        const std::vector<Step> after = load(*db);
        FUZZ_CHECK(kinds(after) == expected);
        for (std::size_t k = 0; deletes && k < after.size(); ++k) FUZZ_CHECK(after[k].idx == int(k) + 1);
        try {
            addStep(*db, cmd, nmb);
            expected.emplace_back(cmd, nmb);
        } catch (const plat::DbError&) {
        }
        FUZZ_CHECK(kinds(load(*db)) == expected);
    } catch (const plat::DbError&) {
        // Read again, the file may refuse what it gave the window at first.
    }
}

// A pseudo-random value of n, the same every run.
int spread(int n, int salt) { return int((std::uint32_t(n) * 2654435761u + std::uint32_t(salt) * 40503u) >> 7); }

bool zonepickRuns(const QString& path, fuzzing::Input& in) {
    const auto steps = readSteps<zp::PickStep>(path, [](plat::Database& db) { return zp::loadSteps(db); });
    if (!steps) return false;
    zp::TemplateStats stats;
    stats.Bitnum = 28 + in.choose(9);
    stats.BitnumHou = 12 + in.choose(13);
    // The frequency tables and omission of the history, over every number a
    // table can hold; the saved sets hold numbers past the game too.
    for (int n = 1; n <= zonepick::state::cap::MaxNumber; ++n) stats.gailv.emplace_back(n, spread(n, 1) % 100 / 100.0);
    for (int n = 1; n <= zonepick::state::cap::MaxNumberHou; ++n)
        stats.gailvHou.emplace_back(n, spread(n, 2) % 100 / 100.0);
    const bool drawn = in.choose(4) != 0;
    for (int n = 0; drawn && n <= zonepick::state::cap::MaxNumber; ++n) stats.omission.push_back(spread(n, 3) % 20);
    for (int n = 0; drawn && n <= zonepick::state::cap::MaxNumberHou; ++n)
        stats.omissionHou.push_back(spread(n, 4) % 20);
    const std::vector<int> saved = {0, 3, 3, 17, 36, 37, -1, 1000, 1};
    stats.savedFront = [&saved](int idx) { return idx == 1 ? saved : std::vector<int>{}; };

    zonepick::state::PickState picks;
    const int chosen = in.choose(8);
    for (int k = 0; k < chosen; ++k) {
        (void)picks.front.choose(1 + spread(k, 5) % stats.Bitnum);
        (void)picks.back.choose(1 + spread(k, 6) % stats.BitnumHou);
    }
    bool known = false;
    for (const zp::PickStep& step : *steps) {
        // The window's grid: the kind's caption (none for an unknown kind).
        const bool kind = step.cmd >= 0 && step.cmd <= 8;
        FUZZ_CHECK(zp::stepCaption(step.cmd).isEmpty() != kind);
        known |= kind;
        int ticks = 0;
        zp::runPickTemplate({step}, stats, picks, [&](zp::Zone z, int n) {
            zonepick::state::PickSet& p = z == zp::Zone::Front ? picks.front : picks.back;
            const int size = z == zp::Zone::Front ? stats.Bitnum : stats.BitnumHou;
            FUZZ_CHECK(n >= 1 && n <= size && !p.ChosenFlags[n]);
            FUZZ_CHECK(step.cmd == zp::SavedSelection ? z == zp::Zone::Front
                                                      : (z == zp::Zone::Front) == (step.cmd < 4));
            (void)p.choose(n);
            ++ticks;
        });
        if (!kind) FUZZ_CHECK(ticks == 0);
        const bool frequency = step.cmd == 0 || step.cmd == 1 || step.cmd == 4 || step.cmd == 5;
        if (frequency) FUZZ_CHECK(ticks <= std::max(step.nmb, 0));
        if (step.cmd == zp::SavedSelection) FUZZ_CHECK(ticks <= (step.nmb == 1 ? 4 : 0));
        if (!drawn && kind && !frequency && step.cmd != zp::SavedSelection) FUZZ_CHECK(ticks == 0);
        QString why;
        FUZZ_CHECK(picks.front.invariantHolds(&why) && picks.back.invariantHolds(&why));
    }
    const int row = in.choose(int(steps->size()) + 2);
    checkEdits(path, *steps, row, in.choose(9), in.choose(256) - 128, &zp::loadSteps, &zp::deleteStep, &zp::addStep);
    return known;
}

// The selection's own invariants, and that it keeps to the game's shape.
void checkSelection(const digitpick::state::DigitSelection& s, const digitpick::state::GameShape& shape) {
    for (int p = 1; p <= digitpick::state::cap::MaxPositions; ++p) {
        int flags = 0;
        for (int d = 0; d <= 9; ++d) {
            if (!s.ChosenFlags(p, d)) continue;
            ++flags;
            FUZZ_CHECK(p <= shape.PositionCount && dp::usable(shape, p, d));
            FUZZ_CHECK(s.ChosenDigits(p, s.ChosenOrder(p, d)) == d);
        }
        FUZZ_CHECK(flags == s.ChosenDigitCounts[p]);
        FUZZ_CHECK(s.ChosenText[p] == dp::chosenText(s, p));
    }
}

// How many digits each position holds.
std::array<int, 8> counts(const digitpick::state::DigitSelection& s) {
    std::array<int, 8> out{};
    for (int p = 1; p <= digitpick::state::cap::MaxPositions; ++p) out[std::size_t(p)] = s.ChosenDigitCounts[p];
    return out;
}

bool digitpickRuns(const QString& path, fuzzing::Input& in) {
    namespace ds = digitpick::state;
    const auto steps = readSteps<dp::PickStep>(path, [](plat::Database& db) { return dp::loadSteps(db); });
    if (!steps) return false;
    ds::GameShape shape;
    shape.PositionCount = 3 + in.choose(5);
    shape.LowestDigit = in.choose(2);
    shape.FirstPositionMax = in.choose(2) ? 6 : 9;
    shape.HasSpecialNumber = in.choose(2) == 1;
    shape.SpecialPositionMax = in.choose(10);
    // A history of the game's digits, or none.
    static const auto history = [] {
        auto h = std::make_unique<ds::DrawHistory>();
        h->DrawCount = 40;
        for (int r = 1; r <= h->DrawCount; ++r) {
            h->HistoryDraws(r, 0) = 2016000 + r;
            for (int p = 1; p <= ds::cap::MaxPositions; ++p) h->HistoryDraws(r, p) = spread(r * 8 + p, 7) % 10;
        }
        return h;
    }();
    dp::TemplateInputs inputs;
    if (in.choose(4) != 0) inputs.history = history.get();
    // Set 1 holds digits past every shape too; the others do not exist.
    inputs.savedSet = [](int idx) -> std::optional<dp::SavedSet> {
        if (idx != 1) return std::nullopt;
        dp::SavedSet set;
        set.idx = 1;
        for (int p = 1; p <= ds::cap::MaxPositions; ++p) set.digits[std::size_t(p)] = {0, p, 9, (3 * p) % 10};
        return set;
    };
    ds::DigitSelection s;
    const int chosen = in.choose(8);
    for (int k = 0; k < chosen; ++k) {
        const int p = 1 + spread(k, 8) % shape.PositionCount;
        (void)dp::add(s, shape, p, spread(k, 9) % 10);
    }
    checkSelection(s, shape);
    bool known = false;
    for (const dp::PickStep& step : *steps) {
        const auto kind = dp::kindInfo(step.cmd);
        FUZZ_CHECK(dp::gridText(step.cmd).isEmpty() == !kind);
        known |= bool(kind);
        const std::array<int, 8> before = counts(s);
        dp::runPickTemplate({step}, inputs, shape, s);
        checkSelection(s, shape);
        const std::array<int, 8> after = counts(s);
        for (int p = 1; p <= ds::cap::MaxPositions; ++p) {
            const int added = after[std::size_t(p)] - before[std::size_t(p)];
            if (!kind) FUZZ_CHECK(added == 0);
            if (!kind || kind->family == dp::KindInfo::Saved) continue;
            // Frequency and omission steps only add.
            FUZZ_CHECK(added >= 0);
            if (kind->family == dp::KindInfo::Frequency) {
                FUZZ_CHECK(added <= std::max(step.nmb, 0));
                if (kind->position != 0 && kind->position != p) FUZZ_CHECK(added == 0);
            }
            if (!inputs.history) FUZZ_CHECK(added == 0);
        }
    }
    const int row = in.choose(int(steps->size()) + 2);
    checkEdits(path, *steps, row, in.choose(dp::kStepKinds), in.choose(256) - 128, &dp::loadSteps, &dp::deleteStep,
               &dp::addStep);
    return known;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static fuzzing::Tally tally("fuzz_pick_template", "steps of a known kind run");
    static const QByteArray zpImage = zonepickFixture(QDir(dir.path()).filePath(QStringLiteral("zp.mdb")));
    static const QByteArray dpImage = digitpickFixture(QDir(dir.path()).filePath(QStringLiteral("dp.mdb")));
    fuzzing::Input in(data, size);
    const bool digits = in.choose(2) == 1;
    // The game, the board and the edits: the twelve bytes before the
    // program's, taken from their end as every choice is; the rest is the
    // edit program.
    QByteArray choices;
    for (int k = 0; k < 12; ++k) choices.prepend(char(in.choose(256)));
    fuzzing::Input game(reinterpret_cast<const std::uint8_t*>(choices.constData()), std::size_t(choices.size()));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
    fuzzing::editedCopy(digits ? dpImage : zpImage, path, in.rest());
    tally.ran(digits ? digitpickRuns(path, game) : zonepickRuns(path, game));
    return 0;
}
