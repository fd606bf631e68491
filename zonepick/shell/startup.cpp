#include "zonepick/shell/startup.h"

#include "common/shell/CheckExist.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/shell/Frmpre.h"

namespace zonepick::shell {

bool startProgram(plat::SingleInstance& guard) {
    auto* startup = new Frmpre;
    return common::showStartupWindow(guard, startup, session::programTitle());
}

}  // namespace zonepick::shell
