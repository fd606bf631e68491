/*
 * Settles which name a save or recall of filter settings uses, and leaves the saving and loading
 * to the caller. For a save, a time-stamped name passes through freeSettingsName and is then
 * offered in a prompt. For a recall, frmFind runs modally and its pick is copied out. Both give
 * nullopt when the user backs out, so the caller must test for it.
 */
#include "common/shell/namedsettings.h"

#include "common/filters/filterrecords.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/shell/frmFind.h"
#include "common/shell/frmnmFind.h"

namespace common {
inline namespace shell {

QString defaultSettingsName(const QDateTime& when) { return timestampName(QStringLiteral("过滤设置保存于"), when); }

// With "A" and "A(2)" taken, "A" gives "A(3)". An empty `taken` skips the check.
QString freeSettingsName(const QString& base, const std::function<bool(const QString&)>& taken) {
    if (!taken || !taken(base)) return base;
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("%1(%2)").arg(base).arg(n);
        if (!taken(name)) return name;
    }
}

std::optional<QString> askSettingsName(plat::Database* db) {
    auto taken = [db](const QString& n) {
        try {
            return db && filters::settingsNameTaken(*db, n);
        } catch (const plat::DbError&) {
            // Answering true here would keep freeSettingsName counting for as long as the database
            // fails.
            return false;  // the offer only: the save tells what fails
        }
    };
    const QString offered = freeSettingsName(defaultSettingsName(QDateTime::currentDateTime()), taken);
    const auto name =
        plat::prompter().inputEx(QStringLiteral("请输入本次的过滤设置名字："), QStringLiteral("过滤设置保存"), offered);
    if (!name || name->isEmpty()) return std::nullopt;
    return name;
}

std::optional<PickedSettings> pickSettings(const QString& path, QWidget* parent) {
    frmFind picker(path, parent);
    picker.exec();
    // The picker is local, so name and row are copied out before it is destroyed.
    if (!picker.picked() || picker.SelectedFilterName.isEmpty()) return std::nullopt;
    return PickedSettings{picker.SelectedFilterName, picker.SelectedRow};
}

void tellSettingsNotSaved(const plat::DbError& e) {
    plat::prompter().message(QStringLiteral("过滤设置没有保存。\n") + plat::describeDbFailure(e),
                             plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("过滤设置保存"));
}

void tellSettingsNotLoaded(const plat::DbError& e) {
    plat::prompter().message(QStringLiteral("过滤设置没有调用。\n") + plat::describeDbFailure(e),
                             plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("调用过滤设置"));
}

}  // namespace shell
}  // namespace common
