#pragma once
// Helpers shared by the picking parts of Form1.

#include "zonepick/session/childwindows.h"

#include <QString>

class QWidget;

namespace zonepick::Form1 {

// Opens a list / prize window through the shell's registry; a list window
// with no opener registered falls back to its own window as a child of the
// frame holding `from`.
void openListWindow(QWidget* from, session::ChildWindow w, session::OpenMode mode);

// "ZR" + the user: the settings application of the signed-in user.
QString userSettingsApp();

}  // namespace zonepick::Form1
