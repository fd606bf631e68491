#pragma once
// Every wheel table the rotation databases ship, with the guarantee it must
// keep. A table with code xy over a pool guarantees: whenever x drawn front
// numbers lie in the pool (the bankers among them, for a banker table), some
// row holds at least y of them. Names follow the rotation menus: super "0922",
// banker "2D1255", six-number "561244", basic "9".."22".
//
// Banker tables keep the bankers at positions 1..b of every row, so they are
// the design L(pool-b, k-b, x-b, y-b) on the other positions; for code 55 that
// design is the full multiple, which is why those tables are not shipped.

#include <cstdio>
#include <string>
#include <vector>

namespace wheelgen {

struct WheelTable {
    std::string db;    // database file name, no extension
    std::string name;  // table name
    int pool = 0;      // positions 1..pool, bankers included
    int k = 5;         // positions a row holds
    int x = 0;         // drawn numbers in the pool
    int y = 0;         // numbers some row must hold
    int bankers = 0;   // positions 1..bankers are in every row

    // The design on the non-banker positions.
    int freeV() const { return pool - bankers; }
    int freeK() const { return k - bankers; }
    int freeX() const { return x - bankers; }
    int freeY() const { return y - bankers; }
    bool isCovering() const { return x == y; }
    std::string code() const { return std::to_string(x) + std::to_string(y); }
};

inline const std::vector<std::string>& wheelDatabases() {
    static const std::vector<std::string> dbs = {"Xuanzhuanjb", "Xuanzhuancj", "XuanzhuanDT", "XuanzhuanF6"};
    return dbs;
}

inline const std::vector<int>& superCodes() {
    static const std::vector<int> c = {22, 33, 43, 44, 53, 54};
    return c;
}
inline const std::vector<int>& bankerCodes() {
    static const std::vector<int> c = {44, 54, 55};
    return c;
}
inline const std::vector<int>& sixCodes() {
    static const std::vector<int> c = {44, 54, 55, 64, 65, 76};
    return c;
}

struct CatalogEntry {
    WheelTable table;
    bool shipped = true;  // false: only the full multiple keeps the guarantee
};

// Every table the menus can ask for, in file order.
inline std::vector<CatalogEntry> fullCatalog() {
    std::vector<CatalogEntry> out;
    auto add = [&](const std::string& db, const std::string& name, int pool, int k, int x, int y, int b) {
        WheelTable t{db, name, pool, k, x, y, b};
        // With every drawn non-banker number required in one row, the only
        // wheel is every row there is.
        bool full = t.freeX() == t.freeY() && t.freeY() == t.freeK();
        out.push_back({t, !full});
    };
    for (int v = 9; v <= 22; ++v) add("Xuanzhuanjb", std::to_string(v), v, 5, 4, 3, 0);
    for (int v = 7; v <= 20; ++v)
        for (int code : superCodes()) {
            char name[16];
            std::snprintf(name, sizeof name, "%02d%d", v, code);
            add("Xuanzhuancj", name, v, 5, code / 10, code % 10, 0);
        }
    for (int b = 1; b <= 3; ++b)
        for (int v = 5; v <= 16; ++v)
            for (int code : bankerCodes())
                add("XuanzhuanDT", std::to_string(b) + "D" + std::to_string(v + b) + std::to_string(code), v + b, 5,
                    code / 10, code % 10, b);
    for (int v = 7; v <= 18; ++v)
        for (int code : sixCodes())
            add("XuanzhuanF6", "56" + std::to_string(v) + std::to_string(code), v, 6, code / 10, code % 10, 0);
    return out;
}

inline const CatalogEntry* findCatalogEntry(const std::vector<CatalogEntry>& cat, const std::string& db,
                                            const std::string& name) {
    for (const CatalogEntry& e : cat)
        if (e.table.db == db && e.table.name == name) return &e;
    return nullptr;
}

}  // namespace wheelgen
