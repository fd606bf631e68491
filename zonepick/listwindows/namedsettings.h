#pragma once
// The named filter settings as both list windows keep them: the name asked
// for a save, the name picked for a load, and a save or load that failed
// told in the user's words.

#include "common/platform/alias.h"
#include "common/shell/namedsettings.h"
#include "zonepick/filters/filtersettings.h"

#include <QString>

#include <optional>

class QWidget;

namespace common::platform {
class Database;
class DbError;
}  // namespace common::platform

namespace zonepick::listwindows {

// The name to save under, a time-stamped one offered (one `db` does not hold
// yet, when given); none for Cancel or an empty answer (nothing to find the
// settings by).
std::optional<QString> askSettingsName(plat::Database* db = nullptr);

// The settings picked from those saved in the working database at `path`
// (the name and the row of the line picked); none when the picker is closed
// or the name is empty.
std::optional<common::PickedSettings> pickSettings(const QString& path, QWidget* parent);

void tellSettingsNotSaved(const plat::DbError& e);
void tellSettingsNotLoaded(const plat::DbError& e);

// The settings of the line picked; none when it is gone or the read failed,
// which is told.
std::optional<filters::FilterSettings> loadSettingsTold(plat::Database& db, const common::PickedSettings& picked);

}  // namespace zonepick::listwindows
