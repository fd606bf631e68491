#include "zonepick/shell/startup.h"

#include "common/CheckExist.h"
#include "zonepick/shell/Frmpre.h"
#include "zonepick/shell/useraccount.h"

namespace zonepick::shell {

bool startProgram(plat::SingleInstance& guard) {
    auto* startup = new Frmpre;
    return common::showStartupWindow(guard, startup, programTitle());
}

}  // namespace zonepick::shell
