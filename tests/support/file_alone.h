#pragma once
// A database file alone, as a user's backup of "*.mdb" holds it: copied
// without its write-ahead log and opened in a fresh process (a child run of
// the test program), it must hold what the file with its log holds, table
// by table. A test program that includes this header runs its child.

#include "common/platform/db.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace testing_support {

// Each table of the file: its name, its rows and a digest of their values
// in rowid order.
inline QStringList tableDigests(const QString& path) {
    QStringList out;
    auto db = plat::Database::open(path, plat::Database::Mode::ReadOnly);
    const auto tables = db->rows(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const QVariantList& t : tables) {
        const QString name = t.value(0).toString();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        long long rows = 0;
        plat::Statement st(*db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(plat::quoteId(name)));
        while (st.step()) {
            ++rows;
            for (int c = 0; c < st.columnCount(); ++c)
                hash.addData((st.value(c).toString() + QLatin1Char('\x1f')).toUtf8());
            hash.addData(QByteArrayView("\x1e"));
        }
        out << QStringLiteral("%1 %2 %3").arg(name).arg(rows).arg(QString::fromLatin1(hash.result().toHex()));
    }
    return out;
}

// What the file at `path` holds, read by a fresh process from a copy of
// the file without its log, compared with what it holds with its log.
inline void expectWholeWithoutLog(const QString& path) {
    SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = QDir(dir.path()).filePath(QFileInfo(path).fileName());
    ASSERT_TRUE(QFile::copy(path, copy));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FILE_ALONE_DB"), copy);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FileAlone.Child")});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitCode(), 0);
    QStringList alone;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("table ")) alone << QString::fromUtf8(line.mid(6));
    EXPECT_EQ(alone.join(QLatin1Char('\n')).toStdString(), tableDigests(path).join(QLatin1Char('\n')).toStdString());
}

}  // namespace testing_support

TEST(FileAlone, Child) {
    const QString path = qEnvironmentVariable("FILE_ALONE_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by expectWholeWithoutLog only";
    for (const QString& line : testing_support::tableDigests(path)) std::printf("table %s\n", qPrintable(line));
    std::fflush(stdout);
}
