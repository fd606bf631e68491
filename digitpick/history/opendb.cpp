/*
 * Opens the current user's three databases in turn, history, saved picks and working, and repairs
 * from a template what can be repaired. Opener::stage runs an open function, which reports a
 * Failure; recoveryAction turns its condition into a repair, and the open is tried once more. The
 * stored draws are loaded into memory after the saved picks have opened and before the working
 * database is. The history and working databases are kept in the shared state, the saved picks and
 * both recordsets in MainDatabases. What cannot be put right ends as a fatal text in OpenOutcome,
 * and the stages after it are not run.
 */
#include "digitpick/history/opendb.h"

#include "common/base/dbvalues.h"
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/dbversion.h"
#include "common/platform/failuretext.h"
#include "digitpick/history/dbkinds.h"
#include "digitpick/history/historytext.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/state/loaders.h"

#include <QDir>

namespace digitpick::history {

// Decides from stage and condition alone and touches no file, so the whole repair policy can be
// read and changed here.
RepairAction recoveryAction(OpenStage stage, DbCondition c) {
    switch (c) {
    case DbCondition::Ok: return RepairAction::None;
    // An empty file holds nothing: it is as good as missing.
    case DbCondition::Empty: return RepairAction::ReplaceEmpty;
    case DbCondition::FolderMissing:
        // The history is opened first, so a missing folder normally shows there and is made with
        // all its files. A later stage needs just its own file.
        return stage == OpenStage::History ? RepairAction::CreateFolder : RepairAction::CopyTemplate;
    case DbCondition::FileMissing: return RepairAction::CopyTemplate;
    // Every file holds the user's work: a damaged one is kept, never replaced in place.
    case DbCondition::Damaged: return RepairAction::BackupAndReplace;
    // A history without its tables is not a history this program can read.
    case DbCondition::TableMissing:
        // In the other stages the file is left as it is and the user is told.
        return stage == OpenStage::History ? RepairAction::BackupAndReplace : RepairAction::ReportAndStop;
    default: return RepairAction::ReportAndStop;
    }
}

// Position and digit form the column name as 10 * p + d: position 2, digit 5 is read from
// "ylqs25", position 1, digit 0 from "ylqs10". A value that does not convert to a 16-bit integer
// leaves its entry as it was.
void restoreOmission(const std::function<QVariant(const QString& column)>& lastRow,
                     state::PositionDigits<int>& omission) {
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d = 0; d <= 9; ++d)
            if (const auto v = common::toInteger<std::int16_t>(lastRow(QStringLiteral("ylqs%1").arg(10 * p + d))))
                omission(p, d) = *v;
}

MainDatabases::MainDatabases() = default;
// Recordsets go before the databases they were opened on. The history database itself belongs to
// the state and is not closed here.
MainDatabases::~MainDatabases() {
    GailvRecordset.reset();
    dropSaved();
}
MainDatabases::MainDatabases(MainDatabases&&) noexcept = default;
MainDatabases& MainDatabases::operator=(MainDatabases&&) noexcept = default;

// The recordset was opened on *dbSave, so it has to be released first.
void MainDatabases::dropSaved() {
    SaveRecordset.reset();
    dbSave.reset();
}

namespace {

// Tables openHistory insists on; when one is absent the file counts as TableMissing and its name
// goes into the message.
const char* const kHistoryTables[] = {"fig", "Ylqs", "Gailv"};

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Outcome of one attempt to open; as built by default it means success. The detail is the answer
// of the integrity check, the names of missing tables or the database's own error message, and
// ends up in the text shown to the user.
struct Failure {
    DbCondition condition = DbCondition::Ok;
    QString detail;
};

void closeHistory(state::State& s, MainDatabases& own) {
    own.GailvRecordset.reset();
    s.db.closeHistory();
}

// Opens the history, checks it and restores the omission. Until the last step the database is held
// by a local variable, so an early return closes the file before a repair replaces or sets it
// aside.
Failure openHistory(state::State& s, MainDatabases& own, common::FileOps& ops) {
    closeHistory(s, own);
    s.user.UserDbPath = plat::appFolder() + s.user.UserDbRelPath;
    // Asked before opening, because SQLite accepts a file of zero length as a valid new database
    // and the integrity check would find nothing wrong with it.
    if (common::isEmptyDatabaseFile(s.user.UserDbPath, ops)) return {DbCondition::Empty, {}};
    try {
        auto db = plat::Database::open(s.user.UserDbPath);
        // The argument 1 ends the check at the first problem; a sound file answers "ok". It runs
        // before the upgrade so that a damaged file is not altered.
        const QString check = db->scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
        if (check.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0) return {DbCondition::Damaged, check};
        plat::upgradeDatabase(*db, historyKind());
        QStringList missing;
        for (const char* t : kHistoryTables)
            if (!db->tableExists(QLatin1String(t))) missing << QLatin1String(t);
        if (!missing.isEmpty()) return {DbCondition::TableMissing, missing.join(QStringLiteral("、"))};
        own.GailvRecordset = plat::Recordset::openTable(*db, QStringLiteral("Gailv"));
        // Moving the pointer leaves the Database object where it is, so the recordset just opened
        // on it stays valid.
        s.db.HistoryDb = std::move(db);
    } catch (const plat::DbError& e) {
        closeHistory(s, own);
        return {common::conditionFor(e.number()), e.message()};
    }
    // The last row stored is the omission as it stands now.
    try {
        // The highest rowid is the row added last. An empty table, as with a new user, leaves the
        // omission untouched.
        const auto rows = s.db.HistoryDb->rows(QStringLiteral("SELECT * FROM [Ylqs] ORDER BY rowid DESC LIMIT 1"));
        if (!rows.empty()) {
            const QStringList names = s.db.HistoryDb->columns(QStringLiteral("Ylqs"));
            const QVariantList& row = rows.front();
            // Columns are looked up by name, not by place, so their order in the table does not
            // matter. A name that is not found yields an invalid QVariant.
            restoreOmission(
                [&](const QString& column) {
                    for (int i = 0; i < names.size() && i < row.size(); ++i)
                        if (names[i].compare(column, Qt::CaseInsensitive) == 0) return row[i];
                    return QVariant();
                },
                s.figures.Omission);
        }
    } catch (const plat::DbError&) {
        // An omission that cannot be read counts on from zero, as for a new user.
    }
    return {};
}

Failure openSaved(MainDatabases& own, const QString& path, common::FileOps& ops) {
    own.dropSaved();
    if (common::isEmptyDatabaseFile(path, ops)) return {DbCondition::Empty, {}};
    try {
        // Held in own from the start, since the recordset is opened on it. The catch must
        // therefore drop both, or a database without its recordset would remain.
        own.dbSave = plat::Database::open(path);
        plat::upgradeDatabase(*own.dbSave, savedPicksKind());
        own.SaveRecordset = plat::Recordset::openTable(*own.dbSave, QStringLiteral("SAVE"));
    } catch (const plat::DbError& e) {
        own.dropSaved();
        return {common::conditionFor(e.number()), e.message()};
    }
    return {};
}

Failure openWorking(state::State& s, const QString& path, common::FileOps& ops) {
    // Released first and set again only after check and upgrade have succeeded, so after a failure
    // the state holds no working database.
    s.db.CombinationDb.reset();
    if (common::isEmptyDatabaseFile(path, ops)) return {DbCondition::Empty, {}};
    try {
        auto db = plat::Database::open(path);
        const QString check = db->scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
        if (check.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0) return {DbCondition::Damaged, check};
        plat::upgradeDatabase(*db, workingKind());
        s.db.CombinationDb = std::move(db);
    } catch (const plat::DbError& e) {
        return {common::conditionFor(e.number()), e.message()};
    }
    return {};
}

// Carries the references the stages share and writes what they find into out. It lives only within
// openUserDatabases, whose objects it refers to.
struct Opener {
    state::State& s;
    MainDatabases& own;
    common::FileOps& ops;
    OpenOutcome& out;

    QString folder() const { return s.user.userFolder(); }
    QString fileIn(const char* name) const { return QDir(folder()).filePath(QLatin1String(name)); }

    void stop(const QString& text) {
        out.fatal = true;
        out.fatalText = text;
    }

    // Repairs what `f` found at `path`; "" when done, else the text to stop with.
    QString repair(OpenStage stage, const Failure& f, const QString& path, const char* templ) {
        const QString t = QLatin1String(templ);
        switch (recoveryAction(stage, f.condition)) {
        case RepairAction::None: return {};
        case RepairAction::CreateFolder:
            // All three files are made at once. The template names of saved picks and working
            // database serve as the file names in the user's folder too; the history goes to its
            // own path.
            return common::repairCreateFolder(ops, folder(),
                                              {{QLatin1String(kHistoryTemplate), s.user.UserDbPath},
                                               {QLatin1String(kSavedPicksTemplate), fileIn(kSavedPicksTemplate)},
                                               {QLatin1String(kWorkingTemplate), fileIn(kWorkingTemplate)}});
        case RepairAction::CopyTemplate: return common::repairCopyTemplate(ops, folder(), path, t);
        case RepairAction::ReplaceEmpty: return common::repairReplaceEmpty(ops, path, t);
        case RepairAction::BackupAndReplace: {
            common::RepairLog log;
            const QString stopText = common::repairBackupAndReplace(ops, path, t, log);
            out.backups << log.backups;
            // The notices are reworded only when the old file was really set aside, because the
            // text names the copy kept.
            if (stage == OpenStage::History && !log.backups.isEmpty()) {
                for (QString& n : log.notices) {
                    // Say what was wrong: the file is readable, only its tables are missing.
                    if (f.condition == DbCondition::TableMissing)
                        n = QStringLiteral(
                                "历史数据库 %1 缺少数据表%2，不是完整的历史数据库。原文件已保留为 %3，"
                                "程序已用空白模板重建历史数据库。")
                                .arg(native(path), f.detail, native(log.backups.last()));
                    // Added to every history notice, whichever fault it tells of: the user's
                    // history text is the place to get the draws back from after a rebuild with a
                    // blank template.
                    n += QLatin1Char('\n') + common::historyRestoreHint(historyTextPath(s.user.CurrentUser));
                }
            }
            if (stage == OpenStage::Working && !log.backups.isEmpty())
                for (QString& n : log.notices)
                    n += QStringLiteral(
                        "\n新建的工作数据库中没有原来保存的命名过滤设置、过滤模板、组号模板和上次的组号排列，"
                        "它们只在保留的原文件中。");
            out.notices << log.notices;
            // Empty when the rebuild worked. Backups and notices were handed on before this, so
            // they reach the caller even if the program has to stop.
            return stopText;
        }
        default: break;
        }
        // Reached for ReportAndStop, where nothing was changed on disk.
        if (stage == OpenStage::SavedPicks && f.condition == DbCondition::TableMissing)
            return savedPicksStopText(path, f.detail);
        return common::openFailureText(f.condition, path, f.detail);
    }

    // The saved picks cannot be used although the history could.
    QString savedPicksStopText(const QString& path, const QString& detail) const {
        // Deleting the user is only ever advised to a user without a history.
        long long draws = -1;
        try {
            if (s.db.HistoryDb) draws = s.db.HistoryDb->rowCount(QStringLiteral("fig"));
        } catch (const plat::DbError&) {
        }
        if (draws != 0)
            return plat::withDetails(
                QStringLiteral("保存选号的数据库 %1 "
                               "中没有数据表SAVE，无法使用，程序即将退出。您的历史号码没有改动，该文件也没有改动。\n"
                               "请从备份恢复该文件；或者把它改名后重新进入本用户，程序会新建一个空白的选号数据库。")
                    .arg(native(path)),
                detail);
        return plat::withDetails(QString::fromUtf8(kFatalDbText), detail);
    }

    // Opens one stage, repairing once; false when the program must end.
    template <typename Open>
    bool stage(OpenStage which, const QString& path, const char* templ, Open open) {
        Failure f = open();
        if (f.condition == DbCondition::Ok) return true;
        const bool history = which == OpenStage::History;
        if (history) closeHistory(s, own);
        if (const QString text = repair(which, f, path, templ); !text.isEmpty()) {
            stop(text);
            return false;
        }
        // The other files must exist after a history repair; existing ones are kept.
        if (history) {
            // The results are not looked at: a file that is still missing is met again by its own
            // stage.
            ops.copyTemplate(QLatin1String(kSavedPicksTemplate), fileIn(kSavedPicksTemplate));
            ops.copyTemplate(QLatin1String(kWorkingTemplate), fileIn(kWorkingTemplate));
        }
        // The second and last attempt. Its failure ends the program and starts no further repair,
        // so a bad template cannot cause an endless round.
        f = open();
        if (f.condition == DbCondition::Ok) return true;
        // Such a condition does not lie in the rebuilt file, so the user gets the general text and
        // not the advice to reinstall.
        if (common::isOutsideTheFile(f.condition)) {
            stop(common::openFailureText(f.condition, path, f.detail));
            return false;
        }
        QString text =
            QStringLiteral(
                "数据库文件 %1 已用程序文件夹中的模板 %2 重建，但仍无法打开，程序即将退出。请重新安装本程序后再进入。")
                .arg(native(path), QLatin1String(templ));
        for (const QString& b : out.backups) text += QStringLiteral("原来的文件保留为 %1。").arg(native(b));
        stop(plat::withDetails(text, f.detail));
        return false;
    }

    bool loadHistory() {
        // Draws already in memory are kept and not read a second time.
        if (s.history.HistoryLoaded) return true;
        const common::Status st = state::loadFigInto(s, *s.db.HistoryDb);
        if (st) {
            // The omission rows stored may count draws the history does not
            // hold: the omission is what the loaded draws give, as every
            // write of the history reckons it.
            if (s.history.OlderRows > 0)
                setOmission(s.figures, replayOmission(s.history, s.history.DrawCount, s.shape.PositionCount));
            return true;
        }
        // No repair is tried here: the database opened properly, and a rebuild would set the
        // user's draws aside.
        stop(st.message + QStringLiteral("\n程序即将退出。历史数据库 %1 保留在原处，其中的历史号码没有改动。")
                              .arg(native(s.user.UserDbPath)));
        return false;
    }
};

}  // namespace

OpenOutcome openUserDatabases(state::State& s, MainDatabases& own, common::FileOps& ops) {
    OpenOutcome out;
    Opener o{s, own, ops, out};
    // Whatever an earlier call left open is released before the files are looked at.
    own.dropSaved();
    s.db.CombinationDb.reset();
    // Needed before the stage call, which is given this path for its repairs and messages;
    // openHistory sets the same value again.
    s.user.UserDbPath = plat::appFolder() + s.user.UserDbRelPath;

    // The history has to come first: its repair also provides the other two files, and the message
    // on unusable saved picks depends on how many draws it holds.
    if (!o.stage(OpenStage::History, s.user.UserDbPath, kHistoryTemplate, [&] { return openHistory(s, own, ops); }))
        return out;
    const QString saved = o.fileIn(kSavedPicksTemplate);
    if (!o.stage(OpenStage::SavedPicks, saved, kSavedPicksTemplate, [&] { return openSaved(own, saved, ops); }))
        return out;
    if (!o.loadHistory()) return out;
    const QString working = o.fileIn(kWorkingTemplate);
    // The result can be ignored, as nothing follows; a failure is already recorded in out.
    o.stage(OpenStage::Working, working, kWorkingTemplate, [&] { return openWorking(s, working, ops); });
    return out;
}

}  // namespace digitpick::history
