#include "zonepick/shell/startup.h"

#include "common/CheckExist.h"
#include "common/platform/desktop.h"
#include "zonepick/shell/Frmpre.h"
#include "zonepick/shell/useraccount.h"

namespace zonepick::shell {

bool startProgram(plat::SingleInstance& guard) {
    auto* startup = new Frmpre;
    if (!common::CheckExist(guard, startup, programTitle())) {
        delete startup;
        return false;
    }
    common::bringForwardOnKnock(guard);
    startup->setAttribute(Qt::WA_DeleteOnClose);
    startup->show();
    return true;
}

}  // namespace zonepick::shell
