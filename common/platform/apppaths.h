#pragma once
// The program folder `App`: where user folders and working files live.
#include <QString>

namespace plat {

// Decides `App` once per process: the folder named by the environment variable
// (ZONEPICK_HOME / DIGITPICK_HOME) when set, else the executable's folder when
// writable, else the user's data folder for the program.
QString initAppFolder(const QString& envVar, const QString& programName);
// The folder decided by initAppFolder (or set by tests).
QString appFolder();
// Empty forgets the folder (appFolder() is then empty until set again).
void setAppFolder(const QString& folder);

// Where a template database (or other shipped file) is read from: `App` first,
// then beside the executable. Empty when neither holds it.
QString shippedFile(const QString& name);
// Extra folder searched after `App` and the executable's folder; tests point it
// at the build tree's program folder.
void setShippedFolder(const QString& folder);

// Copies a shipped template to `dest` unless `dest` exists; false when the
// template is missing or the copy fails. The copy is made writable.
bool copyTemplate(const QString& name, const QString& dest);

}  // namespace plat
