#pragma once
// Opening the signed-in user's databases of digitpick: the history database
// (tables fig, Ylqs and Gailv), the saved picks (numsave.mdb, table SAVE) and
// the working database (filnum.mdb), with the history loaded into memory.
//
// A missing folder or file, or an empty (0-byte) file, is made from the
// templates beside the program. A file that is damaged, or a history
// database that lacks one of its tables, is never overwritten or deleted: it
// is moved aside with its journals under "<name>.damaged-<stamp>" before the
// template takes its place, and the user is told where it went. A lock, a
// missing right or any other failure is reported and the file left exactly
// as it was; the program then ends. Of a history of more than 4096 draws
// the newest 4096 are loaded, with the omission they give; the older rows
// stay in the file, unread, and no write deletes them but the whole import,
// the clear, the update's refill and a download, which replace the history.

#include "common/history/dbrepair.h"
#include "common/platform/alias.h"
#include "digitpick/state/state.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace common::platform {
class Database;
class Recordset;
}  // namespace common::platform

namespace digitpick::history {

using common::DbCondition;
using common::OpenStage;
using common::RepairAction;

// What opening does about a condition found at a stage.
RepairAction recoveryAction(OpenStage stage, DbCondition condition);

// The omission of positions 1..7 from the last Ylqs row: column
// "ylqs<10p+d>" of position p and digit d. A missing column, a NULL or a
// value that is not a 16-bit number leaves its entry as it was.
void restoreOmission(const std::function<QVariant(const QString& column)>& lastRow,
                     state::PositionDigits<int>& omission);

// Template file names in the program folder.
inline const char* const kHistoryTemplate = "Lishihaoma.mdb";
inline const char* const kSavedPicksTemplate = "numsave.mdb";
inline const char* const kWorkingTemplate = "filnum.mdb";

// The main window's own databases. GailvRecordset sits on the history
// database and must go before it is closed.
struct MainDatabases {
    std::unique_ptr<plat::Database> dbSave;
    std::unique_ptr<plat::Recordset> SaveRecordset;
    std::unique_ptr<plat::Recordset> GailvRecordset;

    MainDatabases();
    ~MainDatabases();
    MainDatabases(MainDatabases&&) noexcept;
    MainDatabases& operator=(MainDatabases&&) noexcept;
    void dropSaved();
};

// What the window shows after opening; the fatal text goes under
// kFatalDbTitle.
using common::OpenOutcome;

inline const char* const kFatalDbText = "数据库读写错误,程序即将退出!请您删除该用户名,然后新建用户进入.";
inline const char* const kFatalDbTitle = "数据库错误";

// Opens the databases of `s.user` into `s` and `own`, repairing as
// recoveryAction says, restores Omission and loads the history when
// HistoryLoaded is off. Anything open before is closed first (a download
// runs it again). `s.shape` must be the user's already: the omission of a
// table longer than the history is reckoned over the game's positions.
OpenOutcome openUserDatabases(state::State& s, MainDatabases& own, common::FileOps& ops);

}  // namespace digitpick::history
