/*
 * Keeps sets of picks in four tables, one for each zone's chosen numbers and one for each zone's
 * bankers, whose rows belong together by a common Idx. saveSet writes a row to each table under a
 * new Idx, and loadSet gathers them again. Delete and rename look the name up in SAVE and then
 * reach the four tables by Idx. The writers work inside a transaction and commit at the end, so
 * that a set is not changed in part.
 */
#include "zonepick/picking/savedpicks.h"

#include "common/platform/db.h"

#include <algorithm>

namespace zonepick::picking {

namespace {
// Indexed by SavedPart, as is kPartWords, so both must keep the same order.
constexpr std::array<const char*, 4> kTables{"SAVE", "SAVEHOU", "SAVEdan", "SAVEHOUdan"};
// What each part holds, as the user is told it.
constexpr std::array<const char*, 4> kPartWords{"前区号码", "后区号码", "前区胆码", "后区胆码"};

const state::PickSet& zoneOf(const state::PickState& s, SavedPart part) {
    return part == PartFront || part == PartFrontBankers ? s.front : s.back;
}

std::vector<int> listOf(const state::PickState& s, SavedPart part) {
    const state::PickSet& p = zoneOf(s, part);
    const bool bankers = part == PartFrontBankers || part == PartBackBankers;
    const int count = bankers ? p.BankerCount : p.ChosenCount;
    std::vector<int> out;
    // The lists start at index 1, and the numbers keep the order they have in the picks.
    for (int k = 1; k <= count; ++k) out.push_back(bankers ? p.BankerNumbers[k] : p.ChosenNumbers[k]);
    return out;
}

// Several sets can share a name, so this may return more than one Idx; none means the name is not
// in SAVE.
std::vector<int> idxsNamed(plat::Database& db, const QString& name) {
    std::vector<int> out;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT Idx FROM SAVE WHERE Name = ?"), {name}))
        out.push_back(r.value(0).toInt());
    return out;
}
}  // namespace

QString savedTable(SavedPart part) { return QLatin1String(kTables[static_cast<std::size_t>(part)]); }

int nextSaveIdx(plat::Database& db) {
    // The highest Idx of the four tables counts, not just that of SAVE: with tops 4, 4, 6, 4 the
    // next is 7. Taking 5 could join the new set to rows already stored under that number
    // elsewhere.
    long long top = 0;
    for (const char* t : kTables)
        top = std::max(top,
                       db.scalar(QStringLiteral("SELECT COALESCE(MAX(Idx), 0) FROM ") + plat::quoteId(QLatin1String(t)))
                           .toLongLong());
    return static_cast<int>(top + 1);
}

int saveSet(plat::Database& db, const QString& name, const state::PickState& picks) {
    plat::Transaction tx(db);
    // Read inside the transaction, so that finding the free number and using it belong to the same
    // unit of work.
    const int idx = nextSaveIdx(db);
    for (int part = 0; part < 4; ++part) {
        const auto sp = static_cast<SavedPart>(part);
        // A part without numbers still gets its row, with Bit 0 and no f columns named.
        const std::vector<int> numbers = listOf(picks, sp);
        QStringList cols{QStringLiteral("Name"), QStringLiteral("Bit"), QStringLiteral("Idx")};
        QVariantList values{name, static_cast<int>(numbers.size()), idx};
        // Columns and values grow in step: two numbers give Name, Bit, Idx, f1, f2 and five marks
        // below.
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            cols << QStringLiteral("f%1").arg(k + 1);
            values << numbers[k];
        }
        QStringList marks;
        for (int k = 0; k < cols.size(); ++k) marks << QStringLiteral("?");
        db.execute(QStringLiteral("INSERT INTO ") + plat::quoteId(savedTable(sp)) + QLatin1Char('(') +
                       cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) +
                       QLatin1Char(')'),
                   values);
    }
    tx.commit();
    return idx;
}

// Gives nullopt both when no part has a row and when a row is refused; only the second case fills
// `refused`.
std::optional<SavedSet> loadSet(plat::Database& db, int idx, QString* refused) {
    SavedSet set;
    set.idx = idx;
    bool any = false;
    QString beyond;
    for (int part = 0; part < 4 && beyond.isEmpty(); ++part) {
        const auto sp = static_cast<SavedPart>(part);
        try {
            const auto rows = db.rows(QStringLiteral("SELECT * FROM ") + plat::quoteId(savedTable(sp)) +
                                          QStringLiteral(" WHERE Idx = ? LIMIT 1"),
                                      {idx});
            // A missing row leaves that part empty; one part found is enough for a set.
            if (rows.empty()) continue;
            any = true;
            const QStringList cols = db.columns(savedTable(sp));
            const QVariantList& row = rows.front();
            // The position in `cols` is used as the position in the SELECT * row, so both must
            // list the columns in the same order. Names match in any case.
            auto column = [&](const QString& name) {
                for (int c = 0; c < cols.size(); ++c)
                    if (cols[c].compare(name, Qt::CaseInsensitive) == 0) return c;
                return -1;
            };
            auto col = [&](const QString& name) {
                const int c = column(name);
                return c < 0 ? QVariant() : row.value(c);
            };
            // The name comes from SAVE when its row is read; otherwise the first part with a name
            // that is not empty gives it.
            if (part == PartFront || set.name.isEmpty()) set.name = col(QStringLiteral("Name")).toString();
            // Bit counts the row's numbers, f1 on: a count past its columns is
            // no saved pick (and would run on for as long as it says).
            int columns = 0;
            while (column(QStringLiteral("f%1").arg(columns + 1)) >= 0) ++columns;
            // `columns` stops at the first missing f number, so f1..f28 give 28 and a later column
            // after a gap would not count.
            const QVariant bitValue = col(QStringLiteral("Bit"));
            bool whole = false;
            const qlonglong bit = bitValue.toLongLong(&whole);
            // With 28 columns, 0 and 28 pass while 29, a negative number, an empty cell or text
            // that is no number are refused.
            if (bitValue.isNull() || !whole || bit < 0 || bit > columns) {
                beyond =
                    QStringLiteral(
                        "保存的选号“%1”中%2那一行(表%3，Idx为%4)的号码个数Bit为%5，"
                        "不在这一行的号码列数0至%6之内，这组选号没有调用。")
                        .arg(set.name, QString::fromUtf8(kPartWords[static_cast<std::size_t>(part)]), savedTable(sp),
                             QString::number(idx), bitValue.isNull() ? QStringLiteral("空") : bitValue.toString(),
                             QString::number(columns));
                // One refused row gives up the whole set, including parts already read, because
                // `beyond` is tested after the loop.
                break;
            }
            for (int k = 1; k <= bit; ++k) {
                const QVariant v = col(QStringLiteral("f%1").arg(k));
                // An empty cell is passed over, so a part can end up with fewer numbers than Bit
                // says.
                if (v.isValid() && !v.isNull()) set.parts[static_cast<std::size_t>(part)].push_back(v.toInt());
            }
        } catch (const plat::DbError&) {
            // A part that cannot be read loads nothing; the others still do.
        }
    }
    if (!beyond.isEmpty()) {
        if (refused) *refused = beyond;
        return std::nullopt;
    }
    if (!any) return std::nullopt;
    return set;
}

int deleteByName(plat::Database& db, const QString& name) {
    plat::Transaction tx(db);
    // The Idx list is complete before the first delete, because SAVE, where the names are looked
    // up, is itself among the tables emptied.
    const std::vector<int> idxs = idxsNamed(db, name);
    for (int idx : idxs)
        for (const char* t : kTables)
            db.execute(
                QStringLiteral("DELETE FROM ") + plat::quoteId(QLatin1String(t)) + QStringLiteral(" WHERE Idx = ?"),
                {idx});
    tx.commit();
    // Counts sets, not rows: two sets of that name return 2 although up to eight rows or more
    // went.
    return static_cast<int>(idxs.size());
}

int renameByName(plat::Database& db, const QString& from, const QString& to) {
    plat::Transaction tx(db);
    // The other tables are matched by Idx and not by their own Name, so their rows take the new
    // name even if the old one differed. The result counts the sets found, and 0 means nothing was
    // renamed.
    const std::vector<int> idxs = idxsNamed(db, from);
    for (int idx : idxs)
        for (const char* t : kTables)
            db.execute(QStringLiteral("UPDATE ") + plat::quoteId(QLatin1String(t)) +
                           QStringLiteral(" SET Name = ? WHERE Idx = ?"),
                       {to, idx});
    tx.commit();
    return static_cast<int>(idxs.size());
}

}  // namespace zonepick::picking
