/*
 * Hands the prompts and messages for named settings to the shared shell code, and adds a load that
 * catches a database error and tells the user.
 */
#include "zonepick/listwindows/namedsettings.h"

#include "common/platform/db.h"
#include "common/shell/namedsettings.h"

namespace zonepick::listwindows {

std::optional<QString> askSettingsName(plat::Database* db) { return common::askSettingsName(db); }

std::optional<common::PickedSettings> pickSettings(const QString& path, QWidget* parent) {
    return common::pickSettings(path, parent);
}

void tellSettingsNotSaved(const plat::DbError& e) { common::tellSettingsNotSaved(e); }

void tellSettingsNotLoaded(const plat::DbError& e) { common::tellSettingsNotLoaded(e); }

std::optional<filters::FilterSettings> loadSettingsTold(plat::Database& db, const common::PickedSettings& picked) {
    try {
        // Loads by the picked row, not by name. After the call, an empty result may mean a failure
        // already told, so callers just stop.
        return filters::loadFilterSettingsAt(db, picked.row);
    } catch (const plat::DbError& e) {
        tellSettingsNotLoaded(e);
        return std::nullopt;
    }
}

}  // namespace zonepick::listwindows
