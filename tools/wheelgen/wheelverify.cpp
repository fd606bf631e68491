// wheelverify DIR: checks every table of the four wheel databases in DIR
// exhaustively against its guarantee, checks that every catalogued table is
// there and nothing else, and prints the size report (Markdown) to stdout:
// each table beside its lower bound and the best published wheel we have a
// source for, and the totals of each database against both.
#include "tools/wheelgen/bounds.h"
#include "tools/wheelgen/catalog.h"
#include "tools/wheelgen/records.h"
#include "tools/wheelgen/verify.h"

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace wheelgen;

namespace {

// Copies each name at once, because the text SQLite returns lasts only until the next step. If the
// prepare fails, st stays null and the list is empty, so main reports each shipped table of that
// database as missing.
std::vector<std::string> tableNames(sqlite3* db) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// Asks for fig1 to figk by name, so a table that lacks one of them fails to prepare and comes back
// with no rows. Ordering by rowid makes the row order repeatable, and columns beyond k are not
// read.
std::vector<std::vector<int>> readRows(sqlite3* db, const std::string& name, int k) {
    std::vector<std::vector<int>> rows;
    std::string cols;
    for (int c = 1; c <= k; ++c) cols += std::string(c > 1 ? "," : "") + "fig" + std::to_string(c);
    sqlite3_stmt* st = nullptr;
    // The name comes from the catalogue, never from outside.
    if (sqlite3_prepare_v2(db, ("SELECT " + cols + " FROM [" + name + "] ORDER BY rowid").c_str(), -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<int> row;
            for (int c = 0; c < k; ++c) row.push_back(sqlite3_column_int(st, c));
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(st);
    return rows;
}

// Formats a / b with a fixed number of places, so 7 and 3 give 2.33. A zero divisor gives 0.00,
// which keeps the total lines printable for a database without rows or records.
std::string ratio(std::uint64_t a, std::uint64_t b, int digits = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, b ? static_cast<double>(a) / static_cast<double>(b) : 0.0);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wheelverify DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<CatalogEntry> cat = fullCatalog();
    // Problems are counted rather than ending the run, so one pass covers all databases; a count
    // above zero makes the exit status 1.
    int failures = 0;
    std::uint64_t allRows = 0, allBound = 0, allRecordRows = 0, allRecordSum = 0, allRecordTables = 0, allTables = 0;
    std::vector<std::string> above;  // tables above 1.03 of their figure
    for (const std::string& dbName : wheelDatabases()) {
        sqlite3* db = nullptr;
        // Opened read-only, so a missing file is an error and is not created as an empty database.
        // The handle needs closing even when the open fails.
        if (sqlite3_open_v2((dir + "/" + dbName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: cannot open\n", dbName.c_str());
            sqlite3_close(db);
            ++failures;
            continue;
        }
        // Starts with every table name read from the file; the catalogue loop strikes out the ones
        // it knows, and what is left at the end is uncatalogued.
        std::set<std::string> present;
        for (const std::string& n : tableNames(db)) present.insert(n);
        std::printf(
            "\n### %s\n\n| table | design | rows | lower bound | rows / bound | best published | source | rows / best "
            "|\n"
            "|---|---|---:|---:|---:|---:|---|---:|\n",
            dbName.c_str());
        std::uint64_t totalRows = 0, totalBound = 0, recordRows = 0, recordSum = 0, recordTables = 0, tables = 0;
        for (const CatalogEntry& e : cat) {
            const WheelTable& t = e.table;
            if (t.db != dbName) continue;
            // Erased before the shipped test, so a catalogued table that should be absent is
            // reported once here and not again among the leftovers.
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
            // A table that fails still gets its report line and counts in the totals, so the
            // report has to be read together with stderr and the exit status.
            if (!r.ok) {
                std::fprintf(stderr, "%s %s: %s\n", dbName.c_str(), t.name.c_str(), r.error.c_str());
                ++failures;
            }
            // The bound, the published record and the printed name all come from this one design,
            // so the columns of a report line describe the same thing.
            const Design d = freeDesign(t);
            std::uint64_t bound = designBound(d);
            totalRows += rows.size();
            totalBound += bound;
            ++tables;
            std::string best = "", source = "", vsBest = "";
            if (auto rec = publishedRecord(d)) {
                best = std::to_string(rec->size);
                source = rec->source;
                // Three places: the goal is 1.03 of the figure, and two would
                // round 1.034 down onto it.
                vsBest = ratio(rows.size(), static_cast<std::uint64_t>(rec->size), 3);
                // Rows are summed again for tables with a record only, so the last ratio compares
                // like with like. With 10 rows against a record of 8 and 50 rows without a record,
                // it is 10 / 8 = 1.250, not 60 / 8.
                recordRows += rows.size();
                recordSum += static_cast<std::uint64_t>(rec->size);
                ++recordTables;
                // Tested on the raw counts, not on the rounded text: against a record of 100, 104
                // rows are listed and 102 are not. Being listed does not count as a failure.
                if (static_cast<double>(rows.size()) > 1.03 * rec->size)
                    above.push_back(dbName + " " + t.name + " " + designName(d) + " " + std::to_string(rows.size()) +
                                    " / " + best + " = " + vsBest);
            }
            std::printf("| %s | %s | %zu | %llu | %s | %s | %s | %s |\n", t.name.c_str(), designName(d).c_str(),
                        rows.size(), static_cast<unsigned long long>(bound), ratio(rows.size(), bound).c_str(),
                        best.c_str(), source.c_str(), vsBest.c_str());
        }
        std::printf("| **total** | %llu tables | %llu | %llu | %s | %llu (%llu tables) | | %s |\n",
                    static_cast<unsigned long long>(tables), static_cast<unsigned long long>(totalRows),
                    static_cast<unsigned long long>(totalBound), ratio(totalRows, totalBound).c_str(),
                    static_cast<unsigned long long>(recordSum), static_cast<unsigned long long>(recordTables),
                    ratio(recordRows, recordSum, 3).c_str());
        allRows += totalRows;
        allBound += totalBound;
        allRecordRows += recordRows;
        allRecordSum += recordSum;
        allRecordTables += recordTables;
        allTables += tables;
        for (const std::string& n : present) {
            std::fprintf(stderr, "%s %s: table not in the catalogue\n", dbName.c_str(), n.c_str());
            ++failures;
        }
        sqlite3_close(db);
    }
    // The leading newline leaves a blank line that ends the last Markdown table.
    std::printf(
        "\n**All databases:** %llu tables, %llu rows against %llu of the lower bounds (%s); the %llu tables "
        "with a published figure %llu rows against %llu (%s).\n",
        static_cast<unsigned long long>(allTables), static_cast<unsigned long long>(allRows),
        static_cast<unsigned long long>(allBound), ratio(allRows, allBound).c_str(),
        static_cast<unsigned long long>(allRecordTables), static_cast<unsigned long long>(allRecordRows),
        static_cast<unsigned long long>(allRecordSum), ratio(allRecordRows, allRecordSum, 3).c_str());
    std::printf("\nAbove 1.03 of the published figure: %s\n", above.empty() ? "none." : "");
    for (const std::string& a : above) std::printf("- %s\n", a.c_str());
    if (failures) std::fprintf(stderr, "wheelverify: %d failure(s)\n", failures);
    return failures ? 1 : 0;
}
