/*
 * Hands pages and mail of the service site to the desktop and, when that fails, shows the user a
 * notice with the reason and an address to use by hand. A failure can arrive in two ways, as a
 * false result at once or through a callback after the opener started, so each of these functions
 * uses one lambda for both. The remaining functions end the process, ask for and store the print
 * width, and close a session by deleting leftover windows and finishing a pending rename.
 */
#include "common/shell/shellservices.h"

#include "common/platform/apppaths.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"
#include "common/shell/servicesite.h"
#include "common/shell/userlist.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace common {
inline namespace shell {

namespace {
// The replacement ending sits in a function-local static, so it exists by the first call, whoever
// makes it. An empty function means the default ending.
std::function<void()>& ender() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void EndProcess() {
    if (ender()) {
        ender()();
        return;
    }
    QCoreApplication::exit(0);
}

void setProcessEnder(std::function<void()> f) { ender() = std::move(f); }

namespace {

const QString kMessagePage = QStringLiteral("/index-5.html");

// Why a page of the service site did not open and what to do: a site never
// set leaves the address on this machine, and a site of another scheme is
// refused, neither a fault of the browser.
struct PageFailure {
    bool site = false;  // the setting, not the browser
    QString text;
};

PageFailure pageFailure(const QString& listApp, const QString& path) {
    // This test must come first: a site never set reads as this machine, which is a valid web
    // address, so the check further down would pass and the browser would be blamed.
    if (const QString unset = siteNeverSetText(listApp); !unset.isEmpty()) return {true, unset};
    const QString stored = storedServiceSite(listApp);
    const QString file = QDir::toNativeSeparators(plat::settingsFile(listApp));
    if (servicePageUrl(listApp, path).isEmpty())
        return {true, QStringLiteral("服务网站的地址“%1”不是网页地址。请在设置文件“%2”的[Option]一节把Site改成"
                                     "网站的地址（主机名，或者以http://、https://开头的地址），然后再试一次。")
                          .arg(stored, file)};
    return {false, QStringLiteral("无法打开网页浏览器。请检查系统是否设置了默认的网页浏览器，"
                                  "或者在浏览器中直接打开这个地址：\n%1")
                       .arg(serviceUrl(listApp, path))};
}

QString pageFailureText(const QString& listApp, const QString& path) {
    const PageFailure f = pageFailure(listApp, path);
    return f.site ? QStringLiteral("网页打不开：") + f.text : f.text;
}

QString mailFailureText(const QString& address) {
    return QStringLiteral("无法启动邮件程序。请检查系统是否设置了默认的邮件程序，或者直接给 %1 发邮件。").arg(address);
}

void tellNotice(const QString& text) {
    plat::prompter().message(text, plat::mb::OKOnly | plat::mb::Information, QStringLiteral("通告"));
}

}  // namespace

bool openPageOrTell(const QString& listApp, const QString& path) {
    // The reason is read when the failure is known: the opener may end later.
    const auto tell = [listApp, path](const QString&) { tellNotice(pageFailureText(listApp, path)); };
    // The lambda holds copies of its arguments because it may run after this function has returned
    // true.
    if (openServicePage(listApp, path, tell)) return true;
    tell({});
    return false;
}

bool mailMakerOrTell(const QString& listApp) {
    const QString address = contactAddress(listApp);
    const auto tell = [address](const QString&) { tellNotice(mailFailureText(address)); };
    if (mailToMaker(listApp, tell)) return true;
    tell({});
    return false;
}

void mailOrMessagePageOrTell(const QString& listApp) {
    const QString address = contactAddress(listApp);
    // Told once the page has failed too, whether either failed at once or
    // after its opener started.
    const auto tellBoth = [listApp, address](const QString&) {
        tellNotice(QStringLiteral("邮件程序和留言页都没有打开。\n") + mailFailureText(address) +
                   QStringLiteral("\n留言页：") + pageFailure(listApp, kMessagePage).text);
    };
    // The failures form a chain: failed mail leads to the message page, and only a failed page
    // leads to the notice. Each link is used both as callback and for the immediate false, so the
    // notice appears once by either route.
    const auto messagePage = [listApp, tellBoth](const QString&) {
        if (!openServicePage(listApp, kMessagePage, tellBoth)) tellBoth({});
    };
    if (!mailToMaker(listApp, messagePage)) messagePage({});
}

int parsePerLine(const std::optional<QString>& answer, int previous) {
    if (!answer) return previous;
    // With 10 as previous, "12" gives 12, while "0", "abc" and "40000" (beyond 16 bits) all keep
    // 10.
    const auto v = plat::toInt16(*answer);
    if (!v || *v < 1) return previous;
    return *v;
}

int askPrintPerLine(const QString& userApp, int def) {
    const QString section = QStringLiteral("setup"), key = QStringLiteral("dayin");
    int current = def;
    if (const auto stored = plat::toInt16(plat::GetSetting(userApp, section, key, QString::number(def)));
        stored && *stored >= 1)
        current = *stored;
    const auto answer = plat::prompter().inputEx(QStringLiteral("请输入打印的时候每一行的注数"),
                                                 QStringLiteral("打印设置"), QString::number(current));
    current = parsePerLine(answer, current);
    plat::SaveSetting(userApp, section, key, QString::number(current));
    return current;
}

void deleteClosableTopLevels() {
    // Deleting one window can delete another in the list that it owns. The QPointer then turns
    // null, and deleting null does nothing.
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_DeleteOnClose)) left << w;
    for (const QPointer<QWidget>& w : left) delete w.data();
}

void finishPendingRenameOrTell(const UserProgram& program) {
    QString message;
    if (!finishPendingRename(program, plat::appFolder(), &message))
        plat::prompter().message(message, plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("用户名设置"));
}

}  // namespace shell
}  // namespace common
