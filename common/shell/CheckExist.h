#pragma once
// The one-running-copy rule of both programs, on top of plat::SingleInstance.

#include <QString>

#include "common/platform/alias.h"

class QWidget;

namespace common::platform {
class SingleInstance;
}

namespace common {
inline namespace shell {

QString alreadyRunningMessage();

// True when this is the only copy. Otherwise tells the user (critical icon,
// the program's title as the box title), blanks fm's caption and returns
// false; the running copy has been asked to come forward and the caller ends
// the process.
bool CheckExist(plat::SingleInstance& guard, QWidget* fm, const QString& programTitle);

// In the running copy: a later copy's knock brings the program's visible
// top-level window (the active one, else the first) to the front.
void bringForwardOnKnock(plat::SingleInstance& guard);

// The start of either program: `startup` (the start-up window, owned from
// here) is shown when this is the only copy, and later copies bring this one
// forward. Otherwise as CheckExist: the window is deleted and false returned.
bool showStartupWindow(plat::SingleInstance& guard, QWidget* startup, const QString& programTitle);

// Raises, restores and activates the program's main visible window.
void bringProgramForward();

}  // namespace shell
}  // namespace common
