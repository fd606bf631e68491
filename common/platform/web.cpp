/*
 * Downloads an http or https address while a local event loop waits for the end. Both public
 * fetches go through runFetch and differ in the sink they pass: one appends to a byte array, the
 * other writes to a QSaveFile. Signals from the reply and two timers set flags and abort the
 * transfer; after the loop, the flags and the reply's state become one error text or ok. A depth
 * count per thread shows that a fetch is waiting.
 */
#include "common/platform/web.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <functional>

namespace common::platform {

namespace {

// A count rather than a flag: a handler run by the waiting loop can start a fetch of its own, and
// the outer one must still show when the inner one ends.
thread_local int fetchDepth = 0;

struct DepthGuard {
    DepthGuard() { ++fetchDepth; }
    ~DepthGuard() { --fetchDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Receives the body piece by piece; returning false aborts the transfer.
using Sink = std::function<bool(const QByteArray&)>;

struct Outcome {
    FetchResult result;
    bool sinkFailed = false;
};

Outcome runFetch(const QUrl& url, int timeoutMs, qint64 maxBytes, const Sink& sink, const FetchProgress& progress) {
    Outcome out;
    FetchResult& r = out.result;
    r.finalUrl = url;
    if (!url.isValid()) {
        r.error = QStringLiteral("invalid address: %1").arg(url.errorString());
        return out;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        r.error = QStringLiteral("unsupported scheme: %1").arg(url.scheme());
        return out;
    }
    // Zero or a negative value selects the default, so neither bound can be switched off.
    if (timeoutMs <= 0) timeoutMs = kDefaultFetchTimeoutMs;
    if (maxBytes <= 0) maxBytes = kDefaultMaxBodyBytes;

    DepthGuard depth;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    // The reply belongs to manager. The loop is declared later and is the context of the lambdas
    // below, so they are disconnected before the reply is destroyed.
    QPointer<QNetworkReply> reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QTimer poll;
    poll.setInterval(100);

    qint64 received = 0;
    qint64 announced = -1;
    bool tooLarge = false;

    // The headers of a redirect can raise metaDataChanged too; their Content-Length describes the
    // redirect's own body, not the size to announce.
    auto isRedirect = [&reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 300 && status < 400;
    };
    // The size is checked before the sink sees the chunk, so at most maxBytes are stored: with a
    // limit of 10 and 8 received, a chunk of 4 makes 12 and aborts with 8 kept.
    auto drain = [&] {
        if (tooLarge || out.sinkFailed || r.timedOut || r.cancelled) return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty()) return;
        received += chunk.size();
        if (received > maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (!sink(chunk)) {
            out.sinkFailed = true;
            reply->abort();
        }
    };

    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (isRedirect()) return;
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known) announced = length;
        if (known && length > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Started once and not restarted by arriving data, so it bounds the whole transfer, redirects
    // included.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        r.timedOut = true;
        reply->abort();
    });
    auto stillWanted = [&] {
        if (!progress || r.cancelled || r.timedOut || tooLarge || out.sinkFailed) return;
        if (!progress(received, announced)) {
            r.cancelled = true;
            if (reply && !reply->isFinished()) reply->abort();
        }
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, stillWanted);

    timer.start(timeoutMs);
    if (progress) {
        poll.start();
        stillWanted();
    }
    // abort() emits finished at once. If the first progress call cancelled, quit() came before the
    // loop ran, and exec() would wait for a signal that is not repeated.
    if (!reply->isFinished()) loop.exec();
    timer.stop();
    poll.stop();

    if (!reply->isFinished()) {
        // The loop was ended from outside (the application is quitting).
        reply->abort();
        r.error = QStringLiteral("transfer interrupted");
        return out;
    }
    // Takes what is still buffered after the last readyRead. It must come before the flags are
    // read, as it can itself pass the limit or fail the sink.
    drain();

    r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.contentType = reply->rawHeader("Content-Type");
    r.finalUrl = reply->url();
    r.networkError = static_cast<int>(reply->error());
    r.tooLarge = tooLarge;

    // The flags come first, since an abort also leaves an error in the reply. The length test is
    // for uncoded bodies: 600 of 1000 announced bytes is an error, but the length of a compressed
    // body counts its compressed bytes.
    if (r.cancelled)
        r.error = QStringLiteral("cancelled");
    else if (r.timedOut)
        r.error = QStringLiteral("timed out after %1 ms").arg(timeoutMs);
    else if (tooLarge)
        r.error = QStringLiteral("response larger than %1 bytes").arg(maxBytes);
    else if (out.sinkFailed)
        r.error = QStringLiteral("could not store the response");
    else if (reply->error() != QNetworkReply::NoError)
        r.error = reply->errorString();
    else if (r.httpStatus >= 400)
        r.error = QStringLiteral("HTTP status %1").arg(r.httpStatus);
    else if (const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
             (coding.isEmpty() || coding == "identity") && announced >= 0 && received < announced)
        // A peer that closes early can be taken for a finished transfer.
        r.error = QStringLiteral("transfer broken off after %1 of %2 bytes").arg(received).arg(announced);
    else
        r.ok = true;
    return out;
}

}  // namespace

FetchResult fetchUrl(const QUrl& url, int timeoutMs, qint64 maxBytes, const FetchProgress& progress) {
    QByteArray body;
    Outcome out = runFetch(
        url, timeoutMs, maxBytes,
        [&body](const QByteArray& chunk) {
            body += chunk;
            return true;
        },
        progress);
    out.result.body = std::move(body);
    return out.result;
}

FetchResult fetchFile(const QUrl& url, const QString& path, int timeoutMs, qint64 maxBytes,
                      const FetchProgress& progress) {
    FetchResult failed;
    failed.finalUrl = url;
    auto storeFailure = [&failed](const QString& message) {
        failed.storeFailed = true;
        failed.error = message;
        return failed;
    };
    if (path.isEmpty()) return storeFailure(QStringLiteral("no file name"));

    QSaveFile file(path);
    // Opened before the request, so a path that cannot be written costs no network traffic.
    if (!file.open(QIODevice::WriteOnly))
        return storeFailure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));

    Outcome out = runFetch(
        url, timeoutMs, maxBytes, [&file](const QByteArray& chunk) { return file.write(chunk) == chunk.size(); },
        progress);
    FetchResult& r = out.result;
    if (!r.ok) {
        file.cancelWriting();
        if (out.sinkFailed) {
            r.storeFailed = true;
            r.error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        }
        return r;
    }
    // Buffered data may reach the disk only here, so a full disk can still turn a good transfer
    // into a failure.
    if (!file.commit()) {
        r.ok = false;
        r.storeFailed = true;
        r.error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    }
    return r;
}

bool fetchInProgress() { return fetchDepth > 0; }

}  // namespace common::platform
