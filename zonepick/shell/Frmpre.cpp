/*
 * Hands the shared start-up window this program's user list, texts and two callbacks: one enters
 * the user, the other builds and loads the frame.
 */
#include "zonepick/shell/Frmpre.h"

#include "zonepick/session/shellmenus.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/shell/MDIForm1.h"

namespace zonepick::shell {

namespace {
common::StartupProgram zonepickStartup() {
    common::StartupProgram p;
    p.program = &session::userProgram();
    p.productName = QStringLiteral("鸿运星盘大乐透彩票助理");
    p.tagline = QStringLiteral("体彩双区大乐透分析统计预测软件");
    p.contactLine = QStringLiteral("联系电话：000-00000000");
    p.enterUser = &session::enterUser;
    p.showFrame = &Frmpre::showFrame;
    return p;
}
}  // namespace

Frmpre::Frmpre(QWidget* parent) : common::Frmpre(zonepickStartup(), parent) {}

void Frmpre::showFrame() {
    auto* frame = new MDIForm1;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    // The frame is already visible here; a failed load ends the process rather than leaving it
    // empty.
    if (!frame->Form_Load()) common::EndProcess();
}

}  // namespace zonepick::shell
