#include "zonepick/listwindows/namedsettings.h"

#include "common/platform/db.h"
#include "common/shell/namedsettings.h"
#include "zonepick/state/state.h"

namespace zonepick::listwindows {

std::optional<QString> askSettingsName(plat::Database* db) { return common::askSettingsName(db); }

std::optional<common::PickedSettings> pickSettings(const QString& path, QWidget* parent) {
    const auto picked = common::pickSettings(path, parent);
    if (picked) state::state().handoff.SelectedFilterName = picked->name;
    return picked;
}

void tellSettingsNotSaved(const plat::DbError& e) { common::tellSettingsNotSaved(e); }

void tellSettingsNotLoaded(const plat::DbError& e) { common::tellSettingsNotLoaded(e); }

std::optional<filters::FilterSettings> loadSettingsTold(plat::Database& db, const common::PickedSettings& picked) {
    try {
        return filters::loadFilterSettingsAt(db, picked.row);
    } catch (const plat::DbError& e) {
        tellSettingsNotLoaded(e);
        return std::nullopt;
    }
}

}  // namespace zonepick::listwindows
