#pragma once
// Saved selections in numsave.mdb, table SAVE: one set is one row, Name, the
// count of digits chosen at position p in bit<p> and the k-th of them, in
// click order, in f<10p + k - 1>; idx is the set's serial. A new set takes
// the largest idx plus 1, so serials stay unique after deletes (SAVE's idx
// index is unique as well). Positions above the game's are neither written
// nor brought back.

#include "common/platform/alias.h"
#include "digitpick/picking/selection.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace common::platform {
class Database;
}

namespace digitpick::picking {

struct SavedSet {
    int idx = 0;
    QString name;
    std::array<std::vector<int>, state::cap::MaxPositions + 1> digits;  // [p], p 1..7, in click order

    bool operator==(const SavedSet&) const = default;
};

// "选号保存于yy-m-d日h.m.s秒".
QString defaultSaveName(const QDateTime& when);

// The selection of positions 1..positions as a set with serial idx.
SavedSet toSavedSet(const state::DigitSelection& s, int positions, int idx, const QString& name = {});
// Column name -> value of the row that stores `set` (positions 1..positions).
std::vector<std::pair<QString, int>> savedColumns(const SavedSet& set, int positions);

int nextSaveIdx(plat::Database& db);
// Appends the selection under `name` in one transaction; the new idx. Throws plat::DbError.
int saveSelection(plat::Database& db, const QString& name, const state::DigitSelection& s, int positions);
// The set with that idx: counts outside 0..10, digits outside 0..9 and a digit
// given twice are passed over. nullopt when there is no such row.
std::optional<SavedSet> loadSet(plat::Database& db, int idx);
// Every set named `name` removed / renamed; the rows touched.
int deleteByName(plat::Database& db, const QString& name);
int renameByName(plat::Database& db, const QString& from, const QString& to);

// What a recall left out: digits of the set the game does not take.
struct Dropped {
    std::vector<std::pair<int, int>> digits;  // (position, digit)
    bool empty() const { return digits.empty(); }
};
// Replace: every position cleared, then each saved digit the game takes
// chosen in its saved order.
Dropped applyReplace(state::DigitSelection& s, const SavedSet& set, const state::GameShape& shape);
// Add: each saved digit the game takes toggled into the selection, so a digit
// chosen in both goes (the result is the digits in exactly one of the two).
Dropped applyToggle(state::DigitSelection& s, const SavedSet& set, const state::GameShape& shape);
// "这组选号中有号码超出了现在的彩票类型，已经略去：第6位 3 ..." for the user.
QString droppedText(const Dropped& dropped);

}  // namespace digitpick::picking
