#pragma once
// Saved picks in numsave.mdb: one set is one row in each of SAVE (front
// picks), SAVEHOU (back picks), SAVEdan (front bankers) and SAVEHOUdan (back
// bankers), all with the same Name and Idx. A new set takes one more than the
// largest Idx of the four tables, so an Idx is never reused after a delete,
// and a delete removes all four parts of a set.

#include "common/platform/alias.h"
#include "common/shell/frmnmFind.h"
#include "zonepick/state/state.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace zonepick::picking {

enum SavedPart { PartFront = 0, PartBack = 1, PartFrontBankers = 2, PartBackBankers = 3 };
// "SAVE", "SAVEHOU", "SAVEdan", "SAVEHOUdan".
QString savedTable(SavedPart part);

struct SavedSet {
    int idx = 0;
    QString name;
    std::array<std::vector<int>, 4> parts;  // by SavedPart, in saved order
};

// "选号保存于yy-m-d日h.m.s秒" (and the rename's "选号名字修改于..." with the other head).
using common::timestampName;

int nextSaveIdx(plat::Database& db);
// Writes the four rows in one transaction; the new Idx. Throws plat::DbError.
int saveSet(plat::Database& db, const QString& name, const state::PickState& picks);
// The set with that Idx; parts without a row stay empty. nullopt when no
// table has it, or when a row's Bit is no count from 0 to the row's f
// columns: the set is refused whole, *refused (when given) naming the row.
std::optional<SavedSet> loadSet(plat::Database& db, int idx, QString* refused = nullptr);
// Removes every set whose SAVE name is `name`, all four parts; the sets removed.
int deleteByName(plat::Database& db, const QString& name);
// Renames every set named `from`, in all four tables; the sets renamed.
int renameByName(plat::Database& db, const QString& from, const QString& to);

}  // namespace zonepick::picking
