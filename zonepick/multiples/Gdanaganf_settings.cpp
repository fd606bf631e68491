#include "zonepick/multiples/Gdanaganf.h"

#include "common/frmFind.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "zonepick/filters/filtersettings.h"
#include "zonepick/state/state.h"

#include <QDateTime>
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
    const auto name = plat::prompter().inputEx(QStringLiteral("请输入本次的过滤设置名字："), QStringLiteral("过滤设置保存"),
                                               filters::defaultSettingsName(QDateTime::currentDateTime()));
    // Cancel, or no name: nothing to find the settings by, so nothing is saved.
    if (!name || name->isEmpty()) return;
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
        plat::prompter().message(QStringLiteral("过滤设置没有保存。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("过滤设置保存"));
    }
}

void Gdanaganf::Command6_Click() {
    std::unique_ptr<plat::Database> db;
    try {
        db = openWorking();
    } catch (const plat::DbError& e) {
        plat::prompter().message(QStringLiteral("过滤设置没有调用。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("调用过滤设置"));
        return;
    }
    QString name;
    {
        common::frmFind picker(db->path(), this);
        picker.exec();
        // Closing the picker picks nothing, whatever was picked before.
        if (!picker.picked()) return;
        name = picker.SelectedFilterName;
    }
    state().handoff.SelectedFilterName = name;
    if (name.isEmpty()) return;
    std::optional<filters::FilterSettings> s;
    try {
        s = filters::loadFilterSettings(*db, name);
    } catch (const plat::DbError& e) {
        plat::prompter().message(QStringLiteral("过滤设置没有调用。\n") + plat::describeDbFailure(e),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("调用过滤设置"));
        return;
    }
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
