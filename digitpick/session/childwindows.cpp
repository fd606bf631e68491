/*
 * Gives each window the text name under which the inline functions of the header register, open
 * and close it in the shared registry. The names must differ, or two windows would share one
 * opener.
 */
#include "digitpick/session/childwindows.h"

namespace digitpick::session {

QString windowName(ChildWindow w) {
    switch (w) {
    case ChildWindow::Frmmain: return QStringLiteral("Frmmain");
    case ChildWindow::GAgan: return QStringLiteral("GAgan");
    case ChildWindow::GAganMb: return QStringLiteral("GAganMb");
    case ChildWindow::GAganZhMb: return QStringLiteral("GAganZhMb");
    case ChildWindow::GAganRead: return QStringLiteral("GAganRead");
    case ChildWindow::GAganDj: return QStringLiteral("GAganDj");
    case ChildWindow::GAganDjMb: return QStringLiteral("GAganDjMb");
    case ChildWindow::Frmpic: return QStringLiteral("Frmpic");
    case ChildWindow::FrmJcsarr: return QStringLiteral("FrmJcsarr");
    case ChildWindow::frmYk: return QStringLiteral("frmYk");
    case ChildWindow::frmPrize: return QStringLiteral("frmPrize");
    case ChildWindow::frmPrize1: return QStringLiteral("frmPrize1");
    case ChildWindow::frmSltnum: return QStringLiteral("frmSltnum");
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer, which gets
    // a null name.
    return {};
}

}  // namespace digitpick::session
