#include "zonepick/listwindows/Gdanaganf.h"

#include "common/platform/db.h"
#include "zonepick/listwindows/namedsettings.h"
#include "zonepick/state/state.h"

#include <QDir>
#include <QLineEdit>

namespace zonepick::listwindows {

namespace {

// The working database on a connection of this command's own.
std::unique_ptr<plat::Database> openWorking() {
    state::State& s = state::state();
    const QString path = s.db.CombinationDb ? s.db.CombinationDb->path()
                                            : QDir(s.user.userFolder()).filePath(QStringLiteral("filnum.mdb"));
    return plat::Database::open(path);
}

// The parameters whose bounds a saved setting holds: every one but the
// sixth position, under the columns of the same parameter of the
// five-plus-two window.
bool stored(lists::six::SixParam m) { return m != lists::six::SixParam::Position6; }
lists::ParamMember memberOf(lists::six::SixParam m) { return lists::ParamMember(int(m)); }

}  // namespace

void Gdanaganf::Command7_Click() {
    const auto name = listwindows::askSettingsName();
    if (!name) return;
    filters::FilterSettings s;
    for (int k = 0; k < lists::six::SixParamCount; ++k) {
        const auto m = lists::six::SixParam(k);
        if (!stored(m)) continue;
        s.low[size_t(memberOf(m))] = paramBoxes(m)[0]->text();
        s.high[size_t(memberOf(m))] = paramBoxes(m)[1]->text();
    }
    try {
        auto db = openWorking();
        filters::saveFilterSettings(*db, *name, s);
    } catch (const plat::DbError& e) {
        listwindows::tellSettingsNotSaved(e);
    }
}

void Gdanaganf::Command6_Click() {
    std::unique_ptr<plat::Database> db;
    try {
        db = openWorking();
    } catch (const plat::DbError& e) {
        listwindows::tellSettingsNotLoaded(e);
        return;
    }
    const auto picked = listwindows::pickSettings(db->path(), this);
    if (!picked) return;
    const std::optional<filters::FilterSettings> s = listwindows::loadSettingsTold(*db, *picked);
    if (!s) return;
    // A field without a value (a row of the value-list mode) leaves its box.
    for (int k = 0; k < lists::six::SixParamCount; ++k) {
        const auto m = lists::six::SixParam(k);
        if (!stored(m)) continue;
        if (const auto& v = s->low[size_t(memberOf(m))]) paramBoxes(m)[0]->setText(*v);
        if (const auto& v = s->high[size_t(memberOf(m))]) paramBoxes(m)[1]->setText(*v);
    }
}

}  // namespace zonepick::listwindows
