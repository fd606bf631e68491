#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/password.h"
#include "common/platform/settings.h"
#include "common/userlist.h"
#include "tests/support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using common::UserRegistry;

namespace {

const QString kApp = QStringLiteral("KXZRSQ");

QString entry(const QString& section, const QString& key) {
    return plat::GetSetting(kApp, section, key, QStringLiteral("<none>"));
}

bool touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(UserName, FolderNameRules) {
    const QString tooLong(common::MaxUserNameLength + 1, u'甲');
    for (const QString& bad :
         {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
          QStringLiteral("a\\b"), QStringLiteral("/"), QStringLiteral("a") + QChar(u'\0') + u'b',
          QStringLiteral("tab\there"), QStringLiteral(" lead"), QStringLiteral("trail "),
          QStringLiteral(".hidden"), QStringLiteral("dot."), QStringLiteral("a:b"),
          QStringLiteral("a*b"), QStringLiteral("a?b"), QStringLiteral("a|b"),
          QStringLiteral("a\"b"), QStringLiteral("<a>"), tooLong, QStringLiteral("x\u0085y")})
        EXPECT_FALSE(common::isValidUserName(bad)) << bad.toStdString();
    for (const QString& good :
         {QStringLiteral("新用户1"), QStringLiteral("张先生[北京体彩36选7]"),
          QStringLiteral("a b"), QStringLiteral("a.b"), QStringLiteral("Bob"),
          QString(common::MaxUserNameLength, u'甲')})
        EXPECT_TRUE(common::isValidUserName(good)) << good.toStdString();
}

TEST(StoredPassword, DigestLegacyAndEmpty) {
    const QString digest = plat::hashPassword(QStringLiteral("pw"));
    struct Case {
        QString stored, typed;
        bool ok, rehash;
    };
    for (const Case& c : {Case{digest, "pw", true, false}, Case{digest, "PW", false, false},
                          Case{digest, "", false, false}, Case{"plain", "plain", true, true},
                          Case{"plain", "Plain", false, false}, Case{"", "", false, false}}) {
        const auto r = common::verifyStoredPassword(c.stored, c.typed);
        EXPECT_EQ(r.ok, c.ok) << c.stored.toStdString() << " / " << c.typed.toStdString();
        EXPECT_EQ(r.needsRehash, c.rehash) << c.stored.toStdString();
    }
    EXPECT_TRUE(common::passwordValue({}).isEmpty());
    EXPECT_TRUE(plat::isPasswordDigest(common::passwordValue(QStringLiteral("x"))));
}

class UserRegistryTest : public testing_support::AppFixture {};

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
    for (const Case c : {Case{"3", "7", 3, 3}, Case{"3", "2", 3, 2}, Case{"0", "1", 0, 0},
                         Case{"abc", "x", 1, 1}, Case{"-4", "1", 0, 0},
                         Case{"5000", "1", common::MaxUsers, 1}, Case{"2", "0", 2, 1}}) {
        plat::SaveSetting(kApp, "Option", "Usernum", c.usernum);
        plat::SaveSetting(kApp, "Option", "Ftopt", c.ftopt);
        UserRegistry users(kApp);
        users.load();
        EXPECT_EQ(users.count(), c.count) << c.usernum;
        EXPECT_EQ(users.lastUserIndex(), c.last) << c.usernum << "/" << c.ftopt;
    }
}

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
    EXPECT_EQ(users.add("Bob", {}, &why), 0);
    EXPECT_EQ(why, QStringLiteral("此用户名已经被注册，请换用其他的名字"));
    EXPECT_EQ(users.add("..", {}, &why), 0);
    EXPECT_EQ(users.add("a/b", {}, &why), 0);
    EXPECT_EQ(entry("Option", "Usernum"), "1");
    EXPECT_EQ(entry("Username2", "Name"), "<none>");  // nothing written

    EXPECT_EQ(users.add("bob", "d1"), 2);  // letter case makes another name
    EXPECT_EQ(entry("Option", "Usernum"), "2");
    EXPECT_EQ(entry("Username2", "Name"), "bob");
    EXPECT_EQ(entry("Username2", "Password"), "d1");

    plat::SaveSetting(kApp, "Option", "Usernum", QString::number(common::MaxUsers));
    users.load();
    EXPECT_EQ(users.add("one more", {}, &why), 0);
    EXPECT_EQ(why, common::fullListMessage());
    EXPECT_EQ(users.count(), common::MaxUsers);
    EXPECT_EQ(entry("Option", "Usernum"), QString::number(common::MaxUsers));
}

TEST_F(UserRegistryTest, RemoveShiftsLaterUsersWithTheirPasswords) {
    for (int k = 1; k <= 4; ++k) {
        plat::DeleteSetting(kApp);
        UserRegistry users(kApp);
        plat::SaveSetting(kApp, "Option", "Usernum", "0");
        users.load();
        for (int i = 1; i <= 4; ++i) ASSERT_EQ(users.add(QStringLiteral("u%1").arg(i), QStringLiteral("p%1").arg(i)), i);
        users.setLastUser(4);
        users.remove(k);
        UserRegistry reread(kApp);
        reread.load();
        ASSERT_EQ(reread.count(), 3) << k;
        int expect = 1;
        for (int i = 1; i <= 3; ++i, ++expect) {
            if (expect == k) ++expect;
            EXPECT_EQ(reread.name(i), QStringLiteral("u%1").arg(expect)) << k;
            EXPECT_EQ(reread.password(i), QStringLiteral("p%1").arg(expect)) << k;
        }
        // Ftopt keeps naming u4 where it moved up.
        EXPECT_EQ(reread.storedFtopt(), k == 4 ? 4 : 3) << k;
    }
    UserRegistry one(kApp);
    plat::DeleteSetting(kApp);
    one.load();
    one.remove(1);
    EXPECT_EQ(entry("Option", "Usernum"), "0");
}

TEST_F(UserRegistryTest, UserFolderGetsTemplatesButNeverOverThem) {
    const std::vector<common::TemplateCopy> set{{"Lishihaoma.mdb", {}},
                                                {"filnum.mdb", "filnum.mdb"}};
    const QString folder = appPath("Ann");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(touch(folder + "/filnum.mdb", "mine"));
    common::makeUserFolder(appDir.path(), "Ann", set);
    EXPECT_TRUE(QFileInfo(folder + "/Ann.mdb").size() > 0);
    QFile f(folder + "/filnum.mdb");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine"));

    EXPECT_FALSE(common::makeUserFolder(appDir.path(), "..", set));
    EXPECT_FALSE(QFileInfo::exists(QDir(appDir.path()).filePath("../Lishihaoma.mdb")));
}

TEST_F(UserRegistryTest, DeletingStaysInsideTheUsersFolder) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ASSERT_TRUE(touch(outside.filePath("precious.txt")));

    // A user folder with files, a link to an outside file and prize records.
    const QString folder = appPath("Ann");
    ASSERT_TRUE(QDir().mkpath(folder + "/duijiang"));
    ASSERT_TRUE(QDir().mkpath(folder + "/other"));
    ASSERT_TRUE(touch(folder + "/Ann.mdb"));
    ASSERT_TRUE(touch(folder + "/duijiang/1.txt"));
    ASSERT_TRUE(touch(folder + "/other/keep.txt"));
    ASSERT_TRUE(QFile::link(outside.filePath("precious.txt"), folder + "/link.txt"));
    EXPECT_TRUE(common::removeUserFiles(appDir.path(), "Ann"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Ann.mdb"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/link.txt"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/duijiang"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/other/keep.txt"));
    EXPECT_TRUE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("precious.txt")));

    // A user "folder" that is a link to somewhere else is not emptied.
    ASSERT_TRUE(QFile::link(outside.path(), appPath("Evil")));
    EXPECT_FALSE(common::removeUserFiles(appDir.path(), "Evil"));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("precious.txt")));

    // Names that are not one folder name reach nothing.
    ASSERT_TRUE(touch(appPath("top.mdb")));
    for (const char* bad : {"..", ".", "", "Ann/..", "../x"})
        EXPECT_FALSE(common::removeUserFiles(appPath("Ann"), bad)) << bad;
    EXPECT_TRUE(QFileInfo::exists(appPath("top.mdb")));
}

TEST_F(UserRegistryTest, RenamingCarriesTheDataAndNeverOverwrites) {
    const std::vector<common::TemplateCopy> set{{"Lishihaoma.mdb", {}},
                                                {"filnum.mdb", "filnum.mdb"},
                                                {"numsave.mdb", "numsave.mdb"}};
    ASSERT_TRUE(common::makeUserFolder(appDir.path(), "Old", set));
    {
        // A change still in the write-ahead log must come along.
        auto db = plat::Database::open(appPath("Old/Old.mdb"));
        db->execute("PRAGMA journal_mode=WAL");
        db->execute("CREATE TABLE marker (v TEXT)");
        db->execute("INSERT INTO marker VALUES (?)", {QStringLiteral("old data")});
        ASSERT_TRUE(QDir().mkpath(appPath("Old/duijiang")));
        ASSERT_TRUE(touch(appPath("Old/duijiang/r1.txt"), "prize"));
        QFile::remove(appPath("Old/numsave.mdb"));  // this one comes from the template

        ASSERT_TRUE(QDir().mkpath(appPath("New")));
        ASSERT_TRUE(touch(appPath("New/filnum.mdb"), "already here"));
        EXPECT_TRUE(common::carryUserData(appDir.path(), "Old", "New", set));
    }
    auto copy = plat::Database::open(appPath("New/New.mdb"));
    EXPECT_EQ(copy->scalar("SELECT v FROM marker").toString(), QStringLiteral("old data"));
    QFile kept(appPath("New/filnum.mdb"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("already here"));
    EXPECT_TRUE(QFileInfo(appPath("New/numsave.mdb")).size() > 0);
    EXPECT_TRUE(QFileInfo::exists(appPath("New/duijiang/r1.txt")));
    EXPECT_TRUE(QFileInfo::exists(appPath("Old/Old.mdb")));  // the running copy's data stays

    EXPECT_FALSE(common::carryUserData(appDir.path(), "Old", "../x", set));
}

}  // namespace
