/*
 * Checks the list of users kept in the settings and the data each user has on disk. The registry
 * part works on numbered sections and a count, and mostly writes raw settings, loads them and
 * compares. The file part describes a small program by its rules for file names, then creates,
 * deletes and renames users in a temporary program folder. Throughout, files that no rule names,
 * links to other places and names that are not a plain folder name must be left alone.
 */
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/password.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using common::UserRegistry;

namespace {

const QString kApp = QStringLiteral("KXZRSQ");

// The default text tells a key that is missing from one stored empty.
QString entry(const QString& section, const QString& key) {
    return plat::GetSetting(kApp, section, key, QStringLiteral("<none>"));
}

// Creates the file or replaces its content; the folder must already be there. False if not every
// byte was written.
bool touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A user's name is also the name of a folder, so separators, wildcards, control characters, and
// blanks or dots at the ends are refused.
TEST(UserName, FolderNameRules) {
    // One character over the limit; the accepted names below include one of exactly the limit.
    const QString tooLong(common::MaxUserNameLength + 1, u'甲');
    for (const QString& bad : {QString(),
                               QStringLiteral("."),
                               QStringLiteral(".."),
                               QStringLiteral("a/b"),
                               QStringLiteral("a\\b"),
                               QStringLiteral("/"),
                               QStringLiteral("a") + QChar(u'\0') + u'b',
                               QStringLiteral("tab\there"),
                               QStringLiteral(" lead"),
                               QStringLiteral("trail "),
                               QStringLiteral(".hidden"),
                               QStringLiteral("dot."),
                               QStringLiteral("a:b"),
                               QStringLiteral("a*b"),
                               QStringLiteral("a?b"),
                               QStringLiteral("a|b"),
                               QStringLiteral("a\"b"),
                               QStringLiteral("<a>"),
                               tooLong,
                               QStringLiteral("x\u0085y")})
        EXPECT_FALSE(common::isValidUserName(bad)) << bad.toStdString();
    for (const QString& good :
         {QStringLiteral("新用户1"), QStringLiteral("张先生[北京体彩36选7]"), QStringLiteral("a b"),
          QStringLiteral("a.b"), QStringLiteral("Bob"), QString(common::MaxUserNameLength, u'甲')})
        EXPECT_TRUE(common::isValidUserName(good)) << good.toStdString();
}

// A stored value that is no digest is compared as plain text, letter case included, and a match
// asks to be hashed again. An empty stored value matches nothing, not even an empty typed one.
TEST(StoredPassword, DigestLegacyAndEmpty) {
    const QString digest = plat::hashPassword(QStringLiteral("pw"));
    struct Case {
        QString stored, typed;
        bool ok, rehash;
    };
    for (const Case& c :
         {Case{digest, "pw", true, false}, Case{digest, "PW", false, false}, Case{digest, "", false, false},
          Case{"plain", "plain", true, true}, Case{"plain", "Plain", false, false}, Case{"", "", false, false}}) {
        const auto r = common::verifyStoredPassword(c.stored, c.typed);
        EXPECT_EQ(r.ok, c.ok) << c.stored.toStdString() << " / " << c.typed.toStdString();
        EXPECT_EQ(r.needsRehash, c.rehash) << c.stored.toStdString();
    }
    // No password is kept as empty text and not as a digest of nothing, so it can still be
    // recognised.
    EXPECT_TRUE(common::passwordValue({}).isEmpty());
    EXPECT_TRUE(plat::isPasswordDigest(common::passwordValue(QStringLiteral("x"))));
}

class UserRegistryTest : public testing_support::AppFixture {};

// With no count stored, loading supplies one user with a default name and no password, so the list
// is not empty at a first start.
TEST_F(UserRegistryTest, EmptyStoreGivesOneUnnamedUser) {
    UserRegistry users(kApp);
    users.load();
    ASSERT_EQ(users.count(), 1);
    EXPECT_EQ(users.name(1), QStringLiteral("新用户1"));
    EXPECT_TRUE(users.password(1).isEmpty());
    EXPECT_EQ(users.lastUserIndex(), 1);
}

TEST_F(UserRegistryTest, StoredCountsAreReadSafely) {
    struct Case {
        const char* usernum;
        const char* ftopt;
        int count, last;
    };
    // A count that is no number reads as 1, a negative one as 0, and one too large as the limit.
    // The last user is brought into 1 to count: 7 of 3 becomes 3, and 0 of 2 becomes 1. With no
    // users it is 0.
    for (const Case c : {Case{"3", "7", 3, 3}, Case{"3", "2", 3, 2}, Case{"0", "1", 0, 0}, Case{"abc", "x", 1, 1},
                         Case{"-4", "1", 0, 0}, Case{"5000", "1", common::MaxUsers, 1}, Case{"2", "0", 2, 1}}) {
        plat::SaveSetting(kApp, "Option", "Usernum", c.usernum);
        plat::SaveSetting(kApp, "Option", "Ftopt", c.ftopt);
        UserRegistry users(kApp);
        users.load();
        EXPECT_EQ(users.count(), c.count) << c.usernum;
        EXPECT_EQ(users.lastUserIndex(), c.last) << c.usernum << "/" << c.ftopt;
    }
}

// The default name carries the user's own position, counted from 1, so the second user becomes
// 新用户2.
TEST_F(UserRegistryTest, EmptyStoredNameShowsAsNumberedNewUser) {
    plat::SaveSetting(kApp, "Option", "Usernum", "2");
    plat::SaveSetting(kApp, "Username1", "Name", "Ann");
    plat::SaveSetting(kApp, "Username2", "Name", "");
    UserRegistry users(kApp);
    users.load();
    EXPECT_EQ(users.names(), (QStringList{"Ann", "新用户2"}));
}

TEST_F(UserRegistryTest, AddRefusesDuplicatesBadNamesAndAFullList) {
    plat::SaveSetting(kApp, "Option", "Usernum", "1");
    plat::SaveSetting(kApp, "Username1", "Name", "Bob");
    UserRegistry users(kApp);
    users.load();
    QString why;
    // add returns the new user's number, or 0 when it refuses and puts the reason in why.
    EXPECT_EQ(users.add("Bob", {}, &why), 0);
    EXPECT_EQ(why, QStringLiteral("此用户名已经被注册，请换用其他的名字"));
    EXPECT_EQ(users.add("..", {}, &why), 0);
    EXPECT_EQ(users.add("a/b", {}, &why), 0);
    // A refusal must come before any write: neither the count nor a new section may change.
    EXPECT_EQ(entry("Option", "Usernum"), "1");
    EXPECT_EQ(entry("Username2", "Name"), "<none>");  // nothing written

    EXPECT_EQ(users.add("bob", "d1"), 2);  // letter case makes another name
    EXPECT_EQ(entry("Option", "Usernum"), "2");
    EXPECT_EQ(entry("Username2", "Name"), "bob");
    EXPECT_EQ(entry("Username2", "Password"), "d1");

    // Raising the count alone fills the list, since loading goes by the count and not by the
    // sections that exist.
    plat::SaveSetting(kApp, "Option", "Usernum", QString::number(common::MaxUsers));
    users.load();
    EXPECT_EQ(users.add("one more", {}, &why), 0);
    EXPECT_EQ(why, common::fullListMessage());
    EXPECT_EQ(users.count(), common::MaxUsers);
    EXPECT_EQ(entry("Option", "Usernum"), QString::number(common::MaxUsers));
}

// Removes each of four users in turn, as the first, a middle and the last position shift the
// others differently.
TEST_F(UserRegistryTest, RemoveShiftsLaterUsersWithTheirPasswords) {
    for (int k = 1; k <= 4; ++k) {
        plat::DeleteSetting(kApp);
        UserRegistry users(kApp);
        // An explicit 0 is needed: with no count stored, loading would supply a default user and
        // the first add would return 2 instead of 1.
        plat::SaveSetting(kApp, "Option", "Usernum", "0");
        users.load();
        for (int i = 1; i <= 4; ++i)
            ASSERT_EQ(users.add(QStringLiteral("u%1").arg(i), QStringLiteral("p%1").arg(i)), i);
        users.setLastUser(4);
        users.remove(k);
        // A second registry reads the settings afresh, so the checks are on what was stored and
        // not on what the first one remembers.
        UserRegistry reread(kApp);
        reread.load();
        ASSERT_EQ(reread.count(), 3) << k;
        int expect = 1;
        for (int i = 1; i <= 3; ++i, ++expect) {
            // Steps over the removed user. For k = 2, places 1, 2 and 3 must hold u1, u3 and u4,
            // each with its own password.
            if (expect == k) ++expect;
            EXPECT_EQ(reread.name(i), QStringLiteral("u%1").arg(expect)) << k;
            EXPECT_EQ(reread.password(i), QStringLiteral("p%1").arg(expect)) << k;
        }
        // Ftopt keeps naming u4 where it moved up.
        EXPECT_EQ(plat::GetSetting(kApp, "Option", "Ftopt"), k == 4 ? "4" : "3") << k;
        // No section of a former last index stays behind.
        EXPECT_EQ(plat::GetAllSections(kApp), (QStringList{"Option", "Username1", "Username2", "Username3"})) << k;
    }
    UserRegistry one(kApp);
    plat::DeleteSetting(kApp);
    one.load();
    // Removes the default user, which was not stored. The count is then written as 0, which loads
    // as an empty list, while a missing count would bring the default user back.
    one.remove(1);
    EXPECT_EQ(entry("Option", "Usernum"), "0");
    EXPECT_EQ(plat::GetAllSections(kApp), QStringList{"Option"});
}

TEST_F(UserRegistryTest, UserFolderGetsTemplatesButNeverOverThem) {
    // Each pair is a template and the name of its copy; an empty name means the copy is called
    // after the user, here Ann.mdb.
    const std::vector<common::TemplateCopy> set{{"Lishihaoma.mdb", {}}, {"filnum.mdb", "filnum.mdb"}};
    const QString folder = appPath("Ann");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Differs from any template, so an overwrite would show when the file is read back.
    ASSERT_TRUE(touch(folder + "/filnum.mdb", "mine"));
    common::makeUserFolder(appDir.path(), "Ann", set);
    EXPECT_TRUE(QFileInfo(folder + "/Ann.mdb").size() > 0);
    QFile f(folder + "/filnum.mdb");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine"));

    // With ".." the templates would land in the folder above the program's, so nothing may be
    // copied.
    EXPECT_FALSE(common::makeUserFolder(appDir.path(), "..", set));
    EXPECT_FALSE(QFileInfo::exists(QDir(appDir.path()).filePath("../Lishihaoma.mdb")));
}

// A program with a few files of each kind: a database, a print-out, prize
// records in a subfolder and a history text in a folder of the program.
common::UserProgram filesProgram() {
    using R = common::UserFileRule;
    common::UserProgram p;
    p.listApp = kApp;
    p.userAppPrefix = QStringLiteral("ZR");
    // The databases a renamed user must have; one the old user lacks is filled in from its
    // template.
    p.renameSet = {{"Lishihaoma.mdb", {}}, {"filnum.mdb", "filnum.mdb"}, {"numsave.mdb", "numsave.mdb"}};
    for (const char* db : {"%1.mdb", "filnum.mdb", "numsave.mdb"}) {
        // One database name gives several rules, so that journals and set-aside copies beside the
        // database go with it. The %1 stands for the user's name.
        const auto r = common::databaseRules(QString::fromUtf8(db));
        p.userFiles.insert(p.userFiles.end(), r.begin(), r.end());
    }
    p.userFiles.push_back({R::Base::UserFolder, {}, "Print.txt", R::Match::Exact, R::Kind::File});
    // Record names start with a date and time, so they are matched by their ending; the other two
    // text files are matched whole.
    p.userFiles.push_back({R::Base::UserFolder, "duijiang", "兑奖.txt", R::Match::Suffix, R::Kind::File});
    p.userFiles.push_back({R::Base::AppFolder, "hist", "%1 号码.TXT", R::Match::Exact, R::Kind::File});
    p.reservedNames = {"hist", "duijiang", "filnum", "filnum.mdb"};
    return p;
}

// Ends in 兑奖.txt, as the suffix rule asks, while the date and time before it are free.
const QString kRecord = QStringLiteral("16-8-10日14.5.33秒兑奖.txt");

TEST_F(UserRegistryTest, DeletingRemovesOnlyWhatTheProgramMadeForThatUser) {
    const auto program = filesProgram();
    // A folder apart from the program's own, so that a link followed by mistake would show as a
    // lost file here.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ASSERT_TRUE(touch(outside.filePath("precious.txt")));

    // The program's files, the user's own files beside them, and links.
    const QString folder = appPath("Ann");
    ASSERT_TRUE(QDir().mkpath(folder + "/duijiang"));
    ASSERT_TRUE(QDir().mkpath(folder + "/other"));
    ASSERT_TRUE(QDir().mkpath(appPath("hist")));
    const QStringList made{"Ann.mdb",
                           "Ann.mdb-wal",
                           "Ann.mdb-shm",
                           "filnum.mdb",
                           "filnum.mdb.damaged-20240101-101010",
                           "Ann.mdb.predownload.bak",
                           "duijiang/" + kRecord};
    for (const QString& f : made) ASSERT_TRUE(touch(folder + "/" + f)) << f.toStdString();
    // No rule names these for Ann: Bob.mdb carries another user's name, and duijiang/mine.txt
    // lacks the record ending.
    const QStringList mine{"notes.txt", "Bob.mdb", "duijiang/mine.txt", "other/keep.txt"};
    for (const QString& f : mine) ASSERT_TRUE(touch(folder + "/" + f)) << f.toStdString();
    // Print.txt is a name the rules cover, so the link itself goes; link.txt is not, so it stays.
    // The target must survive both.
    ASSERT_TRUE(QFile::link(outside.filePath("precious.txt"), folder + "/Print.txt"));
    ASSERT_TRUE(QFile::link(outside.filePath("precious.txt"), folder + "/link.txt"));
    ASSERT_TRUE(touch(appPath("hist/Ann 号码.TXT")));
    ASSERT_TRUE(touch(appPath("hist/Bob 号码.TXT")));
    ASSERT_TRUE(touch(appPath("hist/Ann 号码.TXT.bak")));

    // Succeeds although files remain: leaving the user's own files is the expected outcome and no
    // failure.
    EXPECT_TRUE(common::removeUserFiles(program, appDir.path(), "Ann"));
    for (const QString& f : made) EXPECT_FALSE(QFileInfo::exists(folder + "/" + f)) << f.toStdString();
    EXPECT_FALSE(QFileInfo(folder + "/Print.txt").isSymLink());  // the link, not its target
    for (const QString& f : mine) EXPECT_TRUE(QFileInfo::exists(folder + "/" + f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/link.txt").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("precious.txt")));
    EXPECT_FALSE(QFileInfo::exists(appPath("hist/Ann 号码.TXT")));
    EXPECT_TRUE(QFileInfo::exists(appPath("hist/Bob 号码.TXT")));
    EXPECT_TRUE(QFileInfo::exists(appPath("hist/Ann 号码.TXT.bak")));

    // Once nothing else is left, the prize folder and the user folder go too.
    for (const QString& f : mine + QStringList{"link.txt"}) QFile::remove(folder + "/" + f);
    // The prize folder is empty by now, but the folder "other" still keeps Ann's folder from being
    // removed.
    EXPECT_TRUE(common::removeUserFiles(program, appDir.path(), "Ann"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/other"));  // a folder of the user's own stays
    QDir(folder).rmdir("other");
    // Gives the last pass one file to delete, after which the folder is empty and goes as well.
    ASSERT_TRUE(touch(folder + "/Ann.mdb"));
    EXPECT_TRUE(common::removeUserFiles(program, appDir.path(), "Ann"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(appPath("hist")));  // the program's folder, never the user's
}

TEST_F(UserRegistryTest, DeletingStaysInsideTheUsersFolder) {
    const auto program = filesProgram();
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ASSERT_TRUE(touch(outside.filePath("Evil.mdb")));
    ASSERT_TRUE(QDir().mkpath(outside.filePath("duijiang")));
    ASSERT_TRUE(touch(outside.filePath("duijiang/") + kRecord));

    // A user "folder" that is a link to somewhere else is not emptied.
    ASSERT_TRUE(QFile::link(outside.path(), appPath("Evil")));
    // Refused as a whole, since every file reached through the link would belong to another place.
    EXPECT_FALSE(common::removeUserFiles(program, appDir.path(), "Evil"));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("Evil.mdb")));
    // Nor a prize folder that is a link.
    ASSERT_TRUE(QDir().mkpath(appPath("Ann")));
    ASSERT_TRUE(QFile::link(outside.filePath("duijiang"), appPath("Ann/duijiang")));
    // Here only the linked subfolder is passed over; the rest of the deletion goes on and counts
    // as done.
    EXPECT_TRUE(common::removeUserFiles(program, appDir.path(), "Ann"));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("duijiang/") + kRecord));

    // Names that are not one folder name reach nothing.
    ASSERT_TRUE(touch(appPath("top.mdb")));
    // The program folder given is one level down, so ".." and "../x" would lead up to where
    // top.mdb lies.
    for (const char* bad : {"..", ".", "", "Ann/..", "../x"})
        EXPECT_FALSE(common::removeUserFiles(program, appPath("Ann"), bad)) << bad;
    EXPECT_TRUE(QFileInfo::exists(appPath("top.mdb")));
}

TEST_F(UserRegistryTest, DeletingAUserRemovesItsSettingsToo) {
    const auto program = filesProgram();
    plat::SaveSetting("ZRAnn", "Initial", "Bitnum", "36");
    // Begins with the same letters as Ann's settings, so matching by prefix would wrongly take
    // these too.
    plat::SaveSetting("ZRAnnie", "Initial", "Bitnum", "30");
    EXPECT_TRUE(common::deleteUserData(program, appDir.path(), "Ann"));
    EXPECT_TRUE(plat::GetAllSections("ZRAnn").isEmpty());
    // The file itself must go, as an empty one would still be a trace of the user.
    EXPECT_FALSE(QFileInfo::exists(plat::settingsFile("ZRAnn")));
    EXPECT_EQ(plat::GetSetting("ZRAnnie", "Initial", "Bitnum"), "30");
    // A new user of a former user's name starts from the defaults.
    plat::SaveSetting("ZRCid", "Initial", "Bitnum", "36");
    // Settings left under the name are cleared and the folder is made, so the new user doesn't
    // inherit 36 from the former one.
    EXPECT_TRUE(common::startNewUser(program, appDir.path(), "Cid"));
    EXPECT_TRUE(plat::GetAllSections("ZRCid").isEmpty());
    EXPECT_TRUE(QFileInfo(appPath("Cid")).isDir());
}

TEST_F(UserRegistryTest, NewNamesAvoidTheProgramsOwnNamesAndExistingFolders) {
    const auto program = filesProgram();
    ASSERT_TRUE(QDir().mkpath(appPath("Stuff")));
    ASSERT_TRUE(touch(appPath("loose")));
    struct Case {
        const char* name;
        const char* problem;  // part of the message, or empty for none
    };
    // Reserved names are compared without regard to letter case, so HIST fails like hist. A plain
    // file in the program folder blocks a name just as a folder does, since no folder could be
    // made there.
    for (const Case& c :
         {Case{"hist", "本程序自己使用"}, Case{"HIST", "本程序自己使用"}, Case{"Filnum", "本程序自己使用"},
          Case{"filnum.mdb", "本程序自己使用"}, Case{"duijiang", "本程序自己使用"}, Case{"Stuff", "已经有名为"},
          Case{"loose", "已经有名为"}, Case{"..", "文件夹名"}, Case{"Ann", ""}, Case{"stuff", ""}}) {
        const QString problem = common::newUserNameProblem(program, appDir.path(), QString::fromUtf8(c.name));
        if (*c.problem)
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << c.name << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.isEmpty()) << c.name << ": " << problem.toStdString();
    }
    // A rename may keep the user's own folder.
    EXPECT_TRUE(common::newUserNameProblem(program, appDir.path(), "Stuff", "Stuff").isEmpty());
}

// Carrying copies the files the rules name and gives them the new user's name; the two modes
// differ in what happens to files already standing there.
TEST_F(UserRegistryTest, RenamingCarriesTheDataAndNeverOverwrites) {
    const auto program = filesProgram();
    const std::vector<common::TemplateCopy> set = program.renameSet;
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), "Old", set));
    {
        // A change still in the write-ahead log must come along.
        auto db = plat::Database::open(appPath("Old/Old.mdb"));
        // The connection stays open until the carry is done, because closing the last one would
        // make SQLite move the log into the main file and the case would no longer be tested.
        db->execute("PRAGMA journal_mode=WAL");
        db->execute("CREATE TABLE marker (v TEXT)");
        db->execute("INSERT INTO marker VALUES (?)", {QStringLiteral("old data")});
        ASSERT_TRUE(QDir().mkpath(appPath("Old/duijiang")));
        ASSERT_TRUE(touch(appPath("Old/duijiang/") + kRecord, "prize"));
        ASSERT_TRUE(touch(appPath("Old/notes.txt"), "mine"));
        ASSERT_TRUE(QDir().mkpath(appPath("hist")));
        ASSERT_TRUE(touch(appPath("hist/Old 号码.TXT"), "text"));
        QFile::remove(appPath("Old/numsave.mdb"));  // this one comes from the template

        ASSERT_TRUE(QDir().mkpath(appPath("New")));
        // Not a database at all, so it is easy to see whether KeepExisting left it as it was.
        ASSERT_TRUE(touch(appPath("New/filnum.mdb"), "already here"));
        const auto r = common::carryUserData(program, appDir.path(), "Old", "New", common::CarryMode::KeepExisting);
        EXPECT_TRUE(r.ok) << r.failures.join("; ").toStdString();
    }
    auto copy = plat::Database::open(appPath("New/New.mdb"));
    EXPECT_EQ(copy->scalar("SELECT v FROM marker").toString(), QStringLiteral("old data"));
    // Closes the database before the second carry replaces that file.
    copy.reset();
    QFile kept(appPath("New/filnum.mdb"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("already here"));
    kept.close();
    EXPECT_TRUE(QFileInfo(appPath("New/numsave.mdb")).size() > 0);
    EXPECT_TRUE(QFileInfo::exists(appPath("New/duijiang/") + kRecord));
    EXPECT_TRUE(QFileInfo::exists(appPath("hist/New 号码.TXT")));
    EXPECT_FALSE(QFileInfo::exists(appPath("New/notes.txt")));  // not the program's
    EXPECT_TRUE(QFileInfo::exists(appPath("Old/Old.mdb")));     // the running copy's data stays

    // Replacing: the new name's files give way, and a journal left beside a
    // replaced database never meets the new file.
    ASSERT_TRUE(touch(appPath("New/filnum.mdb-wal"), "stale journal"));
    // Old still has all its files after the first carry, so the same carry can run again in the
    // other mode.
    const auto r = common::carryUserData(program, appDir.path(), "Old", "New", common::CarryMode::Replace);
    EXPECT_TRUE(r.ok) << r.failures.join("; ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(appPath("New/filnum.mdb-wal")));
    // Old's filnum.mdb (a template copy) now stands there, a database again.
    auto replaced = plat::Database::open(appPath("New/filnum.mdb"), plat::Database::Mode::ReadOnly);
    // The text "already here" couldn't be read as a database, so a table count above 0 shows that
    // the file was replaced.
    EXPECT_GT(replaced->scalar("SELECT count(*) FROM sqlite_master").toInt(), 0);

    // The new name has to pass as a single folder name even in Replace mode, or files would be
    // written outside the program's folder.
    EXPECT_FALSE(common::carryUserData(program, appDir.path(), "Old", "../x", common::CarryMode::Replace).ok);
}

}  // namespace
