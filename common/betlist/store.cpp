#include "common/betlist/store.h"

#include "common/betlist/checks.h"
#include "common/betlist/filters.h"
#include "common/betlist/storedforms.h"
#include "common/platform/db.h"

#include <sqlite3.h>

#include <QByteArray>

#include <array>

#include <cstring>
#include <vector>

namespace common::betlist {

namespace {

std::function<void(int)>& hook() {
    static std::function<void(int)> h;
    return h;
}

const QString kMeta = QStringLiteral("zuheMeta");
const QString kChunk = QStringLiteral("zuheChunk");

void ensureTables(plat::Database& db) {
    db.executeScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS zuheMeta (name TEXT PRIMARY KEY COLLATE NOCASE, shape BLOB NOT NULL,"
        " bets INTEGER NOT NULL, chunkBets INTEGER NOT NULL, reasons INTEGER NOT NULL, texts BLOB,"
        " valKind TEXT, vals BLOB, stamp INTEGER NOT NULL, digest INTEGER NOT NULL, sum INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS zuheChunk (name TEXT NOT NULL COLLATE NOCASE, chunk INTEGER NOT NULL,"
        " part INTEGER NOT NULL, data BLOB NOT NULL, sum INTEGER NOT NULL, PRIMARY KEY (name, chunk, part))"));
}

bool tablesExist(plat::Database& db) { return db.tableExists(kMeta) && db.tableExists(kChunk); }

struct MetaFields {
    QByteArray shape;
    long long bets = 0;
    long long chunkBets = ChunkBets;
    int reasons = 1;
    QByteArray texts;
    QString valKind;
    QByteArray vals;
    std::uint64_t stamp = 0;
    std::uint64_t digest = 0;

    std::uint64_t sum() const {
        QByteArray all = shape;
        auto put = [&](std::uint64_t v) { all.append(reinterpret_cast<const char*>(&v), 8); };
        put(std::uint64_t(bets));
        put(std::uint64_t(chunkBets));
        put(std::uint64_t(reasons));
        put(std::uint64_t(texts.size()));
        all += texts;
        const QByteArray k = valKind.toUtf8();
        put(std::uint64_t(k.size()));
        all += k;
        put(std::uint64_t(vals.size()));
        all += vals;
        put(stamp);
        put(digest);
        return checksum(all.constData(), size_t(all.size()), 0x6D657461);
    }
};

// A raw statement, for blobs bound without copies.
class Raw {
public:
    Raw(plat::Database& db, const QString& sql) : db_(db) {
        const QByteArray u = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db.handle(), u.constData(), -1, &st_, nullptr);
        if (rc != SQLITE_OK) db.fail(rc, QStringLiteral("prepare"));
    }
    ~Raw() { sqlite3_finalize(st_); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    sqlite3_stmt* operator*() const { return st_; }
    void text(int i, const QString& s) {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void blob(int i, const void* p, std::size_t n) {
        sqlite3_bind_blob64(st_, i, p ? p : "", sqlite3_uint64(n), SQLITE_STATIC);
    }
    void i64(int i, std::uint64_t v) { sqlite3_bind_int64(st_, i, sqlite3_int64(v)); }
    void run(const char* what) {
        const int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE) db_.fail(rc, QString::fromLatin1(what));
    }

private:
    plat::Database& db_;
    sqlite3_stmt* st_ = nullptr;
};

// betlist_undo_sum(chunk) on the connection while it lives: the sum the
// undo copy of `chunk` is to carry, from `sums` (kParts a chunk); NULL for a
// chunk past them, which no row's sum equals.
class UndoSums {
public:
    UndoSums(plat::Database& db, const std::vector<std::uint64_t>& sums) : db_(db), sums_(sums) {
        const int rc = sqlite3_create_function_v2(db.handle(), kName, 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, &call,
                                                  nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) db.fail(rc, QStringLiteral("write list state"));
    }
    ~UndoSums() {
        sqlite3_create_function_v2(db_.handle(), kName, 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    UndoSums(const UndoSums&) = delete;
    UndoSums& operator=(const UndoSums&) = delete;

private:
    static constexpr const char* kName = "betlist_undo_sum";
    static void call(sqlite3_context* ctx, int, sqlite3_value** argv) {
        const auto* self = static_cast<const UndoSums*>(sqlite3_user_data(ctx));
        const sqlite3_int64 chunk = sqlite3_value_int64(argv[0]);
        const std::size_t at = std::size_t(chunk) * kParts + std::size_t(kUndoPart);
        if (chunk < 0 || at >= self->sums_.size()) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_int64(ctx, sqlite3_int64(self->sums_[at]));
    }
    plat::Database& db_;
    const std::vector<std::uint64_t>& sums_;
};

// BEGIN IMMEDIATE .. COMMIT, rolled back unless committed. The log the
// write leaves is copied into the file before the command returns, so the
// log never holds more than one command's write, the command's time
// includes the copy, and a committed command is on disk when it returns.
// A failed write empties the log too: after a full disk nothing of it stays.
class WriteTx {
public:
    explicit WriteTx(plat::Database& db) : db_(db) {
        if (db.inTransaction())
            throw plat::DbError(plat::dberr::Engine, QStringLiteral("a list is written in a transaction of its own"));
        db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~WriteTx() {
        if (done_) return;
        try {
            db_.rollback();
        } catch (...) {
        }
        db_.emptyLog();
    }
    void commit() {
        if (hook()) hook()(-1);
        // The commit itself does not copy: the copy below does.
        const int pages = db_.scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt();
        sqlite3_wal_autocheckpoint(db_.handle(), 0);
        try {
            db_.commit();
        } catch (...) {
            sqlite3_wal_autocheckpoint(db_.handle(), pages);
            throw;
        }
        sqlite3_wal_autocheckpoint(db_.handle(), pages);
        done_ = true;
        if (hook()) hook()(-2);
        // A copy that fails leaves the command committed in the log; the
        // next write or the close copies it.
        db_.checkpoint();
        if (hook()) hook()(-3);
    }

private:
    plat::Database& db_;
    bool done_ = false;
};

void writeMeta(plat::Database& db, const QString& name, MetaFields& m, bool insert, std::uint64_t expectStamp) {
    // The same values in both statements; the update also checks that the
    // stored list is still the one this list was read as.
    Raw st(db, insert ? QStringLiteral("INSERT OR REPLACE INTO zuheMeta (name, shape, bets, chunkBets, reasons, texts,"
                                       " valKind, vals, stamp, digest, sum) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8,"
                                       " ?9, ?10, ?11)")
                      : QStringLiteral("UPDATE zuheMeta SET shape = ?2, bets = ?3, chunkBets = ?4, reasons = ?5,"
                                       " texts = ?6, valKind = ?7, vals = ?8, stamp = ?9, digest = ?10, sum = ?11"
                                       " WHERE name = ?1 AND stamp = ?12"));
    st.text(1, name);
    st.blob(2, m.shape.constData(), size_t(m.shape.size()));
    st.i64(3, std::uint64_t(m.bets));
    st.i64(4, std::uint64_t(m.chunkBets));
    st.i64(5, std::uint64_t(m.reasons));
    st.blob(6, m.texts.constData(), size_t(m.texts.size()));
    st.text(7, m.valKind);
    st.blob(8, m.vals.constData(), size_t(m.vals.size()));
    st.i64(9, m.stamp);
    st.i64(10, m.digest);
    st.i64(11, m.sum());
    if (!insert) st.i64(12, expectStamp);
    st.run("write list");
    if (insert) return;
    if (sqlite3_changes(db.handle()) != 1)
        throw plat::DbError(plat::dberr::Engine,
                            QStringLiteral("stored list %1 was changed or removed by another window").arg(name));
}

}  // namespace

const QString& Store::metaTable() { return kMeta; }

void Store::setWriteHook(std::function<void(int)> h) { hook() = std::move(h); }

namespace {

MetaFields metaOf(const BetList& list, const ReasonTable& reasons, const std::shared_ptr<const ValueSource>& values) {
    MetaFields m;
    m.shape = list.shape().save();
    m.bets = list.size();
    m.reasons = list.keepsReasons() ? 1 : 0;
    m.texts = reasons.save();
    if (values) {
        m.valKind = values->kind();
        m.vals = values->save();
    }
    return m;
}

}  // namespace

Store::Written Store::writeWhole(plat::Database& db, const BetList& list, const Progress& progress) {
    const std::size_t n = list.chunkCount();
    std::vector<std::array<PartBytes, kParts>> parts(n);
    Written out;
    out.sums.assign(kParts * n, 0);
    parallelFor(
        n,
        [&](std::size_t c) {
            const std::uint32_t count = list.chunkSize(c);
            PartBytes& nums = parts[c][0];
            nums.owned = encodeNumbers(list.chunkBets(c), count);
            nums.data = nums.owned.isEmpty() ? static_cast<const void*>(list.chunkBets(c)) : nums.owned.constData();
            nums.size = nums.owned.isEmpty() ? size_t(count) * sizeof(Packed) : size_t(nums.owned.size());
            const Derived derived = derivedOf(list.chunkState(c), count);
            for (int p = 1; p < kParts; ++p) {
                parts[c][size_t(p)] = partOf(list.chunkState(c), count, p, derived);
                deflatePart(parts[c][size_t(p)], p, runsOf(list.chunkBets(c), count, list.shape().places));
            }
            for (int p = 0; p < kParts; ++p)
                out.sums[kParts * c + size_t(p)] = checksum(parts[c][size_t(p)].data, parts[c][size_t(p)].size);
        },
        {}, {}, 0);
    for (std::size_t c = 0; c < n; ++c)
        for (int p = 0; p < kParts; ++p) out.digest ^= digestTerm(c, p, out.sums[kParts * c + size_t(p)]);

    WriteTx tx(db);
    ensureTables(db);
    std::uint64_t stamp = 0;
    {
        const QVariant old = db.scalar(QStringLiteral("SELECT stamp FROM zuheMeta WHERE name = ?1"), {list.name()});
        if (old.isValid()) stamp = std::uint64_t(old.toLongLong());
    }
    {
        Raw del(db, QStringLiteral("DELETE FROM zuheChunk WHERE name = ?1"));
        del.text(1, list.name());
        del.run("remove old list");
    }
    Raw ins(db, QStringLiteral("INSERT INTO zuheChunk (name, chunk, part, data, sum) VALUES (?1, ?2, ?3, ?4, ?5)"));
    ins.text(1, list.name());
    int rows = 0;
    long long written = 0;
    auto insert = [&](std::size_t c, int p) {
        ins.i64(2, c);
        ins.i64(3, std::uint64_t(p));
        ins.blob(4, parts[c][size_t(p)].data, parts[c][size_t(p)].size);
        ins.i64(5, out.sums[kParts * c + size_t(p)]);
        ins.run("write list");
        if (hook()) hook()(++rows);
    };
    // The numbers of every chunk first, then the rest of each: the rows a
    // command rewrites (flags, codes) are small and now lie side by side in
    // the file, a few dozen chunks' to a page, instead of each beside its
    // chunk's numbers on a page of its own, so a command writes a few pages
    // where it wrote one a chunk. Rows are found by their key either way.
    for (std::size_t c = 0; c < n; ++c) {
        insert(c, 0);
        written += list.chunkSize(c);
        if (progress && !progress(written, list.size())) throw Cancelled{};
    }
    for (std::size_t c = 0; c < n; ++c) {
        for (int p = 1; p < kParts; ++p) insert(c, p);
        if (progress && c % 64 == 63 && !progress(list.size(), list.size())) throw Cancelled{};
    }
    MetaFields m = metaOf(list, list.reasonTable(), list.values());
    m.stamp = stamp + 1;
    m.digest = out.digest;
    writeMeta(db, list.name(), m, true, 0);
    tx.commit();
    out.stamp = m.stamp;
    return out;
}

Store::Written Store::writeEdit(plat::Database& db, const BetList& list, const std::vector<ChunkState>& chunks,
                                const std::vector<std::uint8_t>& dirty, const ReasonTable& reasons,
                                const std::shared_ptr<const ValueSource>& values, const Progress& progress) {
    struct Change {
        std::size_t chunk;
        int part;
        PartBytes bytes;
        bool copied = false;  // the bytes the chunk's Excluded block has stored
    };
    // The stored sums are the list's, one a part of each of its chunks.
    BETLIST_CHECK(chunks.size() == list.chunkCount() && dirty.size() == chunks.size());
    BETLIST_CHECK(list.sums_.size() == std::size_t(kParts) * chunks.size());
    Written out;
    out.sums = list.sums_;
    out.digest = list.digest_;
    // Each dirty chunk's changed parts in their stored form, found and made
    // in one go on the threads.
    std::vector<std::array<Change, kParts>> made(chunks.size());
    std::vector<std::uint8_t> madeCount(chunks.size(), 0);
    parallelFor(
        chunks.size(),
        [&](std::size_t c) {
            if (!dirty[c]) return;
            const std::uint32_t count = list.chunkSize(c);
            const ChunkState& was = list.chunkState(c);
            const Derived dw = derivedOf(was, count), dn = derivedOf(chunks[c], count);
            const BetRuns runs = runsOf(list.chunkBets(c), count, list.shape().places);
            for (int p = 1; p < kParts; ++p) {
                if (!partChanged(was, chunks[c], p, dw, dn)) continue;
                Change& ch = made[c][madeCount[c]++];
                ch.chunk = c;
                ch.part = p;
                const Block* undo = chunks[c].flags[size_t(Flag::UndoCopy)].get();
                const Block* ex = was.flags[size_t(Flag::Excluded)].get();
                if (p == kUndoPart && undo && ex && !dw.excluded && !dw.complement &&
                    (undo == ex || std::memcmp(undo->w, ex->w, (count + 63) / 64 * 8) == 0)) {
                    ch.copied = true;
                    out.sums[kParts * c + size_t(p)] = list.sums_[kParts * c + size_t(kExcludedPart)];
                    if constexpr (kChecks) {
                        // The stored Excluded block it takes is what the
                        // undo copy would be stored as.
                        PartBytes b = partOf(chunks[c], count, p, dn);
                        deflatePart(b, p, runs);
                        BETLIST_CHECK(checksum(b.data, b.size) == out.sums[kParts * c + size_t(p)]);
                    }
                    continue;
                }
                ch.bytes = partOf(chunks[c], count, p, dn);
                deflatePart(ch.bytes, p, runs);
                out.sums[kParts * c + size_t(p)] = checksum(ch.bytes.data, ch.bytes.size);
            }
        },
        {}, {}, 0);
    std::vector<Change> changes;
    for (std::size_t c = 0; c < chunks.size(); ++c)
        for (int k = 0; k < madeCount[c]; ++k) changes.push_back(std::move(made[c][size_t(k)]));
    for (const Change& ch : changes) {
        const std::size_t at = kParts * ch.chunk + size_t(ch.part);
        out.digest ^= digestTerm(ch.chunk, ch.part, list.sums_[at]) ^ digestTerm(ch.chunk, ch.part, out.sums[at]);
    }
    // Where the Excluded block is written anew too, its old row is renamed
    // the undo copy's instead of read back and written again: a row less to
    // read, write and delete a chunk, the bytes never leaving the file.
    std::vector<std::uint8_t> excludedWritten(chunks.size(), 0), moved(chunks.size(), 0);
    for (const Change& ch : changes)
        if (ch.part == kExcludedPart) excludedWritten[ch.chunk] = 1;
    for (const Change& ch : changes)
        if (ch.copied && excludedWritten[ch.chunk]) moved[ch.chunk] = 1;

    WriteTx tx(db);
    // A changed row is deleted and inserted anew, never its bytes updated in
    // place: SQLite merges the pages of a table only when rows leave it, so
    // rows that once grew (a filter leaving scattered marks) and shrank
    // again would keep the pages they spread over, and every later command
    // would write them all. Inserted, a command's rows are appended side by
    // side in pages they fill. (An undo copy renamed below keeps its bytes.)
    Raw del(db, QStringLiteral("DELETE FROM zuheChunk WHERE name = ?1 AND part = ?3 AND chunk BETWEEN ?2 AND ?4"));
    Raw ins(db, QStringLiteral("INSERT INTO zuheChunk (name, chunk, part, data, sum) VALUES (?1, ?2, ?3, ?4, ?5)"));
    del.text(1, list.name());
    ins.text(1, list.name());
    int rows = 0;
    auto lacks = [&](std::size_t chunk) {
        return plat::DbError(plat::dberr::Engine,
                             QStringLiteral("stored list %1 lacks chunk %2").arg(list.name()).arg(chunk));
    };
    // The rows of one part of chunks from..to leave; each must have been there.
    auto remove = [&](std::size_t from, std::size_t to, int part) {
        del.i64(2, from);
        del.i64(3, std::uint64_t(part));
        del.i64(4, to);
        del.run("write list state");
        if (std::size_t(sqlite3_changes(db.handle())) != to - from + 1) throw lacks(from);
    };
    auto wrote = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (hook()) hook()(++rows);
            if (progress && (rows % 64) == 0 && !progress(list.size(), list.size())) throw Cancelled{};
        }
    };
    // Renamed and copied before the Excluded blocks they come from are
    // written over; the sums they carry tell that the bytes are the ones
    // meant. A run of rows is renamed in one statement, each row only with
    // the sum its undo copy is to carry (read by the statement itself: read
    // back beforehand, a row at a time, they took half the rename's time).
    // A renamed row keeps its size, so it stays in its page.
    {
        UndoSums expected(db, out.sums);
        Raw rename(
            db, QStringLiteral("UPDATE zuheChunk SET part = ?3 WHERE name = ?1 AND part = ?4 AND chunk BETWEEN ?2 AND"
                               " ?5 AND sum = betlist_undo_sum(chunk)"));
        rename.text(1, list.name());
        rename.i64(3, std::uint64_t(kUndoPart));
        rename.i64(4, std::uint64_t(kExcludedPart));
        for (std::size_t c = 0; c < chunks.size();) {
            if (!moved[c]) {
                ++c;
                continue;
            }
            std::size_t to = c;
            while (to + 1 < chunks.size() && moved[to + 1]) ++to;
            remove(c, to, kUndoPart);
            rename.i64(2, c);
            rename.i64(5, to);
            rename.run("write list state");
            if (std::size_t(sqlite3_changes(db.handle())) != to - c + 1) throw lacks(c);
            wrote(to - c + 1);
            c = to + 1;
        }
    }
    Raw read(db, QStringLiteral("SELECT chunk, data, sum FROM zuheChunk WHERE name = ?1 AND part = ?3 AND chunk BETWEEN"
                                " ?2 AND ?4 ORDER BY chunk"));
    read.text(1, list.name());
    read.i64(3, std::uint64_t(kExcludedPart));
    auto copies = [&](const Change& ch) { return ch.copied && !moved[ch.chunk]; };
    for (std::size_t k = 0; k < changes.size();) {
        if (!copies(changes[k])) {
            ++k;
            continue;
        }
        std::size_t last = k;
        for (std::size_t j = k + 1; j < changes.size() && changes[j].chunk <= changes[last].chunk + 1; ++j)
            if (copies(changes[j])) {
                if (changes[j].chunk != changes[last].chunk + 1) break;
                last = j;
            }
        const std::size_t from = changes[k].chunk, to = changes[last].chunk;
        // Each row of the chunk it must be, with the sum its undo copy is to carry.
        read.i64(2, from);
        read.i64(4, to);
        std::vector<QByteArray> bytes;
        std::size_t at = from;
        for (; sqlite3_step(*read) == SQLITE_ROW; ++at) {
            if (std::size_t(sqlite3_column_int64(*read, 0)) != at ||
                std::uint64_t(sqlite3_column_int64(*read, 2)) != out.sums[kParts * at + size_t(kUndoPart)]) {
                sqlite3_reset(*read);
                throw lacks(at);
            }
            bytes.emplace_back(static_cast<const char*>(sqlite3_column_blob(*read, 1)), sqlite3_column_bytes(*read, 1));
        }
        sqlite3_reset(*read);
        if (at != to + 1) throw lacks(at);
        remove(from, to, kUndoPart);
        for (std::size_t c = from; c <= to; ++c) {
            ins.i64(2, c);
            ins.i64(3, std::uint64_t(kUndoPart));
            ins.blob(4, bytes[c - from].constData(), std::size_t(bytes[c - from].size()));
            ins.i64(5, out.sums[kParts * c + size_t(kUndoPart)]);
            ins.run("write list state");
        }
        wrote(to - from + 1);
        k = last + 1;
    }
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < changes.size(); ++k)
        if (!changes[k].copied) order.push_back(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return changes[a].part < changes[b].part; });
    Raw many(db,
             QStringLiteral("INSERT INTO zuheChunk (name, chunk, part, data, sum) WITH RECURSIVE c(x) AS (VALUES (?2)"
                            " UNION ALL SELECT x + 1 FROM c WHERE x < ?6) SELECT ?1, x, ?3, ?4, ?5 FROM c"));
    many.text(1, list.name());
    auto same = [](const Change& a, const Change& b) {
        return a.part == b.part && a.chunk + 1 == b.chunk && a.bytes.size == b.bytes.size &&
               (a.bytes.size == 0 || std::memcmp(a.bytes.data, b.bytes.data, a.bytes.size) == 0);
    };
    // The rows of a run of chunks of one part leave in one statement.
    for (std::size_t g = 0; g < order.size();) {
        std::size_t end = g + 1;
        while (end < order.size() && changes[order[end]].part == changes[order[g]].part &&
               changes[order[end]].chunk == changes[order[end - 1]].chunk + 1)
            ++end;
        // Excluded rows renamed above have left already.
        const int part = changes[order[g]].part;
        for (std::size_t a = changes[order[g]].chunk, last = changes[order[end - 1]].chunk; a <= last;) {
            if (part == kExcludedPart && moved[a]) {
                ++a;
                continue;
            }
            std::size_t b = a;
            while (b < last && !(part == kExcludedPart && moved[b + 1])) ++b;
            remove(a, b, part);
            a = b + 1;
        }
        for (std::size_t k = g; k < end;) {
            // Rows of the same bytes in one statement: an inversion or a
            // reset writes a few statements, not a row each.
            std::size_t last = k;
            while (last + 1 < end && same(changes[order[last]], changes[order[last + 1]])) ++last;
            const Change& ch = changes[order[k]];
            Raw& st = last == k ? ins : many;
            st.i64(2, ch.chunk);
            st.i64(3, std::uint64_t(ch.part));
            st.blob(4, ch.bytes.data, ch.bytes.size);
            st.i64(5, out.sums[kParts * ch.chunk + size_t(ch.part)]);
            if (last > k) st.i64(6, changes[order[last]].chunk);
            st.run("write list state");
            k = last + 1;
        }
        wrote(end - g);
        g = end;
    }
    MetaFields m = metaOf(list, reasons, values);
    m.stamp = list.stamp_ + 1;
    m.digest = out.digest;
    writeMeta(db, list.name(), m, false, list.stamp_);
    tx.commit();
    out.stamp = m.stamp;
    return out;
}

Store::LoadResult Store::load(plat::Database& db, const QString& name, const Progress& progress) {
    registerBuiltinValueSources();
    LoadResult r;
    auto damaged = [&](const QString& why) {
        r.status = LoadResult::Damaged;
        r.error = why;
        r.list.reset();
        return r;
    };
    try {
        if (!tablesExist(db)) return r;
        MetaFields m;
        std::uint64_t storedSum = 0;
        QString storedName;
        {
            plat::Statement st(db, QStringLiteral("SELECT shape, bets, chunkBets, reasons, texts, valKind, vals, stamp,"
                                                  " digest, sum, name FROM zuheMeta WHERE name = ?1"));
            st.bind(1, name);
            if (!st.step()) return r;
            m.shape = st.value(0).toByteArray();
            m.bets = st.intValue(1);
            m.chunkBets = st.intValue(2);
            m.reasons = int(st.intValue(3));
            m.texts = st.value(4).toByteArray();
            m.valKind = st.textValue(5);
            m.vals = st.value(6).toByteArray();
            m.stamp = std::uint64_t(st.intValue(7));
            m.digest = std::uint64_t(st.intValue(8));
            storedSum = std::uint64_t(st.intValue(9));
            storedName = st.textValue(10);
        }
        if (m.sum() != storedSum) return damaged(QStringLiteral("list header checksum does not match"));
        const auto shape = Shape::load(m.shape);
        if (!shape) return damaged(QStringLiteral("unknown bet shape"));
        if (m.chunkBets != ChunkBets || m.bets < 0) return damaged(QStringLiteral("unknown chunk layout"));
        auto reasons = ReasonTable::load(m.texts);
        if (!reasons) return damaged(QStringLiteral("reason texts unreadable"));
        std::shared_ptr<const ValueSource> values;
        if (!m.valKind.isEmpty()) {
            values = loadValueSource(m.valKind, m.vals);
            if (!values) return damaged(QStringLiteral("parameter values unreadable"));
        }

        // The count must be one the chunk rows carry before anything is sized
        // by it: a damaged header could ask for any amount of memory.
        const long long rows =
            db.scalar(QStringLiteral("SELECT count(*) FROM zuheChunk WHERE name = ?1"), {name}).toLongLong();
        const long long carried = rows / kParts;
        if (rows % kParts != 0 || m.bets > carried * ChunkBets || (carried > 0 && m.bets <= (carried - 1) * ChunkBets))
            return damaged(QStringLiteral("list header names %1 bets, its chunks carry %2").arg(m.bets).arg(carried));
        const std::size_t n = std::size_t(carried);
        auto numbers = std::make_shared<BetList::Numbers>();
        numbers->chunks.resize(n);
        std::vector<std::array<QByteArray, kParts>> parts(n);
        std::vector<std::uint64_t> sums(kParts * n, 0);
        std::uint64_t digest = 0;
        {
            Raw st(db,
                   QStringLiteral("SELECT chunk, part, data, sum FROM zuheChunk WHERE name = ?1 ORDER BY chunk, part"));
            st.text(1, name);
            std::size_t expect = 0;  // rows come as (0,0), (0,1), ... (0,7), (1,0), ...
            int rc;
            while ((rc = sqlite3_step(*st)) == SQLITE_ROW) {
                const long long chunk = sqlite3_column_int64(*st, 0);
                const int part = sqlite3_column_int(*st, 1);
                if (expect >= kParts * n || chunk != (long long)(expect / kParts) || part != int(expect % kParts)) {
                    sqlite3_reset(*st);
                    return damaged(QStringLiteral("chunk %1 part %2 missing or out of place")
                                       .arg(expect / kParts)
                                       .arg(expect % kParts));
                }
                const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(*st, 2));
                const std::size_t size = std::size_t(sqlite3_column_bytes(*st, 2));
                sums[expect] = std::uint64_t(sqlite3_column_int64(*st, 3));
                const std::size_t c = expect / kParts;
                const std::uint32_t count =
                    std::uint32_t(std::min<long long>(ChunkBets, m.bets - (long long)c * ChunkBets));
                if (part == 0) numbers->chunks[c].resize(count);
                if (size) {
                    parts[c][size_t(part)] = QByteArray(reinterpret_cast<const char*>(data), int(size));
                }
                digest ^= digestTerm(c, part, sums[expect]);
                ++expect;
                if (progress && part == kParts - 1 && !progress((long long)c * ChunkBets + count, m.bets)) {
                    sqlite3_reset(*st);
                    r.status = LoadResult::Failed;
                    return r;
                }
            }
            sqlite3_reset(*st);
            if (rc != SQLITE_DONE) db.fail(rc, QStringLiteral("read list"));
            if (expect != kParts * n) return damaged(QStringLiteral("chunk %1 missing").arg(expect / kParts));
        }
        if (digest != m.digest) return damaged(QStringLiteral("chunks do not belong to this list"));

        auto list = std::make_shared<BetList>(storedName, *shape, m.reasons != 0, numbers, m.bets);
        std::vector<ChunkState> chunks(n);
        std::vector<std::uint8_t> bad(n, 0);
        parallelFor(
            n,
            [&](std::size_t c) {
                const std::uint32_t count = list->chunkSize(c);
                bool ok = true;
                for (int p = 0; p < kParts && ok; ++p)
                    ok = checksum(parts[c][size_t(p)].constData(), size_t(parts[c][size_t(p)].size())) ==
                         sums[kParts * c + size_t(p)];
                const QByteArray& nums = parts[c][0];
                if (!ok || !decodeNumbers(reinterpret_cast<const std::uint8_t*>(nums.constData()), size_t(nums.size()),
                                          count, numbers->chunks[c].data())) {
                    bad[c] = 1;
                    return;
                }
                // A list without reasons holds code 0 alone, whatever texts
                // its header carries.
                if (!decodeParts(parts[c], count, m.reasons != 0 ? reasons->size() : 1, chunks[c])) {
                    bad[c] = 1;
                    return;
                }
                indexChunk(chunks[c], count);
                parts[c] = {};
            },
            {}, {}, 0);
        for (std::size_t c = 0; c < n; ++c)
            if (bad[c]) return damaged(QStringLiteral("chunk %1 is damaged").arg(c));
        list->adopt(std::move(chunks), std::move(*reasons), std::move(values));
        list->db_ = &db;
        list->sums_ = std::move(sums);
        list->digest_ = m.digest;
        list->stamp_ = m.stamp;
        r.status = LoadResult::Loaded;
        r.list = std::move(list);
        return r;
    } catch (const plat::DbError& e) {
        r.status = LoadResult::Failed;
        r.error = e.message();
        r.dbError = e.number();
        r.sqliteCode = e.sqliteCode();
        r.list.reset();
        return r;
    }
}

}  // namespace common::betlist
