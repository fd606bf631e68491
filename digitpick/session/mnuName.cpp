#include "digitpick/session/mnuName.h"

#include "common/shell/Frmpre.h"
#include "common/shell/userlist.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/state.h"

namespace digitpick::session {

bool mnuName_Click() {
    // The list as stored now: an earlier rename of this session is taken into account.
    common::UserRegistry users(listApp());
    users.load();
    common::Frmpre::intUsernum = users.count();
    return common::renameUser(userProgram(), users, common::Frmpre::intIdx, state::state().user.CurrentUser);
}

}  // namespace digitpick::session
