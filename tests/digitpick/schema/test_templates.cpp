// The template databases generated from digitpick/schema/*.sql: what every
// user folder starts from, so every table and column later code reads must be
// there, and nothing the code creates itself.
#include <gtest/gtest.h>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/template_db.h"

namespace {

using namespace template_db;
// The build passes the folder in as a macro; the databases are read where the build made them.
const std::string kDir = DIGITPICK_BUILD_DIR;

// ---- the expected schema, from the data model ----

Cols positions(Kind k, const std::string& prefix) { return seq(k, prefix, 1, 7); }

// The expected columns are written out by hand and not read from the SQL, so a column dropped or
// renamed there fails a test.
const Cols kFig = cols(Kind::Int, {"idx", "fig0"}) + positions(Kind::Int, "fig") +
                  cols(Kind::Int, {"Sumnum",  "Sumgwnum",  "Jnum",      "Onum",   "ZnumJ",     "ZnumO",  "Bignum",
                                   "Smlnum",  "ZnumD",     "ZnumX",     "ZnumY",  "Casenum",   "Thsnum", "intZfnum",
                                   "Cpxnum",  "Equlnum",   "HiEqulnum", "Seqnum", "Hisequnum", "Arrnum", "Hiarrnum",
                                   "Farrnum", "Hifarrnum", "CnumJo",    "CnumDx", "CnumSj"}) +
                  seq(Kind::Int, "Div3", 0, 2) + seq(Kind::Int, "Div5", 0, 4) + cols(Kind::Bool, {"Sumjonum"}) +
                  positions(Kind::Bool, "Bitsml") + positions(Kind::Bool, "Bitj") + positions(Kind::Real, "Lcz");

// Position and digit make the number: ylqs34 is position 3, digit 4. Seven positions of ten digits
// give 70 columns.
const Cols kYlqs = cols(Kind::Int, {"qihao"}) + seq(Kind::Int, "ylqs", 10, 79);  // 10p + d, d 0..9

const Cols kGailv = positions(Kind::Int, "Number") + positions(Kind::Real, "Gailv");
// The names are those of kGailv, but the second seven columns hold whole numbers in place of
// reals.
const Cols kGailvtmp = positions(Kind::Int, "Number") + positions(Kind::Int, "Gailv");

// Digit columns f<10p + k - 1>: positions 1..7, up to ten digits each.
const Cols kSave =
    cols(Kind::Text, {"Name"}) + positions(Kind::Int, "bit") + seq(Kind::Int, "f", 10, 79) + cols(Kind::Int, {"idx"});

// The filter-panel columns shared by moban and Canshu.
const Cols kSettings =
    cols(Kind::Text, {"Sh", "DS", "Js", "Lt", "Ls", "Ns"}) + positions(Kind::Text, "w") + seq(Kind::Text, "5c", 0, 4) +
    seq(Kind::Text, "3c", 0, 2) + cols(Kind::Text, {"Szgs", "Acz", "Csq", "Ths", "zf", "Joc", "Dxc", "Sjc"}) +
    pairs({"sh",  "ds",  "js",  "lth", "lsh", "nsh", "1z",  "2z",  "3z",  "4z",  "5z", "6z",  "7z",  "5v0", "5v1",
           "5v2", "5v3", "5v4", "3v0", "3v1", "3v2", "szg", "fzd", "csq", "Ths", "zf", "Joc", "Dxc", "Sjc"});

// No zone column in this program's template steps.
const Cols kMoban = cols(Kind::Int, {"idx", "intCmdnb"}) + cols(Kind::Bool, {"opt36"}) + kSettings +
                    seq(Kind::Int, "chk", 0, 28) + cols(Kind::Bool, {"ljh", "baoliu", "xianhou"}) +
                    cols(Kind::Int, {"sknum", "skzu"}) + seq(Kind::Int, "sk", 1, 10);

// The panel columns are shared with moban, but a row here is found by Name, where moban goes by
// idx.
const Cols kCanshu = cols(Kind::Text, {"Name"}) + cols(Kind::Bool, {"opt36"}) + kSettings;

// The group template has no NumstringArr; the other list tables do.
const Cols kZuheMoban = cols(Kind::Key, {"idx"}) + positions(Kind::Int, "fig") + cols(Kind::Int, {"canshu"}) +
                        cols(Kind::Text, {"Numstring"}) + cols(Kind::Bool, {"unslt", "preunslt", "tmpunslt", "Gpslt"});

const Cols kFigCopy = cols(Kind::Int, {"idx"}) + seq(Kind::Int, "fig", 0, 7);

// fig and Gailv each stand in two files, and the two fig tables differ in their columns, so a
// table is known only by file and name together. A table added to the SQL has to be added here as
// well, or the test for exact tables fails.
const std::vector<TableSpec> kSchema = {
    {"Lishihaoma.mdb", "fig", kFig},
    {"Lishihaoma.mdb", "Ylqs", kYlqs},
    {"Lishihaoma.mdb", "Gailv", kGailv},
    {"Lishihaoma.mdb", "Gailvtmp", kGailvtmp},
    {"numsave.mdb", "SAVE", kSave},
    {"filnum.mdb", "fig", kFigCopy},
    {"filnum.mdb", "Xhmb", cols(Kind::Int, {"idx", "cmd", "nmb"})},
    {"filnum.mdb", "moban", kMoban},
    {"filnum.mdb", "Canshu", kCanshu},
    {"filnum.mdb", "zuheMoban", kZuheMoban},
    {"Gailv.mdb", "Gailv", kGailv},
};

const std::vector<std::string> kFiles = {"Lishihaoma.mdb", "filnum.mdb", "numsave.mdb", "Gailv.mdb"};

std::string path(const std::string& file) { return kDir + "/" + file; }

// Tests that insert rows work on a copy; other tests expect the generated databases to be empty,
// so those must not be written to.
class DigitTemplateCopy : public TemplateCopy {
protected:
    DigitTemplateCopy() : TemplateCopy(kDir) {}
};

}  // namespace

TEST(DigitpickTemplates, EveryFileIsAnIntactSqliteDatabase) { expectIntactDatabases(kDir, kFiles); }

TEST(DigitpickTemplates, EachFileHoldsExactlyItsTables) { expectExactTables(kDir, kSchema, kFiles); }

TEST(DigitpickTemplates, TablesTheProgramCreatesItselfAreAbsent) {
    expectTablesAbsent(kDir, kFiles, {"CsGailvtmp", "zuhe", "zuheRead", "Tmp", "Lishi"});
}

TEST(DigitpickTemplates, EveryTableHasTheColumnsTheProgramReads) { expectSpecColumns(kDir, kSchema); }

TEST(DigitpickTemplates, SavedPickColumnsStandInThePickersOrder) {
    // The picker shows SAVE's 79 columns in stored order.
    Db db(path("numsave.mdb"));
    auto info = db.rows("PRAGMA table_info(SAVE)");
    // Name, seven bit columns, seventy f columns and idx make 79. The sizes are compared first
    // because the loop indexes both sides.
    ASSERT_EQ(info.size(), kSave.size());
    // Field 1 of table_info is the column name; both sides are lowered because SQLite does not
    // tell case apart in names.
    for (size_t i = 0; i < kSave.size(); ++i) EXPECT_EQ(lower(info[i][1]), lower(kSave[i].name)) << i;
}

TEST(DigitpickTemplates, ProbabilityTablesHoldTenRowsInDigitOrder) {
    // Readers pair the k-th stored row with digit k - 1; a commit fails with fewer rows.
    struct Case {
        std::string file, table;
    };
    for (auto& c :
         std::vector<Case>{{"Lishihaoma.mdb", "Gailv"}, {"Lishihaoma.mdb", "Gailvtmp"}, {"Gailv.mdb", "Gailv"}}) {
        SCOPED_TRACE(c.file + " " + c.table);
        Db db(path(c.file));
        // The last field is one comparison over the seven values and reads 1 when they are all
        // zero. Comparing in SQL lets one expected row serve both real and integer columns, where
        // the text would be 0.0 in one and 0 in the other.
        auto rows = db.rows(
            "SELECT Number1, Number2, Number3, Number4, Number5, Number6, Number7, "
            "Gailv1 = 0 AND Gailv2 = 0 AND Gailv3 = 0 AND Gailv4 = 0 AND Gailv5 = 0 "
            "AND Gailv6 = 0 AND Gailv7 = 0 FROM " +
            c.table + " ORDER BY rowid");
        ASSERT_EQ(rows.size(), 10u);
        for (int d = 0; d <= 9; ++d) {
            const std::string digit = std::to_string(d);
            EXPECT_EQ(rows[d], (std::vector<std::string>{digit, digit, digit, digit, digit, digit, digit, "1"}))
                << "row of digit " << d;
        }
    }
}

TEST(DigitpickTemplates, EveryOtherTableShipsEmpty) { expectNonProbabilityTablesEmpty(kDir, kSchema); }

TEST(DigitpickTemplates, KeyIndexes) {
    Db db(path("Lishihaoma.mdb"));
    // info.first says whether the index is unique, info.second lists its columns, which must be
    // exactly the one wanted. Both flags start false, so a missing index fails just like one of
    // the wrong kind.
    bool idx = false, qihao = false;
    for (auto& [name, info] : db.indexes("fig"))
        if (info.second == std::vector<std::string>{"idx"}) idx = info.first;
    // A draw without an issue keeps qihao 0, so the issue index cannot be unique.
    for (auto& [name, info] : db.indexes("Ylqs"))
        if (info.second == std::vector<std::string>{"qihao"}) qihao = !info.first;
    EXPECT_TRUE(idx) << "fig needs a unique index on idx";
    EXPECT_TRUE(qihao) << "Ylqs needs a non-unique index on qihao";
    // A saved set's serial names one row: a recall never meets two.
    Db saved(path("numsave.mdb"));
    bool serial = false;
    for (auto& [name, info] : saved.indexes("SAVE"))
        if (info.second == std::vector<std::string>{"idx"}) serial = info.first;
    EXPECT_TRUE(serial) << "SAVE needs a unique index on idx";
    // Xhmb is walked in stored order by design: no index may reorder it.
    Db work(path("filnum.mdb"));
    EXPECT_TRUE(work.indexes("Xhmb").empty());
}

TEST(DigitpickTemplates, StatementsAsTheProgramSpellsThemCompile) {
    // The statements are only compiled, with their placeholders unbound, so a wrong table or
    // column name fails without any data. The mixed case is legal since SQLite ignores case in
    // names, and the brackets are needed for names such as 5v0_1 that begin with a digit.
    const std::vector<StatementCase> cases = {
        {"Lishihaoma.mdb",
         "SELECT [intzfnum], [znumj], [cnumdx], [Sumjonum], [Bitj7], [Lcz7] FROM [fig] "
         "WHERE [Idx] > 0 ORDER BY [fig0]"},
        {"Lishihaoma.mdb", "SELECT COUNT(*) as [COUNT] FROM [fig] WHERE [fig3] = 4 AND [fig0] >= 2004001"},
        {"Lishihaoma.mdb", "SELECT * FROM [Gailvtmp] ORDER BY [Gailv3] DESC"},
        {"Lishihaoma.mdb", "SELECT [ylqs10], [ylqs59], [ylqs79] FROM [Ylqs] ORDER BY [Qihao]"},
        {"numsave.mdb", "SELECT * FROM [Save] WHERE [idx] = 1"},
        {"filnum.mdb", "DELETE FROM [Xhmb]  WHERE [IDX] = 2"},
        {"filnum.mdb", "SELECT [5v0_1], [3c2], [7z_2], [Sjc], [xianhou], [sk10] FROM [moban] ORDER BY [idx]"},
        {"filnum.mdb", "SELECT * FROM [Canshu] WHERE [Name] = ?"},
        {"filnum.mdb", "UPDATE [zuheMoban] SET [unslt] = 1 WHERE [unslt] = 0 AND [NumString] LIKE ?"},
        {"filnum.mdb", "INSERT INTO [fig] ([idx], [fig0], [fig7]) VALUES (1, 2004001, 9)"},
    };
    expectStatementsCompile(kDir, cases);
}

TEST_F(DigitTemplateCopy, DrawsWithoutIssueAllGetTheirOmissionRows) {
    Db db(copy("Lishihaoma.mdb"), false);
    ASSERT_TRUE(db.ok());
    std::string err;
    // Two rows with issue 0 must both go in; a unique index on qihao would refuse the second. In
    // fig the second row differs in fig0 and is still refused, as idx 1 is taken.
    EXPECT_EQ(db.exec("INSERT INTO Ylqs (qihao, ylqs10) VALUES (0, 0), (0, 1)", &err), SQLITE_OK) << err;
    EXPECT_EQ(db.exec("INSERT INTO fig (idx, fig0) VALUES (1, 1)"), SQLITE_OK);
    EXPECT_EQ(db.exec("INSERT INTO fig (idx, fig0) VALUES (1, 2)"), SQLITE_CONSTRAINT);
}

TEST_F(DigitTemplateCopy, ASavedSerialCannotBeStoredTwice) {
    Db db(copy("numsave.mdb"), false);
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.exec("INSERT INTO SAVE (Name, idx) VALUES ('a', 1)"), SQLITE_OK);
    EXPECT_EQ(db.exec("INSERT INTO SAVE (Name, idx) VALUES ('b', 1)"), SQLITE_CONSTRAINT);
    // The same name goes in with serial 2, so the refusal above came from the serial and not from
    // the name.
    EXPECT_EQ(db.exec("INSERT INTO SAVE (Name, idx) VALUES ('b', 2)"), SQLITE_OK);
}

TEST_F(DigitTemplateCopy, GroupTemplateRowsStartRemainingAndNumbered) {
    Db db(copy("filnum.mdb"), false);
    ASSERT_TRUE(db.ok());
    // idx and the four flags are left out of the insert: the key numbers itself from 1 and the
    // flags fall back to 0, the state of a bet that still remains.
    ASSERT_EQ(db.exec("INSERT INTO zuheMoban (fig1, fig2, fig3) VALUES (1, 2, 3), (4, 5, 6)"), SQLITE_OK);
    auto rows = db.rows("SELECT idx, unslt, preunslt, tmpunslt, Gpslt FROM zuheMoban ORDER BY idx");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "0", "0", "0", "0"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "0", "0", "0", "0"}));
}

TEST_F(DigitTemplateCopy, FilterSettingsComeBackExactlyAsTyped) {
    // Box texts are stored unconverted, also in the columns whose names
    // begin with a digit.
    Db db(copy("filnum.mdb"), false);
    ASSERT_TRUE(db.ok());
    // In a numeric column 05 would come back as 5 and 1e3 as a thousand, so these texts show that
    // nothing is converted. Names that begin with a digit need the quotes. opt36 is not written
    // and has to come back as its default 0.
    expectStoredAsTyped(db, {"Canshu", "moban"}, "\"5v0_1\", \"3c2\", \"7z_2\", Sh, sh_1",
                        "'05', ' 1 2 ', '', ' 10 12 13 ', '1e3'", "\"5v0_1\", \"3c2\", \"7z_2\", Sh, sh_1, opt36",
                        {"05", " 1 2 ", "", " 10 12 13 ", "1e3", "0"});
}
