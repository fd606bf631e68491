#pragma once
// What a database file's layout is, for comparing an upgraded file with
// today's template: every table's columns in order and every index's keys,
// one line each; and the templates of version 0 kept in tests/data.

#include "common/platform/db.h"
#include "common/platform/dbversion.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <iostream>

namespace testing_support {

inline QStringList databaseLayout(plat::Database& db) {
    QStringList lines;
    const auto tables =
        db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                               "ESCAPE '\\' ORDER BY name"));
    for (const QVariantList& t : tables) {
        const QString table = t.value(0).toString();
        const QString q = plat::quoteId(table);
        QStringList columns;
        for (const QVariantList& c : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(q)))
            columns << QStringLiteral("%1 %2%3%4%5")
                           .arg(c.value(1).toString(), c.value(2).toString(),
                                c.value(3).toInt() ? QStringLiteral(" NOT NULL") : QString(),
                                c.value(4).isNull() ? QString() : QStringLiteral(" DEFAULT ") + c.value(4).toString(),
                                c.value(5).toInt() ? QStringLiteral(" KEY%1").arg(c.value(5).toInt()) : QString());
        lines << QStringLiteral("table %1: %2").arg(table, columns.join(QStringLiteral(", ")));
        QStringList indexes;
        for (const QVariantList& i : db.rows(QStringLiteral("PRAGMA index_list(%1)").arg(q))) {
            QStringList keys;
            for (const QVariantList& k :
                 db.rows(QStringLiteral("PRAGMA index_info(%1)").arg(plat::quoteId(i.value(1).toString()))))
                keys << k.value(2).toString();
            indexes << QStringLiteral("index of %1%2: %3")
                           .arg(table, i.value(2).toInt() ? QStringLiteral(" unique") : QString(),
                                keys.join(QStringLiteral(", ")));
        }
        indexes.sort();
        lines << indexes;
    }
    return lines;
}

inline QStringList databaseLayout(const QString& path) {
    auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    return databaseLayout(*db);
}

// A template of version 0 (as built before the files carried a version) of
// `program` ("zonepick", "digitpick").
inline QString unversionedTemplate(const QString& program, const QString& name) {
    return QStringLiteral(TEST_DATA_DIR "/templates-v0/%1/%2").arg(program, name);
}
inline QStringList unversionedTemplates(const QString& program) {
    return QDir(QStringLiteral(TEST_DATA_DIR "/templates-v0/") + program)
        .entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
}

// The child side of readInFreshProcess: run by the test program itself
// with TEST_READ_DATABASE set, it prints the file's version and layout.
inline bool printDatabaseIfAsked() {
    const QString path = qEnvironmentVariable("TEST_READ_DATABASE");
    if (path.isEmpty()) return false;
    auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    std::cout << "VERSION " << db->scalar(QStringLiteral("PRAGMA user_version")).toInt() << "\n";
    for (const QString& line : databaseLayout(*db)) std::cout << "LAYOUT " << line.toStdString() << "\n";
    std::cout << std::flush;
    return true;
}

// The version and layout of the file at `path` as a new process reads them,
// which runs the gtest case `childCase` (calling printDatabaseIfAsked).
struct ReadInChild {
    int version = -1;
    QStringList layout;
    QString failure;
};
inline ReadInChild readInFreshProcess(const QString& path, const QString& childCase) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TEST_READ_DATABASE"), path);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + childCase});
    ReadInChild out;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        out.failure = QStringLiteral("the child did not run");
        return out;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("VERSION ")) out.version = line.mid(8).toInt();
        if (line.startsWith("LAYOUT ")) out.layout << QString::fromUtf8(line.mid(7));
    }
    if (out.version < 0) out.failure = QStringLiteral("the child printed nothing");
    return out;
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program's kind of each template file name (nullptr for none).
using TemplateKindOf = std::function<const plat::DatabaseKind*(const QString& fileName)>;

// Each of the `count` templates built in `buildDir` has a kind and carries
// its version.
inline void expectTemplatesCarryTheirKindsVersions(const QString& buildDir, int count, const TemplateKindOf& kindOf) {
    const QStringList names = QDir(buildDir).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    ASSERT_EQ(names.size(), count);
    for (const QString& name : names) {
        const plat::DatabaseKind* kind = kindOf(name);
        ASSERT_TRUE(kind) << name.toStdString();
        auto db = plat::Database::open(QDir(buildDir).filePath(name), plat::Database::Mode::ReadOnly);
        EXPECT_EQ(plat::storedVersion(*db), kind->version()) << name.toStdString();
        EXPECT_GE(kind->version(), 1) << name.toStdString();
    }
}

// The templates of every earlier version kept in tests/data
// (templates-v<N>/<program>/, as a build of that version made them), each
// copied into `workDir` and upgraded through its kind's steps, have the
// layout of today's template in `buildDir`, a copy of the old one kept
// beside them. A schema change without its step (or a step without its
// schema change) leaves the two apart. Version 0 holds all `count`.
inline void expectOlderTemplatesUpgradeToTodays(const QString& program, const QString& buildDir, const QString& workDir,
                                                int count, const TemplateKindOf& kindOf) {
    const QDir data(QStringLiteral(TEST_DATA_DIR));
    const QStringList versions = data.entryList({QStringLiteral("templates-v*")}, QDir::Dirs);
    ASSERT_TRUE(versions.contains(QStringLiteral("templates-v0")));
    ASSERT_EQ(unversionedTemplates(program).size(), count);
    for (const QString& folder : versions) {
        bool ok = false;
        const int version = folder.mid(QStringLiteral("templates-v").size()).toInt(&ok);
        ASSERT_TRUE(ok) << folder.toStdString();
        const QDir from(data.filePath(folder + QLatin1Char('/') + program));
        for (const QString& name : from.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
            SCOPED_TRACE((folder + QLatin1Char('/') + name).toStdString());
            const QString path = QDir(workDir).filePath(folder + QLatin1Char('-') + name);
            ASSERT_TRUE(QFile::copy(from.filePath(name), path));
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
            const plat::DatabaseKind* kind = kindOf(name);
            ASSERT_TRUE(kind);
            auto db = plat::Database::open(path);
            ASSERT_EQ(plat::storedVersion(*db), version);
            const QStringList before = databaseLayout(*db);
            const QString aside = plat::upgradeDatabase(*db, *kind);
            EXPECT_EQ(plat::storedVersion(*db), kind->version());
            EXPECT_EQ(databaseLayout(*db), databaseLayout(QDir(buildDir).filePath(name)));
            if (version < kind->version()) {
                EXPECT_EQ(aside, path + QStringLiteral(".before-upgrade-v%1").arg(version));
                EXPECT_EQ(databaseLayout(aside), before);
            }
            // Current now: opened again, nothing more is done.
            EXPECT_TRUE(plat::upgradeDatabase(*db, *kind).isEmpty());
        }
    }
}

}  // namespace testing_support
