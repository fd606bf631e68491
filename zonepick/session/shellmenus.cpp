/*
 * Carries out the main window's commands that are not number work: leaving the program, opening
 * analysis and other windows, help, web pages and the print setting. The main window is held in
 * one guarded pointer, set through setMainWindow, and its commands are called by name, so this
 * code needs no knowledge of its class. Commands that could meet a running simulated draw take a
 * DrawControls and stop its timers before going on.
 */
#include "zonepick/session/shellmenus.h"

#include "common/platform/apppaths.h"
#include "common/platform/numbers.h"
#include "common/platform/prompter.h"
#include "common/platform/settings.h"
#include "common/shell/userlist.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/frmAbout.h"
#include "zonepick/session/frmTips.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/state/state.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zonepick::session {

namespace {
// The guarded pointer turns null when the main window is destroyed, so mainWindow() then returns
// nullptr.
QPointer<QWidget>& form1Pointer() {
    static QPointer<QWidget> p;
    return p;
}
}  // namespace

bool OpenUrl(const QString& path) { return common::openPageOrTell(listApp(), path); }

bool mailMaker() { return common::mailMakerOrTell(listApp()); }

void setMainWindow(QWidget* form1) { form1Pointer() = form1; }
QWidget* mainWindow() { return form1Pointer().data(); }

// "Command5_Click" is looked up as "Command5_Click()", so only methods without parameters that
// Qt's meta-object lists can be found. The direct connection runs the command before this returns;
// true means it was called, not that it succeeded.
bool runForm1Command(const char* name) {
    QWidget* w = mainWindow();
    if (!w) return false;
    const QByteArray signature = QByteArray(name) + "()";
    if (w->metaObject()->indexOfMethod(signature.constData()) < 0) return false;
    return QMetaObject::invokeMethod(w, name, Qt::DirectConnection);
}

void runForm1CommandOrTell(const char* name) {
    if (!runForm1Command(name)) tellNotAvailable();
}

DrawControls mainWindowTimers() {
    DrawControls c;
    if (QWidget* w = mainWindow()) {
        // Only direct children count, so a timer of the same name deeper in the window is not
        // picked up. The button and action members stay null and are skipped.
        c.Timer1 = w->findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
        c.Timer2 = w->findChild<QTimer*>(QStringLiteral("Timer2"), Qt::FindDirectChildrenOnly);
    }
    return c;
}

void stopSimulatedDraw(const DrawControls& c) {
    if (c.Timer1) c.Timer1->stop();
    if (c.Timer2) c.Timer2->stop();
    if (c.ComRst) c.ComRst->setEnabled(true);
    if (c.ComSta) c.ComSta->setEnabled(false);
    if (c.ComSpd) c.ComSpd->setEnabled(false);
    if (c.meuSta) c.meuSta->setEnabled(false);
    if (c.meuSup) c.meuSup->setEnabled(false);
    if (c.meuRst) c.meuRst->setEnabled(true);
}

void meuExt_Click(const DrawControls& c) {
    if (c.Timer1) c.Timer1->stop();
    if (c.Timer2) c.Timer2->stop();
    // The timers are stopped first so that no draw tick comes in during the exit.
    EndProcess();
}

void openAnalysis(int zone, const DrawControls& c) {
    // Set before the window is rebuilt, so that code run while building it sees the new zone.
    state::state().analysis.AnalysisZone = zone;
    // Override cursors stack: each set needs its restore, and an early return between them would
    // leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stopSimulatedDraw(c);
    const ChildWindow w = zone == state::FrontZone  ? ChildWindow::frmpicQian
                          : zone == state::BackZone ? ChildWindow::frmpicHou
                                                    : ChildWindow::frmpic;
    openWindow(w, OpenMode::Rebuild);
    QApplication::restoreOverrideCursor();
}

void meuRepot_Click() { openWindow(ChildWindow::frmYk, OpenMode::Show); }
void meuPlc_Click() { openWindow(ChildWindow::frmPrize, OpenMode::Show); }

// No help file ships: the usage notes are this version's help.
void meuHelp_Click() { meuDtl_Click(); }

void meuDtl_Click() {
    frmTips& tips = frmTips::instance();
    // The window is shared and was built with another title. If it is already visible, show()
    // sends no show event and the current note stays.
    tips.setWindowTitle(QStringLiteral("使用说明"));
    tips.show();
    tips.raise();
    tips.activateWindow();
}

void meuAbt_Click() { frmAbout::showAbout(); }

// Unlike the toolbar's mail button, no page opens in its place.
void mnuCont_Click() { mailMaker(); }

void mnuMsg_Click() { OpenUrl(QStringLiteral("/index-5.html")); }

void mnuPage_Click() { OpenUrl({}); }

void mnuDmodn_Click() {
    const QString text = QStringLiteral("请确认计算机连上INTERNET才能进入下载页面，在下载页面找到") + u'"' +
                         QStringLiteral("觅数坊乐透彩票软件演示版") + u'"' + QStringLiteral("项目下载，大小约7.8M。");
    const int answer =
        plat::prompter().message(text, plat::mb::OKCancel | plat::mb::Question, QStringLiteral("读入历史"));
    if (answer == plat::mb::Cancel) return;
    OpenUrl(QStringLiteral("/download.html"));
}

void mnuPtset_Click() {
    auto& s = state::state();
    // A stored value below 1 offers 4 as the starting value: 0 becomes 4, while 6 stays 6.
    s.output.PrintPerLine =
        common::askPrintPerLine(userApp(s.user.CurrentUser), s.output.PrintPerLine >= 1 ? s.output.PrintPerLine : 4);
}

}  // namespace zonepick::session
