// Start-up of zonepick: one running copy per user, then the start-up window.
#include "common/CheckExist.h"
#include "common/platform/apppaths.h"
#include "common/platform/desktop.h"
#include "zonepick/shell/Frmpre.h"
#include "zonepick/shell/useraccount.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zonepick"));
    QApplication::setApplicationDisplayName(zonepick::shell::programTitle());
    plat::initAppFolder(QStringLiteral("ZONEPICK_HOME"), QStringLiteral("zonepick"));

    plat::SingleInstance guard(QStringLiteral("zonepick"));
    auto* startup = new zonepick::shell::Frmpre;
    if (!common::CheckExist(guard, startup, zonepick::shell::programTitle())) {
        delete startup;
        return 0;
    }
    common::bringForwardOnKnock(guard);
    startup->setAttribute(Qt::WA_DeleteOnClose);
    startup->show();
    return app.exec();
}
