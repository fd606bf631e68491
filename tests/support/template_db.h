#pragma once
// Reading a generated template database with the bare SQLite API, so the
// template tests do not depend on the database layer they feed.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace template_db {

inline std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

inline std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

class Db {
public:
    explicit Db(const std::string& path, bool readOnly = true) {
        int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        ok_ = sqlite3_open_v2(path.c_str(), &h_, flags, nullptr) == SQLITE_OK;
    }
    ~Db() { sqlite3_close(h_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    bool ok() const { return ok_; }

    // Every row as text; NULL reads as "<null>".
    std::vector<std::vector<std::string>> rows(const std::string& sql) const {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(h_);
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                auto text = sqlite3_column_text(st, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    }

    std::string scalar(const std::string& sql) const {
        auto r = rows(sql);
        return r.empty() || r[0].empty() ? "<none>" : r[0][0];
    }

    // SQLite result code of running sql.
    int exec(const std::string& sql, std::string* error = nullptr) const {
        char* err = nullptr;
        int rc = sqlite3_exec(h_, sql.c_str(), nullptr, nullptr, &err);
        if (error) *error = err ? err : "";
        sqlite3_free(err);
        return rc;
    }

    bool prepares(const std::string& sql, std::string* error) const {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(h_, sql.c_str(), -1, &st, nullptr);
        if (rc != SQLITE_OK) *error = sqlite3_errmsg(h_);
        sqlite3_finalize(st);
        return rc == SQLITE_OK;
    }

    std::set<std::string> tables() const {
        std::set<std::string> out;
        for (auto& r : rows("SELECT name FROM sqlite_master WHERE type = 'table' "
                            "AND name NOT LIKE 'sqlite_%'"))
            out.insert(lower(r[0]));
        return out;
    }

    // Index name -> (unique, key columns in lower case) for the indexes of a table.
    std::map<std::string, std::pair<bool, std::vector<std::string>>> indexes(const std::string& table) const {
        std::map<std::string, std::pair<bool, std::vector<std::string>>> out;
        for (auto& r : rows("PRAGMA index_list(\"" + table + "\")")) {
            std::vector<std::string> cols;
            for (auto& c : rows("PRAGMA index_info(\"" + r[1] + "\")")) cols.push_back(lower(c[2]));
            out[r[1]] = {r[2] == "1", cols};
        }
        return out;
    }

private:
    sqlite3* h_ = nullptr;
    bool ok_ = false;
};

// Declared kind of a column: yes/no columns are INTEGER DEFAULT 0, a list
// table's idx is its rowid.
enum class Kind { Int, Real, Text, Bool, Key };

struct Col {
    std::string name;
    Kind kind;
};
using Cols = std::vector<Col>;

inline Cols cols(Kind k, std::initializer_list<const char*> names) {
    Cols out;
    for (auto n : names) out.push_back({n, k});
    return out;
}

inline Cols seq(Kind k, const std::string& prefix, int from, int to, const std::string& suffix = "") {
    Cols out;
    for (int i = from; i <= to; ++i) out.push_back({prefix + std::to_string(i) + suffix, k});
    return out;
}

inline Cols operator+(Cols a, const Cols& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Cols pairs(std::initializer_list<const char*> stems) {
    Cols out;
    for (std::string s : stems) out = out + Cols{{s + "_1", Kind::Text}, {s + "_2", Kind::Text}};
    return out;
}

// Exactly the expected columns (names case-blind), each of its kind.
inline void expectColumns(const Db& db, const std::string& table, const Cols& expected) {
    SCOPED_TRACE("table " + table);
    std::map<std::string, std::vector<std::string>> actual;  // name -> cid, name, type, notnull, dflt, pk
    for (auto& r : db.rows("PRAGMA table_info(\"" + table + "\")")) actual[lower(r[1])] = r;
    ASSERT_FALSE(actual.empty()) << "table missing";
    std::set<std::string> wanted;
    for (auto& c : expected) {
        wanted.insert(lower(c.name));
        auto it = actual.find(lower(c.name));
        if (it == actual.end()) {
            ADD_FAILURE() << "missing column " << c.name;
            continue;
        }
        const std::string type = upper(it->second[2]);
        const std::string dflt = it->second[4];
        switch (c.kind) {
        case Kind::Int: EXPECT_EQ(type, "INTEGER") << c.name; break;
        case Kind::Real: EXPECT_EQ(type, "REAL") << c.name; break;
        case Kind::Text: EXPECT_EQ(type, "TEXT") << c.name; break;
        case Kind::Bool:
            EXPECT_EQ(type, "INTEGER") << c.name;
            EXPECT_EQ(dflt, "0") << c.name << " must read false until set";
            break;
        case Kind::Key:
            EXPECT_EQ(type, "INTEGER") << c.name;
            EXPECT_EQ(it->second[5], "1") << c.name << " must be the rowid";
            break;
        }
    }
    for (auto& [name, info] : actual) EXPECT_TRUE(wanted.count(name)) << "unexpected column " << info[1];
    EXPECT_EQ(actual.size(), expected.size());
}

// Every file of `files` in `dir` was generated, is a SQLite database and
// passes its integrity and foreign-key checks.
inline void expectIntactDatabases(const std::string& dir, const std::vector<std::string>& files) {
    for (auto& f : files) {
        SCOPED_TRACE(f);
        QFile file(QString::fromStdString(dir + "/" + f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "not generated";
        EXPECT_EQ(file.read(16), QByteArray("SQLite format 3\0", 16));
        Db db(dir + "/" + f);
        ASSERT_TRUE(db.ok());
        EXPECT_EQ(db.scalar("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(db.scalar("PRAGMA foreign_key_check"), "<none>");
    }
}

// A writable copy of a template of `from` in a temporary folder.
class TemplateCopy : public ::testing::Test {
protected:
    explicit TemplateCopy(std::string from) : from_(std::move(from)) {}
    std::string copy(const std::string& file) {
        EXPECT_TRUE(dir.isValid());
        QString to = dir.filePath(QString::fromStdString(file));
        EXPECT_TRUE(QFile::copy(QString::fromStdString(from_ + "/" + file), to));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to.toStdString();
    }
    QTemporaryDir dir;

private:
    std::string from_;
};

// One table a template file must hold, with the columns the program reads.
struct TableSpec {
    std::string file;
    std::string table;
    Cols columns;
};

// Each file in `dir` holds exactly the tables `specs` names in it, and the
// specs name every one of `files`.
inline void expectExactTables(const std::string& dir, const std::vector<TableSpec>& specs,
                              const std::vector<std::string>& files) {
    std::map<std::string, std::set<std::string>> expected;
    for (auto& s : specs) expected[s.file].insert(lower(s.table));
    ASSERT_EQ(expected.size(), files.size());
    for (auto& [file, tables] : expected) {
        SCOPED_TRACE(file);
        Db db(dir + "/" + file);
        ASSERT_TRUE(db.ok());
        EXPECT_EQ(db.tables(), tables);
    }
}

// Every table of `specs` has its columns, as expectColumns checks them.
inline void expectSpecColumns(const std::string& dir, const std::vector<TableSpec>& specs) {
    for (auto& s : specs) {
        SCOPED_TRACE(s.file);
        Db db(dir + "/" + s.file);
        ASSERT_TRUE(db.ok());
        expectColumns(db, s.table, s.columns);
    }
}

// None of `files` holds any of `absent` (names matched without case).
inline void expectTablesAbsent(const std::string& dir, const std::vector<std::string>& files,
                               std::initializer_list<const char*> absent) {
    for (auto& f : files) {
        Db db(dir + "/" + f);
        auto tables = db.tables();
        for (const char* t : absent) EXPECT_FALSE(tables.count(lower(t))) << t << " in " << f;
    }
}

// Every table of `specs` but the probability tables (names beginning with
// "gailv") has no row.
inline void expectNonProbabilityTablesEmpty(const std::string& dir, const std::vector<TableSpec>& specs) {
    for (auto& s : specs) {
        if (lower(s.table).rfind("gailv", 0) == 0) continue;
        Db db(dir + "/" + s.file);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"" + s.table + "\""), "0") << s.file << " " << s.table;
    }
}

// A statement of the program and the template file it runs against.
struct StatementCase {
    std::string file, sql;
};

inline void expectStatementsCompile(const std::string& dir, const std::vector<StatementCase>& cases) {
    for (auto& c : cases) {
        Db db(dir + "/" + c.file);
        std::string err;
        EXPECT_TRUE(db.prepares(c.sql, &err)) << c.file << ": " << c.sql << ": " << err;
    }
}

// Each of `tables` takes one row of `values` (SQL literals) into `columns`
// and gives back exactly `expected` when `readColumns` are read.
inline void expectStoredAsTyped(Db& db, std::initializer_list<const char*> tables, const std::string& columns,
                                const std::string& values, const std::string& readColumns,
                                const std::vector<std::string>& expected) {
    for (const char* t : tables) {
        SCOPED_TRACE(t);
        std::string err;
        ASSERT_EQ(db.exec(std::string("INSERT INTO ") + t + " (" + columns + ") VALUES (" + values + ")", &err),
                  SQLITE_OK)
            << err;
        auto rows = db.rows("SELECT " + readColumns + " FROM " + t);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], expected);
    }
}

}  // namespace template_db
