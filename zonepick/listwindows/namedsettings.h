#pragma once
// The named filter settings as both list windows keep them: the name asked
// for a save, the name picked for a load, and a save or load that failed
// told in the user's words.

#include "zonepick/filters/filtersettings.h"

#include <QString>

#include <optional>

class QWidget;

namespace plat {
class Database;
class DbError;
}  // namespace plat

namespace zonepick::filters {

// The name to save under, a time-stamped one offered (one `db` does not hold
// yet, when given); none for Cancel or an empty answer (nothing to find the
// settings by).
std::optional<QString> askSettingsName(plat::Database* db = nullptr);

// The name picked from the saved settings of the working database at
// `path`, handed on as the selected filter name too; none when the picker
// is closed or the name is empty.
std::optional<QString> pickSettingsName(const QString& path, QWidget* parent);

void tellSettingsNotSaved(const plat::DbError& e);
void tellSettingsNotLoaded(const plat::DbError& e);

// The settings saved under `name`; none when there are none or the read
// failed, which is told.
std::optional<FilterSettings> loadSettingsTold(plat::Database& db, const QString& name);

}  // namespace zonepick::filters
