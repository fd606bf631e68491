/*
 * Provokes real database and network failures, or builds their results by hand, and checks the
 * Chinese text that describeDbFailure and describeFetchFailure make of them. expectUserText holds
 * the common shape of such a message: advice first, then a marker followed by the technical
 * detail. The network cases run against a local test server or a closed local port, so they need
 * no outside connection.
 */
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/web.h"
#include "tests/support/http_server.h"

#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The user reads what failed and what to do first; the engine's words come
// after, so a support question can still quote them.
void expectUserText(const QString& text, const QString& lead, const QString& detail) {
    EXPECT_TRUE(text.startsWith(lead)) << text.toStdString();
    // indexOf gives -1 without the marker and 0 if nothing precedes it; both fail. The detail is
    // then searched for only from the marker on, so engine words in the leading advice do not
    // count.
    const qsizetype at = text.indexOf(QStringLiteral("详细信息："));
    ASSERT_GT(at, 0) << text.toStdString();
    EXPECT_TRUE(text.mid(at).contains(detail)) << text.toStdString();
}

TEST(DbFailureText, FullDiskIsToldAsSuch) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = plat::Database::create(dir.filePath(QStringLiteral("full.mdb")));
    db->execute(QStringLiteral("CREATE TABLE t (v BLOB)"));
    // A page limit makes the engine report the same condition as a full disk.
    db->execute(QStringLiteral("PRAGMA max_page_count = 4"));
    try {
        // 100 rows of 4000 bytes are 400,000 bytes, while four pages hold at most 262,144 even at
        // SQLite's largest page size of 65,536, so the loop cannot finish under the limit.
        for (int i = 0; i < 100; ++i) db->execute(QStringLiteral("INSERT INTO t VALUES (zeroblob(4000))"));
        // Without this, a run in which nothing is thrown would skip the catch block and pass.
        FAIL() << "the page limit was never reached";
    } catch (const plat::DbError& e) {
        expectUserText(plat::describeDbFailure(e), QStringLiteral("磁盘空间不足"), e.message());
    }
}

TEST(DbFailureText, EachConditionHasItsAdvice) {
    struct Case {
        int number;
        const char* lead;
    } cases[] = {
        {plat::dberr::Locked, "数据库文件正被其他程序使用"},
        {plat::dberr::Permission, "没有权限读写数据库文件"},
        {plat::dberr::Damaged, "数据库文件已损坏"},
        {plat::dberr::FileMissing, "找不到数据库文件"},
        {plat::dberr::TableMissing, "数据库文件缺少需要的数据表"},
        {plat::dberr::Engine, "数据库操作失败"},
    };
    for (const Case& c : cases)
        expectUserText(plat::describeDbFailure(c.number, 0, QStringLiteral("near \"x\": syntax error")),
                       QString::fromUtf8(c.lead), QStringLiteral("syntax error"));
    // With no engine text the detail section is left out altogether, so the whole message is
    // compared.
    EXPECT_EQ(plat::describeDbFailure(plat::dberr::Engine, 0, QString()),
              QStringLiteral("数据库操作失败，原有数据保持不变。"));
}

TEST(FetchFailureText, UnreachableSiteAndRefusedPage) {
    // A port that was just free: nothing listens there.
    quint16 port = 0;
    {
        // Port 0 lets the system pick a free port. The inner scope closes the probe before the
        // fetch, otherwise the connection would be accepted.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    const plat::FetchResult refused =
        plat::fetchUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/x.html").arg(port)), 5000);
    ASSERT_FALSE(refused.ok);
    expectUserText(plat::describeFetchFailure(refused), QStringLiteral("无法连接网站"), refused.error);

    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setRoute(QStringLiteral("/gone.html"), "no", "text/html", 404);
    const plat::FetchResult missing = plat::fetchUrl(server.url(QStringLiteral("/gone.html")));
    ASSERT_FALSE(missing.ok);
    EXPECT_TRUE(plat::describeFetchFailure(missing).startsWith(QStringLiteral("网站上没有找到该页面")));

    server.setRoute(QStringLiteral("/big.html"), QByteArray(4096, 'x'));
    // The last argument caps the body at 100 bytes, and the page has 4096.
    const plat::FetchResult big = plat::fetchUrl(server.url(QStringLiteral("/big.html")), 5000, 100);
    ASSERT_FALSE(big.ok);
    EXPECT_TRUE(plat::describeFetchFailure(big).startsWith(QStringLiteral("网站返回的内容过大")));

    // A transfer aborted because its file could not be written is no cancel.
    plat::FetchResult unwritten;
    // Both signs are set at once: storeFailed has to outweigh the cancel code.
    unwritten.networkError = static_cast<int>(QNetworkReply::OperationCanceledError);
    unwritten.storeFailed = true;
    unwritten.error = QStringLiteral("No space left on device");
    expectUserText(plat::describeFetchFailure(unwritten), QStringLiteral("下载的内容无法写入磁盘"),
                   QStringLiteral("No space left on device"));

    server.setDelay(QStringLiteral("/slow.html"), 2000);
    server.setRoute(QStringLiteral("/slow.html"), "late");
    // The answer is held back for 2000 ms and the fetch gives up after 200, a gap wide enough for
    // a slow machine.
    const plat::FetchResult slow = plat::fetchUrl(server.url(QStringLiteral("/slow.html")), 200);
    ASSERT_FALSE(slow.ok);
    EXPECT_TRUE(plat::describeFetchFailure(slow).startsWith(QStringLiteral("网站在规定时间内没有应答")));
}

}  // namespace
