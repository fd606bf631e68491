/*
 * Fits the shared start-up window to this program by handing it texts, the user list and three
 * callbacks: entering a user, asking a new user's game shape and opening the frame.
 */
#include "digitpick/shell/Frmpre.h"

#include "digitpick/session/shellmenus.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/shell/MDIForm1.h"

namespace digitpick::shell {

namespace {
common::StartupProgram digitpickStartup() {
    common::StartupProgram p;
    p.program = &session::userProgram();
    p.productName = session::programTitle();
    p.tagline = QStringLiteral("数字型彩票分析统计预测软件(3~7位数字)");
    p.contactLine = QStringLiteral("联系电话：000-00000000");
    p.enterUser = &session::enterUser;
    p.userCreated = &session::askNewUserShape;
    p.showFrame = &Frmpre::showFrame;
    return p;
}
}  // namespace

Frmpre::Frmpre(QWidget* parent) : common::Frmpre(digitpickStartup(), parent) {}

void Frmpre::showFrame() {
    auto* frame = new MDIForm1;
    // The frame has no parent to own it, so closing it deletes it.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    if (!frame->Form_Load()) common::EndProcess();
}

}  // namespace digitpick::shell
