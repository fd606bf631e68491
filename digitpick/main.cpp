// Start-up of digitpick: one running copy per user, then the start-up window.
#include "common/platform/apppaths.h"
#include "common/platform/desktop.h"
#include "common/platform/translations.h"
#include "common/prize/prizerecords.h"
#include "digitpick/filters/storedkinds.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/shell/MDIForm1.h"
#include "digitpick/shell/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("digitpick"));
    QApplication::setApplicationDisplayName(digitpick::session::programTitle());
    plat::initAppFolder(QStringLiteral("DIGITPICK_HOME"), QStringLiteral("digitpick"));
    // Before any list is read: whatever kind of values a stored list holds reads back.
    digitpick::filters::registerStoredKinds();

    plat::SingleInstance guard(QStringLiteral("digitpick"));
    if (!digitpick::shell::startProgram(guard)) return 0;
    const int rc = app.exec();
    // Prize records still being synced to disk land (or say why not) first.
    common::finishPrizeRecords();
    // The exit commands end the loop without closing anything; here, still
    // holding the one-copy lock, every connection closes so the databases are
    // whole files again.
    digitpick::shell::closeSession();
    return rc;
}
