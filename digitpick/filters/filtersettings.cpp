/*
 * Converts a FilterSettings to database columns and back. Both writers share panelColumns and
 * differ in which groups they ask for, and a recorded step adds ticks, logic and keep flags.
 * settingsFromRow goes the other way, laying a row over a base and changing only the fields for
 * which the row has a usable value. The parameter table supplies the column names, so both
 * directions stay in step.
 */
#include "digitpick/filters/filtersettings.h"

#include "common/filters/columnvalues.h"
#include "common/platform/db.h"

namespace digitpick::filters {

namespace cf = common::filters;

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

// Expects a row whose keys are already in lower case, as settingsFromRow prepares it; only the
// table's name is lowered here. A value without text leaves `into` alone.
void take(const QVariantMap& row, const char* name, QString& into) {
    const auto it = row.constFind(key(name).toLower());
    if (it == row.constEnd()) return;
    if (const auto t = cf::textOf(*it)) into = *t;
}

std::optional<bool> truth(const QVariantMap& row, const QString& name) {
    const auto it = row.constFind(name);
    return it == row.constEnd() ? std::nullopt : cf::truthOf(*it);
}

}  // namespace

QString tickColumn(int k) { return QStringLiteral("chk%1").arg(k); }

// storeStepColumns writes only names found here, so a column added to integratedStepColumns must
// be added here as well or it is silently dropped.
const QStringList& integratedStepColumnNames() {
    static const QStringList names = [] {
        QStringList l{QStringLiteral("opt36")};
        for (const DigitParamInfo& p : digitParams()) l << key(p.listKey);
        for (const DigitParamInfo& p : digitParams()) l << key(p.lowKey) << key(p.highKey);
        for (int k = 0; k < DigitParamCount; ++k) l << tickColumn(k);
        l << QStringLiteral("ljh") << QStringLiteral("baoliu");
        return l;
    }();
    return names;
}

namespace {

QVariantMap panelColumns(const FilterSettings& s, bool lists, bool bounds) {
    QVariantMap m;
    m.insert(QStringLiteral("opt36"), s.mostProbable ? 1 : 0);
    for (const DigitParamInfo& p : digitParams()) {
        // The arrays are indexed by member, not by the row's place in the parameter table.
        const size_t k = size_t(p.member);
        if (lists) m.insert(key(p.listKey), cf::textValue(s.list[k]));
        if (bounds) {
            m.insert(key(p.lowKey), cf::textValue(s.low[k]));
            m.insert(key(p.highKey), cf::textValue(s.high[k]));
        }
    }
    return m;
}

}  // namespace

QVariantMap settingsColumns(const FilterSettings& s) { return panelColumns(s, true, true); }

QVariantMap integratedStepColumns(const FilterSettings& s) {
    // Exactly one group is written: the lists in most-probable mode, the bounds otherwise.
    QVariantMap m = panelColumns(s, s.mostProbable, !s.mostProbable);
    for (int k = 0; k < DigitParamCount; ++k) m.insert(tickColumn(k), s.ticks[size_t(k)]);
    m.insert(QStringLiteral("ljh"), s.andLogic ? 1 : 0);
    m.insert(QStringLiteral("baoliu"), s.keep ? 1 : 0);
    return m;
}

FilterSettings settingsFromRow(const QVariantMap& in, FilterSettings s) {
    QVariantMap row;
    for (auto it = in.constBegin(); it != in.constEnd(); ++it) row.insert(it.key().toLower(), it.value());
    // Must come before the parameter loop, which picks the group to read by this mode. Without the
    // column, the mode of the base decides.
    if (const auto v = truth(row, QStringLiteral("opt36"))) s.mostProbable = *v;
    for (const DigitParamInfo& p : digitParams()) {
        const size_t k = size_t(p.member);
        if (s.mostProbable) {
            take(row, p.listKey, s.list[k]);
        } else {
            take(row, p.lowKey, s.low[k]);
            take(row, p.highKey, s.high[k]);
        }
    }
    for (int k = 0; k < DigitParamCount; ++k) {
        const auto it = row.constFind(tickColumn(k));
        if (it == row.constEnd()) continue;
        // A stored 3 becomes 0, while a value that int16Of cannot read keeps the tick of the base.
        if (const auto t = cf::int16Of(*it)) s.ticks[size_t(k)] = (*t == 1 || *t == 2) ? *t : 0;
    }
    if (const auto v = truth(row, QStringLiteral("ljh"))) s.andLogic = *v;
    if (const auto v = truth(row, QStringLiteral("baoliu"))) s.keep = *v;
    return s;
}

}  // namespace digitpick::filters
