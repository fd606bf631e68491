#pragma once
// Qt's own texts (the buttons of message boxes, the file and print dialogs)
// in Chinese, from the translations the system's Qt ships.

#include <QString>

#include "common/platform/alias.h"

namespace common::platform {

// Installs Qt's Chinese catalogues found in `folder` (Qt's translations
// folder when empty) into the application; the number installed, 0 when
// none is there (Qt then keeps its English texts).
int loadQtTranslations(const QString& folder = {});

}  // namespace common::platform
