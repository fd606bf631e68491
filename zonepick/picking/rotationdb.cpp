/*
 * Holds at most one rotation database, opened read-only, and puts the shared RotationRecordset on
 * a table of it. open must succeed before a table can be counted or used; database errors come
 * back as false or -1.
 */
#include "zonepick/picking/rotationdb.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "zonepick/state/state.h"

namespace zonepick::picking {

RotationDbHolder::RotationDbHolder() = default;
RotationDbHolder::~RotationDbHolder() { close(); }

void RotationDbHolder::close() {
    // The recordset goes before the database it may sit on. With no database held, the shared
    // recordset is not touched.
    if (db_) state::state().db.RotationRecordset.reset();
    db_.reset();
}

bool RotationDbHolder::open(const QString& name) {
    // The former database is closed first, so it is gone even when the new one cannot be opened.
    close();
    const QString path = plat::shippedFile(name);
    if (path.isEmpty()) return false;
    try {
        db_ = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    } catch (const plat::DbError&) {
        db_.reset();
    }
    return db_ != nullptr;
}

long long RotationDbHolder::rowCount(const QString& table) {
    if (!db_) return -1;
    try {
        if (!db_->tableExists(table)) return -1;
        return db_->rowCount(table);
    } catch (const plat::DbError&) {
        return -1;
    }
}

long long RotationDbHolder::openRecordset(const QString& table) {
    const long long rows = rowCount(table);
    if (rows < 0) return -1;
    try {
        // The shared recordset is replaced only once openTable has returned, so an exception
        // leaves the old one in place.
        state::state().db.RotationRecordset = plat::Recordset::openTable(*db_, table);
    } catch (const plat::DbError&) {
        return -1;
    }
    return rows;
}

}  // namespace zonepick::picking
