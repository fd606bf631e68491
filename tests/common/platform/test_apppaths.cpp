#include "common/platform/apppaths.h"
#include "common/platform/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plat;

TEST(AppPaths, EnvironmentFolderWinsAndIsCreated) {
    QTemporaryDir tmp;
    QString home = tmp.filePath("home/app");
    qputenv("ZONEPICK_TEST_HOME", home.toLocal8Bit());
    EXPECT_EQ(initAppFolder("ZONEPICK_TEST_HOME", "zonepick"), QDir(home).absolutePath());
    EXPECT_TRUE(QFileInfo(home).isDir());
    EXPECT_EQ(appFolder(), QDir(home).absolutePath());
    qunsetenv("ZONEPICK_TEST_HOME");
    // Without the variable: the executable's folder (writable in the build tree).
    EXPECT_FALSE(initAppFolder("ZONEPICK_TEST_HOME", "zonepick").isEmpty());
}

TEST(AppPaths, TemplatesComeFromAppThenTheShippedFolder) {
    QTemporaryDir app, shipped;
    setAppFolder(app.path());
    setShippedFolder(shipped.path());
    EXPECT_TRUE(shippedFile("filnum.mdb").isEmpty());

    auto db = Database::create(shipped.filePath("filnum.mdb"));
    db->executeScript("CREATE TABLE moban (Idx INTEGER)");
    db.reset();
    EXPECT_EQ(shippedFile("filnum.mdb"), QDir(shipped.path()).filePath("filnum.mdb"));

    QDir(app.path()).mkdir("u1");
    QString dest = app.filePath("u1/filnum.mdb");
    ASSERT_TRUE(copyTemplate("filnum.mdb", dest));
    EXPECT_TRUE(Database::open(dest)->tableExists("moban"));
    EXPECT_FALSE(QFileInfo::exists(dest + ".part"));

    // An existing database is never overwritten by a template.
    Database::open(dest)->execute("CREATE TABLE mine (x INTEGER)");
    ASSERT_TRUE(copyTemplate("filnum.mdb", dest));
    EXPECT_TRUE(Database::open(dest)->tableExists("mine"));

    EXPECT_FALSE(copyTemplate("nosuch.mdb", app.filePath("u1/nosuch.mdb")));
    EXPECT_FALSE(copyTemplate("filnum.mdb", app.filePath("nofolder/filnum.mdb")));

    // A copy in App shadows the shipped one.
    QFile::copy(dest, app.filePath("filnum.mdb"));
    EXPECT_EQ(shippedFile("filnum.mdb"), QDir(app.path()).filePath("filnum.mdb"));
    setShippedFolder({});
}

TEST(AppPaths, AnEmptyFolderIsForgottenNotTheCurrentFolder) {
    QTemporaryDir app;
    setAppFolder(app.path());
    EXPECT_EQ(appFolder(), QDir(app.path()).absolutePath());
    // Restoring "not decided" must not turn every relative path into one
    // below the working folder.
    setAppFolder({});
    EXPECT_TRUE(appFolder().isEmpty());
}
