#pragma once
// Renaming the signed-in user (the main window's "用户名设置(&N)").

namespace zonepick::session {

// Asks for the new name and password, carries the user's data and settings
// to the new name and writes the user's list entry. The program runs on under
// the old name until the session ends, when what changed meanwhile follows
// (closeSession). False when cancelled or refused.
bool mnuName_Click();

}  // namespace zonepick::session
