/*
 * Drives the web fetch functions against a local HTTP server and checks what they report. A test
 * registers routes on the fixture's server, some with a delay, a redirect or a truncation, then
 * calls fetchUrl for a body in memory or fetchFile for a body on disk. Both return once the
 * transfer has ended, but they deliver events while they wait, so a timer or progress callback set
 * up beforehand runs inside the call. The file tests also list the target folder afterwards, since
 * a download must leave either the complete new file or the state from before.
 */
#include "common/platform/web.h"
#include "tests/support/http_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using plat::fetchFile;
using plat::fetchInProgress;
using plat::fetchUrl;

namespace {

// googletest builds a new fixture object for each test, so routes, delays and hit counts start
// fresh and do not carry over.
class Fetch : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // server that is not listening.
    void SetUp() override { ASSERT_TRUE(server.isListening()); }

    static QByteArray readAll(const QString& path) {
        // A file that cannot be opened reads as empty, so callers compare with non-empty content
        // to prove that the file is there.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& data) {
        QFile f(path);
        // ASSERT_TRUE returns from the enclosing function, which must therefore be void. A failure
        // here ends this helper, not the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static QStringList entries(const QString& dir) {
        // Hidden entries are listed too, so a leftover temporary file shows up even under a dot
        // name. The names come sorted, which a comparison with more than one entry relies on.
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TestHttpServer server;
};

TEST_F(Fetch, ReturnsTheBody) {
    server.setRoute(QStringLiteral("/page.html"), "<p>hello</p>", "text/html; charset=utf-8");
    const plat::FetchResult r = fetchUrl(server.url(QStringLiteral("/page.html")));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.body, QByteArray("<p>hello</p>"));
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_FALSE(r.timedOut);
    // The header value comes back whole, with its charset parameter.
    EXPECT_EQ(r.contentType, QByteArray("text/html; charset=utf-8"));
    EXPECT_EQ(server.hits(QStringLiteral("/page.html")), 1);
    EXPECT_FALSE(fetchInProgress());
}

TEST_F(Fetch, QueryAndNonAsciiPathsReachTheServer) {
    // The route is registered without a query although the request carries one: the server matches
    // on the path and keeps the full target for the check below.
    server.setRoute(QStringLiteral("/lottery/draw/list/1"), "list");
    const plat::FetchResult r =
        fetchUrl(server.url(QStringLiteral("/lottery/draw/list/1?type=range&start=24001&end=24365")));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.body, QByteArray("list"));
    EXPECT_EQ(server.lastTarget(), QStringLiteral("/lottery/draw/list/1?type=range&start=24001&end=24365"));

    const QString text = QStringLiteral("/download/lshm/TXT/福建风采20选5历史开奖号码.Txt");
    server.setRoute(text, "draws", "text/plain");
    const plat::FetchResult t = fetchUrl(server.url(text));
    EXPECT_TRUE(t.ok) << t.error.toStdString();
    EXPECT_EQ(t.body, QByteArray("draws"));
    // Hits are counted under the readable path, while the raw target keeps the form that was sent:
    // 福 is E7 A6 8F in UTF-8, hence %E7%A6%8F.
    EXPECT_EQ(server.hits(text), 1);
    EXPECT_TRUE(server.lastRawTarget().contains("%E7%A6%8F"));  // sent percent-encoded UTF-8
}

TEST_F(Fetch, FailureStatusesAndRefusedAddresses) {
    server.setRoute(QStringLiteral("/broken"), "server says no", "text/plain", 500);
    server.setRoute(QStringLiteral("/gone"), "gone", "text/plain", 403);
    struct Case {
        QString path;
        int status;
    };
    // /missing has no route, so its 404 is the server's default answer.
    for (const Case& c : {Case{QStringLiteral("/missing"), 404}, Case{QStringLiteral("/broken"), 500},
                          Case{QStringLiteral("/gone"), 403}}) {
        SCOPED_TRACE(c.path.toStdString());
        const plat::FetchResult r = fetchUrl(server.url(c.path));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.httpStatus, c.status);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_FALSE(r.timedOut);
    }
    // The body of an error answer is kept, so a caller can still read what the server said
    // although ok is false.
    EXPECT_EQ(fetchUrl(server.url(QStringLiteral("/broken"))).body, QByteArray("server says no"));

    // Nothing listens on a port that was just given back.
    QTcpServer probe;
    // Port 0 lets the system choose a free port. Closing the socket gives the number back, so a
    // connection to it is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = probe.serverPort();
    probe.close();
    const plat::FetchResult refused = fetchUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(deadPort)));
    EXPECT_FALSE(refused.ok);
    // No HTTP answer arrived, so the status stays 0. That separates a failed connection from a 4xx
    // or 5xx answer.
    EXPECT_EQ(refused.httpStatus, 0);
    EXPECT_FALSE(refused.error.isEmpty());

    // Only web addresses are fetched: no local files, no other schemes.
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/x", "data:text/plain,hi", "", "nonsense"}) {
        SCOPED_TRACE(address);
        // The empty address and the bare word have no scheme at all; they must fail with a message
        // just as the foreign schemes do.
        const plat::FetchResult r = fetchUrl(QUrl(QString::fromLatin1(address)));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_FALSE(r.error.isEmpty());
    }
}

TEST_F(Fetch, TimeoutAbortsWhileEventsKeepFlowing) {
    server.setRoute(QStringLiteral("/slow"), "late");
    server.setDelay(QStringLiteral("/slow"), 10000);
    bool timerRan = false;
    bool busyDuringWait = false;
    // A zero timer fires when an event loop next runs. Nothing before fetchUrl runs one here, so
    // timerRan can turn true only inside the wait.
    QTimer::singleShot(0, [&] {
        timerRan = true;
        busyDuringWait = fetchInProgress();
    });
    // 300 ms against a delay of 10000 ms: the timeout ends the wait long before an answer could
    // come.
    const plat::FetchResult r = fetchUrl(server.url(QStringLiteral("/slow")), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_TRUE(timerRan);  // the wait delivered events
    EXPECT_TRUE(busyDuringWait);
    EXPECT_FALSE(fetchInProgress());
}

TEST_F(Fetch, NestedFetchKeepsTheOuterOneMarkedBusy) {
    // A handler run during the wait may fetch too; when it returns, the outer
    // fetch is still waiting and must still count as in progress.
    server.setRoute(QStringLiteral("/outer"), "outer");
    // The 400 ms delay keeps the outer request open while the inner one, which has no delay, runs
    // to its end inside the callback.
    server.setDelay(QStringLiteral("/outer"), 400);
    server.setRoute(QStringLiteral("/inner"), "inner");
    plat::FetchResult inner;
    bool busyAfterInner = false;
    QTimer::singleShot(0, [&] {
        inner = fetchUrl(server.url(QStringLiteral("/inner")));
        // Read right after the nested call returns. A plain flag cleared by the inner fetch would
        // be false here, so the state has to survive nesting.
        busyAfterInner = fetchInProgress();
    });
    const plat::FetchResult outer = fetchUrl(server.url(QStringLiteral("/outer")));
    EXPECT_TRUE(inner.ok);
    EXPECT_EQ(inner.body, QByteArray("inner"));
    EXPECT_TRUE(busyAfterInner);
    EXPECT_TRUE(outer.ok) << outer.error.toStdString();
    EXPECT_EQ(outer.body, QByteArray("outer"));
    EXPECT_FALSE(fetchInProgress());
}

TEST_F(Fetch, FollowsAtMostFiveRedirects) {
    server.setRoute(QStringLiteral("/final"), "arrived");
    // /rN redirects to /r(N-1), /r1 to /final.
    for (int n = 1; n <= 6; ++n) {
        // For n = 5 the target is /r4, so /r5 needs five hops: r4, r3, r2, r1, final. Odd numbers
        // answer 302 and even ones 301, so one chain covers both codes.
        const QString to = n == 1 ? QStringLiteral("/final") : QStringLiteral("/r%1").arg(n - 1);
        server.setRedirect(QStringLiteral("/r%1").arg(n), to, n % 2 ? 302 : 301);
    }
    const plat::FetchResult five = fetchUrl(server.url(QStringLiteral("/r5")));
    EXPECT_TRUE(five.ok) << five.error.toStdString();
    EXPECT_EQ(five.body, QByteArray("arrived"));
    EXPECT_EQ(five.httpStatus, 200);
    // finalUrl names the address that delivered the body, not the one asked for.
    EXPECT_EQ(five.finalUrl.path(), QStringLiteral("/final"));

    // /r6 adds a sixth hop, one above the limit.
    const plat::FetchResult six = fetchUrl(server.url(QStringLiteral("/r6")));
    EXPECT_FALSE(six.ok);
    EXPECT_FALSE(six.error.isEmpty());

    server.setRedirect(QStringLiteral("/loopA"), QStringLiteral("/loopB"));
    server.setRedirect(QStringLiteral("/loopB"), QStringLiteral("/loopA"));
    // A loop ends at the limit. (The client may resend a request once when the
    // server closes the connection, so hits are bounded, not exact.)
    EXPECT_FALSE(fetchUrl(server.url(QStringLiteral("/loopA"))).ok);
    // One request plus five followed redirects makes 6; with each of them resent once, 12.
    EXPECT_LE(server.hits(QStringLiteral("/loopA")) + server.hits(QStringLiteral("/loopB")), 12);
}

TEST_F(Fetch, BodySizeIsCapped) {
    const QByteArray big(1000, 'x');
    server.setRoute(QStringLiteral("/big"), big, "application/octet-stream");
    // The limit is inclusive: 1000 bytes fail under a cap of 999 and pass under a cap of 1000.
    const plat::FetchResult capped = fetchUrl(server.url(QStringLiteral("/big")), 5000, 999);
    EXPECT_FALSE(capped.ok);
    EXPECT_FALSE(capped.error.isEmpty());
    const plat::FetchResult exact = fetchUrl(server.url(QStringLiteral("/big")), 5000, 1000);
    EXPECT_TRUE(exact.ok);
    EXPECT_EQ(exact.body, big);
}

TEST_F(Fetch, BrokenTransferFails) {
    server.setRoute(QStringLiteral("/cut"), QByteArray(5000, 'y'), "application/octet-stream");
    // The route holds 5000 bytes but is truncated at 100. A partial body must count as a failure,
    // not as a short success.
    server.setTruncate(QStringLiteral("/cut"), 100);
    const plat::FetchResult r = fetchUrl(server.url(QStringLiteral("/cut")));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(Fetch, FetchFileReplacesTheFileOnlyOnSuccess) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("中国体彩大乐透.mdb"));
    // 4000 old bytes against 19 new ones: if the file were overwritten without being shortened, a
    // tail of 'o' would fail the comparison.
    writeFile(path, QByteArray(4000, 'o'));  // a longer earlier download

    // The explicit length keeps the NUL inside the data: 15 characters, the NUL and 3 more make
    // 19. Without it the array would end at the NUL.
    server.setRoute(QStringLiteral("/db"), QByteArray("SQLite format 3\0new", 19), "application/octet-stream");
    const plat::FetchResult r = fetchFile(server.url(QStringLiteral("/db")), path, 5000);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray(QByteArray("SQLite format 3\0new", 19)));
    // Just the target is left, so a temporary file used on the way must have been renamed or
    // removed.
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("中国体彩大乐透.mdb")});
}

TEST_F(Fetch, FailedDownloadLeavesNoFile) {
    server.setRoute(QStringLiteral("/cut"), QByteArray(5000, 'y'), "application/octet-stream");
    server.setTruncate(QStringLiteral("/cut"), 100);
    server.setRoute(QStringLiteral("/slow"), "late");
    server.setDelay(QStringLiteral("/slow"), 10000);
    server.setRoute(QStringLiteral("/big"), QByteArray(3000, 'z'), "application/octet-stream");
    server.setRoute(QStringLiteral("/error"), "error page", "text/html", 500);
    struct Case {
        const char* what;
        QString path;
        int timeoutMs;
        qint64 maxBytes;
    };
    // The limits are tightened only for the row that needs them: 300 ms for the slow route, 1000
    // bytes for the 3000-byte body.
    const Case cases[] = {
        {"not found", QStringLiteral("/missing"), 5000, plat::kDefaultMaxBodyBytes},
        {"server error", QStringLiteral("/error"), 5000, plat::kDefaultMaxBodyBytes},
        {"broken off", QStringLiteral("/cut"), 5000, plat::kDefaultMaxBodyBytes},
        {"timed out", QStringLiteral("/slow"), 300, plat::kDefaultMaxBodyBytes},
        {"too large", QStringLiteral("/big"), 5000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each failure runs once into an empty folder and once over an existing file, with a new
        // folder each time so that one run's leftovers cannot affect the next.
        for (const bool earlier : {false, true}) {
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString path = dir.filePath(QStringLiteral("download.Txt"));
            if (earlier) writeFile(path, "earlier");
            const plat::FetchResult r = fetchFile(server.url(c.path), path, c.timeoutMs, c.maxBytes);
            EXPECT_FALSE(r.ok);
            // storeFailed stays false when the transfer is at fault; it marks a body that could
            // not be stored locally.
            EXPECT_FALSE(r.storeFailed);
            EXPECT_FALSE(r.error.isEmpty());
            if (earlier) {
                EXPECT_EQ(readAll(path), QByteArray("earlier"));
                EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("download.Txt")});
            } else {
                EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(',').toStdString();
            }
        }
    }

    QTemporaryDir dir;
    server.setRoute(QStringLiteral("/ok"), "fine");
    // This route answers normally, so the failure comes from the missing folder alone, and the
    // message has to name the path.
    const plat::FetchResult r =
        fetchFile(server.url(QStringLiteral("/ok")), dir.filePath(QStringLiteral("no/such/dir/f")));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.storeFailed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("no/such/dir/f"))) << r.error.toStdString();
    EXPECT_FALSE(fetchInProgress());
}

TEST_F(Fetch, ProgressIsPolledAndCanCancel) {
    server.setRoute(QStringLiteral("/slow"), "late");
    server.setDelay(QStringLiteral("/slow"), 5000);
    int polls = 0;
    qint64 lastTotal = 0;
    QElapsedTimer clock;
    clock.start();
    // The 20000 ms timeout lies beyond the 5000 ms delay, so the callback's refusal is what ends
    // this fetch.
    const plat::FetchResult r =
        fetchUrl(server.url(QStringLiteral("/slow")), 20000, plat::kDefaultMaxBodyBytes, [&](qint64, qint64 total) {
            lastTotal = total;
            // Returns true, true, false. The third poll cancels, and the exact count below proves
            // that no poll follows a refusal.
            return ++polls < 3;  // the user cancels while it waits
        });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(lastTotal, -1);          // nothing announced yet
    EXPECT_LT(clock.elapsed(), 4000);  // it did not wait for the answer
    EXPECT_FALSE(fetchInProgress());

    // A transfer that is never cancelled is polled at least once and succeeds.
    server.setRoute(QStringLiteral("/fast"), "fine");
    polls = 0;
    // The condition holds on every call, so this callback counts without cancelling.
    const plat::FetchResult fine = fetchUrl(server.url(QStringLiteral("/fast")), 5000, plat::kDefaultMaxBodyBytes,
                                            [&](qint64, qint64) { return ++polls > 0; });
    EXPECT_TRUE(fine.ok) << fine.error.toStdString();
    EXPECT_FALSE(fine.cancelled);
    EXPECT_GE(polls, 1);
}

TEST_F(Fetch, FetchFileTellsWhatFailed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    server.setRoute(QStringLiteral("/db"), "database bytes", "application/octet-stream");
    const QString path = dir.filePath(QStringLiteral("download.mdb"));

    plat::FetchResult r = plat::fetchFile(server.url(QStringLiteral("/db")), path);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.body.isEmpty());  // it went to the file
    EXPECT_EQ(readAll(path), QByteArray("database bytes"));

    // A folder where the file should go: the body cannot be stored.
    const QString blocked = dir.filePath(QStringLiteral("blocked.mdb"));
    // A directory takes the target name, while the route is the one that has just succeeded.
    ASSERT_TRUE(QDir().mkpath(blocked));
    r = plat::fetchFile(server.url(QStringLiteral("/db")), blocked);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.storeFailed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("blocked.mdb")));

    // Cancelled midway: no file under either name, an earlier one untouched.
    server.setDelay(QStringLiteral("/db"), 5000);
    writeFile(path, "earlier");
    // The callback refuses on its first call, while the delay holds the answer back. A cancel must
    // not be reported as a storage error.
    r = plat::fetchFile(server.url(QStringLiteral("/db")), path, 20000, plat::kDefaultMaxBodyBytes,
                        [](qint64, qint64) { return false; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.storeFailed);
    EXPECT_EQ(readAll(path), QByteArray("earlier"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // blocked.mdb is the folder made above.
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("blocked.mdb"), QStringLiteral("download.mdb")}));
}

}  // namespace
