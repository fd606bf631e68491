#include "zonepick/listwindows/namedsettings.h"

#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/shell/frmFind.h"
#include "zonepick/state/state.h"

#include <QDateTime>

namespace zonepick::filters {

std::optional<QString> askSettingsName() {
    const auto name = plat::prompter().inputEx(QStringLiteral("请输入本次的过滤设置名字："), QStringLiteral("过滤设置保存"),
                                               defaultSettingsName(QDateTime::currentDateTime()));
    if (!name || name->isEmpty()) return std::nullopt;
    return name;
}

std::optional<QString> pickSettingsName(const QString& path, QWidget* parent) {
    QString name;
    {
        common::frmFind picker(path, parent);
        picker.exec();
        // Closing the picker picks nothing, whatever was picked before.
        if (!picker.picked()) return std::nullopt;
        name = picker.SelectedFilterName;
    }
    state().handoff.SelectedFilterName = name;
    if (name.isEmpty()) return std::nullopt;
    return name;
}

void tellSettingsNotSaved(const plat::DbError& e) {
    plat::prompter().message(QStringLiteral("过滤设置没有保存。\n") + plat::describeDbFailure(e),
                             plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("过滤设置保存"));
}

void tellSettingsNotLoaded(const plat::DbError& e) {
    plat::prompter().message(QStringLiteral("过滤设置没有调用。\n") + plat::describeDbFailure(e),
                             plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("调用过滤设置"));
}

std::optional<FilterSettings> loadSettingsTold(plat::Database& db, const QString& name) {
    try {
        return loadFilterSettings(db, name);
    } catch (const plat::DbError& e) {
        tellSettingsNotLoaded(e);
        return std::nullopt;
    }
}

}  // namespace zonepick::filters
