// The loopback server the fetch, update and download tests stand on: it must
// answer every request (never leave a test waiting) and serve nothing outside
// the folder it was given.
#include "tests/support/http_server.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

// Sends raw bytes and waits (bounded) for the server to close the connection;
// whatever arrived is the answer.
QByteArray exchange(TestHttpServer& server, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    if (!socket.waitForConnected(5000)) return {};
    socket.write(request);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 10000) {
        // The server lives in this thread: let it run while we wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        socket.waitForReadyRead(10);
        answer += socket.readAll();
    }
    answer += socket.readAll();
    return answer;
}

QByteArray statusLine(const QByteArray& answer) { return answer.left(answer.indexOf("\r\n")); }

class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        ASSERT_TRUE(outside.isValid());
        ASSERT_TRUE(QDir(outside.path()).mkpath("site"));
        QFile secret(outside.filePath("secret.txt"));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("secret");
        secret.close();
        QFile page(outside.filePath("site/page.txt"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("page");
        page.close();
        server.serveDirectory(outside.filePath("site"));
    }
    QTemporaryDir outside;
    TestHttpServer server;
};

TEST_F(HttpServerTest, ServesFilesOnlyFromItsFolder) {
    EXPECT_TRUE(exchange(server, "GET /page.txt HTTP/1.1\r\nHost: x\r\n\r\n").endsWith("page"));
    struct Case {
        const char* target;
    };
    const Case escapes[] = {
        {"/../secret.txt"},
        {"/%2e%2e/secret.txt"},
        {"//secret.txt"},
    };
    for (const Case& c : escapes) {
        SCOPED_TRACE(c.target);
        const QByteArray answer = exchange(server, QByteArray("GET ") + c.target + " HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(statusLine(answer), "HTTP/1.1 404 Not Found");
        EXPECT_FALSE(answer.endsWith("secret"));
    }
    // An absolute path in the target never names a file outside the folder.
    const QByteArray absolute =
        exchange(server, "GET /" + QFile::encodeName(outside.filePath("secret.txt")) + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(statusLine(absolute), "HTTP/1.1 404 Not Found");
}

TEST_F(HttpServerTest, AHeadThatNeverEndsIsAnsweredAndClosed) {
    const QByteArray answer = exchange(server, "GET /page.txt HTTP/1.1\r\nX: " + QByteArray(100 * 1024, 'a'));
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 400 Bad Request");
}

TEST_F(HttpServerTest, TruncatingAnUnroutedPathStillAnswers) {
    server.setTruncate("/cut", 0);
    const QByteArray answer = exchange(server, "GET /cut HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 200 OK");
    EXPECT_TRUE(answer.contains("Content-Type: text/html\r\n"));
}

}  // namespace
