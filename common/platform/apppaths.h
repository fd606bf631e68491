#pragma once
// The program folder `App`: where user folders and working files live.
#include <QString>

#include "common/platform/alias.h"

namespace common::platform {

// Decides `App` once per process: the folder named by the environment variable
// (ZONEPICK_HOME / DIGITPICK_HOME) when set, else the executable's folder when
// writable and not an installed copy, else the user's data folder for the
// program. Beside an installed copy, App gets the shipped files listed in
// kInstalledList (see syncShippedFiles).
QString initAppFolder(const QString& envVar, const QString& programName);

// The install rules put this list beside an installed executable: one shipped
// file a line. Its presence alone keeps App out of the installed folder, even
// for a user who may write there (root, an install under the home folder).
inline constexpr char kInstalledList[] = "installed-files.txt";

// Brings `to` in step with the files `names` of `from`: a file missing in
// `to`, or differing in size or modification time, is copied whole under a
// temporary name and then renamed in, with the time of the one in `from`; a
// copy whose original is gone or cannot be copied is removed, so that the
// original is read in its place. Names holding a folder part are skipped.
void syncShippedFiles(const QString& from, const QString& to, const QStringList& names);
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

}  // namespace common::platform
