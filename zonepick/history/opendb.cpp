/*
 * Opens a user's three databases in a fixed order, history, saved picks, then the working file,
 * and repairs what can be repaired on the way. The open functions each return a Failure; for the
 * first two files repairAction turns its condition into a step, Repairer carries the step out, and
 * the file is opened a second time, after which a failure is final. The history must come first
 * because openSaved loads the draws through the history database. Backups, notices and the text to
 * stop with gather in one OpenOutcome, while the open handles live in the State and in
 * Form1Databases.
 */
#include "zonepick/history/opendb.h"

#include "common/base/rownumbers.h"
#include "common/history/dbrepair.h"
#include "common/history/downloads.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/dbversion.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "zonepick/history/dbkinds.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/state/loaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zonepick::history {

// Chooses the repair without touching a file. The order of the tests matters: another version wins
// over everything else, an empty file is replaced in each stage, and only then does the stage
// count. An incomplete history gives OfferRebuild, while incomplete saved picks give
// ReportAndStop.
RepairAction repairAction(OpenStage stage, DbCondition c) {
    if (c == DbCondition::Ok) return RepairAction::None;
    // A file of another version is left exactly as it is, in every stage.
    if (common::isVersionRefusal(c)) return RepairAction::ReportAndStop;
    // An empty file holds nothing: it is as good as missing, in every stage.
    if (c == DbCondition::Empty) return RepairAction::ReplaceEmpty;
    // Past this point a working file that cannot be opened is no reason to stop.
    if (stage == OpenStage::Working) return RepairAction::LeaveUnset;
    switch (c) {
    case DbCondition::FolderMissing: return RepairAction::CreateFolder;
    case DbCondition::FileMissing: return RepairAction::CopyTemplate;
    // Saved picks are the user's too: a damaged file is kept like the history.
    case DbCondition::Damaged: return RepairAction::BackupAndReplace;
    // A history's tables can be calculated again from the draws it holds; saved picks have no such
    // source.
    case DbCondition::TableMissing:
    case DbCondition::Incomplete:
        return stage == OpenStage::History ? RepairAction::OfferRebuild : RepairAction::ReportAndStop;
    default: return RepairAction::ReportAndStop;
    }
}

namespace {
// The tables a history database must hold, each rebuilt from the draws.
const char* const kHistoryTables[] = {"fig",      "figHou", "figQuan",  "Ylqs",     "YlqsHou",
                                      "YlqsQuan", "Gailv",  "GailvHou", "GailvQuan"};
}  // namespace

// Describes what keeps the history from being loaded, or returns an empty text when nothing does.
// Missing tables and disagreeing rows are reported together, since one rebuild deals with both.
QString historyProblem(plat::Database& db) {
    QStringList missing;
    for (const char* t : kHistoryTables)
        if (!db.tableExists(QLatin1String(t))) missing << QLatin1String(t);
    // The parts stay separate until the join, so a lone problem carries no separator.
    QStringList parts;
    if (!missing.isEmpty()) parts << QStringLiteral("缺少数据表%1").arg(missing.join(QStringLiteral("、")));
    const QString rows = state::historyRowsDisagreement(db);
    if (!rows.isEmpty()) parts << rows;
    return parts.join(QStringLiteral(";"));
}

// Gathers each draw from whichever of three tables still holds it. The Idx values of all of them
// form the list of draws, the tables are joined to that list, and each zone is taken from the
// first table that has it whole. If figHou has lost the row of a draw, its back numbers come from
// figQuan. What cannot be completed is counted in `lost`.
StoredDraws recoverStoredDraws(plat::Database& db, int bitnum, int bitnumHou) {
    // One row per Idx of each table (the first stored, should an Idx repeat).
    struct Source {
        const char* table;
        const char* alias;
        bool present;
    };
    // The position in this array is the number col() takes: 0 for fig, 1 for figHou, 2 for
    // figQuan.
    Source sources[] = {{"fig", "f", false}, {"figHou", "h", false}, {"figQuan", "q", false}};
    QStringList ids, joins;
    for (Source& src : sources) {
        const QString t = QLatin1String(src.table);
        // Without an Idx column the rows cannot be matched to draws, so such a table is treated as
        // absent.
        src.present = db.tableExists(t) && db.columnExists(t, QStringLiteral("Idx"));
        if (!src.present) continue;
        const QString q = plat::quoteId(t);
        ids << QStringLiteral("SELECT [Idx] FROM %1 WHERE [Idx] IS NOT NULL").arg(q);
        // Joining only the lowest rowid of each Idx keeps a repeated Idx in one table from
        // multiplying the rows of the result.
        joins << QStringLiteral(
                     "LEFT JOIN (SELECT * FROM %1 WHERE rowid IN (SELECT MIN(rowid) FROM %1 GROUP BY [Idx])) %2 "
                     "ON %2.[Idx] = ids.[Idx]")
                     .arg(q, QLatin1String(src.alias));
    }
    StoredDraws out;
    // With no usable table there is not even a list of draws: the result is empty, with nothing
    // counted as lost.
    if (ids.isEmpty()) return out;
    // A missing table or column becomes NULL rather than being left out, so every value keeps its
    // place in the row and the fixed offsets below stay right.
    auto col = [&](int source, const char* column) {
        const Source& src = sources[source];
        return src.present && db.columnExists(QLatin1String(src.table), QLatin1String(column))
                   ? QStringLiteral("%1.[%2]").arg(QLatin1String(src.alias), QLatin1String(column))
                   : QStringLiteral("NULL");
    };
    // Columns: issue from fig, figHou, figQuan; front from fig, then figQuan;
    // back from figHou, then figQuan.
    QStringList select{col(0, "fig0"), col(1, "fig0"), col(2, "fig0")};
    // The row ends up as 0-2 the issue, 3-7 the front from fig, 8-12 the front from figQuan, 13-14
    // the back from figHou, 15-16 the back from figQuan. The calls of whole() below depend on this
    // layout.
    for (const char* c : {"fig1", "fig2", "fig3", "fig4", "fig5"}) select << col(0, c);
    for (const char* c : {"fig1", "fig2", "fig3", "fig4", "fig5"}) select << col(2, c);
    for (const char* c : {"fig1", "fig2"}) select << col(1, c);
    for (const char* c : {"fig6", "fig7"}) select << col(2, c);
    const QString sql =
        QStringLiteral("SELECT %1 FROM (%2) ids %3 ORDER BY ids.[Idx]")
            .arg(select.join(QStringLiteral(", ")), ids.join(QStringLiteral(" UNION ")), joins.join(QLatin1Char(' ')));
    for (const QVariantList& row : db.rows(sql)) {
        // Copies a group of numbers only as a unit. Stopping halfway may leave some values behind,
        // but the second source then overwrites all of them, and if that fails too the draw is
        // dropped. So a zone is never mixed from two tables.
        auto whole = [&](int first, int count, std::array<int, 7>& into, int at) {
            for (int k = 0; k < count; ++k) {
                const QVariant v = row[first + k];
                bool ok = false;
                const int x = v.toInt(&ok);
                if (!v.isValid() || v.isNull() || !ok) return false;
                into[static_cast<std::size_t>(at + k)] = x;
            }
            return true;
        };
        TextDraw d;
        const bool front = whole(3, 5, d.numbers, 0) || whole(8, 5, d.numbers, 0);
        const bool back = whole(13, 2, d.numbers, 5) || whole(15, 2, d.numbers, 5);
        // The issue read as a downloaded history's check reads it, from the
        // first table that holds one.
        std::optional<std::int32_t> issue;
        for (int k = 0; k < 3 && !issue; ++k) issue = common::storedIssue(row[k]);
        d.issue = issue.value_or(0);
        // Sorting rescues a draw whose only fault is its order: 11 03 19 27 35 passes as 03 11 19
        // 27 35.
        std::sort(d.numbers.begin(), d.numbers.begin() + 5);
        std::sort(d.numbers.begin() + 5, d.numbers.end());
        // The test uses the user's own zone sizes, as storeDraws does; a single draw beyond them
        // would make it refuse the whole rebuild.
        if (!issue || !front || !back || !isValidDraw(d.numbers, bitnum, bitnumHou)) {
            ++out.lost;
            continue;
        }
        out.draws.push_back(d);
    }
    return out;
}

// Hands the creation of missing tables to rebuildHistory as its `prepare` step, so that they exist
// before the old rows are deleted and belong to the same transaction as the new ones.
common::Status rebuildHistoryDatabase(state::State& s, plat::Database& db, const std::vector<TextDraw>& draws) {
    return rebuildHistory(s, db, draws, [](plat::Database& target) {
        QStringList missing;
        for (const char* t : kHistoryTables)
            if (!target.tableExists(QLatin1String(t))) missing << QLatin1String(t);
        // The template is needed only for missing tables; tables that merely disagree are rebuilt
        // without it.
        if (missing.isEmpty()) return;
        const QString templ = plat::shippedFile(QLatin1String(kHistoryTemplate));
        // Thrown as a database error so that it ends the transaction as a failing statement would.
        if (templ.isEmpty())
            throw plat::DbError(plat::dberr::FileMissing,
                                QStringLiteral("template %1 not found").arg(QLatin1String(kHistoryTemplate)));
        // Only the statements are taken from the template, not its rows. Entries without SQL are
        // the indexes SQLite makes by itself, which come back with their table.
        auto source = plat::Database::open(templ, plat::Database::Mode::ReadOnly);
        // The template's own statements: the table first, then its indexes.
        for (const QString& t : missing)
            for (const QVariantList& r :
                 source->rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ?1 "
                                             "AND sql IS NOT NULL ORDER BY type = 'index'"),
                              {t}))
                target.execute(r.value(0).toString());
    });
}

Form1Databases::Form1Databases() = default;
Form1Databases::~Form1Databases() = default;
Form1Databases::Form1Databases(Form1Databases&&) noexcept = default;
Form1Databases& Form1Databases::operator=(Form1Databases&&) noexcept = default;

// These recordsets read from the history database, so openHistory and repair release them before
// they close it.
void Form1Databases::dropFrequencyRecordsets() {
    GailvRecordset.reset();
    GailvHouRecordset.reset();
    GailvQuanRecordset.reset();
}

// The recordsets go first because they read from dbSave. Harmless when nothing is open, so it also
// clears up after an opening that failed halfway.
void Form1Databases::dropSaved() {
    SaveRecordset.reset();
    SaveHouRecordset.reset();
    SaveDanRecordset.reset();
    SaveHouDanRecordset.reset();
    dbSave.reset();
}

namespace {

// The result of one opening. Ok means the stage succeeded; otherwise `detail` holds the message or
// the description of the problem that goes into the text for the user.
struct Failure {
    DbCondition condition = DbCondition::Ok;
    QString detail;
};

// Reads omission figures 1..last from the last row of an omission table;
// a missing column or a NULL leaves its figure as it was.
void readOmission(plat::Recordset& rs, common::Slots<int>& target, int last) {
    // An empty table has no last row to move to; the figures then stay as they are.
    if (rs.recordCount() == 0) return;
    rs.moveLast();
    for (int n = 1; n <= last && target.contains(n); ++n) {
        const QString col = QStringLiteral("ylqs%1").arg(n);
        if (!rs.hasField(col)) continue;
        const QVariant v = rs.field(col);
        bool ok = false;
        const int x = v.toInt(&ok);
        // Only values in the range of a 16-bit integer are taken; 40000 or a text leaves the
        // figure unchanged.
        if (v.isValid() && !v.isNull() && ok && x >= -32768 && x <= 32767) target[n] = x;
    }
}

// How many draws the loaders would read with numbers missing, outside every
// game's range or out of order: rows of fig and figHou are paired in the
// loaders' order, a number column gone leaves every draw without it. A
// number above the user's zone size is one of a size chosen before, and
// stays.
int unreadableDraws(plat::Database& db) {
    // Reads one table as rows of exactly `count` numbers, in the order the loaders use.
    auto numbers = [&db](const char* table, int count) {
        const QString t = QLatin1String(table);
        QStringList cols;
        for (int k = 1; k <= count; ++k) cols << QStringLiteral("fig%1").arg(k);
        std::vector<std::vector<int>> rows;
        bool whole = true;
        for (const QString& c : cols) whole = whole && db.columnExists(t, c);
        const QString order = common::rowOrder(db, t);
        // If a column is gone, selecting NULL still gives one result row for each stored row, so
        // the number of draws is kept while their numbers are set to 0 below.
        const QString what =
            whole ? QStringLiteral("[") + cols.join(QStringLiteral("], [")) + QLatin1Char(']') : QStringLiteral("NULL");
        for (const QVariantList& r :
             db.rows(QStringLiteral("SELECT %1 FROM %2 %3").arg(what, plat::quoteId(t), order))) {
            std::vector<int> n;
            for (const QVariant& v : r) {
                bool ok = false;
                const int x = v.toInt(&ok);
                // 0 lies below the lowest number of either zone, so a missing or unreadable value
                // makes the draw fail the check.
                n.push_back(v.isNull() || !ok ? 0 : x);
            }
            if (!whole) n.assign(std::size_t(count), 0);
            rows.push_back(std::move(n));
        }
        return rows;
    };
    const auto front = numbers("fig", 5), back = numbers("figHou", 2);
    int bad = 0;
    for (std::size_t r = 0; r < front.size(); ++r) {
        std::array<int, 7> d{};
        std::copy(front[r].begin(), front[r].end(), d.begin());
        // A front row without a back row keeps zeros in places 5 and 6 and is counted as bad.
        if (r < back.size()) std::copy(back[r].begin(), back[r].end(), d.begin() + 5);
        // Checked against the widest sizes, 36 and 24, so draws from a larger game chosen before
        // do not call for a rebuild.
        bad += isValidDraw(d, state::cap::MaxNumber, state::cap::MaxNumberHou) ? 0 : 1;
    }
    return bad;
}

// Gives a null pointer when the table is missing or cannot be opened, so the frequency recordsets
// cannot make the opening fail.
std::unique_ptr<plat::Recordset> openIfPresent(plat::Database& db, const char* table) {
    try {
        if (!db.tableExists(QLatin1String(table))) return {};
        return plat::Recordset::openTable(db, QLatin1String(table));
    } catch (const plat::DbError&) {
        return {};
    }
}

// Opens and checks the history, going from the file to its contents: empty file, integrity,
// version, tables, then single draws. The first fault ends the opening. On Incomplete the database
// stays open in s.db for offerRebuild; the other failures leave it closed.
Failure openHistory(state::State& s, Form1Databases& own, common::FileOps& ops) {
    // Closes whatever an earlier attempt left open, since this runs again after a repair.
    own.dropFrequencyRecordsets();
    s.db.closeHistory();
    s.user.UserDbPath = plat::appFolder() + s.user.UserDbRelPath;
    // Must be asked before opening: SQLite accepts a file of zero length as a valid database
    // without tables.
    if (common::isEmptyDatabaseFile(s.user.UserDbPath, ops)) return {DbCondition::Empty, {}};
    try {
        auto db = plat::Database::open(s.user.UserDbPath);
        // The 1 ends the check at the first problem found; a sound database answers with "ok". A
        // damaged one is not yet in s.db and closes when `db` goes out of scope.
        const QString check = db->scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
        if (check.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0) return {DbCondition::Damaged, check};
        // Done before the checks below, so they judge the upgraded tables.
        plat::upgradeDatabase(*db, historyKind());
        s.db.HistoryDb = std::move(db);
        plat::Database& h = *s.db.HistoryDb;
        // Left open for the rebuild.
        if (const QString problem = historyProblem(h); !problem.isEmpty()) return {DbCondition::Incomplete, problem};
        // A draw the loaders cannot take as it stands is rebuilt from what
        // the tables hold of it, as tables that disagree are.
        if (const int bad = unreadableDraws(h); bad > 0)
            return {DbCondition::Incomplete,
                    QStringLiteral("数据表fig、figHou中有%1期的号码不全、超出选号范围或没有按照由小到大的顺序排列")
                        .arg(bad)};
        s.db.YlqsRecordset = plat::Recordset::openTable(h, QStringLiteral("Ylqs"));
        s.db.YlqsHouRecordset = plat::Recordset::openTable(h, QStringLiteral("YlqsHou"));
        s.db.YlqsQuanRecordset = plat::Recordset::openTable(h, QStringLiteral("YlqsQuan"));
    } catch (const plat::DbError& e) {
        s.db.closeHistory();
        return {conditionFor(e.number()), e.message()};
    }
    // From here on a failing step is skipped.
    auto guarded = [](auto&& step) {
        try {
            step();
        } catch (const plat::DbError&) {
        }
    };
    // Every counter of the table, not only those of the current game: the
    // numbers above it keep counting, and a later draw must continue them.
    plat::Database& h = *s.db.HistoryDb;
    guarded([&] { readOmission(*s.db.YlqsRecordset, s.figures.Omission, state::cap::MaxNumber); });
    own.GailvRecordset = openIfPresent(h, "Gailv");
    guarded([&] { readOmission(*s.db.YlqsHouRecordset, s.figures.OmissionHou, state::cap::MaxNumberHou); });
    own.GailvHouRecordset = openIfPresent(h, "GailvHou");
    guarded([&] { readOmission(*s.db.YlqsQuanRecordset, s.figures.OmissionQuan, state::cap::MaxNumber); });
    own.GailvQuanRecordset = openIfPresent(h, "GailvQuan");
    return {};
}

// Opens the saved picks and then loads the draws, which come from the history database:
// s.db.HistoryDb must be open, so the history stage has to succeed first.
Failure openSaved(state::State& s, Form1Databases& own, common::FileOps& ops) {
    own.dropSaved();
    const QString path = QDir(s.user.userFolder()).filePath(QLatin1String(kSavedPicksTemplate));
    if (common::isEmptyDatabaseFile(path, ops)) return {DbCondition::Empty, {}};
    try {
        own.dbSave = plat::Database::open(path);
        plat::Database& d = *own.dbSave;
        plat::upgradeDatabase(d, savedPicksKind());
        own.SaveRecordset = plat::Recordset::openTable(d, QStringLiteral("SAVE"));
        own.SaveHouRecordset = plat::Recordset::openTable(d, QStringLiteral("SAVEHOU"));
        own.SaveDanRecordset = plat::Recordset::openTable(d, QStringLiteral("SAVEdan"));
        own.SaveHouDanRecordset = plat::Recordset::openTable(d, QStringLiteral("SAVEHOUdan"));
    } catch (const plat::DbError& e) {
        own.dropSaved();
        return {conditionFor(e.number()), e.message()};
    }
    plat::Database& h = *s.db.HistoryDb;
    common::Status st;
    // Loads only what is not in memory yet, and the first failing loader keeps the later ones from
    // running. LoadFailed is a condition of its own because the fault lies in the history and not
    // in the saved picks.
    if (!s.history.HistoryLoaded) st = state::loadFigInto(s, h);
    if (st && !s.history.HistoryLoadedHou) st = state::loadFigHouInto(s, h);
    if (st && !s.history.HistoryLoadedQuan) st = state::loadFigQuanInto(s, h);
    if (!st) return {DbCondition::LoadFailed, st.message};
    return {};
}

// Removes the sidecar files before the database itself. SQLite finds journals by the database's
// name, so one left behind could be applied to the fresh copy. If the empty file cannot be
// removed, nothing is copied.
bool replaceEmptyFile(const QString& path, const char* templ, common::FileOps& ops) {
    for (const char* side : common::kDatabaseSidecars)
        if (ops.exists(path + QLatin1String(side))) ops.remove(path + QLatin1String(side));
    return ops.remove(path) && ops.copyTemplate(QLatin1String(templ), path);
}

// A file of another version is the one failure it reports.
Failure openWorking(state::State& s, common::FileOps& ops) {
    const QString path = QDir(s.user.userFolder()).filePath(QLatin1String(kWorkingTemplate));
    // The result is not tested, because a replacement that failed shows up in the opening that
    // follows.
    if (common::isEmptyDatabaseFile(path, ops)) replaceEmptyFile(path, kWorkingTemplate, ops);
    try {
        auto db = plat::Database::open(path);
        plat::upgradeDatabase(*db, workingKind());
        s.db.CombinationDb = std::move(db);
    } catch (const plat::DbError& e) {
        // The list windows open it themselves when they load.
        if (const DbCondition c = conditionFor(e.number()); common::isVersionRefusal(c)) return {c, e.message()};
    }
    return {};
}

QString reasonText(DbCondition c, const QString& file, const QString& detail) {
    return common::openFailureText(c, file, detail);
}

// The saved picks cannot be opened although the history could.
QString savedPicksStopText(state::State& s, DbCondition c, const QString& file, const QString& detail) {
    // A lock, a right or a full disk: the file is sound, and restoring or renaming it would not help.
    if (common::isOutsideTheFile(c) || common::isVersionRefusal(c)) return common::openFailureText(c, file, detail);
    // -1 stands for an unknown count. Only a count that was really read as 0 leads to the text for
    // a user without a history.
    long long draws = -1;
    try {
        if (s.db.HistoryDb) draws = s.db.HistoryDb->rowCount(QStringLiteral("fig"));
    } catch (const plat::DbError&) {
    }
    // Deleting the user is only ever advised to a user without a history.
    if (draws == 0) return QString::fromUtf8(kFatalDbText);
    return plat::withDetails(
        QStringLiteral("保存选号的数据库 %1 无法打开，程序即将退出。您的历史号码没有改动，该文件中的数据也没有改动。\n"
                       "请从备份恢复该文件；或者把它改名后重新进入本用户，程序会新建一个空白的选号数据库("
                       "原来保存的选号在改名后的文件中)。")
            .arg(file),
        detail);
}

// Carries out the repairs for one run of openUserDatabases. It holds only references, so the
// handles it closes and the backups it records are those of the caller.
struct Repairer {
    state::State& s;
    Form1Databases& own;
    common::FileOps& ops;
    OpenOutcome& out;

    QString folder() const { return s.user.userFolder(); }
    QString fileIn(const char* name) const { return QDir(folder()).filePath(QLatin1String(name)); }
    static QString native(const QString& p) { return QDir::toNativeSeparators(p); }

    // Each returns "" when done, else the truthful text to stop with.
    QString createFolder() {
        // Each pair names a template and the place its copy goes to; with the folder gone, all
        // three files are missing together.
        return common::repairCreateFolder(ops, folder(),
                                          {{QLatin1String(kHistoryTemplate), s.user.UserDbPath},
                                           {QLatin1String(kSavedPicksTemplate), fileIn(kSavedPicksTemplate)},
                                           {QLatin1String(kWorkingTemplate), fileIn(kWorkingTemplate)}});
    }

    QString backupAndReplace(const QString& path, const char* templ) {
        common::RepairLog log;
        const QString stop = common::repairBackupAndReplace(ops, path, QLatin1String(templ), log);
        // Recorded before the result is looked at, so a backup already made is reported even when
        // the replacement then fails.
        out.backups << log.backups;
        out.notices << log.notices;
        return stop;
    }

    QString replaceEmpty(const QString& path, const char* templ) {
        return common::repairReplaceEmpty(ops, path, QLatin1String(templ));
    }

    // Repairs what `f` found for the file at `path`; a text when the stage must stop.
    QString repair(OpenStage stage, const Failure& f, const QString& path, const char* templ) {
        // An empty text means the file may be opened again; any other text ends the whole opening.
        switch (repairAction(stage, f.condition)) {
        case RepairAction::CreateFolder: return createFolder();
        case RepairAction::CopyTemplate: return common::repairCopyTemplate(ops, folder(), path, QLatin1String(templ));
        case RepairAction::ReplaceEmpty:
            // The handles are released before the file is replaced, since Windows does not let an
            // open file be removed.
            if (stage == OpenStage::History)
                s.db.closeHistory();
            else
                own.dropSaved();
            return replaceEmpty(path, templ);
        case RepairAction::BackupAndReplace:
            if (stage == OpenStage::History) {
                own.dropFrequencyRecordsets();
                s.db.closeHistory();
            } else {
                own.dropSaved();
            }
            {
                const QString stop = backupAndReplace(path, templ);
                // The template brings a history without the user's draws, so the notice is given a
                // hint based on the user's history text. The test for an empty list is needed
                // because last() requires an entry.
                if (stop.isEmpty() && stage == OpenStage::History && !out.notices.isEmpty())
                    out.notices.last() +=
                        QLatin1Char('\n') + common::historyRestoreHint(historyTextPath(s.user.CurrentUser));
                return stop;
            }
        default:
            // Saved picks have their own wording, because the history is open by then and its draw
            // count decides what the user is advised.
            return stage == OpenStage::History ? reasonText(f.condition, native(path), f.detail)
                                               : savedPicksStopText(s, f.condition, native(path), f.detail);
        }
    }

    // The history holds draws but its tables are missing or disagree. Asks,
    // keeps a copy, rebuilds in place; "" when rebuilt, else the stop text.
    QString offerRebuild(const QString& problem) {
        const QString path = s.user.UserDbPath;
        // Relies on openHistory having left the database open, which it does when it returns
        // Incomplete.
        plat::Database& db = *s.db.HistoryDb;
        StoredDraws stored;
        try {
            stored = recoverStoredDraws(db, s.shape.Bitnum, s.shape.BitnumHou);
        } catch (const plat::DbError& e) {
            s.db.closeHistory();
            return QStringLiteral(
                       "历史数据库 %1 不完整(%2)，读取其中的历史号码时出错，程序即将退出。该文件中的数据没有改动。\n")
                       .arg(native(path), problem) +
                   plat::describeDbFailure(e);
        }
        // Chosen before the question, because the question tells the user the name of the copy.
        const QString backup = common::backupName(path, QStringLiteral("before-rebuild"), ops.now(), ops);
        const int n = static_cast<int>(stored.draws.size());
        // front() and back() are reached only when there are draws. These come in stored order, so
        // they give the first and the last issue.
        QString held =
            n == 0 ? QStringLiteral("其中没有可以恢复的历史号码。")
                   : QStringLiteral("其中保存的%1期历史号码(第%2期至第%3期)可以用来重新计算各项参数、遗漏和概率数据。")
                         .arg(n)
                         .arg(stored.draws.front().issue)
                         .arg(stored.draws.back().issue);
        if (stored.lost > 0)
            held +=
                QStringLiteral("另有%1期的号码不全、超出选号范围或没有期号，无法恢复，重建后不在历史中(备份中仍有)。")
                    .arg(stored.lost);
        const QString question =
            QStringLiteral(
                "历史数据库 %1 不完整：%2。\n\n%3\n\n点击“确定”重建：先把原文件复制保留为 %4，再在原文件中重建。"
                "\n点击“取消”不做任何改动，程序将退出；下次进入本用户时会再次询问。")
                .arg(native(path), problem, held, native(backup));
        // Nothing has been written up to here, so any answer but OK leaves the file as openHistory
        // left it.
        if (plat::prompter().message(question, plat::mb::OKCancel | plat::mb::Question,
                                     QString::fromUtf8(kRebuildTitle)) != plat::mb::OK) {
            s.db.closeHistory();
            return QStringLiteral(
                       "历史数据库 %1 "
                       "没有重建，其中的数据没有改动，历史号码仍在该文件中。程序无法载入不完整的历史数据，即将退出。"
                       "下次进入本用户时可以选择重建。")
                .arg(native(path));
        }
        try {
            // Copies the database as the open connection sees it, including changes still in a
            // journal. It has to come before the rebuild's transaction, because SQLite does not
            // allow VACUUM inside one, and without a copy no rebuild is started.
            db.execute(QStringLiteral("VACUUM INTO ?1"), {backup});
        } catch (const plat::DbError& e) {
            s.db.closeHistory();
            return QStringLiteral(
                       "无法把历史数据库 %1 复制保留为 %2，所以没有重建，程序即将退出。该文件中的数据没有改动。\n")
                       .arg(native(path), native(backup)) +
                   plat::describeDbFailure(e);
        }
        // Noted at once, so the copy is reported even if the rebuild below fails.
        out.backups << backup;
        // An empty list is accepted too: the tables are then made whole without any draw.
        if (common::Status st = rebuildHistoryDatabase(s, db, stored.draws); !st) {
            s.db.closeHistory();
            return QStringLiteral(
                       "历史数据库 %1 重建失败，该文件中的数据保持原样没有改动(复制的 %2 也已保留)，程序即将退出。\n")
                       .arg(native(path), native(backup)) +
                   st.message;
        }
        QString notice =
            QStringLiteral(
                "历史数据库 %1 "
                "已重建：根据其中保存的%2期历史号码重新计算了各项参数、遗漏和概率数据。重建前的原文件已复制保留为 %3。")
                .arg(native(path))
                .arg(n)
                .arg(native(backup));
        if (stored.lost > 0)
            notice += QStringLiteral("有%1期的号码不全、超出选号范围或没有期号，没有恢复，它们仍在保留的原文件中。")
                          .arg(stored.lost);
        out.notices << notice;
        // The loaders read the rebuilt tables afresh.
        s.history.HistoryLoaded = s.history.HistoryLoadedHou = s.history.HistoryLoadedQuan = false;
        return {};
    }

    // Only records the end and its text; the calling code must still return by itself.
    void stop(const QString& text) {
        out.fatal = true;
        out.fatalText = text;
    }
};

}  // namespace

// Runs the stages in order and returns at the first one that cannot be saved. Each repair is
// followed by a single new attempt, so a repair that does not help cannot repeat without end.
OpenOutcome openUserDatabases(state::State& s, Form1Databases& own, common::FileOps& ops) {
    OpenOutcome out;
    Repairer r{s, own, ops, out};
    own.dropSaved();

    // History stage.
    s.user.UserDbPath = plat::appFolder() + s.user.UserDbRelPath;
    Failure f = openHistory(s, own, ops);
    // Handled apart from the other conditions because it needs the user's consent and works inside
    // the open database, while repair() works on files.
    if (f.condition == DbCondition::Incomplete) {
        if (const QString stop = r.offerRebuild(f.detail); !stop.isEmpty()) {
            r.stop(stop);
            return out;
        }
        // Opens the rebuilt file from the start, with every check. If it is still incomplete the
        // user is not asked again, and the program stops.
        f = openHistory(s, own, ops);
        if (f.condition != DbCondition::Ok) {
            r.stop(reasonText(f.condition, QDir::toNativeSeparators(s.user.UserDbPath), f.detail));
            return out;
        }
    } else if (f.condition != DbCondition::Ok) {
        const QString path = s.user.UserDbPath;
        if (const QString stop = r.repair(OpenStage::History, f, path, kHistoryTemplate); !stop.isEmpty()) {
            r.stop(stop);
            return out;
        }
        // The other two files must exist after a history repair; existing ones are kept.
        ops.copyTemplate(QLatin1String(kSavedPicksTemplate), r.fileIn(kSavedPicksTemplate));
        ops.copyTemplate(QLatin1String(kWorkingTemplate), r.fileIn(kWorkingTemplate));
        f = openHistory(s, own, ops);
        // A lock, a missing right or a full disk gets its own text, because installing the program
        // again, as advised below, would not help.
        if (common::isOutsideTheFile(f.condition)) {
            r.stop(reasonText(f.condition, QDir::toNativeSeparators(path), f.detail));
            return out;
        }
        if (f.condition != DbCondition::Ok) {
            QString text =
                QStringLiteral(
                    "历史数据库 %1 已用程序文件夹中的模板重建，但仍无法打开，程序即将退出。请重新安装本程序后再进入。")
                    .arg(QDir::toNativeSeparators(path));
            // Names each copy made on the way, so the user can find the original file although the
            // repair failed.
            for (const QString& b : out.backups)
                text += QStringLiteral("原来的文件保留为 %1。").arg(QDir::toNativeSeparators(b));
            r.stop(plat::withDetails(text, f.detail));
            return out;
        }
    }

    // Saved-picks stage.
    f = openSaved(s, own, ops);
    // Tested before repair() is considered: the saved picks were opened without trouble, and
    // replacing them would not bring back the draws.
    if (f.condition == DbCondition::LoadFailed) {
        r.stop(f.detail + QStringLiteral("\n程序即将退出。历史数据库 %1 保留在原处，其中的历史号码没有改动。")
                              .arg(QDir::toNativeSeparators(s.user.UserDbPath)));
        return out;
    }
    if (f.condition != DbCondition::Ok) {
        const QString path = r.fileIn(kSavedPicksTemplate);
        if (const QString stop = r.repair(OpenStage::SavedPicks, f, path, kSavedPicksTemplate); !stop.isEmpty()) {
            r.stop(stop);
            return out;
        }
        f = openSaved(s, own, ops);
        if (f.condition != DbCondition::Ok) {
            r.stop(savedPicksStopText(s, f.condition, QDir::toNativeSeparators(path), f.detail));
            return out;
        }
    }

    // Working stage: silent but for a file of another version.
    f = openWorking(s, ops);
    // openWorking reports nothing but a file of another version, so any failure here is a reason
    // to stop.
    if (f.condition != DbCondition::Ok) r.stop(f.detail);
    return out;
}

}  // namespace zonepick::history
