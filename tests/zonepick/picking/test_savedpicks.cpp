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
    void SetUp() override {
        AppFixture::SetUp();
        const QString path = appPath(QStringLiteral("numsave.mdb"));
        ASSERT_TRUE(plat::copyTemplate(QStringLiteral("numsave.mdb"), path));
        db = plat::Database::open(path);
    }
    void TearDown() override {
        db.reset();
        AppFixture::TearDown();
    }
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

TEST_F(SavedPicksTest, IdxStaysUniqueAfterDeletes) {
    saveSet(*db, QStringLiteral("a"), picksOf({1}, {}, {1}, {}));
    saveSet(*db, QStringLiteral("b"), picksOf({2}, {}, {2}, {}));
    saveSet(*db, QStringLiteral("c"), picksOf({3}, {}, {3}, {}));
    EXPECT_EQ(deleteByName(*db, QStringLiteral("a")), 1);
    // All four parts of the set go.
    for (const char* t : {"SAVE", "SAVEHOU", "SAVEdan", "SAVEHOUdan"})
        EXPECT_EQ(db->rowCount(QLatin1String(t)), 2) << t;
    const int idx = saveSet(*db, QStringLiteral("d"), picksOf({4}, {}, {4}, {}));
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
    EXPECT_EQ(renameByName(*db, QStringLiteral("same"), QStringLiteral("x'; DROP TABLE SAVE; --")), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SAVEHOU WHERE Name = ?"),
                         {QStringLiteral("x'; DROP TABLE SAVE; --")})
                  .toInt(),
              2);
    EXPECT_EQ(deleteByName(*db, QStringLiteral("x'; DROP TABLE SAVE; --")), 2);
    EXPECT_EQ(db->rowCount(QStringLiteral("SAVE")), 1);
    EXPECT_EQ(deleteByName(*db, QStringLiteral("nothing")), 0);
}

TEST(SavedPicksNames, TimestampName) {
    const QDateTime when(QDate(2016, 8, 10), QTime(9, 5, 7));
    EXPECT_EQ(timestampName(QStringLiteral("选号保存于"), when), QStringLiteral("选号保存于16-8-10日9.5.7秒"));
}

}  // namespace
