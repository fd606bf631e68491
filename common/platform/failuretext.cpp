/*
 * Turns error codes of the database and of downloads into a message for the user. Each describe
 * function picks one text by testing the most telling cause first and falling back to a general
 * one, then passes it through withDetails(), which appends the technical wording. Nothing is
 * stored between calls.
 */
#include "common/platform/failuretext.h"

#include "common/platform/db.h"
#include "common/platform/web.h"

#include <QNetworkReply>

#include <sqlite3.h>

namespace common::platform {

QString withDetails(const QString& text, const QString& detail) {
    // A detail of blanks alone counts as none, so no heading is left standing without text below
    // it.
    if (detail.trimmed().isEmpty()) return text;
    return text + QStringLiteral("\n\n详细信息：") + detail;
}

QString describeDbFailure(int number, int sqliteCode, const QString& detail) {
    QString text;
    // The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff gives 10, SQLITE_IOERR. A DiskFull number takes the same branch whatever the
    // SQLite code says.
    switch (number == dberr::DiskFull ? SQLITE_FULL : sqliteCode & 0xff) {
    case SQLITE_FULL:
        text = QStringLiteral("磁盘空间不足，数据没有写入，原有数据保持不变。请腾出磁盘空间后再试。");
        break;
    case SQLITE_IOERR: text = QStringLiteral("读写磁盘文件出错，操作没有完成。请检查磁盘后再试。"); break;
    default: break;
    }
    // Still empty means that the SQLite code named no disk trouble; now the error number decides.
    if (text.isEmpty()) {
        switch (number) {
        case dberr::Locked:
            text = QStringLiteral("数据库文件正被其他程序使用，操作没有完成。请关闭其他程序后再试。");
            break;
        case dberr::Permission:
            text = QStringLiteral("没有权限读写数据库文件(文件可能是只读的)，操作没有完成。请检查文件和文件夹的权限。");
            break;
        case dberr::Damaged: text = QStringLiteral("数据库文件已损坏，操作没有完成。"); break;
        case dberr::FileMissing:
        case dberr::FolderMissing: text = QStringLiteral("找不到数据库文件，操作没有完成。"); break;
        case dberr::TableMissing:
        case dberr::ColumnMissing: text = QStringLiteral("数据库文件缺少需要的数据表，操作没有完成。"); break;
        default: text = QStringLiteral("数据库操作失败，原有数据保持不变。"); break;
        }
    }
    return withDetails(text, detail);
}

QString describeDbFailure(const DbError& e) { return describeDbFailure(e.number(), e.sqliteCode(), e.message()); }

QString describeFetchFailure(const FetchResult& r) {
    QString text;
    // The first flag that is set wins, so the order matters: an HTTP status is looked at before
    // the network error, because Qt reports statuses from 400 up as network errors too, and less
    // precisely.
    if (r.storeFailed) {
        text = QStringLiteral("下载的内容无法写入磁盘(磁盘可能已满，或没有写入权限)。请检查磁盘后再试。");
    } else if (r.cancelled) {
        text = QStringLiteral("下载已取消。");
    } else if (r.timedOut) {
        text = QStringLiteral("网站在规定时间内没有应答。请检查网络连接，稍后再试。");
    } else if (r.tooLarge) {
        text = QStringLiteral("网站返回的内容过大，已停止下载。请检查网站地址的设置。");
    } else if (r.httpStatus >= 400) {
        text = r.httpStatus == 404
                   ? QStringLiteral("网站上没有找到该页面或文件(404)。请检查网站地址的设置，或稍后再试。")
                   : QStringLiteral("网站拒绝了请求(%1)。请稍后再试。").arg(r.httpStatus);
    } else {
        switch (static_cast<QNetworkReply::NetworkError>(r.networkError)) {
        case QNetworkReply::HostNotFoundError:
            text = QStringLiteral("找不到网站(域名无法解析)。请检查网络连接和网站地址的设置。");
            break;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::UnknownNetworkError:
            text = QStringLiteral("无法连接网站。请检查网络连接和网站地址的设置，稍后再试。");
            break;
        case QNetworkReply::TimeoutError:
            text = QStringLiteral("网站在规定时间内没有应答。请检查网络连接，稍后再试。");
            break;
        case QNetworkReply::SslHandshakeFailedError:
            text = QStringLiteral("与网站的安全连接失败。请检查网站地址的设置。");
            break;
        case QNetworkReply::OperationCanceledError: text = QStringLiteral("下载已取消。"); break;
        default:
            // An unlisted error without a usable final address is put down to the address itself
            // rather than to the connection.
            text = r.finalUrl.isValid() && !r.finalUrl.isEmpty()
                       ? QStringLiteral("下载失败。请检查网络连接和网站地址的设置，稍后再试。")
                       : QStringLiteral("网站地址无效。请检查网站地址的设置。");
            break;
        }
    }
    return withDetails(text, r.error);
}

}  // namespace common::platform
