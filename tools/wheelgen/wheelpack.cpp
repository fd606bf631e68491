// wheelpack OUT IN.txt: builds the SQLite wheel database OUT from its text
// form. Every table is checked against its guarantee first, so a damaged text
// fails the build instead of shipping a wheel that does not keep its promise.
#include "tools/wheelgen/verify.h"
#include "tools/wheelgen/wheeltext.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>

using namespace wheelgen;

namespace {

std::string baseName(const std::string& path) {
    std::string b = path.substr(path.find_last_of("/\\") + 1);
    auto dot = b.rfind('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

bool exec(sqlite3* db, const std::string& sql) {
    // SQLite allocates this message, so it is released with sqlite3_free, which also accepts null.
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::fprintf(stderr, "wheelpack: %s\n", err ? err : "sqlite error");
    sqlite3_free(err);
    return false;
}

// Table names are digits and one letter, checked here before they reach SQL.
bool plainName(const std::string& s) {
    // The loop below would accept an empty name, so it is turned away first.
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wheelpack OUT IN.txt\n");
        return 2;
    }
    const std::string out = argv[1], inPath = argv[2];
    std::vector<TextTable> tables;
    std::string error;
    if (!readWheelText(inPath, baseName(inPath), tables, error)) {
        std::fprintf(stderr, "wheelpack: %s\n", error.c_str());
        return 1;
    }
    // All tables must pass before any output is written, so a bad one leaves an existing OUT as it
    // was.
    for (const TextTable& t : tables) {
        const WheelTable& w = t.table;
        if (!plainName(w.name)) {
            std::fprintf(stderr, "wheelpack: bad table name %s\n", w.name.c_str());
            return 1;
        }
        VerifyResult r = verifyWheel(w.pool, w.k, w.x, w.y, w.bankers, t.rows);
        if (!r.ok) {
            std::fprintf(stderr, "wheelpack: table %s: %s\n", w.name.c_str(), r.error.c_str());
            return 1;
        }
    }

    // Written beside OUT and renamed at the end, so a failed write does not leave half a database
    // under that name. A leftover from an earlier run goes first, or CREATE TABLE would meet its
    // old tables.
    const std::string tmp = out + ".tmp";
    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "wheelpack: cannot create %s\n", tmp.c_str());
        sqlite3_close(db);
        return 1;
    }
    bool ok = exec(db, "BEGIN");
    for (const TextTable& t : tables) {
        if (!ok) break;
        const WheelTable& w = t.table;
        std::string cols, marks;
        // For k = 3 this gives fig1 INTEGER, fig2 INTEGER, fig3 INTEGER and ?,?,?; wheelverify
        // selects the columns by these names.
        for (int c = 1; c <= w.k; ++c) {
            cols += std::string(c > 1 ? ", " : "") + "fig" + std::to_string(c) + " INTEGER";
            marks += c > 1 ? ",?" : "?";
        }
        ok = exec(db, "CREATE TABLE [" + w.name + "] (" + cols + ")");
        sqlite3_stmt* st = nullptr;
        if (ok)
            ok = sqlite3_prepare_v2(db, ("INSERT INTO [" + w.name + "] VALUES (" + marks + ")").c_str(), -1, &st,
                                    nullptr) == SQLITE_OK;
        for (std::size_t i = 0; ok && i < t.rows.size(); ++i) {
            // SQLite numbers parameters from 1, the row vector from 0. The reset below readies the
            // statement for the next row, whose values overwrite these.
            for (int c = 0; c < w.k; ++c) sqlite3_bind_int(st, c + 1, t.rows[i][c]);
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (!ok) std::fprintf(stderr, "wheelpack: cannot write table %s: %s\n", w.name.c_str(), sqlite3_errmsg(db));
    }
    if (ok) ok = exec(db, "COMMIT");
    // VACUUM cannot run inside a transaction, so it has to follow the COMMIT.
    if (ok) ok = exec(db, "VACUUM");
    sqlite3_close(db);
    if (!ok || std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "wheelpack: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
