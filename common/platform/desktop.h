#pragma once
// Process services: handing addresses, files and mail to the desktop, and the
// one-copy-per-user rule with activation of the running copy.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

#include "common/platform/alias.h"

class QLocalServer;

namespace common::platform {

// What the desktop's opener said when it did not open an address or a file.
using OpenFailed = std::function<void(const QString& why)>;

// Only http, https, mailto and file addresses are handed on. False when
// nothing could be started; as for openFile below, the desktop's opener is
// watched while it runs and `failed` is called when it ends in failure.
bool openUrl(const QUrl& url, OpenFailed failed = {});

// Opens an existing file with the desktop's default application. False
// when nothing could be started. The desktop's opener (xdg-open) may start
// and still fail, with no application for the file's type: it is watched
// while it runs, and `failed` is called from the event loop when it ends in
// failure (the call has returned true by then).
bool openFile(const QString& path, OpenFailed failed = {});
// "mailto:" + address; a leading "mailto:" in address is accepted.
bool openMail(const QString& address, OpenFailed failed = {});

// Replaces the desktop for every call above (tests record the addresses
// instead of starting programs); nullptr restores the desktop.
void setDesktopOpener(std::function<bool(const QUrl&)> opener);

// One running copy per key and user. The first copy holds a lock file and
// listens on a local socket; a later copy fails tryLock() after asking the
// first one, through that socket, to come forward (activated()).
//
// Lock and socket live in $ZONEPICK_RUNTIME_DIR when set, else in the user's
// data folder (zonepick-digitpick below it), never in the temp folder: two
// copies started with different TMPDIR still find each other. Their names
// carry the key and the user id. The lock is the system's lock on that file,
// which ends with the process that holds it: a copy that died leaves no lock,
// and a copy started while a killed one is still ending waits for it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this object holds the lock (also when called again). False
    // when another copy runs; it has then been asked to come forward. When
    // no lock can be made at all (folder not writable), returns true so the
    // program still starts.
    bool tryLock();
    bool isPrimary() const { return primary_; }

    QString lockFilePath() const { return lockPath_; }

signals:
    // In the first copy, when a later copy starts.
    void activated();

private:
    void startServer();
    bool notifyRunningCopy();

    QString lockPath_;
    QString serverName_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
    bool primary_ = false;
};

}  // namespace common::platform
