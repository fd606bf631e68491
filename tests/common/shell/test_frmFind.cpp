// The saved filter settings picker both programs share, on a Canshu table of
// its own: one line per row, a double click hands the name back, closing
// picks nothing, delete and rename take every row of the name.
#include "common/platform/db.h"
#include "common/shell/frmFind.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"

#include <QCoreApplication>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class SettingsPicker : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        path = appPath(QStringLiteral("filnum.mdb"));
        // 甲 stands at rows 0 and 2 and the empty name at row 3. The tests below rely on these
        // positions, and on the double name to tell work on one row from work on a name.
        auto db = plat::Database::create(path);
        db->executeScript(
            QStringLiteral("CREATE TABLE Canshu (Name TEXT, opt36 INTEGER, sh_1 TEXT);"
                           "INSERT INTO Canshu VALUES ('甲', 0, '1');"
                           "INSERT INTO Canshu VALUES ('乙', 0, '2');"
                           "INSERT INTO Canshu VALUES ('甲', 1, '3');"
                           "INSERT INTO Canshu VALUES ('', 0, '4');"));
    }
    // Reads the table itself in insertion order, so the tests check what was stored and not what
    // the picker shows.
    QStringList names() {
        auto db = plat::Database::open(path);
        QStringList out;
        for (const auto& r : db->rows(QStringLiteral("SELECT Name FROM Canshu ORDER BY rowid")))
            out << r.value(0).toString();
        return out;
    }
    // Stands in for the user's click on a row; the double click and both menu entries act on the
    // current row.
    void current(common::frmFind& picker, int row) {
        picker.MSFlexGrid1->setCurrentIndex(picker.MSFlexGrid1->model()->index(row, 0));
    }
    QString path;
};

TEST_F(SettingsPicker, ListsEveryRowAndFillsItsWindow) {
    common::frmFind picker(path);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("过滤设置保存（双击指定调用该期）"));
    ASSERT_EQ(picker.MSFlexGrid1->model()->rowCount(), 4);  // a name of two rows shows twice
    EXPECT_EQ(picker.nameAt(0), QStringLiteral("甲"));
    EXPECT_EQ(picker.nameAt(2), QStringLiteral("甲"));
    EXPECT_EQ(picker.nameAt(3), QStringLiteral(""));
    picker.show();
    picker.resize(500, 320);
    QCoreApplication::processEvents();
    EXPECT_EQ(picker.MSFlexGrid1->geometry(), QRect(0, 0, 500, 320));
    EXPECT_NEAR(picker.MSFlexGrid1->columnWidth(0), 400, 1);
    // Each activation reads the names afresh.
    plat::Database::open(path)->execute(QStringLiteral("INSERT INTO Canshu (Name) VALUES ('丙')"));
    picker.Form_Activate();
    ASSERT_EQ(picker.MSFlexGrid1->model()->rowCount(), 5);
    EXPECT_EQ(picker.nameAt(4), QStringLiteral("丙"));
    // A row of an empty name (an earlier version saved such) picks the empty text.
    picker.chooseRow(3);
    // picked() has to be asked, because SelectedFilterName is empty here just as it is after
    // closing without a choice.
    EXPECT_TRUE(picker.picked());
    EXPECT_EQ(picker.SelectedFilterName, QStringLiteral(""));
}

TEST_F(SettingsPicker, ADoubleClickPicksClosingPicksNothing) {
    {
        common::frmFind picker(path);
        picker.show();
        picker.MSFlexGrid1_DblClick();  // no current row
        EXPECT_FALSE(picker.picked());
        EXPECT_TRUE(picker.isVisible());
        current(picker, 1);
        picker.MSFlexGrid1_DblClick();
        EXPECT_TRUE(picker.picked());
        EXPECT_EQ(picker.SelectedFilterName, QStringLiteral("乙"));
        EXPECT_FALSE(picker.isVisible());
    }
    common::frmFind again(path);
    again.show();
    // Being on a row is not yet a choice: row 0 is current when the window closes, and still no
    // name is handed back.
    current(again, 0);
    again.close();  // the close box
    EXPECT_FALSE(again.picked());
    EXPECT_TRUE(again.SelectedFilterName.isEmpty());
}

TEST_F(SettingsPicker, DeleteAsksThenTakesEveryRowOfTheName) {
    common::frmFind picker(path);
    // Row 2 is the second 甲. Deleting goes by name, so row 0 goes with it and two of the four rows
    // remain.
    current(picker, 2);
    prompts.expectMessage(plat::mb::No, QStringLiteral("甲"));
    picker.mnuDel_Click();
    // The answer No leaves the table whole.
    EXPECT_EQ(names().size(), 4);
    prompts.expectMessage(plat::mb::Yes, QStringLiteral("甲"));
    picker.mnuDel_Click();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("乙"), QStringLiteral("")}));
    EXPECT_EQ(picker.MSFlexGrid1->model()->rowCount(), 2);
}

TEST_F(SettingsPicker, RenameTakesEveryRowOfTheNameAndCancelNone) {
    common::frmFind picker(path);
    current(picker, 0);
    // Two ways of giving no new name: the first answer cancels the input, the second confirms an
    // empty text. Neither may change a row.
    prompts.expectInput(std::nullopt, QStringLiteral("请输入本次修改的选号名字")).expectInput(QString());
    picker.mnuName_Click();
    picker.mnuName_Click();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("选号名字修改"));
    EXPECT_TRUE(testing_support::lastShown(prompts).def.startsWith(QStringLiteral("选号名字修改于")));
    EXPECT_EQ(names()[0], QStringLiteral("甲"));

    // The quotes, the bracket and the SQL statement in this name must be stored as plain text. If
    // the name were pasted into the command, the quote would end the string early and the rename
    // would break or the table be emptied.
    const QString odd = QStringLiteral("a'b\"[c]'); DELETE FROM Canshu; --");
    prompts.expectInput(odd);
    // The row is made current again, so the test does not depend on the selection outliving the
    // two renames without a name.
    current(picker, 0);
    picker.mnuName_Click();
    EXPECT_EQ(names(), (QStringList{odd, QStringLiteral("乙"), odd, QStringLiteral("")}));
    // Named alike, they go together from now on.
    const int row = picker.nameAt(0) == odd ? 0 : 2;
    // Rows 0 and 2 now both carry the odd name, and either will do. The delete must match the same
    // difficult text and take both, leaving two rows.
    current(picker, row);
    prompts.expectMessage(plat::mb::Yes);
    picker.mnuDel_Click();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("乙"), QStringLiteral("")}));
}

TEST_F(SettingsPicker, AMissingFileIsToldOnceAndListsNothing) {
    // Queued before the picker is made, because its constructor already tries the file and shows
    // the message.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("过滤设置"));
    common::frmFind picker(appPath(QStringLiteral("nowhere/filnum.mdb")));
    EXPECT_EQ(picker.MSFlexGrid1->model()->rowCount(), 0);
    picker.Form_Activate();  // activated again: not told again
    // The list is empty, so row 0 does not exist; choosing it must be ignored and not count as
    // picking an empty name.
    picker.chooseRow(0);
    EXPECT_FALSE(picker.picked());
}

}  // namespace
