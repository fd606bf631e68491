// The rotation databases built beside zonepick: every wheel keeps its
// guarantee (checked exhaustively), every name the menus and the toolbar build
// for the supported pick counts is there, and the checker itself catches
// broken wheels.
#include "common/platform/db.h"
#include "tools/wheelgen/catalog.h"
#include "tools/wheelgen/records.h"
#include "tools/wheelgen/verify.h"
#include "zonepick/state/rotationnames.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <map>
#include <memory>
#include <set>

using namespace zonepick::state;
using wheelgen::verifyWheel;

namespace {

using Rows = std::vector<std::vector<int>>;

class WheelDatabases : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const std::string& name : wheelgen::wheelDatabases()) {
            QString path = QStringLiteral(ZONEPICK_BUILD_DIR "/") + QString::fromStdString(name);
            if (!QFileInfo::exists(path)) continue;  // reported by the test that needs it
            dbs_[name] = plat::Database::open(path, plat::Database::Mode::ReadOnly);
        }
    }
    static void TearDownTestSuite() { dbs_.clear(); }

    plat::Database* db(const char* name) {
        auto it = dbs_.find(name);
        if (it == dbs_.end()) {
            ADD_FAILURE() << name << " not built in " ZONEPICK_BUILD_DIR " (target zonepick_wheels)";
            return nullptr;
        }
        return it->second.get();
    }

    static Rows readRows(plat::Database& db, const std::string& table, int k) {
        QString cols;
        for (int c = 1; c <= k; ++c) cols += QStringLiteral("%1fig%2").arg(c > 1 ? "," : "").arg(c);
        Rows rows;
        // Names come from the catalogue in code.
        plat::Statement st(
            db, QStringLiteral("SELECT %1 FROM [%2] ORDER BY rowid").arg(cols, QString::fromStdString(table)));
        while (st.step()) {
            std::vector<int> row;
            for (int c = 0; c < k; ++c) row.push_back(static_cast<int>(st.intValue(c)));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    static std::map<std::string, std::unique_ptr<plat::Database>> dbs_;
};

std::map<std::string, std::unique_ptr<plat::Database>> WheelDatabases::dbs_;

}  // namespace

TEST_F(WheelDatabases, EveryTableKeepsItsGuaranteeAndNothingElseIsThere) {
    const auto catalog = wheelgen::fullCatalog();
    for (const std::string& dbName : wheelgen::wheelDatabases()) {
        plat::Database* d = db(dbName.c_str());
        if (!d) continue;
        std::set<std::string> present;
        for (const QVariantList& r : d->rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")))
            present.insert(r.at(0).toString().toStdString());
        for (const wheelgen::CatalogEntry& e : catalog) {
            const wheelgen::WheelTable& t = e.table;
            if (t.db != dbName) continue;
            SCOPED_TRACE(dbName + " " + t.name);
            bool has = present.erase(t.name) > 0;
            EXPECT_EQ(has, e.shipped);
            if (!has) continue;
            QStringList wantCols;
            for (int c = 1; c <= t.k; ++c) wantCols << QStringLiteral("fig%1").arg(c);
            EXPECT_EQ(d->columns(QString::fromStdString(t.name)), wantCols);
            Rows rows = readRows(*d, t.name, t.k);
            // The list windows hold at most 7515 five-number rows, 18500 six-number ones.
            EXPECT_LE(rows.size(), t.k == 5 ? 7515u : 18500u);
            auto r = verifyWheel(t.pool, t.k, t.x, t.y, t.bankers, rows);
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.draws, wheelgen::binomial(t.pool - t.bankers, t.x - t.bankers));
        }
        EXPECT_TRUE(present.empty()) << dbName << " holds " << present.size() << " unexpected table(s), e.g. "
                                     << (present.empty() ? "" : *present.begin());
    }
}

TEST_F(WheelDatabases, WheelsStayCloseToThePublishedRecords) {
    // A regenerated database must not quietly lose what the report claims:
    // within 1.03 of every published figure, except the lotto design the
    // searches do not reach (see REPORT.md), which must keep the size they
    // reached, and on the bound where a construction gives it.
    const std::set<int> knownMisses = {18};  // L(v,5,5,4): 221 against 214
    for (const wheelgen::CatalogEntry& e : wheelgen::fullCatalog()) {
        if (!e.shipped) continue;
        const wheelgen::WheelTable& t = e.table;
        plat::Database* d = db(t.db.c_str());
        if (!d) return;
        const wheelgen::Design design = wheelgen::freeDesign(t);
        auto rec = wheelgen::publishedRecord(design);
        if (!rec) continue;
        SCOPED_TRACE(t.db + " " + t.name);
        const double rows = static_cast<double>(d->rowCount(QString::fromStdString(t.name)));
        const bool miss = design.k == 5 && design.x == 5 && design.y == 4 && knownMisses.count(design.v);
        EXPECT_LE(rows, (miss ? 1.035 : 1.03) * rec->size);
    }
    EXPECT_EQ(db(kSuperRotationDb)->rowCount(QStringLiteral("1733")), 68);      // the 3-(17,5,1) design
    EXPECT_EQ(db(kBankerRotationDb)->rowCount(QStringLiteral("1D1744")), 140);  // SQS(16) on the free numbers
}

TEST(PublishedRecords, OneFigurePerDesignEachNamingASource) {
    // A design and its complement share a wheel: a second figure for either
    // would be shadowed by the first in every lookup.
    std::set<wheelgen::Design> seen;
    std::set<std::string> keys;
    for (const wheelgen::RecordSource& s : wheelgen::recordSources()) keys.insert(s.key);
    for (const wheelgen::Record& r : wheelgen::publishedRecords()) {
        SCOPED_TRACE(wheelgen::designName(r.d));
        EXPECT_TRUE(wheelgen::valid(r.d));
        EXPECT_TRUE(seen.insert(wheelgen::canonical(r.d)).second) << "figure given twice";
        EXPECT_TRUE(keys.count(r.source)) << r.source;
        EXPECT_GE(static_cast<std::uint64_t>(r.size), wheelgen::designBound(r.d));
    }
}

TEST_F(WheelDatabases, MenusAndToolbarFindTheirTables) {
    plat::Database* jb = db(kBasicRotationDb);
    plat::Database* cj = db(kSuperRotationDb);
    plat::Database* dt = db(kBankerRotationDb);
    plat::Database* f6 = db(kSixRotationDb);
    if (!jb || !cj || !dt || !f6) return;
    auto expectTable = [](plat::Database& d, const QString& name) {
        EXPECT_TRUE(d.tableExists(name)) << name.toStdString();
        EXPECT_GT(d.rowCount(name), 0) << name.toStdString();
    };
    for (int cc = kBasicRotationMin; cc <= kBasicRotationMax; ++cc) expectTable(*jb, basicRotationTable(cc));
    for (int cc = kSuperRotationMin; cc <= kSuperRotationMax; ++cc)
        for (int code : kSuperRotationCodes) {
            expectTable(*cj, superRotationTable(cc, code));
            expectTable(*cj, toolbarRotationTable(0, cc, code));
        }
    for (int bc = kBankerRotationMinBankers; bc <= kBankerRotationMaxBankers; ++bc)
        for (int cc = kBankerRotationMin; cc <= kBankerRotationMax; ++cc)
            for (int code : kBankerRotationCodes) {
                // 中5保5 with bankers is only the full multiple of the others: not shipped.
                if (code == 55) {
                    EXPECT_FALSE(dt->tableExists(bankerRotationTable(bc, cc, code)));
                    continue;
                }
                expectTable(*dt, bankerRotationTable(bc, cc, code));
                expectTable(*dt, toolbarRotationTable(bc, cc, code));
            }
    for (int cc = kSixRotationMin; cc <= kSixRotationMax; ++cc)
        for (int code : kSixRotationCodes) expectTable(*f6, sixRotationTable(cc, code));
    // Outside the supported counts the menus find nothing and disable the item.
    EXPECT_FALSE(jb->tableExists(basicRotationTable(8)));
    EXPECT_FALSE(cj->tableExists(superRotationTable(21, 22)));
    EXPECT_FALSE(f6->tableExists(sixRotationTable(19, 44)));
}

TEST(WheelVerifier, AcceptsGoodWheelsAndCountsWhatABrokenOneMisses) {
    // The Fano plane: every pair of 7 points on one line of 3.
    Rows fano = {{1, 2, 3}, {1, 4, 5}, {1, 6, 7}, {2, 4, 6}, {2, 5, 7}, {3, 4, 7}, {3, 5, 6}};
    auto ok = verifyWheel(7, 3, 2, 2, 0, fano);
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.draws, 21u);

    Rows short1 = fano;
    short1.pop_back();
    auto bad = verifyWheel(7, 3, 2, 2, 0, short1);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.missed, 3u);  // the pairs of the lost line {3,5,6}
    EXPECT_EQ(bad.error, "draw { 3 5 } not kept");

    // Lotto design: any 3 of 6 numbers put two in one half.
    Rows halves = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_TRUE(verifyWheel(6, 3, 3, 2, 0, halves).ok);
    auto oneHalf = verifyWheel(6, 3, 3, 2, 0, {{1, 2, 3}});
    EXPECT_FALSE(oneHalf.ok);
    EXPECT_EQ(oneHalf.missed, 10u);  // {4,5,6} and the 9 draws with one of 1..3
}

TEST(WheelVerifier, BankerWheelsAreCheckedOnlyOnDrawsHoldingTheBankers) {
    // Banker 1 with each other number: every pair holding 1 is a row.
    Rows star = {{1, 2}, {1, 3}, {1, 4}};
    auto r = verifyWheel(4, 2, 2, 2, 1, star);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.draws, 3u);
    EXPECT_FALSE(verifyWheel(4, 2, 2, 2, 1, {{1, 2}, {1, 3}}).ok);
    // A row without its banker in front is malformed, even if it would cover.
    auto front = verifyWheel(4, 2, 2, 2, 1, {{1, 2}, {3, 1}, {1, 4}});
    EXPECT_FALSE(front.ok);
    EXPECT_EQ(front.error, "row 2: bankers not in front");
}

TEST(WheelVerifier, RejectsMalformedRows) {
    struct Case {
        Rows rows;
        const char* error;
    } cases[] = {
        {{{1, 2, 2}}, "row 1: repeated position"},
        {{{1, 2, 3}, {0, 4, 5}}, "row 2: position out of range"},
        {{{1, 2, 3}, {4, 5, 8}}, "row 2: position out of range"},
        {{{1, 2}}, "row 1: wrong number of positions"},
        {{}, "no rows"},
    };
    for (const Case& c : cases) {
        auto r = verifyWheel(7, 3, 2, 2, 0, c.rows);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
    }
}
