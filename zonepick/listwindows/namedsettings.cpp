#include "zonepick/listwindows/namedsettings.h"

#include "common/platform/db.h"
#include "common/shell/namedsettings.h"
#include "zonepick/state/state.h"

namespace zonepick::filters {

std::optional<QString> askSettingsName(plat::Database* db) { return common::askSettingsName(db); }

std::optional<QString> pickSettingsName(const QString& path, QWidget* parent) {
    const auto name = common::pickSettingsName(path, parent);
    if (name) state().handoff.SelectedFilterName = *name;
    return name;
}

void tellSettingsNotSaved(const plat::DbError& e) { common::tellSettingsNotSaved(e); }

void tellSettingsNotLoaded(const plat::DbError& e) { common::tellSettingsNotLoaded(e); }

std::optional<FilterSettings> loadSettingsTold(plat::Database& db, const QString& name) {
    try {
        return loadFilterSettings(db, name);
    } catch (const plat::DbError& e) {
        tellSettingsNotLoaded(e);
        return std::nullopt;
    }
}

}  // namespace zonepick::filters
