#pragma once
// File operations behind the repair of a user's database at start: a damaged
// file is moved aside with its journals, never deleted, under a stamped name
// that never overwrites an earlier backup.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace common {
inline namespace history {

enum class OpenStage { History, SavedPicks, Working };

// What a main window shows after opening the user's databases: notices
// first, then the fatal text when the program must end.
struct OpenOutcome {
    bool fatal = false;
    QString fatalText;
    QStringList notices;
    // Copies kept of damaged or rebuilt files, for the notices and tests.
    QStringList backups;
};

enum class DbCondition {
    Ok,
    FolderMissing,  // the user folder does not exist
    FileMissing,    // the database file does not exist
    Empty,          // the file has 0 bytes (and no journal holds anything for it)
    Damaged,        // not a database, or corrupt
    TableMissing,   // a table the stage needs is not there
    Locked,         // busy or locked by another connection
    Permission,     // no right to open or write the file
    DiskFull,       // no space left on the disk to open or write the file
    LoadFailed,     // the history loader refused the tables
    Incomplete,     // history tables missing or disagreeing on their rows
    Newer,          // written by a later program (its version above the kind's): refused, untouched
    UpgradeFailed,  // older, and its upgrade failed: left as it was
    Other,
};

enum class RepairAction {
    None,              // opened: nothing to repair
    CreateFolder,      // make the user folder and copy the three templates into it
    CopyTemplate,      // copy the stage's template to the missing file
    ReplaceEmpty,      // remove the empty file, copy the template in its place
    BackupAndReplace,  // keep the damaged file as a backup, copy the template, tell the user
    OfferRebuild,      // history: ask, keep a copy, rebuild the tables from the stored draws
    ReportAndStop,     // tell the user why, touch no file, end the program
    LeaveUnset,        // working database: open it later, say nothing
};

// The condition of a DbError number (plat::dberr).
DbCondition conditionFor(int dbErrorNumber);
// File operations of the repairs; tests replace them.
class FileOps {
public:
    virtual ~FileOps();
    virtual bool exists(const QString& path);
    virtual bool makeFolder(const QString& path);
    // Copies shipped template `name` to `dest` unless `dest` exists.
    virtual bool copyTemplate(const QString& name, const QString& dest);
    virtual bool rename(const QString& from, const QString& to);
    virtual bool remove(const QString& path);
    // Bytes in the file; -1 when it does not exist.
    virtual qint64 size(const QString& path);
    virtual QDateTime now();
};
FileOps& realFileOps();

// The engine's files beside a database: "-wal", "-shm", "-journal".
inline const char* const kDatabaseSidecars[] = {"-wal", "-shm", "-journal"};

// Moves a database file together with its -wal, -shm and -journal files:
// they may hold the file's latest commits and must never be paired with
// another file. All or nothing: when one cannot be moved, those already moved
// go back and the result is false.
bool moveDatabaseFile(const QString& from, const QString& to, FileOps& ops);

// "<path>.<tag>-<yyyyMMdd-hhmmss>", with "-2", "-3", ... added while taken.
QString backupName(const QString& path, const QString& tag, const QDateTime& when, FileOps& ops);
// backupName with the tag "damaged".
QString damagedBackupName(const QString& path, const QDateTime& when, FileOps& ops);

// True for a file of 0 bytes whose -wal and -journal hold nothing either: an
// empty file holds no data, however it came to be.
bool isEmptyDatabaseFile(const QString& path, FileOps& ops);

// The steps of a repair. Each returns "" when done, else the text, for the
// user, to end the program with; the text says what became of the files.
// Paths are shown with native separators.
struct RepairLog {
    QStringList notices;  // what the user is told after a repair that went well
    QStringList backups;  // copies kept of damaged files
};

// Makes the user folder and copies each (template, destination) into it.
QString repairCreateFolder(FileOps& ops, const QString& folder, const std::vector<std::pair<QString, QString>>& copies);
// Copies the template to the missing file, making the folder first if needed.
QString repairCopyTemplate(FileOps& ops, const QString& folder, const QString& path, const QString& templ);
// Moves the damaged file aside with its journals (damagedBackupName), copies
// the template in its place and notes both in `log`.
QString repairBackupAndReplace(FileOps& ops, const QString& path, const QString& templ, RepairLog& log);
// Removes a 0-byte file and its journals and copies the template in its place.
QString repairReplaceEmpty(FileOps& ops, const QString& path, const QString& templ);
// How the draws of a history database rebuilt from its template come back:
// the user's history text (written after every change of the draws) read in
// whole. Names the text when it exists.
QString historyRestoreHint(const QString& historyTextPath);
// Why a file cannot be opened, when nothing is repaired: a lock, a missing
// right, a full disk or anything else; the file is left as it was.
QString openFailureText(DbCondition condition, const QString& path, const QString& detail);
// True for a file refused for its version or its failed upgrade: the
// condition's detail is the whole text for the user, and no repair touches
// the file.
bool isVersionRefusal(DbCondition condition);
// True for the conditions that lie outside the file (a lock, a missing right,
// a full disk): restoring or renaming the file would not help.
bool isOutsideTheFile(DbCondition condition);

}  // namespace history
}  // namespace common
