#pragma once
// Opening the signed-in user's databases: the history database, the saved
// picks and the working database, with the recordsets the main window keeps
// open for the process.
//
// The history is the data users care about most, so a failed opening is
// repaired only where the file is missing, empty (0 bytes: it holds nothing)
// or really damaged (not a database, corrupt). A damaged file is never
// deleted: it is renamed beside itself to "<name>.damaged-<yyyyMMdd-hhmmss>"
// before the template takes its place, and the user is told. A history whose
// tables are missing or disagree on their rows is offered a rebuild from the
// draws it holds, in place, after a copy of it is kept beside it; declined,
// the file is left as it was. A lock or a missing right is reported and the
// file is left exactly as it was. No message advises deleting a user who has
// a history, and each says what became of the files.

#include "common/history/dbrepair.h"
#include "common/platform/alias.h"
#include "zonepick/history/import.h"
#include "zonepick/state/state.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace common::platform {
class Database;
class Recordset;
}  // namespace common::platform

namespace zonepick::history {

using common::conditionFor;
using common::DbCondition;
using common::OpenStage;
using common::RepairAction;

RepairAction repairAction(OpenStage stage, DbCondition condition);

// What is wrong with an open history database: its missing tables and
// disagreeing rows, in words for the user; "" when it is whole.
QString historyProblem(plat::Database& db);

// The draws a history database still holds, oldest (lowest Idx) first. A
// draw's numbers come from fig and figHou, or from figQuan where those lack
// it; each zone is sorted. Its issue is the first of fig, figHou and figQuan
// that common::storedIssue reads as one. Draws without an issue, with
// numbers missing or out of range are counted in `lost`.
struct StoredDraws {
    std::vector<TextDraw> draws;
    int lost = 0;
};
StoredDraws recoverStoredDraws(plat::Database& db, int bitnum, int bitnumHou);

// Rebuilds the history database `db` in place from `draws`: the missing
// tables come from the history template, then every per-draw row, omission
// row and frequency row is rewritten, in one transaction.
common::Status rebuildHistoryDatabase(state::State& s, plat::Database& db, const std::vector<TextDraw>& draws);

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

// What the window shows after opening; the fatal text goes under
// "数据库错误". A question (the rebuild offer) is asked while opening,
// through the prompter.
using common::OpenOutcome;

inline const char* const kRebuildTitle = "历史数据库不完整";

inline const char* const kFatalDbText = "数据库读写错误,程序即将退出!请您删除该用户名,然后新建用户进入.";
inline const char* const kFatalDbTitle = "数据库错误";

// Opens the user's databases of `s.user` into `s` and `own`, repairing as
// repairAction says, and runs the loaders whose flags are off. Any database
// open before is closed first (the database download runs it again).
OpenOutcome openUserDatabases(state::State& s, Form1Databases& own, common::FileOps& ops);

}  // namespace zonepick::history
