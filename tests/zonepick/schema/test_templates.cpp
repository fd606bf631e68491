// The template databases generated from zonepick/schema/*.sql: what every
// user folder starts from, so every table and column later code reads must be
// there, and nothing the code creates itself.
#include <gtest/gtest.h>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/template_db.h"

namespace {

using namespace template_db;
const std::string kDir = ZONEPICK_BUILD_DIR;

// ---- the expected schema, from the data model ----

const Cols kFig = cols(Kind::Int, {"Idx", "fig0"}) + seq(Kind::Int, "fig", 1, 5) +
                  cols(Kind::Int, {"Znum",    "XZnum", "DZnum", "Sumgwnum", "Zjnum",    "Zonum",   "Zgnum",  "Zynum",
                                   "intYljz", "Cnum",  "Onum",  "Jnum",     "Bignum",   "Smlnum",  "Mornum", "Ltlnum",
                                   "Modenum", "Lnum",  "Lxnum", "Fcodp",    "Mxzounum", "Apzounum"}) +
                  seq(Kind::Int, "Qnum", 0, 3) + cols(Kind::Real, {"R", "A"}) + seq(Kind::Real, "Lcz", 1, 5);

// Three drawn figures and their issue differ from kFig in number: here fig0 to fig2 and Lcz1 to
// Lcz2 only, with no Qnum columns and no R or A.
const Cols kFigHou =
    cols(Kind::Int, {"Idx", "fig0", "fig1", "fig2", "Znum", "Sumgwnum", "Zgnum", "Zynum", "intYljz", "Cnum", "Onum",
                     "Jnum", "Bignum", "Smlnum", "Mornum", "Ltlnum", "Modenum", "Lnum", "Apzounum"}) +
    seq(Kind::Real, "Lcz", 1, 2);

// Seven figures, fig1 to fig7, with the Qnum columns of kFig but without Mxzounum, R, A and the
// Lcz columns.
const Cols kFigQuan = cols(Kind::Int, {"Idx", "fig0"}) + seq(Kind::Int, "fig", 1, 7) +
                      cols(Kind::Int, {"Znum",   "XZnum",   "DZnum",   "Sumgwnum", "Zjnum", "Zonum",  "Zgnum",
                                       "Zynum",  "intYljz", "Cnum",    "Onum",     "Jnum",  "Bignum", "Smlnum",
                                       "Mornum", "Ltlnum",  "Modenum", "Lnum",     "Lxnum", "Fcodp",  "Apzounum"}) +
                      seq(Kind::Int, "Qnum", 0, 3);

// gailv is a real here and an integer in kGailvtmp, which also lacks Glnum. The row test further
// down has to allow for both differences.
const Cols kGailv = cols(Kind::Int, {"Number"}) + cols(Kind::Real, {"gailv"}) + cols(Kind::Int, {"Glnum"});
const Cols kGailvtmp = cols(Kind::Int, {"Number", "gailv"});

// One column per number after the issue, both ends included: ylqs(24) ends at ylqs24.
Cols ylqs(int n) { return cols(Kind::Int, {"qihao"}) + seq(Kind::Int, "ylqs", 1, n); }
// The order matters as well as the names: f1 must be the third column and Idx must come after the
// last number, because the picker goes by position.
Cols save(int n) {
    return cols(Kind::Text, {"Name"}) + cols(Kind::Int, {"Bit"}) + seq(Kind::Int, "f", 1, n) + cols(Kind::Int, {"Idx"});
}

// The filter-panel columns shared by moban and Canshu.
const Cols kSettings =
    cols(Kind::Text, {"qj1", "qj2", "qj3", "lhg", "csq", "sh",  "fzd", "dsg", "zdc", "swc", "osg", "1w",  "2w",  "3w",
                      "4w",  "5w",  "shg", "Gwd", "Gwh", "Jsh", "Osh", "Ylh", "Ylc", "Dsh", "Xsh", "Tws", "Zdqj"}) +
    pairs({"1to10", "11to20", "21up", "lsh",  "csq", "sh",  "fzd", "ds",  "zdzj", "czzj", "os",  "1z",  "2z",  "3z",
           "4z",    "5z",     "shgw", "Gwds", "Gwh", "Jsh", "Osh", "Ylh", "Ylc",  "Dsh",  "Xsh", "Tws", "Zdqj"}) +
    cols(Kind::Text, {"ZdqjNum_1", "ZdqjNum_2", "RCperct", "RCcount"});

// Shares kSettings with kCanshu, so a column added there is expected in both tables of both
// working databases. The numbered runs start at 0: chk0 to chk26 are 27 columns, sk0 to sk9 are
// ten.
const Cols kMoban = cols(Kind::Int, {"Idx", "intCmdnb", "intQianHou"}) + cols(Kind::Bool, {"opt36", "ljh", "baoliu"}) +
                    kSettings + seq(Kind::Int, "chk", 0, 26) + cols(Kind::Int, {"sknum", "skzu"}) +
                    seq(Kind::Int, "sk", 0, 9) + cols(Kind::Int, {"rcon"}) + cols(Kind::Text, {"chkbt", "jiou", "dan"});

const Cols kCanshu = cols(Kind::Text, {"Name"}) + cols(Kind::Bool, {"opt36"}) + kSettings;

const Cols kFigCopy = cols(Kind::Int, {"idx"}) + seq(Kind::Int, "fig", 0, 7);

// Built on the first call and shared by the tests after that. A new template table needs an entry
// here, and a new file needs one in kFiles too.
const std::vector<TableSpec>& schema() {
    static const std::vector<TableSpec> specs = [] {
        std::vector<TableSpec> s = {
            {"Lishihaoma.mdb", "fig", kFig},
            {"Lishihaoma.mdb", "figHou", kFigHou},
            {"Lishihaoma.mdb", "figQuan", kFigQuan},
            {"Lishihaoma.mdb", "Ylqs", ylqs(36)},
            {"Lishihaoma.mdb", "YlqsHou", ylqs(24)},
            {"Lishihaoma.mdb", "YlqsQuan", ylqs(36)},
            {"Lishihaoma.mdb", "Gailv", kGailv},
            {"Lishihaoma.mdb", "GailvHou", kGailv},
            {"Lishihaoma.mdb", "GailvQuan", kGailv},
            {"Lishihaoma.mdb", "Gailvtmp", kGailvtmp},
            {"Lishihaoma.mdb", "Gailvtmphou", kGailvtmp},
            {"numsave.mdb", "SAVE", save(36)},
            {"numsave.mdb", "SAVEdan", save(36)},
            {"numsave.mdb", "SAVEHOU", save(24)},
            {"numsave.mdb", "SAVEHOUdan", save(24)},
            {"Gailv.mdb", "Gailv", kGailv},
            {"Gailv.mdb", "GailvHou", kGailv},
            {"Gailv.mdb", "GailvQuan", kGailv},
        };
        // The working database and its spare get the same four tables, which makes 18 + 8 = 26
        // entries in all.
        for (const char* f : {"filnum.mdb", "filnumR.mdb"}) {
            s.push_back({f, "fig", kFigCopy});
            s.push_back({f, "Xhmb", cols(Kind::Int, {"Idx", "cmd", "nmb"})});
            s.push_back({f, "moban", kMoban});
            s.push_back({f, "Canshu", kCanshu});
        }
        return s;
    }();
    return specs;
}

const std::vector<std::string> kFiles = {"Lishihaoma.mdb", "filnum.mdb", "filnumR.mdb", "numsave.mdb", "Gailv.mdb"};

std::string path(const std::string& file) { return kDir + "/" + file; }

// Tests that insert rows open a path from copy(), while the read-only checks open the built
// templates through path().
class ZonepickTemplateCopy : public TemplateCopy {
protected:
    ZonepickTemplateCopy() : TemplateCopy(kDir) {}
};

}  // namespace

TEST(ZonepickTemplates, EveryFileIsAnIntactSqliteDatabase) { expectIntactDatabases(kDir, kFiles); }

TEST(ZonepickTemplates, EachFileHoldsExactlyItsTables) { expectExactTables(kDir, schema(), kFiles); }

TEST(ZonepickTemplates, TablesTheProgramCreatesItselfAreAbsent) {
    // A shipped copy would hide a missing CREATE in the code, or clash with it.
    // The bet lists, the group template zuheMoban among them, are kept by
    // the program's list store, which makes its tables on the first write.
    expectTablesAbsent(
        kDir, kFiles,
        {"CsGailvtmp", "zuhe", "zuheRead", "zuheRote", "zuheMoban", "zuhef", "Tmp", "Lishi", "zuheMeta", "zuheChunk"});
}

TEST(ZonepickTemplates, EveryTableHasTheColumnsTheProgramReads) { expectSpecColumns(kDir, schema()); }

TEST(ZonepickTemplates, SavedPickColumnsStandWhereThePickerShowsThem) {
    // The picker labels SAVE's columns by position: name, count, then the
    // numbers f1, f2, ... (it needs at least 30 columns).
    Db db(path("numsave.mdb"));
    // The first element spells out std::pair to give the list its type; the others are converted
    // to it.
    for (auto [table, numbers] : {std::pair{"SAVE", 36}, {"SAVEdan", 36}, {"SAVEHOU", 24}, {"SAVEHOUdan", 24}}) {
        SCOPED_TRACE(table);
        auto info = db.rows(std::string("PRAGMA table_info(") + table + ")");
        // An assertion that stops the test, since the loop below reads up to info[numbers + 1].
        // Idx comes after that and is not needed here.
        ASSERT_GE(info.size(), static_cast<size_t>(numbers + 2));
        // Field 1 of a table_info row is the column name; field 0 is its position.
        EXPECT_EQ(lower(info[0][1]), "name");
        EXPECT_EQ(lower(info[1][1]), "bit");
        // Name and Bit take places 0 and 1, so f1 stands at info[2] and f36 at info[37].
        for (int i = 1; i <= numbers; ++i) EXPECT_EQ(lower(info[i + 1][1]), "f" + std::to_string(i));
    }
}

TEST(ZonepickTemplates, FrequencyTablesHoldOneRowPerNumberInNumberOrder) {
    // Readers pair the k-th stored row with number k, so stored order matters.
    struct Case {
        std::string file, table;
        int count;
        // False for the tmp tables, which have no Glnum column; the query then selects a constant
        // 0 in its place.
        bool withGlnum;
    };
    const std::vector<Case> cases = {
        {"Lishihaoma.mdb", "Gailv", 36, true},        {"Lishihaoma.mdb", "GailvHou", 24, true},
        {"Lishihaoma.mdb", "GailvQuan", 36, true},    {"Lishihaoma.mdb", "Gailvtmp", 36, false},
        {"Lishihaoma.mdb", "Gailvtmphou", 24, false}, {"Gailv.mdb", "Gailv", 36, true},
        {"Gailv.mdb", "GailvHou", 24, true},          {"Gailv.mdb", "GailvQuan", 36, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.table);
        Db db(path(c.file));
        // The comparison with 0 is done in SQL because gailv is real in some tables and integer in
        // others: 0.0 and 0 read back as different texts, but both compare as 1. Ordering by rowid
        // gives the stored order, where ordering by Number would hide a wrong one.
        std::string sql = "SELECT Number, gailv = 0, " + std::string(c.withGlnum ? "Glnum" : "0") + " FROM " + c.table +
                          " ORDER BY rowid";
        auto rows = db.rows(sql);
        // Checked before the loop, which indexes rows up to count - 1.
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.count));
        for (int k = 1; k <= c.count; ++k) {
            EXPECT_EQ(rows[k - 1][0], std::to_string(k));
            EXPECT_EQ(rows[k - 1][1], "1") << "gailv of " << k;
            EXPECT_EQ(rows[k - 1][2], "0") << "Glnum of " << k;
        }
    }
}

// The frequency tables are the exception, since the test above requires their zeroed rows, one per
// number.
TEST(ZonepickTemplates, EveryOtherTableShipsEmpty) { expectNonProbabilityTablesEmpty(kDir, schema()); }

TEST(ZonepickTemplates, KeyIndexes) {
    struct Case {
        std::string file, table, column;
        // Checked both ways: a unique index where false stands fails just like a plain one where
        // true stands.
        bool unique;
        std::string name;  // empty: any name
    };
    const std::vector<Case> cases = {
        {"Lishihaoma.mdb", "fig", "idx", true, ""},
        {"Lishihaoma.mdb", "figHou", "idx", true, ""},
        {"Lishihaoma.mdb", "figQuan", "idx", true, ""},
        // Seeks by issue go through the index named Qihao; a draw without an
        // issue stores qihao 0, so it cannot be unique.
        {"Lishihaoma.mdb", "Ylqs", "qihao", false, "Qihao"},
        {"Lishihaoma.mdb", "YlqsHou", "qihao", false, ""},
        {"Lishihaoma.mdb", "YlqsQuan", "qihao", false, ""},
        {"numsave.mdb", "SAVE", "idx", true, ""},
        {"numsave.mdb", "SAVEdan", "idx", true, ""},
        {"numsave.mdb", "SAVEHOU", "idx", true, ""},
        {"numsave.mdb", "SAVEHOUdan", "idx", true, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.table);
        Db db(path(c.file));
        bool found = false;
        for (auto& [name, info] : db.indexes(c.table)) {
            // The index must cover this one column and no other; an index on idx plus a second
            // column does not count.
            if (info.second != std::vector<std::string>{c.column}) continue;
            // The name is compared exactly, case included, so only Qihao will do for Ylqs.
            if (!c.name.empty() && name != c.name) continue;
            found = true;
            // The loop goes on after a match, so a second index on the same column is held to the
            // same uniqueness.
            EXPECT_EQ(info.first, c.unique) << name;
        }
        // Without this a missing index would pass, because the loop would have compared nothing.
        EXPECT_TRUE(found) << "no index on " << c.column;
    }
}

TEST(ZonepickTemplates, StatementsAsTheProgramSpellsThemCompile) {
    // Names are matched without regard to case, and the code keeps the
    // spellings of the design (fighou, a, SaveHouDan, [bracketed] names).
    const std::vector<StatementCase> cases = {
        {"Lishihaoma.mdb", "SELECT [a], [R], [intyljz], [Xznum], [Qnum3], [Lcz5] FROM [fig] WHERE [Idx] > 0"},
        {"Lishihaoma.mdb", "SELECT [Lnum], [Sumgwnum], [Lcz2] FROM [fighou]"},
        {"Lishihaoma.mdb", "SELECT [Apzounum], [Qnum3], [fig7] FROM [figquan]"},
        {"Lishihaoma.mdb", "SELECT * FROM [YlqsHou] ORDER BY [Qihao]"},
        {"Lishihaoma.mdb", "SELECT [ylqs36] FROM [YlqsQuan] WHERE [qihao] = 2004014"},
        {"Lishihaoma.mdb", "UPDATE [Gailvtmphou] SET [gailv] = 0"},
        {"numsave.mdb", "SELECT [idx], [Bit], [f36] FROM [Save] WHERE [idx] = 1"},
        {"numsave.mdb", "SELECT [Bit], [f24] FROM [SaveHouDan] WHERE [idx] = 1"},
        {"numsave.mdb", "SELECT [f36] FROM [SaveDan]"},
        {"filnum.mdb", "SELECT [1to10_1], [21up_2], [5w], [Zdqj], [RCcount] FROM [canshu] WHERE [Name] = ?"},
        {"filnum.mdb", "SELECT * FROM [moban] ORDER BY [Idx]"},
        {"filnum.mdb", "DELETE FROM [Xhmb] WHERE [IDX] = 3"},
        {"filnum.mdb", "INSERT INTO [fig] ([idx], [fig0], [fig7]) VALUES (1, 2004001, 9)"},
    };
    expectStatementsCompile(kDir, cases);
}

TEST(ZonepickTemplates, SpareWorkingDatabaseMatchesTheWorkingDatabase) {
    // The stored CREATE texts are compared too, so even a difference in spacing or column order
    // counts. Sorting by type and name leaves the order of creation out of it.
    const std::string sql = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name";
    Db a(path("filnum.mdb")), b(path("filnumR.mdb"));
    EXPECT_EQ(a.rows(sql), b.rows(sql));
}

TEST(ZonepickTemplates, FrequencyTemplateMatchesTheHistoryTemplate) {
    Db hist(path("Lishihaoma.mdb")), freq(path("Gailv.mdb"));
    // Only the three tables both files hold; the tmp tables exist in the history template alone.
    // Definition and rows must both agree.
    for (const char* t : {"Gailv", "GailvHou", "GailvQuan"}) {
        std::string ddl = std::string("SELECT sql FROM sqlite_master WHERE name = '") + t + "'";
        EXPECT_EQ(hist.scalar(ddl), freq.scalar(ddl)) << t;
        std::string rows = std::string("SELECT * FROM ") + t + " ORDER BY rowid";
        EXPECT_EQ(hist.rows(rows), freq.rows(rows)) << t;
    }
}

TEST_F(ZonepickTemplateCopy, DrawsWithoutIssueAllGetTheirOmissionRows) {
    Db db(copy("Lishihaoma.mdb"), false);
    ASSERT_TRUE(db.ok());
    for (const char* t : {"Ylqs", "YlqsHou", "YlqsQuan"}) {
        std::string err;
        // Two rows with qihao 0 in one statement: a unique index on qihao would refuse the second.
        // Only ylqs1 is given, so the other omission columns must accept being left out.
        EXPECT_EQ(db.exec(std::string("INSERT INTO ") + t + " (qihao, ylqs1) VALUES (0, 0), (0, 1)", &err), SQLITE_OK)
            << t << ": " << err;
    }
}

TEST_F(ZonepickTemplateCopy, ADrawSequenceNumberIsStoredOnce) {
    Db db(copy("Lishihaoma.mdb"), false);
    ASSERT_TRUE(db.ok());
    for (const char* t : {"fig", "figHou", "figQuan"}) {
        // This insert has to succeed for the next one to prove anything: it shows that the two
        // columns given are enough for a row.
        EXPECT_EQ(db.exec(std::string("INSERT INTO ") + t + " (Idx, fig0) VALUES (1, 2004001)"), SQLITE_OK) << t;
        // The issue differs and only Idx repeats, so the refusal can only come from the key on
        // Idx.
        EXPECT_EQ(db.exec(std::string("INSERT INTO ") + t + " (Idx, fig0) VALUES (1, 2004002)"), SQLITE_CONSTRAINT)
            << t;
    }
}

TEST_F(ZonepickTemplateCopy, FilterSettingsComeBackExactlyAsTyped) {
    // Box texts are stored unconverted: leading zeros, blanks and the empty
    // text must survive, also in the columns whose names begin with a digit.
    Db db(copy("filnum.mdb"), false);
    ASSERT_TRUE(db.ok());
    // A numeric column would turn '05' into 5, '007' into 7 and '3.50' into 3.5, so these values
    // show that the columns are text. opt36 is not among the inserted columns but is read back as
    // 0, which therefore has to be its default.
    expectStoredAsTyped(db, {"Canshu", "moban"}, "\"1to10_1\", \"21up_2\", \"5w\", sh, Zdqj_1, RCperct",
                        "'05', '', ' 3 12 27 ', '007', '3.50', '10'",
                        "\"1to10_1\", \"21up_2\", \"5w\", sh, Zdqj_1, RCperct, opt36",
                        {"05", "", " 3 12 27 ", "007", "3.50", "10", "0"});
}
