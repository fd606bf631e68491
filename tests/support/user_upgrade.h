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
    // Stores the draws of the user's history (real ones, so many that a
    // step filling a column wrongly for some draws shows), as the program
    // stores them, into the history file at the path (a copy of today's
    // template).
    std::function<void(const QString&)> storeDraws;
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

// A copy of today's history template `templ` at `path`, holding the user's
// draws as today's program stores them; the user is left signed in, with
// nothing open.
inline void storeAsToday(const UserUpgrade& program, const QString& templ, const QString& path) {
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QDir(program.buildDir).filePath(templ), path));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    program.enterUser();
    program.storeDraws(path);
    program.close();
    program.enterUser();
}

// The history of version 0 of `files` holds the user's draws as the program
// stores them: each column the old file has takes, row by row, what today's
// program stores in it (its figures of a draw are those of the program that
// wrote the old file), so a step reads from the old columns what a user's
// file holds.
inline void storeUsersDraws(const UserUpgrade& program, const UserFiles& files) {
    const auto& [path, templ] = files[0];
    const QString today = path + QStringLiteral(".as-stored-today");
    storeAsToday(program, templ, today);
    {
        auto db = plat::Database::open(path);
        db->execute(QStringLiteral("ATTACH DATABASE ?1 AS today"), {today});
        plat::Transaction t(*db);
        for (const QVariantList& r : db->rows(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
            const QString table = plat::quoteId(r.value(0).toString());
            QStringList shared;
            for (const QString& c : db->columns(r.value(0).toString()))
                if (!db->rows(QStringLiteral("SELECT 1 FROM pragma_table_info(?1, 'today') WHERE name = ?2"),
                              {r.value(0), c})
                         .empty())
                    shared << plat::quoteId(c);
            ASSERT_FALSE(shared.isEmpty()) << table.toStdString() << " is not in today's template";
            db->execute(QStringLiteral("DELETE FROM main.%1").arg(table));
            db->execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM today.%1 ORDER BY rowid")
                            .arg(table, shared.join(u',')));
        }
        t.commit();
        db->execute(QStringLiteral("DETACH DATABASE today"));
    }
    QFile::remove(today);
}

// The user's files all of version 0, the history holding `draws` draws as
// storeUsersDraws put them there, open upgraded, and a new process reads
// them at the new version. Every column of the history's tables then holds,
// row by row, what the program stores for those draws today: the columns
// the old file had are kept as they were, and a column a step adds holds
// the program's figure in the rows stored before. The programs read the
// history back by column, so a missing value (read as 0) or a wrong fill is
// a wrong figure.
inline void expectVersionZeroOpensUpgraded(const UserUpgrade& program, const UserFiles& files, int draws) {
    const StoredColumns before = storedColumnsOf(files[0].first);
    const common::OpenOutcome out = program.open();
    ASSERT_FALSE(out.fatal) << out.fatalText.toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_EQ(program.drawCount(), draws);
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
    const StoredColumns after = storedColumnsOf(files[0].first);
    QStringList unfilled;
    for (const QString& c : after.empty)
        if (!before.all.contains(c)) unfilled << c;
    EXPECT_TRUE(unfilled.isEmpty()) << "added without a value for the draws stored before: "
                                    << unfilled.join(u' ').toStdString();

    // The same draws stored by today's program, column by column.
    const QString today = files[0].first + QStringLiteral(".as-stored-today");
    storeAsToday(program, files[0].second, today);
    EXPECT_EQ(storedColumnsOf(today).all, after.all);
    for (const QString& c : after.all) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_EQ(columnValues(files[0].first, c).join(u' ').toStdString(),
                  columnValues(today, c).join(u' ').toStdString())
            << (before.all.contains(c) ? "the upgrade changed a column the old file held"
                                       : "a step fills a column other than the program computes it for the draws "
                                         "stored before");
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
