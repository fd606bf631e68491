#include "common/servicesite.h"

#include "common/platform/desktop.h"
#include "common/platform/settings.h"

#include <QUrl>

namespace common {

QString serviceSite(const QString& listApp) {
    QString site = plat::GetSetting(listApp, QStringLiteral("Option"), QStringLiteral("Site"),
                                    QStringLiteral("http://127.0.0.1"))
                       .trimmed();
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

bool mailToMaker(const QString& listApp) { return plat::openMail(contactAddress(listApp)); }

bool openServicePage(const QString& listApp, const QString& path) {
    return plat::openUrl(QUrl(serviceUrl(listApp, path), QUrl::TolerantMode));
}

}  // namespace common
