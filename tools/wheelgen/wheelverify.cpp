// wheelverify DIR: checks every table of the four wheel databases in DIR
// exhaustively against its guarantee, checks that every catalogued table is
// there and nothing else, and prints the size report (Markdown) to stdout.
#include "tools/wheelgen/bounds.h"
#include "tools/wheelgen/catalog.h"
#include "tools/wheelgen/verify.h"

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace wheelgen;

namespace {

std::vector<std::string> tableNames(sqlite3* db) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

std::vector<std::vector<int>> readRows(sqlite3* db, const std::string& name, int k) {
    std::vector<std::vector<int>> rows;
    std::string cols;
    for (int c = 1; c <= k; ++c) cols += std::string(c > 1 ? "," : "") + "fig" + std::to_string(c);
    sqlite3_stmt* st = nullptr;
    // The name comes from the catalogue, never from outside.
    if (sqlite3_prepare_v2(db, ("SELECT " + cols + " FROM [" + name + "] ORDER BY rowid").c_str(), -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<int> row;
            for (int c = 0; c < k; ++c) row.push_back(sqlite3_column_int(st, c));
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(st);
    return rows;
}

std::string guarantee(const WheelTable& t) {
    std::string g = "L(" + std::to_string(t.freeV()) + "," + std::to_string(t.freeK()) + ",";
    if (t.isCovering()) return "C(" + std::to_string(t.freeV()) + "," + std::to_string(t.freeK()) + "," +
                               std::to_string(t.freeY()) + ")";
    return g + std::to_string(t.freeX()) + "," + std::to_string(t.freeY()) + ")";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wheelverify DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<CatalogEntry> cat = fullCatalog();
    int failures = 0;
    for (const std::string& dbName : wheelDatabases()) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dir + "/" + dbName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: cannot open\n", dbName.c_str());
            sqlite3_close(db);
            ++failures;
            continue;
        }
        std::set<std::string> present;
        for (const std::string& n : tableNames(db)) present.insert(n);
        std::printf("\n### %s\n\n| table | design | rows | lower bound | rows / bound |\n|---|---|---:|---:|---:|\n",
                    dbName.c_str());
        std::uint64_t totalRows = 0, totalBound = 0;
        for (const CatalogEntry& e : cat) {
            const WheelTable& t = e.table;
            if (t.db != dbName) continue;
            bool has = present.erase(t.name) > 0;
            if (!e.shipped) {
                if (has) {
                    std::fprintf(stderr, "%s %s: full-multiple table present\n", dbName.c_str(), t.name.c_str());
                    ++failures;
                }
                continue;
            }
            if (!has) {
                std::fprintf(stderr, "%s %s: missing\n", dbName.c_str(), t.name.c_str());
                ++failures;
                continue;
            }
            auto rows = readRows(db, t.name, t.k);
            VerifyResult r = verifyWheel(t.pool, t.k, t.x, t.y, t.bankers, rows);
            if (!r.ok) {
                std::fprintf(stderr, "%s %s: %s\n", dbName.c_str(), t.name.c_str(), r.error.c_str());
                ++failures;
            }
            std::uint64_t bound = lowerBound(t.freeV(), t.freeK(), t.freeX(), t.freeY());
            totalRows += rows.size();
            totalBound += bound;
            std::printf("| %s | %s | %zu | %llu | %.2f |\n", t.name.c_str(), guarantee(t).c_str(), rows.size(),
                        static_cast<unsigned long long>(bound), static_cast<double>(rows.size()) / static_cast<double>(bound));
        }
        std::printf("| **total** | | %llu | %llu | %.2f |\n", static_cast<unsigned long long>(totalRows),
                    static_cast<unsigned long long>(totalBound),
                    totalBound ? static_cast<double>(totalRows) / static_cast<double>(totalBound) : 0.0);
        for (const std::string& n : present) {
            std::fprintf(stderr, "%s %s: table not in the catalogue\n", dbName.c_str(), n.c_str());
            ++failures;
        }
        sqlite3_close(db);
    }
    if (failures) std::fprintf(stderr, "wheelverify: %d failure(s)\n", failures);
    return failures ? 1 : 0;
}
