#pragma once
// A stand-in for the desktop's opener: an "xdg-open" first on PATH that
// notes the file it was given and ends as told (3 and "xdg-open: no method
// available" on a desktop with no application for the file's type). The
// platform's own opener runs it, as on a user's desktop; the test's opener
// hook is cleared for its life.

#include "common/platform/desktop.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace testing_support {

class FakeDesktopOpener {
public:
    explicit FakeDesktopOpener(int exitCode) : path_(qgetenv("PATH")) {
        log_ = QDir(dir_.path()).filePath(QStringLiteral("opened.txt"));
        QFile script(QDir(dir_.path()).filePath(QStringLiteral("xdg-open")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(log_) + "'\n");
        if (exitCode != 0) script.write("echo 'xdg-open: no method available' >&2\n");
        script.write("exit " + QByteArray::number(exitCode) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + path_);
        plat::setDesktopOpener(nullptr);
    }
    ~FakeDesktopOpener() { qputenv("PATH", path_); }
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    // The files it was given, in order.
    QStringList opened() const {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Events run until it has been given `n` files and has ended each time
    // (what its end brings about has happened then).
    bool waitForRuns(int n, int ms = 20000) const {
        const bool given = QTest::qWaitFor([&] { return opened().size() >= n; }, ms);
        QTest::qWait(300);
        return given;
    }

private:
    QTemporaryDir dir_;
    QByteArray path_;
    QString log_;
};

}  // namespace testing_support
