#pragma once
// Named filter settings as both programs' list windows keep them: the name
// asked for a save (a time-stamped one offered), the name picked for a
// recall through the picker frmFind, and a save or recall that failed told
// in the user's words.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "common/platform/alias.h"

class QWidget;

namespace common::platform {
class Database;
class DbError;
}  // namespace common::platform

namespace common {
inline namespace shell {

// "过滤设置保存于" + "yy-m-d日h.m.s秒".
QString defaultSettingsName(const QDateTime& when);
// `base`, or when `taken` says it is stored already, the first of base + "(2)",
// base + "(3)", ... that is not: two saves within one second are told apart.
QString freeSettingsName(const QString& base, const std::function<bool(const QString&)>& taken);

// The name to save under, the time-stamped one offered (one the named
// settings of `db` do not hold yet, when given); none for Cancel or an empty
// answer, which save nothing.
std::optional<QString> askSettingsName(plat::Database* db = nullptr);

// The settings picked in frmFind from those saved in the working database
// at `path`: the name and the row of the line picked, which is the one to
// recall when several bear that name. None when the picker is closed without
// a pick (whatever an earlier recall picked) or the name is empty.
struct PickedSettings {
    QString name;
    long long row = -1;  // rowid in Canshu
};
std::optional<PickedSettings> pickSettings(const QString& path, QWidget* parent);

void tellSettingsNotSaved(const plat::DbError& e);
void tellSettingsNotLoaded(const plat::DbError& e);

}  // namespace shell
}  // namespace common
