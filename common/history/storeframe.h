#pragma once
// The frame every store of new draws runs in, in both programs: one
// transaction on the history database around the deletions, the rows and
// the parameter batch, and the in-memory history and figures put back
// whenever it does not commit, so memory keeps agreeing with the tables.

#include "common/base/checked.h"
#include "common/history/historyrollback.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"

#include <exception>
#include <functional>

namespace common {
inline namespace history {

// Runs `body` in one transaction on `db`. When it refuses or throws, nothing
// is committed and `s.history` and `s.figures` are as they were. The refusal
// is returned as `body` gave it, an exception in the user's words.
template <class State>
Status storeInOneTransaction(State& s, plat::Database& db, const std::function<Status()>& body) {
    HistoryRollback<State> saved(s);
    Status st;
    try {
        plat::Transaction tx(db);
        st = body();
        if (st) tx.commit();
    } catch (const plat::DbError& e) {
        st = Status::refused(plat::describeDbFailure(e));
    } catch (const std::exception& e) {
        st = Status::refused(plat::withDetails(QStringLiteral("保存历史号码时出错。"), QString::fromUtf8(e.what())));
    }
    if (!st) saved.restore();
    return st;
}

}  // namespace history
}  // namespace common
