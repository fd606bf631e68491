#include "common/filters/filterrecords.h"

#include "common/base/rownumbers.h"
#include "common/platform/db.h"

namespace common {
inline namespace filters {

namespace {

std::vector<QVariantMap> query(plat::Database& db, const QString& sql, const QVariantList& params) {
    plat::Statement st(db, sql);
    st.bindAll(params);
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i) names << st.columnName(i);
    std::vector<QVariantMap> out;
    while (st.step()) {
        QVariantList values;
        for (int i = 0; i < st.columnCount(); ++i) values << st.value(i);
        out.push_back(rowMap(names, values));
    }
    return out;
}

void insertRow(plat::Database& db, const QString& table, const RecordColumns& columns) {
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, v] : columns) {
        names << plat::quoteId(name);
        values << v;
        marks << QStringLiteral("?%1").arg(values.size());
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               values);
}

}  // namespace

QVariant rowValue(const QVariantMap& row, const QString& name) { return row.value(name.toLower()); }

void saveSettingsRow(plat::Database& db, const QString& name, const RecordColumns& columns) {
    RecordColumns all{{QStringLiteral("Name"), textValue(name)}};
    all.insert(all.end(), columns.begin(), columns.end());
    insertRow(db, QStringLiteral("Canshu"), all);
}

std::optional<QVariantMap> loadSettingsRow(plat::Database& db, const QString& name, SameName which) {
    const auto rows = query(db,
                            which == SameName::Newest
                                ? QStringLiteral("SELECT * FROM Canshu WHERE Name = ?1 ORDER BY rowid DESC LIMIT 1")
                                : QStringLiteral("SELECT * FROM Canshu WHERE Name = ?1 ORDER BY rowid LIMIT 1"),
                            {textValue(name)});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<QVariantMap> loadSettingsRowAt(plat::Database& db, long long rowid) {
    const auto rows = query(db, QStringLiteral("SELECT * FROM Canshu WHERE rowid = ?1"), {rowid});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

bool settingsNameTaken(plat::Database& db, const QString& name) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM Canshu WHERE Name = ?1"), {textValue(name)}).toLongLong() > 0;
}

long long stepCount(plat::Database& db) { return db.scalar(QStringLiteral("SELECT count(*) FROM moban")).toLongLong(); }

long long appendStepRow(plat::Database& db, const RecordColumns& columns) {
    RecordColumns all{{QStringLiteral("Idx"), largestRowNumber(db, QStringLiteral("moban")) + 1}};
    all.insert(all.end(), columns.begin(), columns.end());
    insertRow(db, QStringLiteral("moban"), all);
    return stepCount(db);
}

std::vector<QVariantMap> readStepRows(plat::Database& db) {
    return query(db, QStringLiteral("SELECT * FROM moban ORDER BY Idx, rowid"), {});
}

std::optional<QVariantMap> readStepRow(plat::Database& db, long long place) {
    if (place < 1) return std::nullopt;
    auto rows = query(db, QStringLiteral("SELECT * FROM moban ORDER BY Idx, rowid LIMIT 1 OFFSET ?1"), {place - 1});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

long long stepRowid(plat::Database& db, long long place) {
    if (place < 1) return 0;
    return db.scalar(QStringLiteral("SELECT rowid FROM moban ORDER BY Idx, rowid LIMIT 1 OFFSET ?1"), {place - 1})
        .toLongLong();
}

bool deleteLastStepRow(plat::Database& db) {
    return db.execute(QStringLiteral(
               "DELETE FROM moban WHERE rowid = (SELECT rowid FROM moban ORDER BY Idx DESC, rowid DESC LIMIT 1)")) > 0;
}

long long clearStepRows(plat::Database& db) { return db.execute(QStringLiteral("DELETE FROM moban")); }

}  // namespace filters
}  // namespace common
