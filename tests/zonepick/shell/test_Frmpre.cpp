/*
 * Checks the window that lists the users, for entering, creating and deleting them, and the
 * command that renames the current user. Users are kept in numbered sections of a settings store,
 * and each has a folder of databases and settings of its own, so the tests compare list, store and
 * disk. Prompts and password dialogs are answered from queues filled before the call, because a
 * command blocks while it asks. Some window data is static and a pending rename is global, so the
 * fixtures reset them. A rename has two stages: a copy at once, then a second copy and the removal
 * of the old name when the session ends.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/password.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "tests/common/frmlogin_driver.h"
#include "tests/support/fixtures.h"
#include "tests/support/shown_prompts.h"
#include "zonepick/session/mnuName.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/shell/Frmpre.h"
#include "zonepick/state/state.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

using testing_support::LoginDriver;
using zonepick::shell::Frmpre;

namespace {

const QString kApp = QStringLiteral("KXZRSQ");
const QString kDuplicate = QStringLiteral("此用户名已经被注册，请换用其他的名字");

QString entry(const QString& section, const QString& key) {
    return plat::GetSetting(kApp, section, key, QStringLiteral("<none>"));
}

// Writes the store as the window reads it: the number of users, the number of the user who entered
// last, and one section per user counted from 1, so the first pair goes to Username1. A caller may
// pass an ftopt beyond the list.
void storeUsers(const QList<std::pair<QString, QString>>& users, int ftopt = 1) {
    plat::SaveSetting(kApp, "Option", "Usernum", QString::number(users.size()));
    plat::SaveSetting(kApp, "Option", "Ftopt", QString::number(ftopt));
    for (int i = 0; i < users.size(); ++i) {
        const QString section = QStringLiteral("Username%1").arg(i + 1);
        plat::SaveSetting(kApp, section, "Name", users[i].first);
        plat::SaveSetting(kApp, section, "Password", users[i].second);
    }
}

QStringList listed(const Frmpre& f) {
    QStringList out;
    for (int i = 0; i < f.LstName->count(); ++i) out << f.LstName->item(i)->text();
    return out;
}

// Makes a file holding the single byte x, so a test can later tell it from a database put in its
// place. The folder must exist already, or opening fails and the result is false.
bool touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

class FrmpreTest : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zonepick::state::resetState();
        // These are static and outlive a window, so values from one test would otherwise be seen
        // by the next.
        Frmpre::intIdx = 0;
        Frmpre::intUsernum = 0;
        Frmpre::strPword.clear();
    }

    // A window whose entering is recorded instead of opening the frame.
    std::unique_ptr<Frmpre> open() {
        auto f = std::make_unique<Frmpre>();
        f->onEntered = [this] { ++entered; };
        return f;
    }

    // Queues the answers in the order the window asks for them. The user is made at once if the
    // two passwords are equal.
    void expectNewUser(const QString& name, const QString& pw1, const QString& pw2) {
        prompts.expectInput(name, QStringLiteral("请输入用户名和彩票标示"));
        prompts.expectPassword(pw1, QStringLiteral("请输入用户密码"));
        prompts.expectPassword(pw2, QStringLiteral("请再次输入用户密码"));
    }

    int entered = 0;
};

TEST_F(FrmpreTest, EmptyStoreShowsOneNewUserWhoEntersWithoutPassword) {
    auto f = open();
    // With no count stored the list gets one made-up user. It is held in memory: intUsernum is 1,
    // while the store has no count until a user is really created.
    EXPECT_EQ(listed(*f), QStringList{QStringLiteral("新用户1")});
    EXPECT_EQ(f->LstName->currentRow(), 0);
    EXPECT_EQ(Frmpre::intUsernum, 1);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("欢迎进入观澜斋.岚峰乐透彩票助理"));

    f->Label3_Click();
    EXPECT_EQ(entered, 1);
    const auto& user = zonepick::state::state().user;
    EXPECT_EQ(user.CurrentUser, QStringLiteral("新用户1"));
    EXPECT_EQ(user.UserDbRelPath, QStringLiteral("/新用户1/新用户1.mdb"));
    EXPECT_EQ(zonepick::state::state().shape.Bitnum, 35);
    EXPECT_EQ(zonepick::state::state().shape.BitnumHou, 12);
    EXPECT_EQ(Frmpre::intIdx, 1);
    EXPECT_EQ(entry("Option", "Ftopt"), "1");
}

TEST_F(FrmpreTest, LastUserIsPreselectedAndAnEmptyListRefusesEnterAndDelete) {
    // The stored number 9 is past the two users, and the selection then falls on the last row.
    storeUsers({{"Ann", ""}, {"Bob", ""}}, 9);
    {
        auto f = open();
        EXPECT_EQ(f->LstName->currentItem()->text(), QStringLiteral("Bob"));
    }
    // A stored count of 0 differs from a missing one: it gives an empty list, while a missing
    // count gives the made-up first user.
    plat::SaveSetting(kApp, "Option", "Usernum", "0");
    auto f = open();
    EXPECT_EQ(f->LstName->count(), 0);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("请建立或选择一个用户名然后再进入。"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("请选择一个用户名然后再删除。"));
    f->Label3_Click();
    f->Label4_Click();
    EXPECT_EQ(testing_support::shownAt(prompts, 0).title, QStringLiteral("用户名错误"));
    EXPECT_EQ(testing_support::shownAt(prompts, 1).title, QStringLiteral("用户名错误"));
    EXPECT_EQ(entered, 0);
}

TEST_F(FrmpreTest, CreatingWithPasswordMakesTheFolderAndAsksForItAtOnce) {
    auto f = open();
    expectNewUser("Ann", "pw", "pw");
    f->Label2_Click();
    EXPECT_EQ(testing_support::shownAt(prompts, 0).def, QStringLiteral("新用户2"));
    EXPECT_EQ(testing_support::shownAt(prompts, 0).title, QStringLiteral("用户名输入"));
    EXPECT_EQ(listed(*f), (QStringList{"新用户1", "Ann"}));
    EXPECT_EQ(f->LstName->currentRow(), 1);
    EXPECT_EQ(entry("Option", "Usernum"), "2");
    EXPECT_EQ(entry("Username2", "Name"), "Ann");
    const QString stored = entry("Username2", "Password");
    EXPECT_TRUE(plat::isPasswordDigest(stored));
    EXPECT_TRUE(plat::verifyPassword(stored, "pw"));
    for (const char* file : {"Ann.mdb", "filnum.mdb", "numsave.mdb"})
        EXPECT_TRUE(QFileInfo(appPath(QStringLiteral("Ann/") + file)).size() > 0) << file;
    // Only the databases the program opens, each upgraded when the user signs in.
    EXPECT_EQ(QDir(appPath("Ann")).entryList(QDir::Files, QDir::Name),
              (QStringList{"Ann.mdb", "filnum.mdb", "numsave.mdb"}));

    // Entering straight away asks for the password; a wrong one is told in the dialog.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无效的密码，请重试!"));
    // PW fails and pw passes, so case matters in passwords. The wrong try costs one message, and
    // the dialog stays open for the next answer.
    LoginDriver login({QStringLiteral("PW"), QStringLiteral("pw")});
    f->Label3_Click();
    EXPECT_TRUE(login.shown());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Frmpre::strPword, stored);
    EXPECT_EQ(zonepick::state::state().user.CurrentUser, QStringLiteral("Ann"));
    EXPECT_EQ(entry("Option", "Ftopt"), "2");
}

TEST_F(FrmpreTest, DuplicateIsAskedAgainCaseVariantAndNoPasswordAccepted) {
    storeUsers({{"Bob", ""}});
    auto f = open();
    // Names are compared exactly: Bob is refused and the name is asked again, while bob passes as
    // another user.
    prompts.expectInput(QStringLiteral("Bob"));
    prompts.expectMessage(plat::mb::OK, kDuplicate);
    prompts.expectInput(QStringLiteral("bob"));
    // Different answers bring both password boxes back; two empty ones mean none.
    prompts.expectPassword(QStringLiteral("a"));
    prompts.expectPassword(QStringLiteral("b"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("您两次设置的密码不同，请确认后再次输入"));
    prompts.expectPassword(QString());
    // A cancelled repeat counts as empty, so it equals the empty first answer and the user is made
    // without a password.
    prompts.expectPassword(std::nullopt);
    f->Label2_Click();
    EXPECT_EQ(listed(*f), (QStringList{"Bob", "bob"}));
    EXPECT_EQ(entry("Username2", "Password"), QString());
    f->Label3_Click();  // no dialog
    EXPECT_EQ(entered, 1);
}

TEST_F(FrmpreTest, NamesThatCannotBeAFolderAreRefusedBeforeAnythingIsWritten) {
    auto f = open();
    // A refusal brings the name question back, so a single click works through the four pairs
    // queued here. The cancelled input after the loop is what lets Label2_Click return.
    for (const char* bad : {"..", "a/b", " Ann", "a\\b"}) {
        prompts.expectInput(QString::fromUtf8(bad));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("文件夹名"));
    }
    prompts.expectInput(std::nullopt);
    f->Label2_Click();
    EXPECT_EQ(f->LstName->count(), 1);
    EXPECT_EQ(entry("Option", "Usernum"), "<none>");
    EXPECT_EQ(entry("Username2", "Name"), "<none>");
    EXPECT_EQ(QDir(appDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A user folder is the program folder's entry of that name: a new user never
// takes over a folder the program keeps for itself, nor one that is there.
TEST_F(FrmpreTest, NamesOfTheProgramsOwnFoldersAndExistingFoldersAreRefused) {
    ASSERT_TRUE(QDir().mkpath(appPath("五星历史号码")));
    ASSERT_TRUE(touch(appPath("五星历史号码/Ann 大乐透号码.TXT")));
    ASSERT_TRUE(QDir().mkpath(appPath("Photos")));
    ASSERT_TRUE(touch(appPath("Photos/cat.jpg")));
    auto f = open();
    // Just the first of these names exists on disk here, so the others are refused because they
    // are reserved and not because something is in the way.
    for (const char* reserved : {"五星历史号码", "大乐透历史号码", "duijiang", "filnum", "Gailv.mdb", "Xuanzhuancj"}) {
        prompts.expectInput(QString::fromUtf8(reserved));
        prompts.expectMessage(plat::mb::OK, QStringLiteral("本程序自己使用"));
    }
    prompts.expectInput(QStringLiteral("Photos"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已经有名为“Photos”的文件夹"));
    prompts.expectInput(std::nullopt);
    f->Label2_Click();
    EXPECT_EQ(listed(*f), QStringList{"新用户1"});
    EXPECT_EQ(entry("Option", "Usernum"), "<none>");
    EXPECT_EQ(QDir(appDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Photos", "五星历史号码"}));
    EXPECT_EQ(QDir(appPath("五星历史号码")).entryList(QDir::Files), QStringList{"Ann 大乐透号码.TXT"});
    EXPECT_EQ(QDir(appPath("Photos")).entryList(QDir::Files), QStringList{"cat.jpg"});

    // A name of its own gets its own folder, and settings left under that
    // name by a former user are not taken over.
    plat::SaveSetting("ZRCarl", "Initial", "Bitnum", "36");
    // Making the user clears what is stored under ZRCarl; otherwise the new Carl would start with
    // the 36 of the former one.
    expectNewUser("Carl", "", "");
    f->Label2_Click();
    EXPECT_EQ(listed(*f), (QStringList{"新用户1", "Carl"}));
    EXPECT_TRUE(QFileInfo(appPath("Carl/Carl.mdb")).size() > 0);
    EXPECT_TRUE(plat::GetAllSections("ZRCarl").isEmpty());
}

// A store from an earlier version may list a user whose folder is a folder of
// the program's: deleting that user removes that user's files only.
TEST_F(FrmpreTest, DeletingAUserInAProgramFolderSparesEveryoneElsesFiles) {
    const QString name = QStringLiteral("五星历史号码");
    storeUsers({{"Ann", ""}, {name, ""}});
    // The user's folder and the program's folder are the same one here, so the deletion has to
    // pick files by name and may not empty the folder.
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), name, zonepick::session::userProgram().createSet));
    const QStringList others{"Ann 大乐透号码.TXT", "Bob 大乐透号码.TXT", "福建风采20选5.Txt"};
    for (const QString& t : others) ASSERT_TRUE(touch(appPath(name + "/" + t)));
    ASSERT_TRUE(touch(appPath(name + "/" + name + " 大乐透号码.TXT")));  // the user's own
    auto f = open();
    f->LstName->setCurrentRow(1);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要删除"));
    f->Label4_Click();
    EXPECT_EQ(listed(*f), QStringList{"Ann"});
    // Both lists are sorted in the same way, as the folder's order need not be that of the
    // literal. The user's databases must be gone too, since just the three other files may remain.
    QStringList left = QDir(appPath(name)).entryList(QDir::Files);
    left.sort();
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(FrmpreTest, The1024thUserIsRefused) {
    plat::SaveSetting(kApp, "Option", "Usernum", "1023");
    auto f = open();
    EXPECT_EQ(f->LstName->count(), 1023);
    // The refusal comes before the name question: no input is queued, just the message that names
    // the limit.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("1023"));
    f->Label2_Click();
    EXPECT_EQ(entry("Option", "Usernum"), "1023");
}

TEST_F(FrmpreTest, WrongOrCancelledPasswordLeavesTheWindowAsItWas) {
    storeUsers({{"Ann", plat::hashPassword("pw")}});
    auto f = open();
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无效的密码"));
    LoginDriver login({QStringLiteral("nope"), std::nullopt});
    f->Label3_Click();
    EXPECT_TRUE(login.shown());
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(zonepick::state::state().user.CurrentUser.isEmpty());
    EXPECT_EQ(entry("Option", "Ftopt"), "1");
    EXPECT_EQ(f->LstName->currentRow(), 0);
}

TEST_F(FrmpreTest, LegacyPlainPasswordMigratesToADigestOnEntry) {
    // The password is stored as plain text. Entering with it succeeds and replaces the stored text
    // by a digest, so the same password still fits afterwards.
    storeUsers({{"Ann", "Secret"}});
    auto f = open();
    LoginDriver login({QStringLiteral("Secret")});
    f->Label3_Click();
    EXPECT_EQ(entered, 1);
    const QString stored = entry("Username1", "Password");
    EXPECT_TRUE(plat::isPasswordDigest(stored));
    EXPECT_TRUE(plat::verifyPassword(stored, "Secret"));
}

TEST_F(FrmpreTest, GameSizesFromTheSettingsAreKeptInRange) {
    struct Case {
        const char *front, *back;
        int bitnum, bitnumHou;
    };
    // A number outside the range goes to the nearer end: 99 becomes 36 and -5 becomes 28, and for
    // the back zone 3 becomes 12 and 400 becomes 24. Letters, an empty entry and 100000 give the
    // defaults instead, 35 and 12. A fraction is rounded, so 12.6 gives 13.
    for (const Case c : {Case{"30", "16", 30, 16}, Case{"99", "3", 36, 12}, Case{"-5", "400", 28, 24},
                         Case{"abc", "", 35, 12}, Case{"100000", "12.6", 35, 13}}) {
        // Without the reset the sizes of the round before could pass for the ones read now.
        zonepick::state::resetState();
        plat::SaveSetting("ZR新用户1", "Initial", "Bitnum", c.front);
        plat::SaveSetting("ZR新用户1", "Initial", "BitnumHou", c.back);
        auto f = open();
        f->Label3_Click();
        EXPECT_EQ(zonepick::state::state().shape.Bitnum, c.bitnum) << c.front;
        EXPECT_EQ(zonepick::state::state().shape.BitnumHou, c.bitnumHou) << c.back;
    }
}

TEST_F(FrmpreTest, DeletingMovesLaterUsersUpAndEmptiesOnlyThatFolder) {
    // The third user has no stored name and is the one who entered last. Deleting Bob therefore
    // shows how a made-up name moves up a place and how the stored number moves with its user,
    // from 3 to 2.
    storeUsers({{"Ann", ""}, {"Bob", plat::hashPassword("pw")}, {"", "cpw"}}, 3);
    ASSERT_TRUE(QDir().mkpath(appPath("Bob/duijiang")));
    ASSERT_TRUE(touch(appPath("Bob/Bob.mdb")));
    ASSERT_TRUE(touch(appPath("Bob/duijiang/16-8-10日14.5.33秒兑奖.txt")));
    ASSERT_TRUE(touch(appPath("Bob/letter.doc")));  // not the program's
    plat::SaveSetting("ZRBob", "Initial", "Bitnum", "36");
    plat::SaveSetting("ZRAnn", "Initial", "Bitnum", "30");
    ASSERT_TRUE(QDir().mkpath(appPath("Ann")));
    ASSERT_TRUE(touch(appPath("Ann/Ann.mdb")));
    auto f = open();
    EXPECT_EQ(listed(*f), (QStringList{"Ann", "Bob", "新用户3"}));
    f->LstName->setCurrentRow(1);

    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要删除该用户吗？删除之后将不可恢复其数据！"));
    LoginDriver login({QStringLiteral("pw")});
    f->Label4_Click();
    EXPECT_EQ(testing_support::shownAt(prompts, 0).title, QStringLiteral("读入历史"));
    EXPECT_EQ(plat::mb::buttonSet(testing_support::shownAt(prompts, 0).buttons), plat::mb::OKCancel);
    EXPECT_EQ(listed(*f), (QStringList{"Ann", "新用户3"}));
    EXPECT_EQ(entry("Option", "Usernum"), "2");
    // The shown name is written out when the user moves up; left empty, it would be made up anew
    // from the new place.
    EXPECT_EQ(entry("Username2", "Name"), QStringLiteral("新用户3"));
    EXPECT_EQ(entry("Username2", "Password"), "cpw");
    EXPECT_EQ(entry("Option", "Ftopt"), "2");  // still the user who entered last
    EXPECT_FALSE(QFileInfo::exists(appPath("Bob/Bob.mdb")));
    // The subfolder goes because its one file was the program's, while Bob's own folder stays for
    // the sake of letter.doc.
    EXPECT_FALSE(QFileInfo::exists(appPath("Bob/duijiang")));
    EXPECT_TRUE(QFileInfo::exists(appPath("Bob/letter.doc")));
    EXPECT_TRUE(QFileInfo::exists(appPath("Ann/Ann.mdb")));
    // The deleted user's settings go; no entry stays under the old last index.
    EXPECT_TRUE(plat::GetAllSections("ZRBob").isEmpty());
    EXPECT_EQ(plat::GetSetting("ZRAnn", "Initial", "Bitnum"), "30");
    EXPECT_EQ(plat::GetAllSections(kApp), (QStringList{"Option", "Username1", "Username2"}));
    EXPECT_EQ(f->LstName->selectedItems().size(), 0);

    // Deleting the rest leaves an empty list.
    for (int i = 0; i < 2; ++i) {
        // Row 0 is right in both rounds because the list moves up. Ann has no password and gets no
        // dialog; the last user still has cpw, which was stored as plain text.
        f->LstName->setCurrentRow(0);
        prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要删除"));
        if (i == 1) {
            LoginDriver plain({QStringLiteral("cpw")});
            f->Label4_Click();
        } else {
            f->Label4_Click();
        }
    }
    EXPECT_EQ(entry("Option", "Usernum"), "0");
    EXPECT_EQ(f->LstName->count(), 0);
    EXPECT_EQ(plat::GetAllSections(kApp), QStringList{"Option"});
    EXPECT_FALSE(QFileInfo::exists(appPath("Ann")));  // nothing but the program's files was left
}

TEST_F(FrmpreTest, DeletingNeedsThePasswordAndCanBeCancelled) {
    storeUsers({{"Ann", plat::hashPassword("pw")}});
    ASSERT_TRUE(QDir().mkpath(appPath("Ann")));
    ASSERT_TRUE(touch(appPath("Ann/Ann.mdb")));
    auto f = open();
    // Cancelling the question ends the command before a password is asked, so no login driver is
    // needed yet.
    prompts.expectMessage(plat::mb::Cancel, QStringLiteral("确实要删除"));
    f->Label4_Click();

    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要删除"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无效的密码"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("密码有误，没有权限删除该用户"));
    // A wrong try, then cancel. The dialog reports the wrong password and the command itself
    // reports that the user may not be deleted, hence two messages after the question.
    LoginDriver login({QStringLiteral("bad"), std::nullopt});
    f->Label4_Click();
    EXPECT_EQ(listed(*f), QStringList{"Ann"});
    EXPECT_EQ(entry("Option", "Usernum"), "1");
    EXPECT_TRUE(QFileInfo::exists(appPath("Ann/Ann.mdb")));
}

TEST_F(FrmpreTest, ATamperedStoredNameIsNeitherEnteredNorFollowedOutOfTheProgramFolder) {
    // The program folder is a subfolder so that "../victim" stays inside the test's folder.
    ASSERT_TRUE(QDir().mkpath(appPath("App")));
    ASSERT_TRUE(QDir().mkpath(appPath("victim")));
    ASSERT_TRUE(touch(appPath("victim/data.txt")));
    plat::setAppFolder(appPath("App"));
    // User folders are looked up under App, so the stored name ../victim would lead to the folder
    // beside it.
    storeUsers({{"../victim", ""}, {"Ann", ""}});
    auto f = open();
    f->LstName->setCurrentRow(0);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("文件夹名"));
    f->Label3_Click();
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(zonepick::state::state().user.CurrentUser.isEmpty());

    // The entry can still be deleted, which is how the list gets rid of it, but its name is not
    // followed to a folder: data.txt stays and just the list gets shorter.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要删除"));
    f->Label4_Click();
    EXPECT_TRUE(QFileInfo::exists(appPath("victim/data.txt")));
    EXPECT_EQ(listed(*f), QStringList{"Ann"});
}

// A rename leaves a global note of what is still to be moved. It is dropped before and after each
// test, or a later finish would work on the folders of another test.
class RenameTest : public FrmpreTest {
protected:
    void SetUp() override {
        FrmpreTest::SetUp();
        common::forgetPendingRename();
    }
    void TearDown() override {
        common::forgetPendingRename();
        FrmpreTest::TearDown();
    }
    // Sets what an entry through the window would leave behind, without opening one. The index
    // counts from 1, like the sections of the store.
    void enterAs(int index, const QString& name) {
        Frmpre::intIdx = index;
        zonepick::state::state().user.CurrentUser = name;
    }
    bool finish() { return common::finishPendingRename(zonepick::session::userProgram(), appDir.path()); }
    void expectRename(const QString& name) {
        prompts.expectInput(name);
        prompts.expectPassword(QString());
        prompts.expectPassword(QString());
    }
};

TEST_F(RenameTest, KeepingTheNameChangesOnlyThePassword) {
    storeUsers({{"Ann", ""}, {"Carl", ""}});
    ASSERT_TRUE(QDir().mkpath(appPath("Ann")));
    ASSERT_TRUE(touch(appPath("Ann/Ann.mdb")));
    enterAs(1, "Ann");
    prompts.expectInput(QStringLiteral("Carl"), QStringLiteral("全国联网体彩大乐透"));
    prompts.expectMessage(plat::mb::OK, kDuplicate);
    prompts.expectInput(QStringLiteral("Ann"));
    prompts.expectPassword(QStringLiteral("new"));
    prompts.expectPassword(QStringLiteral("new"));
    EXPECT_TRUE(zonepick::session::mnuName_Click());
    EXPECT_EQ(testing_support::shownAt(prompts, 0).def, QStringLiteral("Ann"));
    EXPECT_EQ(entry("Username1", "Name"), "Ann");
    EXPECT_TRUE(plat::verifyPassword(entry("Username1", "Password"), "new"));
    QFile kept(appPath("Ann/Ann.mdb"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("x"));  // never overwritten by a template
}

TEST_F(RenameTest, ANewNameTakesTheUsersDataAlongAndCancelChangesNothing) {
    storeUsers({{"Ann", ""}, {"Carl", ""}});
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), "Ann", zonepick::session::userProgram().createSet));
    // The copies an older release made go along as they are.
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Gailv.mdb"), appPath("Ann/Gailv.mdb")));
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("filnumR.mdb"), appPath("Ann/filnumR.mdb")));
    {
        // The marker shows whether the new name gets this very database or a fresh template. The
        // block closes the database before the rename copies it.
        auto db = plat::Database::open(appPath("Ann/Ann.mdb"));
        db->execute("CREATE TABLE marker (v TEXT)");
        db->execute("INSERT INTO marker VALUES ('history of Ann')");
    }
    enterAs(1, "Ann");
    prompts.expectInput(std::nullopt);
    EXPECT_FALSE(zonepick::session::mnuName_Click());
    EXPECT_EQ(entry("Username1", "Name"), "Ann");

    prompts.expectInput(QStringLiteral("carl"));  // another user's name in other case is free
    prompts.expectPassword(QString());
    prompts.expectPassword(QString());
    EXPECT_TRUE(zonepick::session::mnuName_Click());
    EXPECT_EQ(entry("Username1", "Name"), "carl");
    EXPECT_EQ(entry("Username1", "Password"), QString());
    auto copy = plat::Database::open(appPath("carl/carl.mdb"));
    EXPECT_EQ(copy->scalar("SELECT v FROM marker").toString(), QStringLiteral("history of Ann"));
    // filnumR.mdb and Gailv.mdb come along because Ann's folder had them; a folder without them
    // gets no copy, as the next test shows.
    for (const char* file : {"filnum.mdb", "filnumR.mdb", "numsave.mdb", "Gailv.mdb"})
        EXPECT_TRUE(QFileInfo::exists(appPath(QStringLiteral("carl/") + file))) << file;
    // The program runs on under the old name until it starts again.
    EXPECT_EQ(zonepick::state::state().user.CurrentUser, QStringLiteral("Ann"));

    // A second rename checks against the names as they are now.
    prompts.expectInput(QStringLiteral("Carl"));
    prompts.expectMessage(plat::mb::OK, kDuplicate);
    // An empty name ends the command with false, just as a cancelled box does.
    prompts.expectInput(QStringLiteral(""));
    EXPECT_FALSE(zonepick::session::mnuName_Click());
}

// Everything the user set comes along with the data: a 36/16 user stays
// 36/16, also for what changes between the rename and the end of the session.
TEST_F(RenameTest, TheSettingsComeAlongAndTheOldNameGoesAtTheEnd) {
    storeUsers({{"Ann", ""}});
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), "Ann", zonepick::session::userProgram().createSet));
    ASSERT_TRUE(QDir().mkpath(appPath("Ann/duijiang")));
    ASSERT_TRUE(touch(appPath("Ann/duijiang/16-8-10日14.5.33秒兑奖.txt")));
    ASSERT_TRUE(touch(appPath("Ann/letter.doc")));  // the user's own file
    plat::SaveSetting("ZRAnn", "Initial", "Bitnum", "36");
    plat::SaveSetting("ZRAnn", "Initial", "BitnumHou", "16");
    plat::SaveSetting("ZRAnn", "setup", "dayin", "6");
    plat::SaveSetting("ZRBob", "Initial", "Bitnum", "28");  // left by someone long gone
    enterAs(1, "Ann");

    expectRename("Bob");
    ASSERT_TRUE(zonepick::session::mnuName_Click());
    EXPECT_EQ(entry("Username1", "Name"), "Bob");
    // The whole section is compared, so the 28 left under Bob must have been replaced and no other
    // entry may remain.
    EXPECT_EQ(plat::GetAllSettings("ZRBob", "Initial"),
              (std::vector<std::pair<QString, QString>>{{"Bitnum", "36"}, {"BitnumHou", "16"}}));
    EXPECT_EQ(plat::GetSetting("ZRBob", "setup", "dayin"), "6");
    // The program still runs as Ann: its settings and data stay until the end.
    EXPECT_EQ(plat::GetSetting("ZRAnn", "Initial", "Bitnum"), "36");
    EXPECT_TRUE(QFileInfo::exists(appPath("Ann/Ann.mdb")));

    // Changes made after the rename follow at the end of the session.
    plat::SaveSetting("ZRAnn", "Initial", "Wd", "5");
    {
        // This table is added after the rename, so finding it in Bob's database proves that the
        // data is copied again at the end and not just at the click.
        auto db = plat::Database::open(appPath("Ann/Ann.mdb"));
        db->execute("CREATE TABLE marker (v TEXT)");
        db->execute("INSERT INTO marker VALUES ('after the rename')");
    }
    // Until this call both names hold data. It brings the new name up to date and clears the old
    // one, leaving the files that are not the program's.
    EXPECT_TRUE(finish());
    EXPECT_EQ(plat::GetSetting("ZRBob", "Initial", "Wd"), "5");
    EXPECT_TRUE(plat::GetAllSections("ZRAnn").isEmpty());
    auto db = plat::Database::open(appPath("Bob/Bob.mdb"), plat::Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar("SELECT v FROM marker").toString(), QStringLiteral("after the rename"));
    db.reset();
    EXPECT_TRUE(QFileInfo::exists(appPath("Bob/duijiang/16-8-10日14.5.33秒兑奖.txt")));
    for (const char* file : {"filnum.mdb", "numsave.mdb"})
        EXPECT_TRUE(QFileInfo::exists(appPath(QStringLiteral("Bob/") + file))) << file;
    // No copy of a template nothing opens is made.
    for (const char* file : {"filnumR.mdb", "Gailv.mdb"})
        EXPECT_FALSE(QFileInfo::exists(appPath(QStringLiteral("Bob/") + file))) << file;
    // Under the old name only what was not the program's stays.
    EXPECT_EQ(QDir(appPath("Ann")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"letter.doc"});

    // At the next start the renamed user comes back with its game.
    zonepick::state::resetState();
    // The state was reset, so the sizes 36 and 16 below can come just from the settings stored
    // under Bob.
    auto f = open();
    f->Label3_Click();
    EXPECT_EQ(zonepick::state::state().user.CurrentUser, QStringLiteral("Bob"));
    EXPECT_EQ(zonepick::state::state().shape.Bitnum, 36);
    EXPECT_EQ(zonepick::state::state().shape.BitnumHou, 16);
}

TEST_F(RenameTest, ASecondRenameLeavesNothingUnderTheFirstNewName) {
    storeUsers({{"Ann", ""}});
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), "Ann", zonepick::session::userProgram().createSet));
    plat::SaveSetting("ZRAnn", "Initial", "Bitnum", "36");
    ASSERT_TRUE(QDir().mkpath(appPath("Stuff")));
    enterAs(1, "Ann");
    expectRename("Bob");
    ASSERT_TRUE(zonepick::session::mnuName_Click());
    // A folder that is there and not the user's own is refused, as for a new user.
    prompts.expectInput(QStringLiteral("Stuff"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("已经有名为“Stuff”"));
    // The refusal asks for a name again within the same click, so the answers for Cid follow the
    // refused one in the queue.
    expectRename("Cid");
    ASSERT_TRUE(zonepick::session::mnuName_Click());
    EXPECT_EQ(entry("Username1", "Name"), "Cid");
    // Bob was a step on the way: the folder and settings copied there go when the target changes.
    // Ann's data is still the source, so her 36 turns up under Cid.
    EXPECT_FALSE(QFileInfo::exists(appPath("Bob")));
    EXPECT_TRUE(plat::GetAllSections("ZRBob").isEmpty());
    EXPECT_EQ(plat::GetSetting("ZRCid", "Initial", "Bitnum"), "36");

    // Renaming back to the running name undoes it all.
    expectRename("Ann");
    // The program still runs as Ann, so taking that name again drops the pending rename, and Cid's
    // folder and settings with it.
    ASSERT_TRUE(zonepick::session::mnuName_Click());
    EXPECT_FALSE(common::pendingRename().has_value());
    EXPECT_FALSE(QFileInfo::exists(appPath("Cid")));
    EXPECT_TRUE(plat::GetAllSections("ZRCid").isEmpty());
    // With nothing pending, finishing succeeds and must leave Ann's data where it is.
    EXPECT_TRUE(finish());
    EXPECT_EQ(plat::GetSetting("ZRAnn", "Initial", "Bitnum"), "36");
    EXPECT_TRUE(QFileInfo::exists(appPath("Ann/Ann.mdb")));
}

TEST_F(RenameTest, ACopyThatFailsChangesNothingAndSaysWhy) {
    storeUsers({{"Ann", ""}});
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), "Ann", zonepick::session::userProgram().createSet));
    // A missing database would be made from its template. Removing numsave.mdb here and the
    // templates below leaves no source for it, which makes the rename fail.
    ASSERT_TRUE(QFile::remove(appPath("Ann/numsave.mdb")));
    plat::SaveSetting("ZRAnn", "Initial", "Bitnum", "36");
    // Without the templates the missing database cannot be made.
    plat::setShippedFolder({});
    enterAs(1, "Ann");
    expectRename("Bob");
    prompts.expectMessage(plat::mb::OK, QStringLiteral("用户名没有修改"));
    EXPECT_FALSE(zonepick::session::mnuName_Click());
    EXPECT_TRUE(testing_support::lastShown(prompts).text.contains(QStringLiteral("numsave.mdb")));
    EXPECT_EQ(entry("Username1", "Name"), "Ann");
    // No half-made Bob may stay behind: folder, settings and pending rename are all absent, and
    // Ann keeps her name, data and settings, so the session can go on.
    EXPECT_FALSE(QFileInfo::exists(appPath("Bob")));
    EXPECT_TRUE(plat::GetAllSections("ZRBob").isEmpty());
    EXPECT_FALSE(common::pendingRename().has_value());
    EXPECT_TRUE(QFileInfo::exists(appPath("Ann/Ann.mdb")));
    EXPECT_EQ(plat::GetSetting("ZRAnn", "Initial", "Bitnum"), "36");
}

}  // namespace
