#pragma once
// A list kept in the working database (filnum.mdb): one row of `zuheMeta`
// per list (shape, size, reason texts, value source) and, per chunk of
// ChunkBets bets, StoredParts rows of `zuheChunk`: part 0 the packed numbers
// (written by the build only), parts 1-5 one flag block each, 6 the code
// dictionary, 7 the packed code indexes; a command rewrites only the parts
// it changed.
//
// Every row carries a checksum of its data; the meta row carries the
// combination of all of them (the digest) and a checksum of itself. A list
// whose rows do not all agree is damaged and is never loaded in part. Each
// write is one transaction, so after a crash the stored list is the one of
// the last command that committed; the write-ahead log it leaves is copied
// into the file before the write returns. Other tables of the file are not
// touched.

#include "common/betlist/alias.h"
#include "common/betlist/betlist.h"
#include "common/platform/alias.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace common::platform {
class Database;
}

namespace common::betlist {

std::uint64_t checksum(const void* data, std::size_t size, std::uint64_t seed = 0);

// The numbers of a chunk as stored: plain words, the changed places coded
// bet by bet (the layout of files written before), or that coding deflated,
// whichever is smallest.
QByteArray codeNumbers(const Packed* bets, std::uint32_t count);    // the coded form, empty when no smaller
QByteArray encodeNumbers(const Packed* bets, std::uint32_t count);  // empty: store the words
// Reads any of the three into `out` (count bets); false when the bytes are
// no well-formed form of exactly `count` bets.
bool decodeNumbers(const std::uint8_t* p, std::size_t size, std::uint32_t count, Packed* out);

class Store {
public:
    static const QString& metaTable();  // zuheMeta

    struct LoadResult {
        enum Status { Loaded, Absent, Damaged, Failed } status = Absent;
        std::shared_ptr<BetList> list;
        QString error;  // Damaged: what does not agree; Failed: the engine's words
        int dbError = 0;
        int sqliteCode = 0;
    };
    // Reads the stored list `name` whole, verified; the list stays attached
    // to `db`. Cancel through progress gives Failed with an empty error.
    static LoadResult load(plat::Database& db, const QString& name, const Progress& progress = {});

    // --- used by BetList: each call is one transaction, rolled back on any
    // failure or cancel (DbError / Cancelled thrown).
    struct Cancelled {};
    struct Written {
        std::vector<std::uint64_t> sums;
        std::uint64_t digest = 0;
        std::uint64_t stamp = 0;
    };
    static Written writeWhole(plat::Database& db, const BetList& list, const Progress& progress);
    static Written writeEdit(plat::Database& db, const BetList& list, const std::vector<ChunkState>& chunks,
                             const std::vector<std::uint8_t>& dirty, const ReasonTable& reasons,
                             const std::shared_ptr<const ValueSource>& values, const Progress& progress);

    // Called after each chunk row a write puts into the database (with the
    // rows written so far), with -1 just before the commit and with -2 after
    // it, just before the log is copied into the file. For tests that stop a
    // process in the middle of a write.
    static void setWriteHook(std::function<void(int)> hook);
};

}  // namespace common::betlist
