#pragma once
// The maker's service site and contact address. Both are settings of the
// program's user-list application (section Option, keys Site and Contact);
// the defaults stay on this machine until the user sets them. The site may be
// stored as a bare host ("www.example.com" or "host:8080"); http is assumed.

#include <QString>
#include <QUrl>

#include "common/platform/desktop.h"

namespace common {
inline namespace shell {

// A site setting as a base address for fetching: a bare host (with or
// without a port) gets "http://"; a trailing slash is dropped; an empty value
// is 127.0.0.1. Anything but a valid http or https address gives an empty QUrl.
QUrl siteBase(const QString& value);
// The site stored under `key` (Site, ResultsSite) of the Option section of
// the program's user-list application, read as siteBase reads it.
QUrl siteSetting(const QString& listApp, const QString& key);

// The site's base address, with a scheme and without a trailing slash.
QString serviceSite(const QString& listApp);
// The service site as stored (Site of the Option section), trimmed; empty
// when it was never set, and the site is then this machine.
QString storedServiceSite(const QString& listApp);
// What the user is told of a service site never set: where to set it, the
// settings file and the key; "" once it is set.
QString siteNeverSetText(const QString& listApp);
// The site's address followed by `path` ("/index-5.html"); the root for "".
QString serviceUrl(const QString& listApp, const QString& path = {});
QString contactAddress(const QString& listApp);

// Opens mail to the maker; false when the desktop could not start it, and
// `failed` called later when it started but ended in failure (plat::openUrl).
bool mailToMaker(const QString& listApp, plat::OpenFailed failed = {});
// The address of a page of the service site; empty when the site is no web
// address (http or https), which is never opened.
QUrl servicePageUrl(const QString& listApp, const QString& path = {});
// Opens a page of the service site (http or https only); false when refused
// or the browser could not start, `failed` as above.
bool openServicePage(const QString& listApp, const QString& path = {}, plat::OpenFailed failed = {});

}  // namespace shell
}  // namespace common
