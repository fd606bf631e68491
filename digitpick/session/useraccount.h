#pragma once
// digitpick's side of the shared user list: its settings applications, its
// template sets, what entering sets up, and the game shape a new user gives.

#include "common/shell/userlist.h"
#include "digitpick/state/state.h"

#include <QString>

#include <functional>
#include <optional>

namespace digitpick::session {

// "KXDRPW"
QString listApp();
// The program's title, the box title of the single-copy message.
QString programTitle();

const common::UserProgram& userProgram();

// Fills the user part of the process state for `name` (CurrentUser,
// UserDbRelPath, UserDbPath).
void enterUser(const QString& name);

// Asks for a game shape, `current` offered; nullopt when cancelled. By
// default the dialog frmShape; tests replace it.
using GameShapeAsker = std::function<std::optional<state::GameShape>(const state::GameShape& current)>;
void setGameShapeAsker(GameShapeAsker asker);  // empty restores the dialog
std::optional<state::GameShape> askGameShape(const state::GameShape& current);

// After a user was created: asks the shape of the user's game and stores it
// (cancelled: nothing is stored and the defaults hold).
void askNewUserShape(const QString& name);

}  // namespace digitpick::session
