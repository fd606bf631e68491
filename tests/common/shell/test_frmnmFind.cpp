// The saved-picks picker both programs share, on a SAVE table of its own:
// what it lists, what a double click hands back, and the right-button menu.
#include "common/platform/db.h"
#include "common/shell/frmnmFind.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Builds a small SAVE table for each test. Two of its three rows share the name 甲, so that acting
// by name shows on more than one row, and the idx values 4, 9 and 12 differ from the row numbers,
// so that a serial can't be mistaken for a row.
class SavedPicksPicker : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        path = appPath(QStringLiteral("numsave.mdb"));
        auto db = plat::Database::create(path);
        db->executeScript(
            QStringLiteral("CREATE TABLE SAVE (Name TEXT, n1 INTEGER, n2 INTEGER, idx INTEGER);"
                           "INSERT INTO SAVE VALUES ('甲', 1, 2, 4);"
                           "INSERT INTO SAVE VALUES ('乙', 3, 4, 9);"
                           "INSERT INTO SAVE VALUES ('甲', 5, 6, 12);"));
    }
    // Headings match columns by position. Only the first two columns get a width share, and column
    // 2, n2, is hidden. The delete callback keeps a pointer to this fixture, so a picker made from
    // the grid must not outlive the test.
    common::SavedPicksGrid grid() {
        common::SavedPicksGrid g;
        g.columns = {QStringLiteral("Name"), QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("idx")};
        g.headings = {QStringLiteral("选号保存名"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("序号")};
        g.widthShares = {0.3, 0.1};
        g.hiddenColumns = {2};
        // Notes the name before deleting, so a test can tell a call that was never made from one
        // that removed no row.
        g.deleteByName = [this](plat::Database& db, const QString& name) {
            deleted << name;
            return static_cast<int>(db.execute(QStringLiteral("DELETE FROM SAVE WHERE Name = ?"), {name}));
        };
        g.renameByName = [](plat::Database& db, const QString& from, const QString& to) {
            // The placeholders are filled in order: the new name first, then the one to look for.
            return static_cast<int>(db.execute(QStringLiteral("UPDATE SAVE SET Name = ? WHERE Name = ?"), {to, from}));
        };
        return g;
    }
    // Reads through a connection of its own, so a test sees what is in the file and not what the
    // picker's model shows.
    QStringList names() {
        auto db = plat::Database::open(path);
        QStringList out;
        for (const auto& r : db->rows(QStringLiteral("SELECT Name FROM SAVE ORDER BY rowid")))
            out << r.value(0).toString();
        return out;
    }
    // The click and menu handlers are called directly, without a mouse, so the row they act on has
    // to be made current first.
    void current(common::frmnmFind& picker, int row, int col) {
        picker.MSFlexGrid1->setCurrentIndex(picker.MSFlexGrid1->model()->index(row, col));
    }
    QString path;
    QStringList deleted;
};

TEST_F(SavedPicksPicker, ListsTheTableWithItsHeadingsAndWidths) {
    common::frmnmFind picker(path, grid());
    picker.resize(600, 300);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("历史选号设置保存（双击指定调用该期）"));
    ASSERT_EQ(picker.MSFlexGrid1->model()->rowCount(), 3);
    auto* model = picker.MSFlexGrid1->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("选号保存名"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("序号"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("乙"));
    EXPECT_TRUE(picker.MSFlexGrid1->isColumnHidden(2));
    EXPECT_FALSE(picker.MSFlexGrid1->isColumnHidden(1));
    const int w = picker.MSFlexGrid1->width();
    // Shares are fractions of the whole grid's width: a grid 600 wide would give 180 and 60. One
    // pixel either way allows for rounding.
    EXPECT_NEAR(picker.MSFlexGrid1->columnWidth(0), w * 0.3, 1);
    EXPECT_NEAR(picker.MSFlexGrid1->columnWidth(1), w * 0.1, 1);
}

TEST_F(SavedPicksPicker, ADoubleClickHandsBackTheSerialOfItsRow) {
    common::frmnmFind picker(path, grid());
    picker.show();
    // No current row yet: nothing is chosen and the picker stays.
    picker.MSFlexGrid1_DblClick();
    EXPECT_EQ(picker.SelectedSaveRow, 0);
    EXPECT_TRUE(picker.isVisible());
    // The table has rows 0 to 2; a row past the end leaves the serial at 0, which stands for no
    // choice.
    picker.chooseRow(7);
    EXPECT_EQ(picker.SelectedSaveRow, 0);
    // Row 1 is 乙 with idx 9. The current cell is in the hidden n2 column, so the 9 must come from
    // the row's idx and not from the cell itself.
    current(picker, 1, 2);
    picker.MSFlexGrid1_DblClick();
    EXPECT_EQ(picker.SelectedSaveRow, 9);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST_F(SavedPicksPicker, DeleteAndRenameTakeEverySetOfTheName) {
    common::frmnmFind picker(path, grid());
    // Nothing current: nothing is deleted.
    picker.mnuDel_Click();
    EXPECT_TRUE(deleted.isEmpty());
    // Row 2 is the second 甲. One call of the callback with that name removes rows 0 and 2, which
    // leaves one row in both the file and the list.
    current(picker, 2, 1);
    picker.mnuDel_Click();
    EXPECT_EQ(deleted, QStringList{QStringLiteral("甲")});
    EXPECT_EQ(names(), QStringList{QStringLiteral("乙")});
    EXPECT_EQ(picker.MSFlexGrid1->model()->rowCount(), 1);

    current(picker, 0, 0);
    // Cancel and an empty answer rename nothing.
    prompts.expectInput(std::nullopt, QStringLiteral("请输入本次修改的选号名字")).expectInput(QString());
    picker.mnuName_Click();
    picker.mnuName_Click();
    EXPECT_TRUE(testing_support::lastShown(prompts).def.startsWith(QStringLiteral("选号名字修改于")));
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("选号名字修改"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("乙")});
    // A name with a quote and SQL in it must arrive in the table letter for letter, which it does
    // because the callback binds it as a parameter.
    const QString hostile = QStringLiteral("a'); DROP TABLE SAVE; --");
    prompts.expectInput(hostile);
    current(picker, 0, 0);
    picker.mnuName_Click();
    EXPECT_EQ(names(), QStringList{hostile});
    EXPECT_EQ(picker.MSFlexGrid1->model()->index(0, 0).data().toString(), hostile);
}

TEST_F(SavedPicksPicker, AFailedDeleteIsToldAndTheListStays) {
    common::SavedPicksGrid g = grid();
    // Stands in for a table locked by someone else. The exception must end inside the picker as a
    // message, and the three rows stay listed.
    g.deleteByName = [](plat::Database&, const QString&) -> int {
        throw plat::DbError(plat::dberr::Locked, QStringLiteral("database is locked"), 5);
    };
    common::frmnmFind picker(path, g);
    current(picker, 0, 0);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("选号没有删除"));
    picker.mnuDel_Click();
    EXPECT_EQ(picker.MSFlexGrid1->model()->rowCount(), 3);
}

TEST_F(SavedPicksPicker, AMissingFileListsNothingAndChoosesNothing) {
    // The folder doesn't exist either, so no database can be opened; the constructor must still
    // give a usable, empty picker.
    common::frmnmFind picker(appPath(QStringLiteral("nowhere/numsave.mdb")), grid());
    EXPECT_EQ(picker.MSFlexGrid1->model()->rowCount(), 0);
    picker.chooseRow(0);
    EXPECT_EQ(picker.SelectedSaveRow, 0);
}

// The year is cut to two digits and keeps its zero, 2009 giving 09, while month, day and time are
// not padded: 0:04:05 becomes 0.4.5.
TEST(TimestampNames, TwoDigitYearThenNoLeadingZeros) {
    EXPECT_EQ(common::timestampName(QStringLiteral("选号保存于"), QDateTime(QDate(2016, 8, 10), QTime(21, 5, 3))),
              QStringLiteral("选号保存于16-8-10日21.5.3秒"));
    EXPECT_EQ(common::timestampName(QStringLiteral("选号名字修改于"), QDateTime(QDate(2009, 1, 2), QTime(0, 4, 5))),
              QStringLiteral("选号名字修改于09-1-2日0.4.5秒"));
}

}  // namespace
