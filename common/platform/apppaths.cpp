/*
 * Chooses the folder the program works in and fills it with shipped files. The choice is kept in
 * g_app, which the lookups share: shippedFile searches it before the executable's folder, and
 * copyTemplate uses that search to create a working file. For an installed copy, initAppFolder
 * also refreshes the data folder, so it has to run before templates are looked up there.
 */
#include "common/platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

namespace common::platform {

namespace {
QString g_app;
QString g_shipped;

bool writableFolder(const QString& dir) {
    QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

// A missing or unreadable list gives no names. Trimming also drops the carriage return of a line
// ending in CR LF.
QStringList installedList(const QString& exeDir) {
    QFile list(QDir(exeDir).filePath(QLatin1String(kInstalledList)));
    if (!list.open(QIODevice::ReadOnly)) return {};
    QStringList names;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty()) names << name;
    }
    return names;
}

// Contents are not compared. This works because copyWhole gives the copy its source's time; a copy
// edited in place gets a new time and is replaced at the next sync.
bool sameFile(const QFileInfo& a, const QFileInfo& b) {
    return a.size() == b.size() && a.lastModified() == b.lastModified();
}

// On disk (data and name) before the rename, so a power cut leaves the old
// copy or the whole new one, never a short file with the original's time.
bool copyWhole(const QString& src, const QString& dest) {
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // Created beside `dest`, so the rename stays within one folder. Until auto-removal is switched
    // off, each early return lets the destructor delete the partial file.
    QTemporaryFile out(dest + QStringLiteral(".XXXXXX.part"));
    if (!out.open()) return false;
    char buf[1 << 16];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0) return false;
        if (n == 0) break;
        if (out.write(buf, n) != n) return false;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0) return false;
    // A QTemporaryFile starts out accessible to its owner only.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
    // Set after the last write, which would otherwise stamp a new time and make sameFile fail on
    // every start.
    if (!out.setFileTime(QFileInfo(src).lastModified(), QFileDevice::FileModificationTime)) return false;
    // std::rename replaces an existing `dest` in one step, whereas QFile::rename refuses to
    // overwrite.
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(dest).constData()) != 0)
        return false;
    out.setAutoRemove(false);
    return true;
}
}  // namespace

void syncShippedFiles(const QString& from, const QString& to, const QStringList& names) {
    for (const QString& name : names) {
        if (name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..")) continue;
        const QFileInfo src(QDir(from).filePath(name));
        const QString dest = QDir(to).filePath(name);
        const QFileInfo have(dest);
        if (src.isFile() && have.isFile() && sameFile(src, have)) continue;
        if (src.isFile() && copyWhole(src.filePath(), dest)) continue;
        if (have.isFile()) QFile::remove(dest);
    }
}

QString initAppFolder(const QString& envVar, const QString& programName) {
    QString env = qEnvironmentVariable(envVar.toLatin1().constData());
    if (!env.isEmpty()) {
        // A folder named by the variable is created if needed and made absolute, so a later change
        // of current folder does not move it. It receives no shipped files.
        QDir().mkpath(env);
        g_app = QDir(env).absolutePath();
        return g_app;
    }
    QString exeDir = QCoreApplication::applicationDirPath();
    const QStringList shipped = installedList(exeDir);
    // Tested apart from the names, because an empty or unreadable list still marks an installed
    // copy.
    const bool installed = QFileInfo(QDir(exeDir).filePath(QLatin1String(kInstalledList))).isFile();
    if (!installed && writableFolder(exeDir)) {
        g_app = exeDir;
        return g_app;
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + programName;
    QDir().mkpath(data);
    g_app = data;
    // A package upgrade brings new templates; the time and size tell the
    // copies in App apart from them.
    if (installed) syncShippedFiles(exeDir, data, shipped);
    return g_app;
}

QString appFolder() { return g_app; }
// Empty means "not decided", never the current folder.
void setAppFolder(const QString& folder) { g_app = folder.isEmpty() ? QString() : QDir(folder).absolutePath(); }
void setShippedFolder(const QString& folder) { g_shipped = folder; }

QString shippedFile(const QString& name) {
    QStringList dirs;
    if (!g_app.isEmpty()) dirs << g_app;
    // applicationDirPath needs an application object; without one it is empty, and QDir would take
    // that as the current folder.
    if (QCoreApplication::instance()) dirs << QCoreApplication::applicationDirPath();
    if (!g_shipped.isEmpty()) dirs << g_shipped;
    for (const QString& d : dirs) {
        QString p = QDir(d).filePath(name);
        if (QFileInfo(p).isFile()) return p;
    }
    return {};
}

bool copyTemplate(const QString& name, const QString& dest) {
    if (QFileInfo::exists(dest)) return true;
    QString src = shippedFile(name);
    if (src.isEmpty()) return false;
    // Copy under a temporary name first, so a failed copy never looks like a database.
    QString tmp = dest + QStringLiteral(".part");
    // QFile::copy refuses an existing target, so a leftover of an interrupted copy must go first.
    QFile::remove(tmp);
    if (!QFile::copy(src, tmp)) return false;
    // The copy inherits the template's permissions, which may be read-only.
    QFile::setPermissions(tmp, QFile::permissions(tmp) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (!QFile::rename(tmp, dest)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

}  // namespace common::platform
