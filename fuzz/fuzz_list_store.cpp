// A stored list read whole (betlist::Store::load): the input replaces one
// part of a chunk or one field of the header of a good list, and every
// checksum is sealed again, so the reader's own checks of shape, counts,
// flag blocks, codes, reason texts and sources and value source are what
// stands between the bytes and the list. A list it takes is read bet by bet
// (numbers, flags, reason, value, rank), agrees with itself, and reads back
// the same from the database and after being stored again.
#include "common/betlist/store.h"
#include "common/betlist/storedforms.h"
#include "digitpick/filters/storedkinds.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "fuzz/list_fixture.h"
#include "zonepick/lists/storedkinds.h"

#include <QHash>

#include <sqlite3.h>

#include <bit>
#include <cstring>

namespace {

const QString kName = QStringLiteral("zuhe");

// The store's seal of a header row, as its files are written.
std::uint64_t headerSum(const fuzzing::ListRows& m, std::uint64_t digest) {
    QByteArray all = m.shape;
    auto put = [&](std::uint64_t v) { all.append(reinterpret_cast<const char*>(&v), 8); };
    put(std::uint64_t(m.bets));
    put(std::uint64_t(m.chunkBets));
    put(std::uint64_t(m.reasons));
    put(std::uint64_t(m.texts.size()));
    all += m.texts;
    const QByteArray k = m.valKind.toUtf8();
    put(std::uint64_t(k.size()));
    all += k;
    put(std::uint64_t(m.vals.size()));
    all += m.vals;
    put(std::uint64_t(m.stamp));
    put(digest);
    return betlist::checksum(all.constData(), std::size_t(all.size()), 0x6D657461);
}

void bindBlob(sqlite3_stmt* st, int i, const QByteArray& b) {
    sqlite3_bind_blob64(st, i, b.isEmpty() ? "" : b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
}

// `rows` as list kName of a new database in memory, sealed.
std::unique_ptr<plat::Database> storedDatabase(const QStringList& schema, const fuzzing::ListRows& rows) {
    auto db = plat::Database::memory();
    for (const QString& sql : schema) db->executeScript(sql);
    std::uint64_t digest = 0;
    sqlite3_stmt* st = nullptr;
    FUZZ_CHECK(sqlite3_prepare_v2(db->handle(),
                                  "INSERT INTO zuheChunk (name, chunk, part, data, sum) VALUES (?1, ?2, ?3, ?4, ?5)",
                                  -1, &st, nullptr) == SQLITE_OK);
    for (std::size_t i = 0; i < rows.parts.size(); ++i) {
        const std::size_t chunk = i / betlist::StoredParts;
        const int part = int(i % betlist::StoredParts);
        const QByteArray& data = rows.parts[i];
        const std::uint64_t sum = betlist::checksum(data.constData(), std::size_t(data.size()));
        digest ^= betlist::digestTerm(chunk, part, sum);
        sqlite3_bind_text(st, 1, "zuhe", -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, sqlite3_int64(chunk));
        sqlite3_bind_int(st, 3, part);
        bindBlob(st, 4, data);
        sqlite3_bind_int64(st, 5, sqlite3_int64(sum));
        FUZZ_CHECK(sqlite3_step(st) == SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    FUZZ_CHECK(sqlite3_prepare_v2(db->handle(),
                                  "INSERT INTO zuheMeta (name, shape, bets, chunkBets, reasons, texts, valKind, vals,"
                                  " stamp, digest, sum) VALUES ('zuhe', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                                  -1, &st, nullptr) == SQLITE_OK);
    bindBlob(st, 1, rows.shape);
    sqlite3_bind_int64(st, 2, rows.bets);
    sqlite3_bind_int64(st, 3, rows.chunkBets);
    sqlite3_bind_int64(st, 4, rows.reasons);
    bindBlob(st, 5, rows.texts);
    const QByteArray kind = rows.valKind.toUtf8();
    sqlite3_bind_text(st, 6, kind.constData(), int(kind.size()), SQLITE_TRANSIENT);
    bindBlob(st, 7, rows.vals);
    sqlite3_bind_int64(st, 8, rows.stamp);
    sqlite3_bind_int64(st, 9, sqlite3_int64(digest));
    sqlite3_bind_int64(st, 10, sqlite3_int64(headerSum(rows, digest)));
    FUZZ_CHECK(sqlite3_step(st) == SQLITE_DONE);
    sqlite3_finalize(st);
    return db;
}

// The bets whose reason text, value and rank are read: those next to the
// ends of every chunk, where a load across chunks goes wrong, and every 61st
// (the others', each value a search of the history, would make an input
// take seconds under the sanitizers).
bool readClosely(long long i, long long size) {
    const long long k = (i - 1) % betlist::ChunkBets;
    return k < 256 || k >= betlist::ChunkBets - 256 || i > size - 256 || i % 61 == 0;
}

// Everything a user can see of a list, bet by bet, folded into one number;
// on the way, what the list says of itself must agree.
std::uint64_t walk(const betlist::BetList& l) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&](std::uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h *= 1099511628211ULL;
    };
    FUZZ_CHECK(l.size() >= 0 && l.remaining() >= 0 && l.remaining() <= l.size());
    mix(std::uint64_t(l.size()));
    long long remaining = 0;
    for (long long i = 1; i <= l.size(); ++i) {
        mix(l.bet(i));
        std::uint64_t f = 0;
        for (int k = 0; k < betlist::FlagCount; ++k) f |= std::uint64_t(l.flag(betlist::Flag(k), i)) << k;
        mix(f);
        const std::uint32_t code = l.reasonCode(i);
        FUZZ_CHECK(code < std::max<std::uint32_t>(1, l.reasonTable().size()));
        FUZZ_CHECK(l.keepsReasons() || code == 0);
        mix(code);
        const bool closely = readClosely(i, l.size());
        if (closely) {
            mix(qHash(l.reason(i)));
            const auto v = l.value(i);
            FUZZ_CHECK(v.has_value() == bool(l.values()));
            mix(v ? std::uint64_t(*v) + 1 : 0);
        }
        if (!l.excluded(i)) {
            if (closely) {
                FUZZ_CHECK(l.remainingBefore(i) == remaining);
                FUZZ_CHECK(l.selectRemaining(remaining) == i);
            }
            ++remaining;
        }
    }
    FUZZ_CHECK(remaining == l.remaining());
    FUZZ_CHECK(l.selectRemaining(remaining) == 0);
    FUZZ_CHECK(l.rowCount(betlist::BetList::View::ofRemaining()) == remaining);
    FUZZ_CHECK(l.rowCount(betlist::BetList::View::ofAll()) == l.size());
    mix(std::uint64_t(remaining));
    return h;
}

struct Fixture {
    QStringList schema;
    fuzzing::ListRows rows;
    std::uint64_t print = 0;
    Fixture() {
        zonepick::lists::registerStoredKinds();
        digitpick::filters::registerStoredKinds();
        auto db = plat::Database::memory();
        auto list = fuzzing::buildFixtureList(*db, QString::fromUtf8(FUZZ_DATA_DIR "/real/twozone-35-12-history.txt"));
        FUZZ_CHECK(list);
        for (const auto& r : db->rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name IN"
                                                     " ('zuheMeta', 'zuheChunk') ORDER BY name DESC")))
            schema << r.at(0).toString();
        rows = fuzzing::readListRows(*db, kName);
        FUZZ_CHECK(schema.size() == 2 && rows.parts.size() == 2 * std::size_t(betlist::StoredParts));
        print = walk(*list);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Fixture fixture;
    static fuzzing::Tally tally("fuzz_list_store", "a list loaded");
    fuzzing::Input in(data, size);
    const int field = in.choose(fuzzing::fieldCount(fixture.rows));
    const QByteArray bytes = in.rest();
    fuzzing::ListRows rows = fixture.rows;
    const bool same = bytes == fuzzing::fieldBytes(rows, field);
    long long word = 0;
    std::memcpy(&word, bytes.constData(), std::size_t(std::min<qsizetype>(8, bytes.size())));
    switch (field) {
    case fuzzing::FieldShape: rows.shape = bytes; break;
    case fuzzing::FieldTexts: rows.texts = bytes; break;
    case fuzzing::FieldValKind: rows.valKind = QString::fromUtf8(bytes); break;
    case fuzzing::FieldVals: rows.vals = bytes; break;
    case fuzzing::FieldBets: rows.bets = word; break;
    case fuzzing::FieldReasons: rows.reasons = word; break;
    case fuzzing::FieldChunkBets: rows.chunkBets = word; break;
    case fuzzing::FieldStamp: rows.stamp = word; break;
    default: rows.parts[std::size_t(fuzzing::partOf(field))] = bytes;
    }
    auto db = storedDatabase(fixture.schema, rows);
    const auto r = betlist::Store::load(*db, kName);
    tally.ran(r.status == betlist::Store::LoadResult::Loaded);
    if (r.status != betlist::Store::LoadResult::Loaded) {
        FUZZ_CHECK(!r.list);
        FUZZ_CHECK(r.status == betlist::Store::LoadResult::Damaged && !r.error.isEmpty());
        FUZZ_CHECK(!same);
        return 0;
    }
    FUZZ_CHECK(r.list && r.list->size() == rows.bets);
    const std::uint64_t print = walk(*r.list);
    if (same) FUZZ_CHECK(print == fixture.print);
    // The same rows read again give the same list.
    const auto again = betlist::Store::load(*db, kName);
    FUZZ_CHECK(again.status == betlist::Store::LoadResult::Loaded && walk(*again.list) == print);
    // Stored again, it reads back as it was.
    auto other = plat::Database::memory();
    auto copy = r.list->copy();
    FUZZ_CHECK(copy->attach(*other).ok());
    const auto back = betlist::Store::load(*other, r.list->name());
    FUZZ_CHECK(back.status == betlist::Store::LoadResult::Loaded && walk(*back.list) == print);
    return 0;
}
