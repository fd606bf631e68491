#include "common/usercontext.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"

#include <QDir>

namespace common {

QString UserContext::userFolder() const {
    if (CurrentUser.isEmpty()) return {};
    return QDir(plat::appFolder()).filePath(CurrentUser);
}

void checkpointAndClose(std::initializer_list<std::unique_ptr<plat::Database>*> databases) {
    for (auto* db : databases) {
        // Closing below still checkpoints when it is the last connection.
        if (*db) (*db)->emptyLog();
        db->reset();
    }
}

}  // namespace common
