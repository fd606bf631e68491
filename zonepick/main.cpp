// Start-up of zonepick: one running copy per user, then the start-up window.
#include "common/platform/apppaths.h"
#include "common/platform/desktop.h"
#include "common/platform/translations.h"
#include "common/prize/prizerecords.h"
#include "zonepick/lists/storedkinds.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/shell/MDIForm1.h"
#include "zonepick/shell/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("zonepick"));
    QApplication::setApplicationDisplayName(zonepick::session::programTitle());
    plat::initAppFolder(QStringLiteral("ZONEPICK_HOME"), QStringLiteral("zonepick"));
    // Before any list is read: whatever kind of values a stored list holds reads back.
    zonepick::lists::registerStoredKinds();

    plat::SingleInstance guard(QStringLiteral("zonepick"));
    if (!zonepick::shell::startProgram(guard)) return 0;
    const int rc = app.exec();
    // Prize records still being synced to disk land (or say why not) first.
    common::finishPrizeRecords();
    // The exit commands end the loop without closing anything; here, still
    // holding the one-copy lock, every connection closes so the databases are
    // whole files again.
    zonepick::shell::closeSession();
    return rc;
}
