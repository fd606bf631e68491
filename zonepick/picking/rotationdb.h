#pragma once
// The rotation-matrix database the last rotation submenu opened. The shared
// RotationRecordset may sit on it, so replacing or destroying it drops that
// recordset first.

#include <QString>

#include <memory>

#include "common/platform/alias.h"

namespace common::platform {
class Database;
}

namespace zonepick::picking {

class RotationDbHolder {
public:
    RotationDbHolder();
    ~RotationDbHolder();
    RotationDbHolder(const RotationDbHolder&) = delete;
    RotationDbHolder& operator=(const RotationDbHolder&) = delete;

    // Opens `name` (a file beside the program) read-only; false when it cannot.
    bool open(const QString& name);
    void close();
    plat::Database* get() const { return db_.get(); }
    // Makes `table` the shared RotationRecordset; its row count, or -1 when
    // it cannot be opened (the recordset is then left as it was).
    long long openRecordset(const QString& table);
    // The row count of `table`, or -1 when it is missing.
    long long rowCount(const QString& table);

private:
    std::unique_ptr<plat::Database> db_;
};

}  // namespace zonepick::picking
