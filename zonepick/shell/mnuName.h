#pragma once
// Renaming the signed-in user (the main window's "用户名设置(&N)").

namespace zonepick::shell {

// Asks for the new name and password, carries the user's databases to the
// folder of the new name and writes the user's list entry. The program runs
// on under the old name until it is started again. False when cancelled.
bool mnuName_Click();

}  // namespace zonepick::shell
