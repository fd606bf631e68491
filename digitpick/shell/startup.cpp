/*
 * Creates the start-up window and hands it, with the single-copy guard, to the shared starter,
 * whose answer it returns.
 */
#include "digitpick/shell/startup.h"

#include "common/shell/CheckExist.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/shell/Frmpre.h"

namespace digitpick::shell {

bool startProgram(plat::SingleInstance& guard) {
    auto* startup = new Frmpre;
    return common::showStartupWindow(guard, startup, session::programTitle());
}

}  // namespace digitpick::shell
