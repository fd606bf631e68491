#include "common/platform/desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common::platform {

namespace {

std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> hook;
    return hook;
}

QString userId() { return QString::number(::getuid()); }

// The same folder for every copy the user starts, whatever its TMPDIR or
// session variables: the user's data folder, which only the home folder
// decides. The temp folder is the last resort, for a user without a home.
QString runtimeDir() {
    QString dir = qEnvironmentVariable("ZONEPICK_RUNTIME_DIR");
    if (!dir.isEmpty()) return dir;
    dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dir.isEmpty()) return QDir(dir).filePath(QStringLiteral("zonepick-digitpick"));
    return QDir::tempPath();
}

QString safeKey(const QString& key) {
    QString out;
    for (QChar c : key) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'-' || c == u'_' || c == u'.';
        out += plain ? c : QChar(u'_');
    }
    return out.isEmpty() ? QStringLiteral("app") : out;
}

constexpr char kActivate[] = "activate\n";

// The process that wrote the lock file (its first line), 0 when unknown.
qint64 lockOwner(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    return QByteArray(buf, int(n)).split('\n').value(0).trimmed().toLongLong();
}

// True while `pid` is ending: gone, a zombie, killed or dumping its core. Its
// lock ends as soon as the system has closed its files.
bool isEnding(qint64 pid) {
    if (pid <= 0) return false;
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH) return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // After the name in parentheses: state, ppid, pgrp, session, tty, tpgid, flags.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
        constexpr qulonglong exiting = 0x4;  // the kernel's PF_EXITING
        if (fields.size() > 6 && (fields[6].toULongLong() & exiting)) return true;
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return true;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "State" && (value.startsWith('Z') || value.startsWith('X'))) return true;
        if (name == "CoreDumping" && value == "1") return true;
        if (name == "SigPnd" || name == "ShdPnd") {
            bool ok = false;
            const qulonglong pending = value.toULongLong(&ok, 16);
            if (ok && (pending & (1ull << (SIGKILL - 1)))) return true;
        }
    }
    return false;
}

// How long a copy waits for a killed copy to end.
constexpr int kEndingWaitMs = 5000;

// Runs the desktop's opener on `target` (an address or a file) and watches
// it: the desktop's own service starts it and forgets it, run here its end is
// seen. False when there is no opener to run.
bool runOpener(const QString& target, OpenFailed failed) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty() || !QCoreApplication::instance()) return false;
    auto* run = new QProcess(QCoreApplication::instance());
    run->setProgram(xdgOpen);
    run->setArguments({target});
    run->setStandardInputFile(QProcess::nullDevice());
    run->setStandardOutputFile(QProcess::nullDevice());
    auto told = std::make_shared<bool>(false);
    auto fail = [failed = std::move(failed), told](const QString& why) {
        if (*told) return;
        *told = true;
        if (failed) failed(why);
    };
    QObject::connect(run, &QProcess::errorOccurred, run, [run, fail](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            fail(run->errorString());
            run->deleteLater();
        }
    });
    QObject::connect(run, &QProcess::finished, run, [run, fail](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            QString why = QString::fromLocal8Bit(run->readAllStandardError()).trimmed();
            if (why.isEmpty()) why = QStringLiteral("xdg-open exit %1").arg(code);
            fail(why);
        }
        run->deleteLater();
    });
    run->start();
    return true;
}

}  // namespace

bool openUrl(const QUrl& url, OpenFailed failed) {
    if (!url.isValid() || url.isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty()) return false;
    } else if (scheme == QLatin1String("mailto")) {
        if (url.path().isEmpty()) return false;
    } else if (scheme == QLatin1String("file")) {
        // A host would make it a network share, not a local file.
        const QString host = url.host();
        if (!url.isLocalFile() || !(host.isEmpty() || host == QLatin1String("localhost"))) return false;
    } else {
        return false;
    }
    if (opener()) return opener()(url);
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    return runOpener(target, std::move(failed)) || QDesktopServices::openUrl(url);
}

bool openFile(const QString& path, OpenFailed failed) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.exists()) return false;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    return openUrl(url, std::move(failed));
}

bool openMail(const QString& address, OpenFailed failed) {
    QString a = address.trimmed();
    if (a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) a = a.mid(7);
    if (a.isEmpty()) return false;
    for (QChar c : a)
        if (c.isSpace() || c.category() == QChar::Other_Control) return false;
    return openUrl(QUrl(QStringLiteral("mailto:") + a, QUrl::StrictMode), std::move(failed));
}

void setDesktopOpener(std::function<bool(const QUrl&)> hook) { opener() = std::move(hook); }

// ---- SingleInstance ----------------------------------------------------

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    const QString dir = runtimeDir();
    const QString base = safeKey(key) + QLatin1Char('-') + userId();
    lockPath_ = QDir(dir).filePath(base + QStringLiteral(".lock"));
    // A socket path must fit sun_path (108 bytes); a bare name goes to the
    // temp folder instead.
    const QString socketPath = QDir(dir).filePath(base + QStringLiteral(".sock"));
    serverName_ = socketPath.toUtf8().size() < 100 ? socketPath : base;
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    if (lockFd_ >= 0) {
        // Removed while still held: a copy that opened the old file sees it gone and opens anew.
        ::unlink(QFile::encodeName(lockPath_).constData());
        ::close(lockFd_);
    }
}

bool SingleInstance::tryLock() {
    if (primary_) return true;
    QDir().mkpath(QFileInfo(lockPath_).absolutePath());
    const QByteArray path = QFile::encodeName(lockPath_);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            qWarning("single instance: cannot create %s; running without the check", path.constData());
            primary_ = true;
            return true;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat held {
            }, named{};
            if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0 || held.st_ino != named.st_ino ||
                held.st_dev != named.st_dev) {
                ::close(fd);  // its owner removed it meanwhile
                continue;
            }
            const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size())
                qWarning("single instance: cannot write %s", path.constData());
            lockFd_ = fd;
            primary_ = true;
            startServer();
            return true;
        }
        const int error = errno;
        const qint64 owner = lockOwner(fd);
        ::close(fd);
        if (error != EWOULDBLOCK) {
            qWarning("single instance: cannot lock %s; running without the check", path.constData());
            primary_ = true;
            return true;
        }
        if (!isEnding(owner) || waited.elapsed() > kEndingWaitMs) break;
        QThread::msleep(10);
    }
    notifyRunningCopy();
    return false;
}

void SingleInstance::startServer() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left here belongs to a dead copy.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) {
        qWarning("single instance: cannot listen on %s: %s", qPrintable(serverName_),
                 qPrintable(server_->errorString()));
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto readMessage = [this, socket] {
                while (socket->canReadLine()) {
                    if (socket->readLine() == kActivate) emit activated();
                }
            };
            connect(socket, &QLocalSocket::readyRead, this, readMessage);
            readMessage();
        }
    });
}

bool SingleInstance::notifyRunningCopy() {
    // The first copy may be between taking the lock and listening.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(500)) {
            socket.write(kActivate);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) {
            }
            const bool sent = socket.bytesToWrite() == 0;
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(100);
    }
    return false;
}

}  // namespace common::platform
