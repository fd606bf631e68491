#pragma once
// A fresh process of the test program running one of its tests, as a new
// start of a program reads what an earlier one left: nothing is shared but
// the files and the variables handed to it.

#include "common/platform/apppaths.h"
#include "common/platform/settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace testing_support {

// Runs the tests matching `filter` in a child with `env` added (offscreen);
// the lines it printed that start with `prefix`, the prefix cut off.
inline QStringList childLines(const QString& filter, std::initializer_list<std::pair<QString, QString>> env,
                              const QByteArray& prefix) {
    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : env) e.insert(name, value);
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForStarted(10000) || !child.waitForFinished(120000))
        return {QStringLiteral("the child did not run")};
    QStringList out;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith(prefix)) out << QString::fromUtf8(line.mid(prefix.size()));
    return out;
}

// The variable that tells a test it runs in the child runOnScreen started.
inline constexpr char kScreenChild[] = "TEST_SCREEN_CHILD";
inline bool inScreenChild() { return qEnvironmentVariableIsSet(kScreenChild); }

// Runs the tests matching `filter` in a child whose offscreen screen is the
// one `configFile` sets (the offscreen platform's own is 800x600), its output
// passed on; true when they passed.
inline bool runOnScreen(const QString& filter, const QString& configFile) {
    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configFile);
    e.insert(QString::fromLatin1(kScreenChild), QStringLiteral("1"));
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForStarted(10000) || !child.waitForFinished(400000)) return false;
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// In a child: the program's folder and settings folder from the variables
// `appVar` and `settingsVar` the parent handed it, the templates from
// `shipped`. false when they are not set: the test runs on its own, not as
// a child, and skips.
inline bool useChildFolders(const char* appVar, const char* settingsVar, const QString& shipped) {
    const QString app = qEnvironmentVariable(appVar);
    if (app.isEmpty()) return false;
    plat::setAppFolder(app);
    plat::setShippedFolder(shipped);
    plat::setSettingsRoot(qEnvironmentVariable(settingsVar));
    return true;
}

}  // namespace testing_support
