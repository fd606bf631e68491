#pragma once
// The parts of either program's process state that every program keeps
// alike: who is using it, and the closing of its databases at the end.

#include "common/platform/alias.h"

#include <QString>

#include <initializer_list>
#include <memory>

namespace common::platform {
class Database;
}  // namespace common::platform

namespace common {
inline namespace shell {

struct UserContext {
    QString CurrentUser;
    QString UserDbRelPath;  // "/<user>/<user>.mdb", relative to the program folder
    QString UserDbPath;

    // The user's folder beside the program; empty before a user has entered.
    QString userFolder() const;
};

// Checkpoints and closes each open database, so that no write-ahead log
// stays beside a file; the recordsets on them must be gone first.
void checkpointAndClose(std::initializer_list<std::unique_ptr<plat::Database>*> databases);

}  // namespace shell
}  // namespace common
