/*
 * Parses the text form of a wheel database, one line at a time, into a list of tables with their
 * rows. A table line opens a new entry and the rows after it go to that entry, so the order of
 * lines carries meaning. Parsing stops at the first malformed line, with the tables read so far
 * still in the caller's list.
 */
#pragma once
// The committed text form of a wheel database:
//   # comment
//   table NAME pool=P k=K x=X y=Y bankers=B
//   1 2 3 4 5          (one row of positions a line)

#include "tools/wheelgen/catalog.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wheelgen {

struct TextTable {
    WheelTable table;
    std::vector<std::vector<int>> rows;
};

// False with a message naming the line on malformed input.
inline bool readWheelText(const std::string& path, const std::string& db, std::vector<TextTable>& out,
                          std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The file is opened in binary mode, so a CRLF line still ends in a carriage return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        if (line.rfind("table ", 0) == 0) {
            std::string word;
            TextTable t;
            t.table.db = db;
            ls >> word >> t.table.name;
            // One bit per required key; all five give 1 + 2 + 4 + 8 + 16 = 31, in whatever order
            // they stand. Unknown keys set no bit.
            int got = 0;
            while (ls >> word) {
                auto eq = word.find('=');
                if (eq == std::string::npos) break;
                std::string key = word.substr(0, eq);
                int value = std::atoi(word.c_str() + eq + 1);
                if (key == "pool")
                    t.table.pool = value, got |= 1;
                else if (key == "k")
                    t.table.k = value, got |= 2;
                else if (key == "x")
                    t.table.x = value, got |= 4;
                else if (key == "y")
                    t.table.y = value, got |= 8;
                else if (key == "bankers")
                    t.table.bankers = value, got |= 16;
            }
            if (got != 31 || t.table.name.empty()) {
                error = path + ":" + std::to_string(lineNo) + ": bad table line";
                return false;
            }
            out.push_back(std::move(t));
            continue;
        }
        if (out.empty()) {
            error = path + ":" + std::to_string(lineNo) + ": row before any table";
            return false;
        }
        std::vector<int> row;
        int v;
        while (ls >> v) row.push_back(v);
        // Extraction must have stopped at the end of the line: 1 2 3 gets there, 1 2 x stops at x
        // and fails.
        if (!ls.eof() || row.empty()) {
            error = path + ":" + std::to_string(lineNo) + ": bad row";
            return false;
        }
        out.back().rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace wheelgen
