// mkdb [-v VERSION] OUT.db SCRIPT.sql...: builds a fresh SQLite file from SQL
// scripts, its header stamped with VERSION (PRAGMA user_version). The
// template databases are made this way at build time, so what ships is
// exactly what the scripts say, under the version of its kind.
#include "common/platform/dbpages.h"

#include <sqlite3.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    std::string version = "0";
    if (argc > 2 && std::string(argv[1]) == "-v") {
        version = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 3 || version.empty() || version.find_first_not_of("0123456789") != std::string::npos) {
        std::fprintf(stderr, "usage: mkdb [-v VERSION] OUT.db SCRIPT.sql...\n");
        return 2;
    }
    std::string out = argv[1];
    std::string tmp = out + ".tmp";
    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: cannot create %s\n", tmp.c_str());
        return 1;
    }
    const std::string pages = "PRAGMA page_size=" + std::to_string(common::platform::kDatabasePageSize);
    int rc = sqlite3_exec(db, pages.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 2; i < argc && rc == SQLITE_OK; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "mkdb: cannot read %s\n", argv[i]);
            rc = SQLITE_ERROR;
            break;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        char* err = nullptr;
        rc = sqlite3_exec(db, ss.str().c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::fprintf(stderr, "mkdb: %s: %s\n", argv[i], err ? err : "error");
            sqlite3_free(err);
        }
    }
    const std::string stamp = "PRAGMA user_version=" + version;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, stamp.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        std::remove(tmp.c_str());
        return 1;
    }
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "mkdb: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
