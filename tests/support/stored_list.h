#pragma once
// Lists of the list windows as tests set and read them: a stored list read
// back from its file through a connection of the test's own (what a user
// finds in the file), and the flags and reasons of given bets set the way an
// earlier filter would have left them.

#include "common/betlist/betlist.h"
#include "common/betlist/store.h"
#include "common/platform/db.h"
#include "zonepick/lists/listtable.h"

#include <gtest/gtest.h>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace testing_support {

// A stored list with the connection it was read through.
struct StoredRead {
    std::unique_ptr<plat::Database> db;
    betlist::Store::LoadResult result;
    const betlist::BetList* operator->() const { return result.list.get(); }
    explicit operator bool() const { return result.list != nullptr; }
    long long size() const { return result.list ? result.list->size() : 0; }
    long long remaining() const { return result.list ? result.list->remaining() : 0; }
    std::vector<zonepick::lists::Bet> bets() const {
        std::vector<zonepick::lists::Bet> out;
        if (result.list)
            for (long long i = 1; i <= result.list->size(); ++i)
                out.push_back(zonepick::lists::unpack(result.list->bet(i)));
        return out;
    }
    // The idx of the excluded bets, ascending.
    std::vector<long long> excluded() const {
        std::vector<long long> out;
        if (result.list)
            for (long long i = 1; i <= result.list->size(); ++i)
                if (result.list->excluded(i)) out.push_back(i);
        return out;
    }
};

// The list `name` as the file at `path` holds it now.
inline StoredRead readStoredList(const QString& path, const QString& name,
                                 plat::Database::Mode mode = plat::Database::Mode::ReadWrite) {
    StoredRead r;
    r.db = plat::Database::open(path, mode);
    r.result = betlist::Store::load(*r.db, name);
    return r;
}

// What an earlier command left on one bet.
struct BetMark {
    BetMark(long long idx, bool excluded, QString reason = {}, std::optional<bool> undoCopy = {},
            std::optional<bool> scratch = {})
        : idx(idx), excluded(excluded), reason(std::move(reason)), undoCopy(undoCopy), scratch(scratch) {}
    long long idx = 0;
    bool excluded = true;
    QString reason;
    std::optional<bool> undoCopy;  // the undo copy of the bet, when given
    std::optional<bool> scratch;   // the scratch flag of the last-filter inversion, when given
};

// Sets the marks as one command of the list (stored, and told to the
// windows that show it).
inline void markBets(zonepick::lists::StoredList& list, const std::vector<BetMark>& marks) {
    const betlist::CommandResult r = list.run([&](betlist::BetList& l) {
        betlist::Edit e(l);
        e.pass([&](betlist::ChunkCursor& cur) {
            for (const BetMark& m : marks) {
                if (m.idx < cur.firstIdx || m.idx >= cur.firstIdx + cur.count) continue;
                const std::uint32_t i = std::uint32_t(m.idx - cur.firstIdx);
                const std::uint64_t bit = std::uint64_t{1} << (i % 64);
                std::uint64_t* ex = cur.put(betlist::Flag::Excluded);
                ex[i / 64] = m.excluded ? (ex[i / 64] | bit) : (ex[i / 64] & ~bit);
                if (m.undoCopy) {
                    std::uint64_t* pre = cur.put(betlist::Flag::UndoCopy);
                    pre[i / 64] = *m.undoCopy ? (pre[i / 64] | bit) : (pre[i / 64] & ~bit);
                }
                if (m.scratch) {
                    std::uint64_t* tmp = cur.put(betlist::Flag::Scratch);
                    tmp[i / 64] = *m.scratch ? (tmp[i / 64] | bit) : (tmp[i / 64] & ~bit);
                }
                cur.setCode(i, m.reason.isEmpty() ? 0 : cur.reasons().intern(m.reason));
            }
        });
        return l.commit(e);
    });
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
}

// Every write of a list to the file at `db` fails from now on with
// "injected failure". The file must hold a stored list already.
inline void failListWrites(plat::Database& db) {
    ASSERT_TRUE(db.tableExists(betlist::Store::metaTable())) << "no list stored yet";
    db.executeScript(QStringLiteral(
        "CREATE TRIGGER boom_update BEFORE UPDATE ON zuheMeta BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"
        "CREATE TRIGGER boom_insert BEFORE INSERT ON zuheMeta BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));
}

inline void allowListWrites(plat::Database& db) {
    db.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS boom_update; DROP TRIGGER IF EXISTS boom_insert;"));
}

}  // namespace testing_support
