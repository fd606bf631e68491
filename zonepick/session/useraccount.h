#pragma once
// zonepick's side of the shared user list: its settings applications, its
// template sets, and the game size read for a user who enters.

#include "common/shell/userlist.h"

#include <QString>

namespace zonepick::session {

// "KXZRSQ"
QString listApp();
// "ZR" followed by the user's name.
QString userApp(const QString& user);
// The program's title, the box title of the single-copy message.
QString programTitle();

const common::UserProgram& userProgram();

// A stored zone size as the game uses it: not a number gives the default,
// anything outside the game's range is brought to its nearest end.
int clampFrontSize(const QString& stored);  // 28..36, default 35
int clampBackSize(const QString& stored);   // 12..24, default 12

// Fills the user part of the process state for `name` (CurrentUser,
// UserDbRelPath, UserDbPath, Bitnum, BitnumHou).
void enterUser(const QString& name);

}  // namespace zonepick::session
