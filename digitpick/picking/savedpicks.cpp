/*
 * Converts between the selection board's in-memory digits and rows of the SAVE table, and puts a
 * stored set back on the board. Saving runs from the chosen lists through a SavedSet to column and
 * value pairs and one INSERT; loading rebuilds a SavedSet by column name and drops values it can't
 * use. Recalling goes through one shared routine that toggles digits in saved order, either onto a
 * cleared board or onto what is already chosen. Digits that the current game refuses are collected
 * so that the user can be told about them.
 */
#include "digitpick/picking/savedpicks.h"

#include "common/platform/db.h"
#include "common/shell/frmnmFind.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace digitpick::picking {

namespace {
// Keeps a position count within what SavedSet::digits can index; its slot 0 exists but stays
// unused.
int positionsIn(int positions) { return std::clamp(positions, 0, state::cap::MaxPositions); }

// With `replace` the board is empty first, so each toggle below adds; without it, a toggle removes
// a digit that was already chosen. A digit listed twice in `set` would cancel itself out, which is
// why loadSet drops repeats.
Dropped apply(state::DigitSelection& s, const SavedSet& set, const state::GameShape& shape, bool replace) {
    Dropped dropped;
    // Clears up to MaxPositions, not just the game's count, so nothing stays chosen at a position
    // the current game lacks.
    if (replace)
        for (int p = 1; p <= state::cap::MaxPositions; ++p) clear(s, p);
    for (int p = 1; p <= state::cap::MaxPositions; ++p)
        for (int d : set.digits[static_cast<std::size_t>(p)]) {
            if (!usable(shape, p, d)) {
                // A position the game lacks is not brought back, and not told either.
                if (p <= shape.PositionCount) dropped.digits.emplace_back(p, d);
                continue;
            }
            // toggle appends to the end of the list, so walking the set in saved order restores
            // the click order.
            toggle(s, p, d);
        }
    return dropped;
}
}  // namespace

QString defaultSaveName(const QDateTime& when) { return common::timestampName(QStringLiteral("选号保存于"), when); }

SavedSet toSavedSet(const state::DigitSelection& s, int positions, int idx, const QString& name) {
    SavedSet set;
    set.idx = idx;
    set.name = name;
    for (int p = 1; p <= positionsIn(positions); ++p) set.digits[static_cast<std::size_t>(p)] = chosenList(s, p);
    return set;
}

std::vector<std::pair<QString, int>> savedColumns(const SavedSet& set, int positions) {
    std::vector<std::pair<QString, int>> out;
    for (int p = 1; p <= positionsIn(positions); ++p) {
        const auto& digits = set.digits[static_cast<std::size_t>(p)];
        // Ten columns belong to a position, f<10p> to f<10p + 9>; an eleventh digit would land in
        // the columns of position p + 1. Digits 3, 5, 1 at position 2 give bit2 = 3, f20 = 3, f21
        // = 5, f22 = 1.
        const int count = std::min<int>(static_cast<int>(digits.size()), 10);
        out.emplace_back(QStringLiteral("bit%1").arg(p), count);
        for (int k = 1; k <= count; ++k)
            out.emplace_back(QStringLiteral("f%1").arg(10 * p + k - 1), digits[static_cast<std::size_t>(k - 1)]);
    }
    out.emplace_back(QStringLiteral("idx"), set.idx);
    return out;
}

int nextSaveIdx(plat::Database& db) {
    // COALESCE turns the NULL that MAX gives on an empty table into 0, so the first set gets idx
    // 1.
    return static_cast<int>(db.scalar(QStringLiteral("SELECT COALESCE(MAX(idx), 0) FROM SAVE")).toLongLong() + 1);
}

int saveSelection(plat::Database& db, const QString& name, const state::DigitSelection& s, int positions) {
    // Opened before nextSaveIdx, so reading the largest idx and inserting its successor belong to
    // the same transaction.
    plat::Transaction tx(db);
    const SavedSet set = toSavedSet(s, positions, nextSaveIdx(db), name);
    QStringList cols{QStringLiteral("Name")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{name};
    // Columns, placeholders and values grow in step, because the values are bound by place. Column
    // names can't be bound, so they are joined into the statement text.
    for (const auto& [col, value] : savedColumns(set, positions)) {
        cols << col;
        marks << QStringLiteral("?");
        values << value;
    }
    db.execute(QStringLiteral("INSERT INTO SAVE (") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                   marks.join(QLatin1Char(',')) + QLatin1Char(')'),
               values);
    tx.commit();
    return set.idx;
}

std::optional<SavedSet> loadSet(plat::Database& db, int idx) {
    const auto rows = db.rows(QStringLiteral("SELECT * FROM SAVE WHERE idx = ? LIMIT 1"), {idx});
    if (rows.empty()) return std::nullopt;
    const QStringList cols = db.columns(QStringLiteral("SAVE"));
    std::map<QString, QVariant> row;
    // Pairs values with names by place, which relies on SELECT * returning the columns in the
    // order that columns() lists them. Keys are lower-cased, so the lookups below must use
    // lower-case names.
    for (int c = 0; c < cols.size(); ++c) row[cols[c].toLower()] = rows.front().value(c);
    // A column that is absent, NULL or not convertible to an integer reads as nullopt, so an
    // incomplete row still loads.
    auto value = [&](const QString& name) -> std::optional<int> {
        const auto it = row.find(name);
        if (it == row.end() || it->second.isNull()) return std::nullopt;
        bool ok = false;
        const int v = it->second.toInt(&ok);
        return ok ? std::optional<int>(v) : std::nullopt;
    };
    SavedSet set;
    set.idx = idx;
    set.name = row[QStringLiteral("name")].toString();
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        const int count = value(QStringLiteral("bit%1").arg(p)).value_or(0);
        if (count < 1 || count > 10) continue;
        auto& digits = set.digits[static_cast<std::size_t>(p)];
        for (int k = 1; k <= count; ++k) {
            const auto d = value(QStringLiteral("f%1").arg(10 * p + k - 1));
            // Skipping an entry closes the gap: bit1 = 3 with f10 = 5, f11 = 5, f12 = 2 loads as
            // 5, 2.
            if (!d || *d < 0 || *d > 9 || std::find(digits.begin(), digits.end(), *d) != digits.end()) continue;
            digits.push_back(*d);
        }
    }
    return set;
}

int deleteByName(plat::Database& db, const QString& name) {
    return static_cast<int>(db.execute(QStringLiteral("DELETE FROM SAVE WHERE Name = ?"), {name}));
}

int renameByName(plat::Database& db, const QString& from, const QString& to) {
    return static_cast<int>(db.execute(QStringLiteral("UPDATE SAVE SET Name = ? WHERE Name = ?"), {to, from}));
}

Dropped applyReplace(state::DigitSelection& s, const SavedSet& set, const state::GameShape& shape) {
    return apply(s, set, shape, true);
}
Dropped applyToggle(state::DigitSelection& s, const SavedSet& set, const state::GameShape& shape) {
    return apply(s, set, shape, false);
}

QString droppedText(const Dropped& dropped) {
    // The map puts positions in ascending order, while the digits of a position keep the order
    // they were dropped in: (6,3), (6,8) becomes one line, "第6位 3 8".
    std::map<int, QStringList> byPosition;
    for (const auto& [p, d] : dropped.digits) byPosition[p] << QString::number(d);
    QStringList parts;
    for (const auto& [p, digits] : byPosition)
        parts << QStringLiteral("第%1位 %2").arg(p).arg(digits.join(QLatin1Char(' ')));
    return QStringLiteral("这组选号中有号码不在现在的彩票类型的号码范围内，已经略去：\n") +
           parts.join(QLatin1Char('\n'));
}

}  // namespace digitpick::picking
