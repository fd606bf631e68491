#pragma once
// The stored list fuzz_list_store takes apart: the 5 + 2 bets of 16 + 7
// numbers in two chunks (the second partly filled), put through commands that
// leave every flag block, packed codes of fixed and derived reasons (the
// history filter's, prefixed by an inversion) and the history values, so the
// load's paths across chunks are reached. The harness and fuzz_makeseeds
// build it alike, so a seed's field is the field the harness replaces.
#include "common/betlist/betlist.h"
#include "common/betlist/filters.h"
#include "common/betlist/generate.h"
#include "common/platform/db.h"
#include "common/platform/textio.h"
#include "zonepick/history/import.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace fuzzing {

// The stored fields of a list: the header row and the data of each part.
struct ListRows {
    QByteArray shape;
    long long bets = 0, chunkBets = 0, reasons = 0;
    QByteArray texts;
    QString valKind;
    QByteArray vals;
    long long stamp = 0;
    std::vector<QByteArray> parts;  // chunk by chunk, StoredParts each
};

// What the input may replace: the parts of the first chunk, the header's
// fields, then the parts of the later chunks (FieldCount on).
enum ListField {
    FieldShape = betlist::StoredParts,
    FieldTexts,
    FieldValKind,
    FieldVals,
    FieldBets,
    FieldReasons,
    FieldChunkBets,
    FieldStamp,
    FieldCount
};

inline std::shared_ptr<betlist::BetList> buildFixtureList(plat::Database& db, const QString& historyText) {
    using namespace betlist;
    const std::vector<int> front = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                           back = {1, 2, 3, 4, 5, 6, 7};
    auto r = build(QStringLiteral("zuhe"), Shape::twoZone(35, 12), combinations(front, 16, 5, back, 7, 2), &db);
    if (!r.ok()) return nullptr;
    BetList& l = *r.list;
    const auto read = zonepick::history::readWholeText(plat::splitLines(plat::readText(historyText)), 35, 12);
    std::vector<Draw> latest;
    for (auto it = read.draws.rbegin(); it != read.draws.rend() && latest.size() < 200; ++it)
        latest.push_back({it->issue, pack(it->numbers)});
    ReasonPattern pattern;
    pattern.text(QStringLiteral("与第")).slot(HistoryIssue).text(QStringLiteral("期相同")).slot(HistoryCount);
    if (!runHistoryFilter(l, Zone::Front, 3, latest, pattern).ok()) return nullptr;
    if (!runNumberFilter(l, NumberKind::Conflict, {3, 7}, QStringLiteral("相克号3 7")).ok()) return nullptr;
    if (!l.invertLast(QStringLiteral("上次反选-")).ok()) return nullptr;
    Rule group;
    group.decide = perBet([](Packed b) { return place(b, 0) % 2 == 1; });
    group.outcome = [](std::uint32_t) { return Outcome{-1, ReasonOp::Keep, false, 1}; };
    group.text = [](std::uint32_t) { return QString(); };
    if (!l.run(group, RunOptions{Scope::All, false}).ok()) return nullptr;
    if (!l.toggleManual(5, QStringLiteral("手工删除")).has_value()) return nullptr;
    if (!l.toggleManual(l.size() - 3, QStringLiteral("手工删除")).has_value()) return nullptr;
    return r.list;
}

// The rows of list `name` as `db` holds them.
inline ListRows readListRows(plat::Database& db, const QString& name) {
    ListRows out;
    const auto meta = db.rows(QStringLiteral("SELECT shape, bets, chunkBets, reasons, texts, valKind, vals, stamp"
                                             " FROM zuheMeta WHERE name = ?1"),
                              {name});
    if (meta.empty()) return out;
    const auto& m = meta.front();
    out.shape = m.at(0).toByteArray();
    out.bets = m.at(1).toLongLong();
    out.chunkBets = m.at(2).toLongLong();
    out.reasons = m.at(3).toLongLong();
    out.texts = m.at(4).toByteArray();
    out.valKind = m.at(5).toString();
    out.vals = m.at(6).toByteArray();
    out.stamp = m.at(7).toLongLong();
    for (const auto& row :
         db.rows(QStringLiteral("SELECT data FROM zuheChunk WHERE name = ?1 ORDER BY chunk, part"), {name}))
        out.parts.push_back(row.at(0).toByteArray());
    return out;
}

// The fields of `rows` an input may replace.
inline int fieldCount(const ListRows& rows) { return FieldCount + int(rows.parts.size()) - betlist::StoredParts; }

// The stored part field `f` stands for, -1 for a field of the header.
inline int partOf(int f) {
    if (f < betlist::StoredParts) return f;
    return f < FieldCount ? -1 : betlist::StoredParts + f - FieldCount;
}

// The bytes a seed gives field `f` (a number as its eight bytes).
inline QByteArray fieldBytes(const ListRows& rows, int f) {
    auto word = [](long long v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); };
    if (partOf(f) >= 0) return rows.parts.at(std::size_t(partOf(f)));
    switch (f) {
    case FieldShape: return rows.shape;
    case FieldTexts: return rows.texts;
    case FieldValKind: return rows.valKind.toUtf8();
    case FieldVals: return rows.vals;
    case FieldBets: return word(rows.bets);
    case FieldReasons: return word(rows.reasons);
    case FieldChunkBets: return word(rows.chunkBets);
    default: return word(rows.stamp);
    }
}

}  // namespace fuzzing
