#include "digitpick/shell/startup.h"

#include "common/CheckExist.h"
#include "digitpick/shell/Frmpre.h"
#include "digitpick/shell/useraccount.h"

namespace digitpick::shell {

bool startProgram(plat::SingleInstance& guard) {
    auto* startup = new Frmpre;
    return common::showStartupWindow(guard, startup, programTitle());
}

}  // namespace digitpick::shell
