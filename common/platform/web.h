#pragma once
// Fetching a web address as bytes. The wait is a local event loop, so the
// windows keep painting and other handlers may run meanwhile; callers that
// must not be re-entered check fetchInProgress() first.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

#include "common/platform/alias.h"

namespace common::platform {

constexpr int kDefaultFetchTimeoutMs = 15000;
constexpr qint64 kDefaultMaxBodyBytes = 64LL * 1024 * 1024;

struct FetchResult {
    bool ok = false;           // complete body of a status below 400
    int httpStatus = 0;        // 0 when no response arrived
    QByteArray body;           // what arrived, also for a failure status
    QString error;             // empty when ok
    bool timedOut = false;     // aborted by the time bound
    QByteArray contentType;    // Content-Type header of the response
    QUrl finalUrl;             // address after redirects
    int networkError = 0;      // QNetworkReply::NetworkError of a failed transfer
    bool tooLarge = false;     // aborted because the body passed maxBytes
    bool cancelled = false;    // aborted because the progress callback said so
    bool storeFailed = false;  // fetchFile: the body could not be written to the file
};

// Polled about every 100 ms while a transfer waits (and once before it
// starts) with the bytes received so far and the length the server announced
// (-1 while unknown); returning false cancels the transfer.
using FetchProgress = std::function<bool(qint64 received, qint64 total)>;

// HTTP(S) GET. Follows up to 5 redirects, never from https to http. Fails on
// a status >= 400, after timeoutMs in all (the transfer is aborted), and when
// the body grows past maxBytes.
FetchResult fetchUrl(const QUrl& url, int timeoutMs = kDefaultFetchTimeoutMs, qint64 maxBytes = kDefaultMaxBodyBytes,
                     const FetchProgress& progress = {});

// Streams the body into a temporary file beside `path` and renames it to
// `path` only when the whole transfer succeeded; on failure no file is left
// under either name and an existing `path` is untouched. The body of the
// result stays empty; storeFailed when the file could not be created or
// written (error then names the file).
FetchResult fetchFile(const QUrl& url, const QString& path, int timeoutMs = kDefaultFetchTimeoutMs,
                      qint64 maxBytes = kDefaultMaxBodyBytes, const FetchProgress& progress = {});

// True while any fetch of this thread is waiting.
bool fetchInProgress();

}  // namespace common::platform
