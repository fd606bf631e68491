// A user folder made from the shipped templates opens through the database
// layer with the tables the windows read.
#include "common/platform/db.h"
#include "tests/support/fixtures.h"

#include <QDir>

using namespace plat;

namespace {
class ProgramFolder : public testing_support::AppFixture {};
}  // namespace

TEST_F(ProgramFolder, UserFolderFromTemplatesOpensWithItsTables) {
    // The folder must exist before the loop, since every copy is written into it.
    ASSERT_TRUE(QDir(appDir.path()).mkdir("u1"));
    struct Case {
        const char* templ;
        const char* dest;
        QStringList tables;
    } cases[] = {
        {"Lishihaoma.mdb", "u1/u1.mdb", {"fig", "figHou", "figQuan", "Ylqs", "YlqsHou", "YlqsQuan", "Gailv"}},
        {"filnum.mdb", "u1/filnum.mdb", {"fig", "moban", "Canshu", "Xhmb"}},
        {"numsave.mdb", "u1/numsave.mdb", {"SAVE", "SAVEHOU", "SAVEdan", "SAVEHOUdan"}},
        {"filnumR.mdb", "u1/filnumR.mdb", {}},
        {"Gailv.mdb", "u1/Gailv.mdb", {}},
    };
    // An empty table list still checks that the copy succeeds and the file opens. The history
    // template takes the name of the user folder, u1.mdb, while the others keep their own.
    for (const Case& c : cases) {
        ASSERT_TRUE(copyTemplate(c.templ, appPath(c.dest))) << c.templ;
        auto db = Database::open(appPath(c.dest));
        for (const QString& t : c.tables) EXPECT_TRUE(db->tableExists(t)) << c.templ << " " << t.toStdString();
    }

    // The frequency table ships filled, in number order, and takes a count.
    auto db = Database::open(appPath("u1/u1.mdb"));
    auto rs = Recordset::openTable(*db, "Gailv");
    // The count is checked separately because the loop below would also pass on a table that stops
    // early. Together they require exactly the numbers 1 to 36, in order.
    EXPECT_EQ(rs->recordCount(), 36);
    int number = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) EXPECT_EQ(rs->field("Number").toInt(), ++number);
    db->execute("UPDATE Gailv SET Glnum = 5 WHERE Number = 17");
    EXPECT_EQ(db->scalar("SELECT Glnum FROM Gailv WHERE Number = 17").toInt(), 5);
}

TEST_F(ProgramFolder, SettingsAndPromptsStayInsideTheTest) {
    SaveSetting("ZRu1", "Initial", "Bitnum", "33");
    // The default 35 differs from the saved 33, so getting 33 proves that the value was read back.
    EXPECT_EQ(GetSetting("ZRu1", "Initial", "Bitnum", "35"), "33");
    EXPECT_TRUE(settingsFile("ZRu1").startsWith(settingsDir.path()));
    // The expected prompt and its answer are registered before the call that raises it.
    prompts.expectMessage(mb::OK, "请输入数字");
    EXPECT_EQ(prompter().message("请输入数字", mb::OKOnly, "输入错误"), mb::OK);
}
