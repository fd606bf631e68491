/*
 * Builds one UPDATE for a template step out of the columns that are both given and on a fixed
 * list.
 */
#include "digitpick/filters/filters_steps.h"

#include "common/filters/filterrecords.h"
#include "common/platform/db.h"
#include "digitpick/filters/filtersettings.h"

#include <QStringList>

namespace digitpick::filters {

void storeStepColumns(plat::Database& db, long long place, const QVariantMap& columns) {
    static const QStringList allowed = [] {
        QStringList l{QStringLiteral("xianhou"), QStringLiteral("sknum"), QStringLiteral("skzu")};
        for (int i = 1; i <= 10; ++i) l << QStringLiteral("sk%1").arg(i);
        return l + integratedStepColumnNames();
    }();
    QStringList sets;
    QVariantList values;
    // Placeholder numbers follow the size of values: given sknum and sk1, they take ?1 and ?2, and
    // the rowid added last takes ?3. Names cannot be bound as parameters, hence the fixed list.
    for (const QString& name : allowed) {
        if (!columns.contains(name)) continue;
        values << columns.value(name);
        sets << QStringLiteral("%1 = ?%2").arg(plat::quoteId(name)).arg(values.size());
    }
    // An UPDATE with an empty SET would be invalid SQL.
    if (sets.isEmpty()) return;
    values << common::filters::stepRowid(db, place);
    db.execute(
        QStringLiteral("UPDATE moban SET %1 WHERE rowid = ?%2").arg(sets.join(QStringLiteral(", "))).arg(values.size()),
        values);
}

}  // namespace digitpick::filters
