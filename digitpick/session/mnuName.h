#pragma once
// Renaming the signed-in user (the menus "用户名设置(&N)" of the frame and the
// main window).

namespace digitpick::session {

// Asks for the new name and password, carries the user's data and settings
// (the game shape among them) to the new name and writes the user's list
// entry. The program runs on under the old name until the session ends,
// when what changed meanwhile follows (closeSession). False when cancelled
// or refused.
bool mnuName_Click();

}  // namespace digitpick::session
