/*
 * Fits the shared saved-selection picker to digit games. savedPicksGrid describes the columns of
 * SAVE and how sets are deleted and renamed, the constructor passes that on, and pickSavedSet
 * shows the picker for the current game. Columns, headings and width shares are parallel lists, so
 * all three must keep the same order and length.
 */
#include "digitpick/picking/frmnmFind.h"

#include "digitpick/picking/savedpicks.h"
#include "digitpick/state/state.h"

#include <QDir>

namespace digitpick::picking {

namespace {
common::SavedPicksGrid savedPicksGrid(int positions) {
    common::SavedPicksGrid g;
    g.columns << QStringLiteral("Name");
    for (int p = 1; p <= state::cap::MaxPositions; ++p) g.columns << QStringLiteral("bit%1").arg(p);
    // Field f10 stands in grid column 8, after the name and seven counts, so a grid column is the
    // field number less 2.
    for (int c = 10; c <= 79; ++c) g.columns << QStringLiteral("f%1").arg(c);
    g.columns << QStringLiteral("idx");
    g.headings = savedSetHeadings();
    g.widthShares = {0.3, 0.12, 0.12, 0.12, 0.12, 0.12, 0.12, 0.12};
    for (int c = 8; c <= 77; ++c) g.widthShares.push_back(0.1);
    g.widthShares.push_back(0);  // the serial keeps the grid's own width
    for (int p = positions + 1; p <= state::cap::MaxPositions; ++p) {
        g.hiddenColumns.insert(p);
        // Each position owns ten columns from 8 on: position 5 hides 48..57.
        for (int k = 1; k <= 10; ++k) g.hiddenColumns.insert(8 + (p - 1) * 10 + (k - 1));
    }
    g.deleteByName = [](plat::Database& db, const QString& name) { return picking::deleteByName(db, name); };
    g.renameByName = [](plat::Database& db, const QString& from, const QString& to) {
        return picking::renameByName(db, from, to);
    };
    return g;
}
}  // namespace

QStringList savedSetHeadings() {
    QStringList h{QStringLiteral("选号保存名")};
    for (int p = 1; p <= state::cap::MaxPositions; ++p) h << QStringLiteral("%1位选号个").arg(p);
    // Column 8 is position 1, code 1; column 77 is position 7, code 10.
    for (int c = 8; c <= 77; ++c) h << QStringLiteral("%1位选%2码").arg((c - 8) / 10 + 1).arg((c - 8) % 10 + 1);
    h << QStringLiteral("序号");
    return h;
}

frmnmFind::frmnmFind(const QString& path, int positions, QWidget* parent)
    : common::frmnmFind(path, savedPicksGrid(positions), parent) {}

int pickSavedSet(QWidget* parent) {
    const state::State& s = state::state();
    frmnmFind picker(QDir(s.user.userFolder()).filePath(QStringLiteral("numsave.mdb")), s.shape.PositionCount, parent);
    picker.exec();
    // exec returns once the picker is closed, so the choice is final when read.
    return picker.SelectedSaveRow;
}

}  // namespace digitpick::picking
