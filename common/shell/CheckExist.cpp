#include "common/shell/CheckExist.h"

#include "common/platform/desktop.h"
#include "common/platform/prompter.h"

#include <QApplication>
#include <QWidget>

namespace common {
inline namespace shell {

QString alreadyRunningMessage() {
    return QStringLiteral("此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!");
}

bool CheckExist(plat::SingleInstance& guard, QWidget* fm, const QString& programTitle) {
    if (guard.tryLock()) return true;
    plat::prompter().message(alreadyRunningMessage(), plat::mb::OKOnly | plat::mb::Critical, programTitle);
    if (fm) fm->setWindowTitle(QString());
    return false;
}

void bringProgramForward() {
    QWidget* target = QApplication::activeWindow();
    if (!target) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip) {
                target = w;
                break;
            }
        }
    }
    if (!target) return;
    if (target->isMinimized()) target->showNormal();
    target->raise();
    target->activateWindow();
}

void bringForwardOnKnock(plat::SingleInstance& guard) {
    QObject::connect(&guard, &plat::SingleInstance::activated, &guard, [] { bringProgramForward(); });
}

bool showStartupWindow(plat::SingleInstance& guard, QWidget* startup, const QString& programTitle) {
    if (!CheckExist(guard, startup, programTitle)) {
        delete startup;
        return false;
    }
    bringForwardOnKnock(guard);
    startup->setAttribute(Qt::WA_DeleteOnClose);
    startup->show();
    return true;
}

}  // namespace shell
}  // namespace common
