#include "common/platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace plat {

namespace {
QString g_app;
QString g_shipped;

bool writableFolder(const QString& dir) {
    QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}
}  // namespace

QString initAppFolder(const QString& envVar, const QString& programName) {
    QString env = qEnvironmentVariable(envVar.toLatin1().constData());
    if (!env.isEmpty()) {
        QDir().mkpath(env);
        g_app = QDir(env).absolutePath();
        return g_app;
    }
    QString exeDir = QCoreApplication::applicationDirPath();
    if (writableFolder(exeDir)) {
        g_app = exeDir;
        return g_app;
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + programName;
    QDir().mkpath(data);
    g_app = data;
    return g_app;
}

QString appFolder() { return g_app; }
// Empty means "not decided", never the current folder.
void setAppFolder(const QString& folder) {
    g_app = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}
void setShippedFolder(const QString& folder) { g_shipped = folder; }

QString shippedFile(const QString& name) {
    QStringList dirs;
    if (!g_app.isEmpty()) dirs << g_app;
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
    QFile::remove(tmp);
    if (!QFile::copy(src, tmp)) return false;
    QFile::setPermissions(tmp, QFile::permissions(tmp) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (!QFile::rename(tmp, dest)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

}  // namespace plat
