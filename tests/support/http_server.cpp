#include "tests/support/http_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr char kBufferProperty[] = "httpRequestBuffer";
constexpr qsizetype kMaxRequestHead = 64 * 1024;

// The file below `dir` that `path` names, or empty when it would leave `dir`.
QString fileBelow(const QString& dir, const QString& path) {
    const QString root = QDir(dir).canonicalPath();
    if (root.isEmpty()) return {};
    const QString candidate = QFileInfo(QDir(root).filePath(QDir::cleanPath(path).mid(1))).canonicalFilePath();
    if (candidate.isEmpty() || !candidate.startsWith(root + QLatin1Char('/'))) return {};
    return candidate;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray contentTypeFor(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return "text/html";
    if (suffix == QLatin1String("txt")) return "text/plain";
    return "application/octet-stream";
}

}  // namespace

TestHttpServer::TestHttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
    server_.listen(QHostAddress::LocalHost, 0);
}

TestHttpServer::~TestHttpServer() { server_.close(); }

QUrl TestHttpServer::url(const QString& path) const {
    QUrl u(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
    return u;
}

void TestHttpServer::setRoute(const QString& path, const QByteArray& body, const QByteArray& contentType, int status) {
    Route& r = routes_[path];
    r.body = body;
    r.contentType = contentType;
    r.status = status;
    r.location.clear();
}

void TestHttpServer::setRedirect(const QString& path, const QString& location, int status) {
    Route& r = routes_[path];
    r.body.clear();
    r.contentType = "text/html";
    r.status = status;
    r.location = location.toUtf8();
}

void TestHttpServer::setDelay(const QString& path, int ms) { delays_[path] = ms; }

void TestHttpServer::setTruncate(const QString& path, qint64 bytes) {
    auto it = routes_.find(path);
    if (it == routes_.end()) it = routes_.insert(path, Route{{}, "text/html", 200, {}, -1});
    it->truncateAt = bytes;
}

void TestHttpServer::removeRoute(const QString& path) {
    routes_.remove(path);
    delays_.remove(path);
}

void TestHttpServer::serveDirectory(const QString& dir) { directory_ = dir; }

QString TestHttpServer::lastTarget() const { return requests_.isEmpty() ? QString() : requests_.last(); }

void TestHttpServer::resetCounts() {
    hits_.clear();
    requests_.clear();
    lastRawTarget_.clear();
}

void TestHttpServer::onNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket* socket) {
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0 && buffer.size() <= kMaxRequestHead) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    if (end < 0) {
        // A head that never ends gets an answer rather than an endless wait.
        socket->setProperty(kBufferProperty, QVariant());
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        send(socket, Route{"request head too long", "text/plain", 400, {}, -1});
        return;
    }
    socket->setProperty(kBufferProperty, QVariant());
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() < 3) {
        send(socket, Route{"bad request", "text/plain", 400, {}, -1});
        return;
    }
    respond(socket, parts.at(1));
}

void TestHttpServer::respond(QTcpSocket* socket, const QByteArray& target) {
    const qsizetype q = target.indexOf('?');
    const QString path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
    lastRawTarget_ = target;
    requests_.append(QUrl::fromPercentEncoding(target));
    hits_[path] += 1;

    Route route;
    if (auto exact = routes_.constFind(QUrl::fromPercentEncoding(target)); q >= 0 && exact != routes_.constEnd()) {
        route = *exact;
    } else if (auto it = routes_.constFind(path); it != routes_.constEnd()) {
        route = *it;
    } else {
        route = Route{"not found", "text/plain", 404, {}, -1};
        const QString local =
            directory_.isEmpty() || !path.startsWith(QLatin1Char('/')) ? QString() : fileBelow(directory_, path);
        QFile file(local);
        if (!local.isEmpty() && QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly))
            route = Route{file.readAll(), contentTypeFor(file.fileName()), 200, {}, -1};
    }

    const int delay = delays_.value(path);
    if (delay > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(delay, socket, [this, guard, route] {
            if (guard && guard->state() == QAbstractSocket::ConnectedState) send(guard, route);
        });
    } else {
        send(socket, route);
    }
}

void TestHttpServer::send(QTcpSocket* socket, const Route& route) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    if (!route.location.isEmpty()) head += "Location: " + route.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // A truncated route still announces the full length above.
    const bool cut = route.truncateAt >= 0 && route.truncateAt < route.body.size();
    socket->write(cut ? route.body.left(route.truncateAt) : route.body);
    socket->disconnectFromHost();
}

QUrl unreachableSite() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}
