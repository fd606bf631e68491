/*
 * Exercises the sign-in window and the user commands behind it against settings and an application
 * directory that belong to the test. Each test stores or omits user entries, queues the answers
 * the prompts will get, and then calls the click handlers directly. Results are read back from
 * three places: the stored settings, the files on disk and the static fields and session state
 * that a sign-in fills. Answers must be queued before the click, because the handler runs through
 * its prompts before it returns.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/password.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "digitpick/session/mnuName.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/shell/Frmpre.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/state.h"
#include "tests/common/frmlogin_driver.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/shown_prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

using digitpick::shell::Frmpre;
using testing_support::LoginDriver;

namespace {

const QString kApp = QStringLiteral("KXDRPW");

// The fallback text makes a key that was never written differ from one stored as an empty string,
// so a comparison with an expected value also proves that the key exists.
QString entry(const QString& section, const QString& key) {
    return plat::GetSetting(kApp, section, key, QStringLiteral("<none>"));
}

QStringList listed(const Frmpre& f) {
    QStringList out;
    for (int i = 0; i < f.LstName->count(); ++i) out << f.LstName->item(i)->text();
    return out;
}

// Adds to the user fixture a counter of successful entries and a scripted answer to the question
// about the game's shape.
class DigitStartup : public testing_support::DigitUserFixture {
protected:
    // The fields of Frmpre are static and outlive a window, so without this reset a test would
    // start with the user number or password left by the one before. The base fixture is set up
    // first, before any state is touched.
    void SetUp() override {
        DigitUserFixture::SetUp();
        digitpick::state::resetState();
        Frmpre::intIdx = 0;
        Frmpre::intUsernum = 0;
        Frmpre::strPword.clear();
        common::forgetPendingRename();
        // Replaces the shape dialog: it records what was offered and returns whatever nextShape
        // holds at the time of the call. An empty optional plays the part of a cancelled dialog.
        digitpick::session::setGameShapeAsker([this](const digitpick::state::GameShape& current) {
            offered.push_back(current);
            return nextShape;
        });
    }
    void TearDown() override {
        common::forgetPendingRename();
        DigitUserFixture::TearDown();
    }
    // Each call builds a new window from the settings as they stand, so settings must be saved
    // before it. The entry counter belongs to the fixture and runs on across several windows in
    // one test.
    std::unique_ptr<Frmpre> open() {
        auto f = std::make_unique<Frmpre>();
        f->onEntered = [this] { ++entered; };
        return f;
    }
    // Queues the prompts in the order they are asked: name, password, password again. The shape is
    // not part of this queue; it comes from nextShape.
    void expectNewUser(const QString& name, const QString& pw1, const QString& pw2) {
        prompts.expectInput(name, QStringLiteral("请输入用户名和彩票标示(比如:张先生[北京体彩7位数])"));
        prompts.expectPassword(pw1, QStringLiteral("请输入用户密码"));
        prompts.expectPassword(pw2, QStringLiteral("请再次输入用户密码"));
    }

    int entered = 0;
    std::optional<digitpick::state::GameShape> nextShape;
    std::vector<digitpick::state::GameShape> offered;
};

TEST_F(DigitStartup, AFirstStartListsOneNewUserWhoEntersWithoutPassword) {
    auto f = open();
    EXPECT_EQ(listed(*f), QStringList{QStringLiteral("新用户1")});
    EXPECT_EQ(f->LstName->currentRow(), 0);
    EXPECT_EQ(Frmpre::intUsernum, 1);
    EXPECT_EQ(f->Label1[1]->text(), digitpick::session::programTitle());
    f->Label3_Click();
    EXPECT_EQ(entered, 1);
    const auto& user = digitpick::state::state().user;
    EXPECT_EQ(user.CurrentUser, QStringLiteral("新用户1"));
    EXPECT_EQ(user.UserDbRelPath, QStringLiteral("/新用户1/新用户1.mdb"));
    EXPECT_EQ(user.UserDbPath, appPath(QStringLiteral("新用户1/新用户1.mdb")));
    EXPECT_EQ(entry("Option", "Ftopt"), "1");
    // The user number counts from 1 while list rows count from 0, so row 0 is user 1.
    EXPECT_EQ(Frmpre::intIdx, 1);
}

TEST_F(DigitStartup, TheLastUserIsSelectedAndAnEmptyListRefusesToEnter) {
    plat::SaveSetting(kApp, "Option", "Usernum", "2");
    // 7 lies beyond the two stored users; the selection is expected to land on row 1, the last
    // one.
    plat::SaveSetting(kApp, "Option", "Ftopt", "7");
    plat::SaveSetting(kApp, "Username1", "Name", "Ann");
    plat::SaveSetting(kApp, "Username2", "Name", "");  // shown under its default name
    {
        auto f = open();
        EXPECT_EQ(listed(*f), (QStringList{"Ann", "新用户2"}));
        EXPECT_EQ(f->LstName->currentRow(), 1);
        f->Label3_Click();
        EXPECT_EQ(digitpick::state::state().user.CurrentUser, QStringLiteral("新用户2"));
    }
    // A stored count of 0 gives an empty list, unlike the first start, where one default user
    // appears.
    plat::SaveSetting(kApp, "Option", "Usernum", "0");
    auto f = open();
    EXPECT_EQ(f->LstName->count(), 0);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("请建立或选择一个用户名然后再进入。"));
    f->Label3_Click();
    EXPECT_EQ(testing_support::lastShown(prompts).title, QStringLiteral("用户名错误"));
    // Still 1 from the entry in the block above: the refused click did not report an entry.
    EXPECT_EQ(entered, 1);
}

TEST_F(DigitStartup, ANewUserGetsThreeDatabasesAndTheShapeItChose) {
    auto f = open();
    nextShape = digitpick::state::GameShape{7, true, 4, 0, 9};
    expectNewUser(QStringLiteral("张先生[七星彩]"), QStringLiteral("pw"), QStringLiteral("pw"));
    f->Label2_Click();
    EXPECT_EQ(listed(*f), (QStringList{"新用户1", "张先生[七星彩]"}));
    EXPECT_EQ(f->LstName->currentRow(), 1);
    // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a
    // missing and an empty database.
    for (const char* file : {"张先生[七星彩].mdb", "filnum.mdb", "numsave.mdb"})
        EXPECT_GT(QFileInfo(appPath(QStringLiteral("张先生[七星彩]/") + QString::fromUtf8(file))).size(), 0) << file;
    // Only the databases the program opens, each upgraded when the user signs in.
    EXPECT_EQ(QDir(appPath(QStringLiteral("张先生[七星彩]"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("filnum.mdb"), QStringLiteral("numsave.mdb"),
                           QStringLiteral("张先生[七星彩].mdb")}));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], digitpick::state::GameShape{});  // the defaults are offered
    EXPECT_EQ(digitpick::state::readGameShape(QStringLiteral("张先生[七星彩]")), *nextShape);
    EXPECT_TRUE(plat::isPasswordDigest(entry("Username2", "Password")));

    // Entering at once asks for the password.
    prompts.expectMessage(plat::mb::OK, QStringLiteral("无效的密码，请重试!"));
    // Passwords are case-sensitive: "PW" draws the one message queued above, then "pw" lets the
    // user in.
    LoginDriver login({QStringLiteral("PW"), QStringLiteral("pw")});
    f->Label3_Click();
    EXPECT_TRUE(login.shown());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(digitpick::state::state().user.CurrentUser, QStringLiteral("张先生[七星彩]"));
    EXPECT_EQ(entry("Option", "Ftopt"), "2");
}

TEST_F(DigitStartup, ACancelledShapeLeavesTheDefaultsAndAFormerUsersSettingsAreNotTakenOver) {
    plat::SaveSetting("DRBob", "Base", "Rulebit", "3");  // left by a user long gone
    auto f = open();
    nextShape.reset();
    // Both passwords are null strings, which creates a user without a password.
    expectNewUser(QStringLiteral("Bob"), {}, {});
    f->Label2_Click();
    // The old Rulebit of 3 must be gone, and the cancelled shape must have written nothing in its
    // place.
    EXPECT_TRUE(plat::GetAllSections(QStringLiteral("DRBob")).isEmpty());
    EXPECT_EQ(digitpick::state::readGameShape(QStringLiteral("Bob")), digitpick::state::GameShape{});
}

TEST_F(DigitStartup, NamesThatCannotBeAFolderOrAreTheProgramsOwnAreRefused) {
    auto f = open();
    // One click works through all five names: each refusal shows a message and asks again, until
    // the null input queued after the loop cancels.
    for (const char* bad : {"..", "a/b", "数字历史号码", "Gailv.mdb", "数字帮助.html"}) {
        prompts.expectInput(QString::fromUtf8(bad));
        prompts.expectMessage(plat::mb::OK);
    }
    prompts.expectInput(std::nullopt);
    f->Label2_Click();
    EXPECT_EQ(listed(*f), QStringList{QStringLiteral("新用户1")});
    EXPECT_EQ(QDir(appDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(offered.empty());
}

TEST_F(DigitStartup, DeletingMovesLaterUsersUpAndRemovesOnlyThatUsersData) {
    plat::SaveSetting(kApp, "Option", "Usernum", "3");
    plat::SaveSetting(kApp, "Username1", "Name", "Ann");
    plat::SaveSetting(kApp, "Username2", "Name", "Bob");
    plat::SaveSetting(kApp, "Username2", "Password", plat::hashPassword("pw"));
    plat::SaveSetting(kApp, "Username3", "Name", "Cid");
    // Stored as plain text, unlike Bob's digest, so the check further down shows that the value
    // moves unchanged.
    plat::SaveSetting(kApp, "Username3", "Password", "cpw");
    for (const char* u : {"Ann", "Bob"})
        ASSERT_TRUE(
            common::makeUserFolder(appDir.path(), QLatin1String(u), digitpick::session::userProgram().createSet));
    {
        // A file the program did not create. The block closes it before the deletion runs.
        QFile own(appPath("Bob/letter.doc"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    }
    digitpick::state::saveGameShape(QStringLiteral("Bob"), digitpick::state::GameShape{3, false, 9, 0, 9});
    auto f = open();
    f->LstName->setCurrentRow(1);
    prompts.expectMessage(plat::mb::OK, QStringLiteral("确实要删除该用户吗？"));
    LoginDriver login({QStringLiteral("pw")});
    f->Label4_Click();
    EXPECT_EQ(listed(*f), (QStringList{"Ann", "Cid"}));
    EXPECT_EQ(entry("Option", "Usernum"), "2");
    // User 3 has moved into slot 2, and name and password must move together, or Cid would be left
    // with Bob's password.
    EXPECT_EQ(entry("Username2", "Name"), "Cid");
    EXPECT_EQ(entry("Username2", "Password"), "cpw");
    EXPECT_FALSE(QFileInfo::exists(appPath("Bob/Bob.mdb")));
    EXPECT_TRUE(QFileInfo::exists(appPath("Bob/letter.doc")));
    EXPECT_TRUE(QFileInfo::exists(appPath("Ann/Ann.mdb")));
    EXPECT_TRUE(plat::GetAllSections(QStringLiteral("DRBob")).isEmpty());
}

TEST_F(DigitStartup, RenamingCarriesTheHistoryAndTheGameShape) {
    plat::SaveSetting(kApp, "Option", "Usernum", "1");
    plat::SaveSetting(kApp, "Username1", "Name", "Ann");
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), "Ann", digitpick::session::userProgram().createSet));
    // The copy an older release made goes along as it is.
    ASSERT_TRUE(plat::copyTemplate(QStringLiteral("Gailv.mdb"), appPath("Ann/Gailv.mdb")));
    testing_support::storeDigitDraws(appPath("Ann/Ann.mdb"), {{2026001, {1, 2, 3}}});
    digitpick::state::saveGameShape(QStringLiteral("Ann"), digitpick::state::GameShape{3, false, 9, 0, 9});
    // No sign-in window is opened here, so the user number is set by hand to match Username1.
    Frmpre::intIdx = 1;
    digitpick::session::enterUser(QStringLiteral("Ann"));

    prompts.expectInput(QStringLiteral("Carl"), QStringLiteral("北京体彩7位数"));
    prompts.expectPassword(QString());
    prompts.expectPassword(QString());
    ASSERT_TRUE(digitpick::session::mnuName_Click());
    EXPECT_EQ(testing_support::shownAt(prompts, 0).def, QStringLiteral("Ann"));
    EXPECT_EQ(entry("Username1", "Name"), "Carl");
    EXPECT_EQ(digitpick::state::readGameShape(QStringLiteral("Carl")).PositionCount, 3);
    EXPECT_EQ(plat::Database::open(appPath("Carl/Carl.mdb"))->rowCount(QStringLiteral("fig")), 1);
    // The program runs on under the old name until it ends.
    EXPECT_EQ(digitpick::state::state().user.CurrentUser, QStringLiteral("Ann"));
    // The rename has two stages: the command above already filled Carl's folder, and this call
    // finishes it. Only afterwards are Ann's files and settings expected to be gone.
    EXPECT_TRUE(common::finishPendingRename(digitpick::session::userProgram(), appDir.path()));
    EXPECT_FALSE(QFileInfo::exists(appPath("Ann/Ann.mdb")));
    EXPECT_TRUE(QFileInfo::exists(appPath("Carl/Gailv.mdb")));
    EXPECT_FALSE(QFileInfo::exists(appPath("Ann/Gailv.mdb")));
    EXPECT_TRUE(plat::GetAllSections(QStringLiteral("DRAnn")).isEmpty());
}

}  // namespace
