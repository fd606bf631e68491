/*
 * Sets up the shared picker with the columns, headings and delete and rename actions for saved
 * picks, and passes the chosen row on to the hand-off state.
 */
#include "zonepick/picking/frmnmFind.h"

#include "zonepick/picking/savedpicks.h"
#include "zonepick/state/state.h"

namespace zonepick::picking {

namespace {
constexpr int kShownNumbers = 28;

common::SavedPicksGrid savedPicksGrid() {
    common::SavedPicksGrid g;
    g.columns = {QStringLiteral("Name"), QStringLiteral("Bit")};
    g.headings = {QStringLiteral("选号保存名"), QStringLiteral("选号个(不含胆)")};
    // Column and heading are added in pairs so that both lists keep the same index; with Name and
    // Bit they reach 30 entries.
    for (int k = 1; k <= kShownNumbers; ++k) {
        g.columns << QStringLiteral("f%1").arg(k);
        g.headings << QStringLiteral("选%1码").arg(k);
    }
    g.widthShares = {0.3, 0.16, 0.08};
    g.deleteByName = [](plat::Database& db, const QString& name) { return picking::deleteByName(db, name); };
    g.renameByName = [](plat::Database& db, const QString& from, const QString& to) {
        return picking::renameByName(db, from, to);
    };
    return g;
}
}  // namespace

frmnmFind::frmnmFind(const QString& path, QWidget* parent) : common::frmnmFind(path, savedPicksGrid(), parent) {}

void frmnmFind::chosen(int idx) { state::state().handoff.SelectedSaveRow = idx; }

}  // namespace zonepick::picking
