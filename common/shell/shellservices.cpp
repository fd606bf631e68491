#include "common/shell/shellservices.h"

#include "common/platform/apppaths.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"
#include "common/shell/servicesite.h"
#include "common/shell/userlist.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace common {
inline namespace shell {

namespace {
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

bool openPageOrTell(const QString& listApp, const QString& path) {
    const QString address = serviceUrl(listApp, path);
    const auto tell = [address](const QString&) {
        plat::prompter().message(QStringLiteral("无法打开网页浏览器。请检查系统是否设置了默认的网页浏览器，"
                                                "或者在浏览器中直接打开这个地址：\n%1")
                                     .arg(address),
                                 plat::mb::OKOnly | plat::mb::Information, QStringLiteral("通告"));
    };
    if (openServicePage(listApp, path, tell)) return true;
    tell({});
    return false;
}

bool mailMakerOrTell(const QString& listApp) {
    const QString address = contactAddress(listApp);
    const auto tell = [address](const QString&) {
        plat::prompter().message(QStringLiteral("无法启动邮件程序。请检查系统是否设置了默认的邮件程序，"
                                                "或者直接给 %1 发邮件。")
                                     .arg(address),
                                 plat::mb::OKOnly | plat::mb::Information, QStringLiteral("通告"));
    };
    if (mailToMaker(listApp, tell)) return true;
    tell({});
    return false;
}

int parsePerLine(const std::optional<QString>& answer, int previous) {
    if (!answer) return previous;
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
