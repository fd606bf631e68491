#pragma once
// A user whose database files are all of version 0, as each program opens
// them: upgraded, copies of the old ones kept, read at the new version by a
// new process; and a file of a later version refused word for word and left
// byte for byte. Each program says how it opens its user's files, lets go of
// them and signs the user in again.

#include "common/history/dbrepair.h"
#include "common/platform/db.h"
#include "common/platform/dbversion.h"
#include "tests/support/db_layout.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

// A copy of `program`'s template `name` of version 0 at `dest`, writable.
inline QString copyOfUnversioned(const QString& program, const QString& name, const QString& dest) {
    QDir().mkpath(QFileInfo(dest).absolutePath());
    EXPECT_TRUE(QFile::copy(unversionedTemplate(program, name), dest));
    QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner);
    return dest;
}

// (user's file, its template)
using UserFiles = std::vector<std::pair<QString, QString>>;

// The history, saved picks and working files of user "u" in the program
// folder `appDir`, each a copy of `program`'s template of version 0.
inline UserFiles unversionedUser(const QString& program, const QString& appDir) {
    const QDir dir(appDir);
    UserFiles files = {{dir.filePath(QStringLiteral("u/u.mdb")), QStringLiteral("Lishihaoma.mdb")},
                       {dir.filePath(QStringLiteral("u/numsave.mdb")), QStringLiteral("numsave.mdb")},
                       {dir.filePath(QStringLiteral("u/filnum.mdb")), QStringLiteral("filnum.mdb")}};
    for (const auto& [path, templ] : files) copyOfUnversioned(program, templ, path);
    return files;
}

// What a program does with its user's files.
struct UserUpgrade {
    QString buildDir;   // where today's templates are built
    QString childCase;  // the gtest case that calls printDatabaseIfAsked
    TemplateKindOf kindOf;
    std::function<common::OpenOutcome()> open;  // opens the user's files
    std::function<int()> drawCount;             // the draws of the history opened
    std::function<void()> close;                // lets them go, the state forgotten
    std::function<void()> enterUser;            // the user signed in again
    // Stores the draw of the user's history, as the program stores a draw,
    // into the history file at the path (a copy of today's template).
    std::function<void(const QString&)> storeDraw;
};

// "table.column" of every column of the tables of `path` that hold rows,
// and apart those of them in which a row has no value.
struct StoredColumns {
    QStringList all, empty;
};
inline StoredColumns storedColumnsOf(const QString& path) {
    auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    StoredColumns out;
    for (const QVariantList& t : db->rows(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
        const QString table = t.value(0).toString();
        if (db->rowCount(table) == 0) continue;
        for (const QString& c : db->columns(table)) {
            const QString name = table + QLatin1Char('.') + c;
            out.all << name;
            if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL")
                               .arg(plat::quoteId(table), plat::quoteId(c)))
                    .toLongLong() > 0)
                out.empty << name;
        }
    }
    return out;
}

// The values of `table.column` of `path`, row by row, NULL as "NULL".
inline QStringList columnValues(const QString& path, const QString& tableColumn) {
    const QString table = tableColumn.section(u'.', 0, 0), column = tableColumn.section(u'.', 1);
    auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    QStringList out;
    if (!db->tableExists(table) || !db->columnExists(table, column)) return {QStringLiteral("(no such column)")};
    for (const QVariantList& r :
         db->rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(plat::quoteId(column), plat::quoteId(table))))
        out << (r.value(0).isNull() ? QStringLiteral("NULL") : r.value(0).toString());
    return out;
}

// The user's files all of version 0 (the history holding the one draw
// `issue`) open upgraded, and a new process reads them at the new version.
// A column a step adds to the history's tables holds, in the rows stored
// before, the value the program stores for that draw today: the programs
// read the history back by column, so a missing value (read as 0) or a
// wrong fill is a wrong figure.
inline void expectVersionZeroOpensUpgraded(const UserUpgrade& program, const UserFiles& files, int issue) {
    const StoredColumns before = storedColumnsOf(files[0].first);
    const common::OpenOutcome out = program.open();
    ASSERT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_EQ(program.drawCount(), 1);
    program.close();
    for (const auto& [path, templ] : files) {
        SCOPED_TRACE(path.toStdString());
        const auto read = readInFreshProcess(path, program.childCase);
        ASSERT_TRUE(read.failure.isEmpty()) << read.failure.toStdString();
        EXPECT_EQ(read.version, program.kindOf(templ)->version());
        EXPECT_EQ(read.layout, databaseLayout(QDir(program.buildDir).filePath(templ)));
        const QString aside = path + QStringLiteral(".before-upgrade-v0");
        auto old = plat::Database::open(aside, plat::Database::Mode::ReadOnly);
        EXPECT_EQ(plat::storedVersion(*old), 0);
    }
    auto history = plat::Database::open(files[0].first, plat::Database::Mode::ReadOnly);
    EXPECT_EQ(history->scalar(QStringLiteral("SELECT fig0 FROM fig")).toInt(), issue);
    history.reset();
    QStringList unfilled;
    for (const QString& c : storedColumnsOf(files[0].first).empty)
        if (!before.all.contains(c)) unfilled << c;
    EXPECT_TRUE(unfilled.isEmpty()) << "added without a value for the draws stored before: "
                                    << unfilled.join(u' ').toStdString();

    // The same draw stored by today's program, column by column.
    const QString today = files[0].first + QStringLiteral(".as-stored-today");
    ASSERT_TRUE(QFile::copy(QDir(program.buildDir).filePath(files[0].second), today));
    QFile::setPermissions(today, QFile::permissions(today) | QFileDevice::WriteOwner);
    program.enterUser();
    program.storeDraw(today);
    program.close();
    for (const QString& c : storedColumnsOf(files[0].first).all) {
        if (before.all.contains(c)) continue;
        SCOPED_TRACE(c.toStdString());
        EXPECT_EQ(columnValues(files[0].first, c), columnValues(today, c))
            << "a step fills a column other than the program computes it for the draws stored before";
    }
    QFile::remove(today);
}

// Each of the user's files, one at a time, from a later program.
inline void expectALaterVersionRefusedAndLeft(const UserUpgrade& program, const UserFiles& files) {
    for (const auto& [path, templ] : files) {
        SCOPED_TRACE(path.toStdString());
        const int later = program.kindOf(templ)->version() + 1;
        {
            auto db = plat::Database::open(path);
            db->execute(QStringLiteral("PRAGMA user_version = %1").arg(later));
        }
        const QByteArray before = fileBytes(path);
        const common::OpenOutcome out = program.open();
        ASSERT_TRUE(out.fatal);
        EXPECT_EQ(out.fatalText,
                  QStringLiteral("数据库文件 %1 的版本为%2，本程序能打开的版本最高为%3：它是较新版本的程序写的，"
                                 "本程序无法打开它，程序即将退出。该文件没有改动，请安装新版的本程序后再进入。")
                      .arg(QDir::toNativeSeparators(path))
                      .arg(later)
                      .arg(later - 1));
        program.close();
        program.enterUser();
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".before-upgrade-v%1").arg(later)));
        auto db = plat::Database::open(path);
        db->execute(QStringLiteral("PRAGMA user_version = %1").arg(later - 1));
    }
}

}  // namespace testing_support
