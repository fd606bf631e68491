/*
 * Builds the user's folder path and shuts databases in the order given, emptying each write-ahead
 * log first.
 */
#include "common/shell/usercontext.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"

#include <QDir>

namespace common {
inline namespace shell {

QString UserContext::userFolder() const {
    if (CurrentUser.isEmpty()) return {};
    return QDir(plat::appFolder()).filePath(CurrentUser);
}

void checkpointAndClose(std::initializer_list<std::unique_ptr<plat::Database>*> databases) {
    for (auto* db : databases) {
        if (*db && !(*db)->readOnly()) {
            try {
                (*db)->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            } catch (const plat::DbError&) {
                // Closing below still checkpoints when it is the last connection.
            }
        }
        // Reached for read-only databases and after a failed checkpoint too; an empty pointer
        // stays empty.
        db->reset();
    }
}

}  // namespace shell
}  // namespace common
