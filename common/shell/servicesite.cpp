#include "common/shell/servicesite.h"

#include "common/platform/desktop.h"
#include "common/platform/settings.h"

#include <QDir>
#include <QUrl>

namespace common {
inline namespace shell {

QUrl siteBase(const QString& value) {
    QString v = value.trimmed();
    if (v.isEmpty()) v = QStringLiteral("127.0.0.1");
    if (!v.contains(QStringLiteral("://"))) v = QStringLiteral("http://") + v;
    while (v.endsWith(QLatin1Char('/'))) v.chop(1);
    QUrl url(v, QUrl::StrictMode);
    // The pages are the site's path with theirs after it, so a base that
    // holds a query or a fragment names no page of it.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    url.setPath(path);
    return url;
}

QUrl siteSetting(const QString& listApp, const QString& key) {
    return siteBase(plat::GetSetting(listApp, QStringLiteral("Option"), key, QStringLiteral("127.0.0.1")));
}

QString storedServiceSite(const QString& listApp) {
    return plat::GetSetting(listApp, QStringLiteral("Option"), QStringLiteral("Site")).trimmed();
}

QString siteNeverSetText(const QString& listApp) {
    if (!storedServiceSite(listApp).isEmpty()) return {};
    return QStringLiteral(
               "服务网站的地址还没有设置。请在设置文件“%1”的[Option]一节写上“Site=服务网站的地址”，然后再试一次。")
        .arg(QDir::toNativeSeparators(plat::settingsFile(listApp)));
}

QString serviceSite(const QString& listApp) {
    QString site = storedServiceSite(listApp);
    if (site.isEmpty()) site = QStringLiteral("127.0.0.1");
    // The setting is normally a bare host (the downloads read it so too).
    if (!site.contains(QStringLiteral("://"))) site.prepend(QStringLiteral("http://"));
    while (site.endsWith(u'/')) site.chop(1);
    return site;
}

QString serviceUrl(const QString& listApp, const QString& path) {
    return serviceSite(listApp) + (path.isEmpty() ? QStringLiteral("/") : path);
}

QString contactAddress(const QString& listApp) {
    return plat::GetSetting(listApp, QStringLiteral("Option"), QStringLiteral("Contact"),
                            QStringLiteral("maker@localhost"))
        .trimmed();
}

bool mailToMaker(const QString& listApp, plat::OpenFailed failed) {
    return plat::openMail(contactAddress(listApp), std::move(failed));
}

QUrl servicePageUrl(const QString& listApp, const QString& path) {
    const QUrl url(serviceUrl(listApp, path), QUrl::TolerantMode);
    // A site setting is a web address, never a file or another program's scheme.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return url;
}

bool openServicePage(const QString& listApp, const QString& path, plat::OpenFailed failed) {
    const QUrl url = servicePageUrl(listApp, path);
    return !url.isEmpty() && plat::openUrl(url, std::move(failed));
}

}  // namespace shell
}  // namespace common
