/*
 * Gives each window the text key under which the header's inline helpers set, open and look up its
 * opener in the shared registry. The keys must differ from each other, or two windows would share
 * one opener.
 */
#include "zonepick/session/childwindows.h"

namespace zonepick::session {

QString windowName(ChildWindow w) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a window added without a name.
    switch (w) {
    case ChildWindow::Form1: return QStringLiteral("Form1");
    case ChildWindow::GAgan: return QStringLiteral("GAgan");
    case ChildWindow::Gdanagan: return QStringLiteral("Gdanagan");
    case ChildWindow::GAganf: return QStringLiteral("GAganf");
    case ChildWindow::Gdanaganf: return QStringLiteral("Gdanaganf");
    case ChildWindow::GAganRote: return QStringLiteral("GAganRote");
    case ChildWindow::GAganMb: return QStringLiteral("GAganMb");
    case ChildWindow::GAganRead: return QStringLiteral("GAganRead");
    case ChildWindow::GAganRoteMb: return QStringLiteral("GAganRoteMb");
    case ChildWindow::GAganZhMb: return QStringLiteral("GAganZhMb");
    case ChildWindow::GAganDj: return QStringLiteral("GAganDj");
    case ChildWindow::GAganfDj: return QStringLiteral("GAganfDj");
    case ChildWindow::FrmJcsarr: return QStringLiteral("FrmJcsarr");
    case ChildWindow::frmpic: return QStringLiteral("frmpic");
    case ChildWindow::frmpicQian: return QStringLiteral("frmpicQian");
    case ChildWindow::frmpicHou: return QStringLiteral("frmpicHou");
    case ChildWindow::frmYk: return QStringLiteral("frmYk");
    case ChildWindow::frmPrize: return QStringLiteral("frmPrize");
    case ChildWindow::aganFRote: return QStringLiteral("aganFRote");
    case ChildWindow::GAganfMb: return QStringLiteral("GAganfMb");
    }
    // Reached only by a value that matches no case; the empty name then serves as its key.
    return {};
}

}  // namespace zonepick::session
