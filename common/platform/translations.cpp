/*
 * Installs Qt's own Simplified Chinese catalogue in the running application, which must exist
 * before the call.
 */
#include "common/platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace common::platform {

int loadQtTranslations(const QString& folder) {
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    int loaded = 0;
    // qtbase holds the dialogs, the message boxes and their buttons.
    for (const char* catalogue : {"qtbase"}) {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(QStringLiteral("%1_zh_CN").arg(QLatin1String(catalogue)), from) &&
            QCoreApplication::installTranslator(t)) {
            ++loaded;
        } else {
            // An installed translator stays alive as a child of the application; one that fails to
            // load or install is freed at once.
            delete t;
        }
    }
    return loaded;
}

}  // namespace common::platform
