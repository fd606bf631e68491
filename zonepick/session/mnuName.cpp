#include "zonepick/session/mnuName.h"

#include "common/shell/Frmpre.h"
#include "common/shell/userlist.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/state/state.h"

namespace zonepick::session {

bool mnuName_Click() {
    common::UserProgram program = userProgram();
    program.namePrompt = QStringLiteral("请输入用户名和彩票标示(比如:张先生[全国联网体彩大乐透])：");
    // The list as stored now: an earlier rename of this session is taken into account.
    common::UserRegistry users(listApp());
    users.load();
    common::Frmpre::intUsernum = users.count();
    return common::renameUser(program, users, common::Frmpre::intIdx, state::state().user.CurrentUser);
}

}  // namespace zonepick::session
