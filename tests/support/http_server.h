#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of fetching, the online
// update and the downloads. It lives in the test's thread: whoever waits on
// an event loop (fetchUrl does) lets it answer. One request per connection.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    // http://127.0.0.1:<port> followed by path (which may carry a query);
    // non-ASCII characters are percent-encoded as UTF-8.
    QUrl url(const QString& path) const;

    // Routes match the percent-decoded path without the query; a route whose
    // path carries a query matches only that exact target, and first.
    void setRoute(const QString& path, const QByteArray& body, const QByteArray& contentType = "text/html",
                  int status = 200);
    void setRedirect(const QString& path, const QString& location, int status = 302);
    void setDelay(const QString& path, int ms);
    // Announces the full length but sends only the first `bytes` of the body,
    // then closes the connection: a transfer broken off midway.
    void setTruncate(const QString& path, qint64 bytes);
    void removeRoute(const QString& path);
    // Paths without a route are looked up as files below dir.
    void serveDirectory(const QString& dir);

    int hits(const QString& path) const { return hits_.value(path); }
    int totalHits() const { return requests_.size(); }
    QString lastTarget() const;  // percent-decoded path and query
    QByteArray lastRawTarget() const { return lastRawTarget_; }
    QStringList targets() const { return requests_; }  // every decoded target, in order
    void resetCounts();

private:
    struct Route {
        QByteArray body;
        QByteArray contentType;
        int status = 200;
        QByteArray location;
        qint64 truncateAt = -1;
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const QByteArray& target);
    void send(QTcpSocket* socket, const Route& route);

    QTcpServer server_;
    QHash<QString, Route> routes_;
    QHash<QString, int> delays_;
    QHash<QString, int> hits_;
    QStringList requests_;
    QByteArray lastRawTarget_;
    QString directory_;
};

// The address of a site that cannot be reached: nothing listens on a
// loopback port that was just given back.
QUrl unreachableSite();
