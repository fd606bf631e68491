#include "common/platform/apppaths.h"
#include "common/platform/db.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeFile(const QString& path, const QByteArray& data, const QDateTime& time) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    ASSERT_TRUE(f.flush());
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}
}  // namespace

// App beside an installed copy: what the install lists is copied in, kept in
// step with the installed files across an upgrade, and never taken from
// outside the installed folder.
TEST(AppPaths, ShippedFilesFollowTheInstalledFolder) {
    QTemporaryDir tmp;
    const QString inst = tmp.filePath("prefix/lib/zonepick"), app = tmp.filePath("home/zonepick");
    ASSERT_TRUE(QDir().mkpath(inst) && QDir().mkpath(app));
    const QDateTime installed = QDateTime::currentDateTime().addDays(-30);
    writeFile(inst + "/filnum.mdb", "template one", installed);
    writeFile(inst + "/Newuser.TXT", "notes", installed);
    QFile::setPermissions(inst + "/Newuser.TXT",
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    writeFile(tmp.filePath("prefix/lib/outside.mdb"), "not ours", installed);
    const QStringList names{"filnum.mdb", "Newuser.TXT", "absent.mdb", "../outside.mdb", "sub/x.mdb"};

    syncShippedFiles(inst, app, names);
    EXPECT_EQ(readAll(app + "/filnum.mdb"), "template one");
    EXPECT_EQ(QFileInfo(app + "/filnum.mdb").lastModified(), QFileInfo(inst + "/filnum.mdb").lastModified());
    EXPECT_EQ(readAll(app + "/Newuser.TXT"), "notes");
    EXPECT_TRUE(QFileInfo(app + "/Newuser.TXT").permissions() & QFileDevice::WriteOwner);
    EXPECT_FALSE(QFileInfo::exists(app + "/absent.mdb"));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("home/outside.mdb")));
    EXPECT_EQ(QDir(app).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"filnum.mdb", "Newuser.TXT"}));

    // A copy of the same size and time is taken as the same: no start copies
    // every template again.
    writeFile(app + "/filnum.mdb", "TEMPLATE ONE", installed);
    syncShippedFiles(inst, app, names);
    EXPECT_EQ(readAll(app + "/filnum.mdb"), "TEMPLATE ONE");

    // An upgrade: a new template of the same size, and one of another size.
    writeFile(inst + "/filnum.mdb", "template two", installed.addDays(10));
    writeFile(inst + "/Newuser.TXT", "longer notes", installed);
    syncShippedFiles(inst, app, names);
    EXPECT_EQ(readAll(app + "/filnum.mdb"), "template two");
    EXPECT_EQ(readAll(app + "/Newuser.TXT"), "longer notes");

    // A file the installed folder no longer holds leaves App too, so nothing
    // reads an old template in place of the missing one.
    QFile::remove(inst + "/filnum.mdb");
    syncShippedFiles(inst, app, names);
    EXPECT_FALSE(QFileInfo::exists(app + "/filnum.mdb"));
    EXPECT_EQ(QDir(app).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"Newuser.TXT"}));
}
