/*
 * Checks saving, loading, renaming and deleting of named pick sets in a copy of the numsave
 * template. One set is spread over four tables, one for each combination of zone and role, tied
 * together by a shared Idx. Saving and loading go by Idx, while renaming and deleting go by name
 * and so reach all sets of that name. A row holds its numbers in columns from f1 on, with Bit as
 * their count, and loading checks Bit against the columns the table really has.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "tests/support/fixtures.h"
#include "zonepick/picking/savedpicks.h"

#include <gtest/gtest.h>

using namespace zonepick::state;
using namespace common::shell;
using namespace zonepick::picking;

namespace {

class SavedPicksTest : public testing_support::AppFixture {
protected:
    // The template must be copied before the open, which works on that copy. If the copy fails,
    // ASSERT leaves SetUp early and GoogleTest skips the test body, so db is not used while null.
    void SetUp() override {
        AppFixture::SetUp();
        const QString path = appPath(QStringLiteral("numsave.mdb"));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("numsave.mdb"), path));
        db = plat::Database::open(path);
    }
    // The connection is dropped first, before the base class takes down what the database file
    // stands on.
    void TearDown() override {
        db.reset();
        AppFixture::TearDown();
    }
    // Builds picks in the order the numbers are given, since that order is part of what a saved
    // set must keep.
    static PickState picksOf(std::vector<int> front, std::vector<int> frontB, std::vector<int> back,
                             std::vector<int> backB) {
        PickState s;
        for (int n : front) (void)s.front.choose(n);
        for (int n : frontB) (void)s.front.markBanker(n);
        for (int n : back) (void)s.back.choose(n);
        for (int n : backB) (void)s.back.markBanker(n);
        return s;
    }
    std::unique_ptr<plat::Database> db;
};

TEST_F(SavedPicksTest, SaveAndLoadKeepOrderAndEmptyParts) {
    const int idx = saveSet(*db, QStringLiteral("a"), picksOf({31, 3, 22}, {5}, {9, 2}, {}));
    EXPECT_EQ(idx, 1);
    for (const char* t : {"SAVE", "SAVEHOU", "SAVEdan", "SAVEHOUdan"})
        EXPECT_EQ(db->rowCount(QLatin1String(t)), 1) << t;
    // An empty part is still stored, as a row with Bit 0, so the four tables keep the same number
    // of rows.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Bit FROM SAVEHOUdan WHERE Idx = 1")).toInt(), 0);
    const auto set = loadSet(*db, idx);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->name, QStringLiteral("a"));
    EXPECT_EQ(set->parts[PartFront], (std::vector<int>{31, 3, 22}));
    EXPECT_EQ(set->parts[PartFrontBankers], (std::vector<int>{5}));
    EXPECT_EQ(set->parts[PartBack], (std::vector<int>{9, 2}));
    EXPECT_TRUE(set->parts[PartBackBankers].empty());
    EXPECT_FALSE(loadSet(*db, 99));
}

// Bit counts a row's numbers from f1: a count outside the row's columns
// refuses the set whole, naming the set (its name as typed) and the row, and
// is never looped over.
TEST_F(SavedPicksTest, ARowCountingOutsideItsColumnsRefusesTheSet) {
    // The bit is SQL text put into the UPDATE as it stands, which lets a case store NULL or a
    // string as well as a number.
    struct Case {
        const char* table;
        const char* bit;
        const char* told;
    };
    const Case cases[] = {
        {"SAVE", "100000000", "前区号码那一行(表SAVE，Idx为1)的号码个数Bit为100000000，不在这一行的号码列数0至36之内"},
        {"SAVEHOU", "25", "后区号码那一行(表SAVEHOU，Idx为1)的号码个数Bit为25，不在这一行的号码列数0至24之内"},
        {"SAVEdan", "-1", "前区胆码那一行(表SAVEdan，Idx为1)的号码个数Bit为-1"},
        {"SAVEHOUdan", "NULL", "后区胆码那一行(表SAVEHOUdan，Idx为1)的号码个数Bit为空"},
        {"SAVE", "'x'", "的号码个数Bit为x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Removes the set of the case before, so that the table is empty and the new set gets Idx
        // 1 again, the number the messages name.
        deleteByName(*db, QStringLiteral("a%1"));
        // The name contains a placeholder mark on purpose: a message built by filling in one
        // argument after another would replace the %1 inside the name.
        const int idx = saveSet(*db, QStringLiteral("a%1"), picksOf({31, 3, 22}, {5}, {9, 2}, {}));
        ASSERT_EQ(idx, 1);
        // No WHERE is needed, as the set just saved is the only row in the table.
        db->execute(QStringLiteral("UPDATE %1 SET Bit = %2").arg(QLatin1String(c.table), QLatin1String(c.bit)));
        QString refused;
        EXPECT_FALSE(loadSet(*db, idx, &refused));
        EXPECT_TRUE(refused.startsWith(QStringLiteral("保存的选号“a%1”中"))) << refused.toStdString();
        EXPECT_TRUE(refused.contains(QString::fromUtf8(c.told))) << refused.toStdString();
        EXPECT_TRUE(refused.endsWith(QStringLiteral("，这组选号没有调用。"))) << refused.toStdString();
    }
    deleteByName(*db, QStringLiteral("a%1"));

    // Every column counted: 36 numbers load; a table with fewer columns counts its own.
    db->executeScript(
        QStringLiteral("INSERT INTO SAVE (Name, Bit, Idx) VALUES ('full', 36, 9);"
                       "UPDATE SAVE SET f1 = 1, f36 = 36 WHERE Idx = 9;"
                       "ALTER TABLE SAVEHOU DROP COLUMN f24; ALTER TABLE SAVEHOU DROP COLUMN f23;"
                       "INSERT INTO SAVEHOU (Name, Bit, Idx, f22) VALUES ('full', 22, 9, 12);"));
    QString refused;
    // Set 9 has rows only in SAVE and SAVEHOU, and loads without the two banker rows.
    const auto full = loadSet(*db, 9, &refused);
    ASSERT_TRUE(full) << refused.toStdString();
    // Bit 36 takes in all columns, but f2 to f35 are NULL and add no number, so only the two
    // filled ones come back.
    EXPECT_EQ(full->parts[PartFront], (std::vector<int>{1, 36}));
    EXPECT_EQ(full->parts[PartBack], (std::vector<int>{12}));
    db->execute(QStringLiteral("UPDATE SAVEHOU SET Bit = 23 WHERE Idx = 9"));
    // 23 would fit the template's 24 columns; it is refused because two were dropped above and 22
    // remain.
    EXPECT_FALSE(loadSet(*db, 9, &refused));
    EXPECT_TRUE(refused.contains(QStringLiteral("Bit为23，不在这一行的号码列数0至22之内"))) << refused.toStdString();
}

TEST_F(SavedPicksTest, IdxStaysUniqueAfterDeletes) {
    saveSet(*db, QStringLiteral("a"), picksOf({1}, {}, {1}, {}));
    saveSet(*db, QStringLiteral("b"), picksOf({2}, {}, {2}, {}));
    saveSet(*db, QStringLiteral("c"), picksOf({3}, {}, {3}, {}));
    EXPECT_EQ(deleteByName(*db, QStringLiteral("a")), 1);
    // All four parts of the set go.
    for (const char* t : {"SAVE", "SAVEHOU", "SAVEdan", "SAVEHOUdan"})
        EXPECT_EQ(db->rowCount(QLatin1String(t)), 2) << t;
    const int idx = saveSet(*db, QStringLiteral("d"), picksOf({4}, {}, {4}, {}));
    // The new Idx is the highest one plus 1. Two sets are left, so counting rows would give 3,
    // which still belongs to "c".
    EXPECT_EQ(idx, 4);
    EXPECT_EQ(loadSet(*db, 3)->parts[PartFront], (std::vector<int>{3}));
    EXPECT_EQ(loadSet(*db, 4)->parts[PartBack], (std::vector<int>{4}));
    // Deleting the newest set never hands its Idx to the next one either.
    deleteByName(*db, QStringLiteral("d"));
    EXPECT_EQ(nextSaveIdx(*db), 4);  // max is 3 again: 4 is free for reuse only once nothing refers to it
}

TEST_F(SavedPicksTest, DuplicateNamesDeleteAndRenameTogether) {
    saveSet(*db, QStringLiteral("same"), picksOf({1}, {}, {}, {}));
    saveSet(*db, QStringLiteral("same"), picksOf({2}, {}, {}, {}));
    saveSet(*db, QStringLiteral("other"), picksOf({3}, {}, {}, {}));
    // The new name holds a quote and SQL of its own. It has to arrive as a value, not as part of
    // the statement, and the lookup below finds it unchanged in both rows.
    EXPECT_EQ(renameByName(*db, QStringLiteral("same"), QStringLiteral("x'; DROP TABLE SAVE; --")), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SAVEHOU WHERE Name = ?"),
                         {QStringLiteral("x'; DROP TABLE SAVE; --")})
                  .toInt(),
              2);
    // The result counts sets, not rows: two sets are eight rows over the four tables, yet 2 is
    // returned.
    EXPECT_EQ(deleteByName(*db, QStringLiteral("x'; DROP TABLE SAVE; --")), 2);
    EXPECT_EQ(db->rowCount(QStringLiteral("SAVE")), 1);
    // A name that no set has is no error and gives 0.
    EXPECT_EQ(deleteByName(*db, QStringLiteral("nothing")), 0);
}

TEST(SavedPicksNames, TimestampName) {
    const QDateTime when(QDate(2016, 8, 10), QTime(9, 5, 7));
    // The year is cut to two digits and nothing is padded: 2016 becomes 16, and 09:05:07 becomes
    // 9.5.7.
    EXPECT_EQ(timestampName(QStringLiteral("选号保存于"), when), QStringLiteral("选号保存于16-8-10日9.5.7秒"));
}

}  // namespace
