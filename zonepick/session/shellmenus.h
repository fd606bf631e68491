#pragma once
// The main window's commands that lead out of the number work: the orderly
// exit, the analysis openers, the help menu, the print setting, the pages of
// the service site. The main window's menus and buttons call these.

#include "common/shell/shellservices.h"

#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QTimer;
class QWidget;

namespace zonepick::session {

// The simulated draw's controls on the main window; null members are skipped.
struct DrawControls {
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QAbstractButton* ComSta = nullptr;
    QAbstractButton* ComSpd = nullptr;
    QAbstractButton* ComRst = nullptr;
    QAction* meuSta = nullptr;
    QAction* meuSup = nullptr;
    QAction* meuRst = nullptr;
};

using common::EndProcess;
using common::setProcessEnder;

// A page of the service site by its path ("" the home page) and mail to the
// maker, handed to the desktop; when it cannot open them, the user is told
// the address to use instead. False in that case.
bool OpenUrl(const QString& path);
bool mailMaker();

// The main window the frame shows (set by the frame).
void setMainWindow(QWidget* form1);
QWidget* mainWindow();
// Runs a public command of the main window by name ("Command5_Click",
// "mnuSetDay_Click") when the main window has it; false otherwise.
bool runForm1Command(const char* name);
// The same, telling the user that the command is not available when it did not run.
void runForm1CommandOrTell(const char* name);

// The draw's timers of the main window the frame shows (none without one):
// what an exit from outside the main window stops.
DrawControls mainWindowTimers();

// Timers off; start and pause off, reset on.
void stopSimulatedDraw(const DrawControls& c);
// meuExt and the main window's unload: timers off, then the end.
void meuExt_Click(const DrawControls& c);
// mnuSy / Command48 (WholeZone), mnuSyQian / Command9 (FrontZone),
// mnuSyHou / Command10 (BackZone): sets AnalysisZone, stops the draw and
// rebuilds the analysis window of the zone.
void openAnalysis(int zone, const DrawControls& c);

void meuRepot_Click();
void meuPlc_Click();
// The usage notes, as meuDtl_Click shows them.
void meuHelp_Click();
void meuDtl_Click();
void meuAbt_Click();
void mnuCont_Click();
void mnuMsg_Click();
void mnuPage_Click();
void mnuDmodn_Click();

using common::parsePerLine;
// mnuPtset: asks, sets PrintPerLine and saves ZR<user>/setup/dayin.
void mnuPtset_Click();

}  // namespace zonepick::session
