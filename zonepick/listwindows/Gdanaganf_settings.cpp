#include "zonepick/listwindows/Gdanaganf.h"

#include "common/platform/db.h"
#include "zonepick/listwindows/namedsettings.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QLineEdit>

namespace zonepick {

namespace {

// The working database on a connection of this command's own.
std::unique_ptr<plat::Database> openWorking() {
    State& s = state();
    const QString path = s.db.CombinationDb ? s.db.CombinationDb->path()
                                            : QDir(s.user.userFolder()).filePath(QStringLiteral("filnum.mdb"));
    return plat::Database::open(path);
}

// The parameters whose bounds a saved setting holds: every one but the
// sixth position, under the columns of the same parameter of the
// five-plus-two window.
bool stored(six::SixParam m) { return m != six::SixParam::Position6; }
filters::ParamMember memberOf(six::SixParam m) { return filters::ParamMember(int(m)); }

}  // namespace

void Gdanaganf::Command7_Click() {
    const auto name = filters::askSettingsName();
    if (!name) return;
    filters::FilterSettings s;
    for (int k = 0; k < six::SixParamCount; ++k) {
        const auto m = six::SixParam(k);
        if (!stored(m)) continue;
        s.low[size_t(memberOf(m))] = paramBoxes(m)[0]->text();
        s.high[size_t(memberOf(m))] = paramBoxes(m)[1]->text();
    }
    try {
        auto db = openWorking();
        filters::saveFilterSettings(*db, *name, s);
    } catch (const plat::DbError& e) {
        filters::tellSettingsNotSaved(e);
    }
}

void Gdanaganf::Command6_Click() {
    std::unique_ptr<plat::Database> db;
    try {
        db = openWorking();
    } catch (const plat::DbError& e) {
        filters::tellSettingsNotLoaded(e);
        return;
    }
    const auto picked = filters::pickSettings(db->path(), this);
    if (!picked) return;
    const std::optional<filters::FilterSettings> s = filters::loadSettingsTold(*db, *picked);
    if (!s) return;
    // A field without a value (a row of the value-list mode) leaves its box.
    for (int k = 0; k < six::SixParamCount; ++k) {
        const auto m = six::SixParam(k);
        if (!stored(m)) continue;
        if (const auto& v = s->low[size_t(memberOf(m))]) paramBoxes(m)[0]->setText(*v);
        if (const auto& v = s->high[size_t(memberOf(m))]) paramBoxes(m)[1]->setText(*v);
    }
}

}  // namespace zonepick
