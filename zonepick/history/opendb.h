#pragma once
// Opening the signed-in user's databases: the history database, the saved
// picks and the working database, with the recordsets the main window keeps
// open for the process.
//
// The history is the data users care about most, so a failed opening is
// repaired only where the file is missing or really damaged (not a database,
// corrupt). A damaged file is never deleted: it is renamed beside itself to
// "<name>.damaged-<yyyyMMdd-hhmmss>" before the template takes its place,
// and the user is told. A lock, a missing right or a missing table is
// reported and the file is left exactly as it was.

#include "zonepick/state/state.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace plat {
class Database;
class Recordset;
}  // namespace plat

namespace zonepick {

enum class OpenStage { History, SavedPicks, Working };

enum class DbCondition {
    Ok,
    FolderMissing,  // the user folder does not exist
    FileMissing,    // the database file does not exist
    Damaged,        // not a database, or corrupt
    TableMissing,   // a table the stage needs is not there
    Locked,         // busy or locked by another connection
    Permission,     // no right to open or write the file
    LoadFailed,     // a history loader refused the tables
    Other,
};

enum class RepairAction {
    None,               // opened: nothing to repair
    CreateFolder,       // make the user folder and copy the three templates into it
    CopyTemplate,       // copy the stage's template to the missing file
    BackupAndReplace,   // keep the damaged file as a backup, copy the template, tell the user
    ReportAndStop,      // tell the user why, touch no file, end the program
    LeaveUnset,         // working database: open it later, say nothing
};

// The condition of a DbError number (plat::dberr).
DbCondition conditionFor(int dbErrorNumber);
RepairAction repairAction(OpenStage stage, DbCondition condition);

// File operations of the repairs; tests replace them.
class FileOps {
public:
    virtual ~FileOps();
    virtual bool exists(const QString& path);
    virtual bool makeFolder(const QString& path);
    // Copies shipped template `name` to `dest` unless `dest` exists.
    virtual bool copyTemplate(const QString& name, const QString& dest);
    virtual bool rename(const QString& from, const QString& to);
    virtual QDateTime now();
};
FileOps& realFileOps();

// Moves a database file together with its -wal, -shm and -journal files:
// they may hold the file's latest commits and must never be paired with
// another file. All or nothing: when one cannot be moved, those already moved
// go back and the result is false.
bool moveDatabaseFile(const QString& from, const QString& to, FileOps& ops);

// "<path>.damaged-<yyyyMMdd-hhmmss>", with "-2", "-3", ... added while taken.
QString damagedBackupName(const QString& path, const QDateTime& when, FileOps& ops);

// Template file names in the program folder.
inline const char* const kHistoryTemplate = "Lishihaoma.mdb";
inline const char* const kSavedPicksTemplate = "numsave.mdb";
inline const char* const kWorkingTemplate = "filnum.mdb";

// The main window's own databases and recordsets. The frequency recordsets
// sit on state().db.HistoryDb and must go before it is closed.
struct Form1Databases {
    std::unique_ptr<plat::Database> dbSave;
    std::unique_ptr<plat::Recordset> GailvRecordset;
    std::unique_ptr<plat::Recordset> GailvHouRecordset;
    std::unique_ptr<plat::Recordset> GailvQuanRecordset;
    std::unique_ptr<plat::Recordset> SaveRecordset;
    std::unique_ptr<plat::Recordset> SaveHouRecordset;
    std::unique_ptr<plat::Recordset> SaveDanRecordset;
    std::unique_ptr<plat::Recordset> SaveHouDanRecordset;

    Form1Databases();
    ~Form1Databases();
    Form1Databases(Form1Databases&&) noexcept;
    Form1Databases& operator=(Form1Databases&&) noexcept;
    void dropFrequencyRecordsets();
    void dropSaved();
};

// What the window shows after opening: notices first, then the fatal text
// (title "数据库错误") when the program must end.
struct OpenOutcome {
    bool fatal = false;
    QString fatalText;
    QStringList notices;
    // Backups made of damaged files, for the notices and tests.
    QStringList backups;
};

inline const char* const kFatalDbText =
    "数据库读写错误,程序即将退出!请您删除该用户名,然后新建用户进入.";
inline const char* const kFatalDbTitle = "数据库错误";

// Opens the user's databases of `s.user` into `s` and `own`, repairing as
// repairAction says, and runs the loaders whose flags are off. Any database
// open before is closed first (the database download runs it again).
OpenOutcome openUserDatabases(State& s, Form1Databases& own, FileOps& ops);

}  // namespace zonepick
