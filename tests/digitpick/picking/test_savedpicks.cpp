// Saved selections as plain code on a copy of the numsave.mdb template: the
// row a selection is stored as, serials after deletes, recall by replace and
// by toggle, and what a recall leaves out for the game shape.
#include "common/platform/db.h"
#include "digitpick/picking/savedpicks.h"
#include "tests/digitpick/picking/selection_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace digitpick::state;
using namespace digitpick::picking;
using selection_support::choose;
using selection_support::invariantsHold;
using selection_support::list;

namespace {

// Test fixture that gives each test its own temporary copy of the template, so rows saved or
// deleted in one test cannot shift the serials and counts another expects.
class SavedPicks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("numsave.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DIGITPICK_BUILD_DIR "/numsave.mdb"), path));
        // QFile::copy carries over the permissions of its source, so a read-only template would
        // leave a copy that saveSelection cannot write to.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db = plat::Database::open(path);
    }
    // Column -> value of the stored row with that idx ("" for NULL).
    std::map<QString, QString> row(int idx) {
        std::map<QString, QString> out;
        const auto rows = db->rows(QStringLiteral("SELECT * FROM SAVE WHERE idx = ?"), {idx});
        // EXPECT does not end the function: a missing row is reported here, then yields an empty
        // map instead of reading rows[0].
        EXPECT_EQ(rows.size(), 1u);
        if (rows.empty()) return out;
        const QStringList cols = db->columns(QStringLiteral("SAVE"));
        // Names and values are paired by index, which relies on columns() listing the columns in
        // the order SELECT * returns them.
        for (int c = 0; c < cols.size(); ++c)
            out[cols[c]] = rows[0].value(c).isNull() ? QString() : rows[0].value(c).toString();
        return out;
    }
    // Must stay declared before db: members are destroyed in reverse order, so the database object
    // goes before the directory holding its file.
    QTemporaryDir dir;
    std::unique_ptr<plat::Database> db;
};

TEST_F(SavedPicks, ASelectionIsStoredInClickOrderWithTheNextSerial) {
    DigitSelection empty;
    // These four saves take serials 1 to 4, so the next selection must get 5.
    for (int k = 0; k < 4; ++k) saveSelection(*db, QStringLiteral("old%1").arg(k), empty, 5);
    DigitSelection s;
    choose(s, 1, {7, 2, 5});
    choose(s, 3, {0});
    choose(s, 6, {4});  // not in a five-position game: not stored
    EXPECT_EQ(saveSelection(*db, QStringLiteral("我的选号"), s, 5), 5);
    auto r = row(5);
    // bitN is the count of position N and fNk its digit in click place k, counted from 0: 7, 2, 5
    // at position 1 gives bit1 = 3, f10 = 7, f11 = 2, f12 = 5. The digit 0 at position 3 is stored
    // as f30 = 0, which differs from an unused column, read as "".
    const std::map<QString, QString> expected{{"Name", "我的选号"}, {"idx", "5"},  {"bit1", "3"}, {"f10", "7"},
                                              {"f11", "2"},         {"f12", "5"},  {"bit2", "0"}, {"bit3", "1"},
                                              {"f30", "0"},         {"bit4", "0"}, {"bit5", "0"}};
    for (const auto& [col, value] : r) {
        // A column without an expected value has to be NULL, so a digit stored for position 6
        // would fail here.
        const auto it = expected.find(col);
        EXPECT_EQ(value, it == expected.end() ? QString() : it->second) << col.toStdString();
    }
    // An empty selection is stored too, every count 0.
    EXPECT_EQ(row(1)[QStringLiteral("bit1")], QStringLiteral("0"));
}

TEST_F(SavedPicks, SerialsStayUniqueAfterDeletes) {
    DigitSelection s;
    choose(s, 2, {1});
    for (const char* name : {"a", "b", "c"}) saveSelection(*db, QString::fromUtf8(name), s, 5);
    EXPECT_EQ(deleteByName(*db, QStringLiteral("a")), 1);
    // Rows 2 and 3 are left after the delete. Taking the row count plus one would hand out 3
    // again; the serial has to go past the highest one in use, hence 4.
    EXPECT_EQ(saveSelection(*db, QStringLiteral("d"), s, 5), 4);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT idx) FROM SAVE")).toInt(), 3);
    // Names reach the database only as values.
    const QString hostile = QStringLiteral("x'; DROP TABLE SAVE; --");
    EXPECT_EQ(renameByName(*db, QStringLiteral("b"), hostile), 1);
    // Serial 2 was "b": a rename changes the name and leaves the serial alone.
    EXPECT_EQ(loadSet(*db, 2)->name, hostile);
    EXPECT_EQ(deleteByName(*db, hostile), 1);
    EXPECT_EQ(deleteByName(*db, QStringLiteral("nothing")), 0);
    EXPECT_EQ(db->rowCount(QStringLiteral("SAVE")), 2);
}

TEST_F(SavedPicks, ReplaceRestoresTheClickOrderAndAddToggles) {
    DigitSelection stored;
    choose(stored, 1, {7, 2, 5});
    choose(stored, 3, {0});
    const int idx = saveSelection(*db, QStringLiteral("s"), stored, 5);
    const auto set = loadSet(*db, idx);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->digits[1], (std::vector<int>{7, 2, 5}));
    EXPECT_EQ(set->digits[3], (std::vector<int>{0}));
    const GameShape g{5, false, 9, 0, 9};

    DigitSelection s;
    choose(s, 1, {9, 4});
    choose(s, 2, {6});
    choose(s, 7, {3});
    // Replace empties the positions the set has nothing for, here 2, and also 7, which lies
    // outside the five-position game. The empty result means that no saved digit was left out.
    EXPECT_TRUE(applyReplace(s, *set, g).empty());
    EXPECT_EQ(list(s, 1), (std::vector<int>{7, 2, 5}));
    EXPECT_EQ(list(s, 2), std::vector<int>{});
    EXPECT_EQ(list(s, 3), (std::vector<int>{0}));
    EXPECT_EQ(list(s, 7), std::vector<int>{});
    EXPECT_TRUE(invariantsHold(s));

    // 2, 9 plus the saved 7, 2, 5 gives 9, 7, 5; a chosen 0 at position 3 goes.
    DigitSelection t;
    choose(t, 1, {2, 9});
    choose(t, 3, {0});
    // The saved digits are toggled one by one in their stored order: 2, 9 becomes 2, 9, 7, then 9,
    // 7, then 9, 7, 5.
    applyToggle(t, *set, g);
    EXPECT_EQ(list(t, 1), (std::vector<int>{9, 7, 5}));
    EXPECT_EQ(list(t, 3), std::vector<int>{});
    EXPECT_TRUE(invariantsHold(t));

    EXPECT_FALSE(loadSet(*db, 99));
}

TEST_F(SavedPicks, ARecallKeepsToTheGameShapeAndSaysWhatItLeftOut) {
    DigitSelection stored;
    choose(stored, 1, {8, 3});
    choose(stored, 2, {0, 5});
    choose(stored, 7, {9});
    // Saved as a seven-position game so that position 7 reaches the row; the recall below is for
    // five positions.
    const auto set = loadSet(*db, saveSelection(*db, QStringLiteral("seven"), stored, 7));
    ASSERT_TRUE(set);
    DigitSelection s;
    // With lowest digit 1 and first-position maximum 6, position 1 takes 1 to 6 and loses the 8,
    // while position 2 takes 1 to 9 and loses the 0.
    const Dropped dropped = applyReplace(s, *set, GameShape{5, false, 9, 1, 6});
    EXPECT_EQ(list(s, 1), (std::vector<int>{3}));
    EXPECT_EQ(list(s, 2), (std::vector<int>{5}));
    EXPECT_EQ(s.ChosenDigitCounts[7], 0);  // a position the game lacks is not brought back
    // Pairs are (position, digit). The 9 of position 7 is not among them, as the list covers
    // positions the game has.
    EXPECT_EQ(dropped.digits, (std::vector<std::pair<int, int>>{{1, 8}, {2, 0}}));
    const QString told = droppedText(dropped);
    EXPECT_TRUE(told.contains(QStringLiteral("第1位 8"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("第2位 0"))) << told.toStdString();

    // A special last position 0-5: its 7, 8 and 9 are left out and named.
    DigitSelection five;
    choose(five, 5, {7, 4, 8, 9});
    const auto special = loadSet(*db, saveSelection(*db, QStringLiteral("five"), five, 5));
    ASSERT_TRUE(special);
    DigitSelection t;
    const Dropped left = applyReplace(t, *special, GameShape{5, true, 5, 0, 9});
    EXPECT_EQ(list(t, 5), (std::vector<int>{4}));
    // Left-out digits keep their stored click order, and the text groups those of one position
    // behind a single label.
    EXPECT_EQ(left.digits, (std::vector<std::pair<int, int>>{{5, 7}, {5, 8}, {5, 9}}));
    EXPECT_TRUE(droppedText(left).contains(QStringLiteral("第5位 7 8 9"))) << droppedText(left).toStdString();
}

TEST_F(SavedPicks, RowsNotWrittenByTheProgramReadSafely) {
    // Written with plain SQL because saveSelection would not produce such counts and digits.
    // Reading has to drop the bad parts and still return the rest of the row.
    db->execute(
        QStringLiteral("INSERT INTO SAVE (Name, idx, bit1, f10, f11, f12, bit2, f20, bit3, bit4) "
                       "VALUES ('odd', 7, 3, 4, 12, 4, 2, 1, 11, -1)"));
    const auto set = loadSet(*db, 7);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->digits[1], (std::vector<int>{4}));  // 12 is no digit, 4 given twice
    EXPECT_EQ(set->digits[2], (std::vector<int>{1}));  // the second digit is missing
    EXPECT_TRUE(set->digits[3].empty());               // a count above ten
    EXPECT_TRUE(set->digits[4].empty());
}

// The year keeps two digits, so 2009 gives 09, while month, day and time are unpadded: 2 January
// 03:04:05 gives 1-2 and 3.4.5.
TEST(SavedPickNames, DefaultNameHasNoLeadingZerosButTheYear) {
    EXPECT_EQ(defaultSaveName(QDateTime(QDate(2016, 8, 10), QTime(21, 5, 3))),
              QStringLiteral("选号保存于16-8-10日21.5.3秒"));
    EXPECT_EQ(defaultSaveName(QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("选号保存于09-1-2日3.4.5秒"));
}

}  // namespace
