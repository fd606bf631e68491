#pragma once
// The commands of digitpick's frame and main window that lead out of the
// digit work: the list command, the windows of the later parts, the print
// setting, help, the service site and mail, and the orderly end.

#include "common/shell/shellservices.h"
#include "digitpick/state/state.h"

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace digitpick::session {

using common::EndProcess;
using common::setProcessEnder;

// The first position of 1..positions without a chosen digit; 0 when every
// position has at least one.
int firstEmptyPosition(const common::Slots<int>& chosenDigitCounts, int positions);
inline bool canBuildList(const common::Slots<int>& chosenDigitCounts, int positions) {
    return firstEmptyPosition(chosenDigitCounts, positions) == 0;
}
// btnZhss: refuses a position without a chosen digit ("错误！"), else shows
// the list window (an open one only comes forward). False when refused.
bool listCommand();

// btnCsfx, mnuSy, CmdHtyals: the analysis board rebuilt, under the wait cursor.
void openAnalysisBoard();
// btnLscs: the parameter list rebuilt.
void openParameterList();
// btnChaxun, mnuzhInq of the frame: the prize check run anew.
void rerunPrizeCheck();
// meuYk: the profit report.
void openProfitReport();
// meuReg: the rule editor of the game (with or without a special number).
void openPrizeRules();
// mnuCallfd of the frame: the last list; mnuCallZhmb: the group template,
// after closing the current list's rows when `closeSets`.
void callLastList(bool closeSets);
void callGroupTemplate(bool closeSets);

// mnuPtset: asks, sets PrintPerLine (at least 1) and saves DR<user>/setup/dayin.
void mnuPtset_Click();

// The help page shipped beside the program ("" when it is not there).
QString helpFilePath();
// meuHelp and F1: opens the help page; tells the user when it cannot.
bool meuHelp_Click();

// Pages of the service site and mail to the maker; the user is told the
// address when the desktop cannot open it.
bool openPage(const QString& path);
bool mnuCont_Click();
// btnLxzz: mail, and the message page when no mail program starts.
void mailOrMessagePage();

// A menu entry named `name`.
QAction* addMenuEntry(QMenu* menu, const char* name, const QString& caption);
QAction* addMenuEntry(QMenu* menu, const char* name, const char* caption);
// The help menu that ends the frame's and the main window's menu bars, its
// entries wired: the help page (F1 is shown; the frame's own shortcut does
// the work), mail to the maker, the message page `messagePage` and the site.
struct HelpMenu {
    QMenu* menu = nullptr;
    QAction* help = nullptr;
    QAction* contact = nullptr;
    QAction* message = nullptr;
    QAction* site = nullptr;
};
HelpMenu addHelpMenu(QMenuBar* bar, const QString& messagePage);

// Dispatch on the key alone; an unknown key does nothing. The update
// (btnZxgx) is the main window's, which the frame runs itself.
void Toolbar2_ButtonClick(const QString& key);
void Toolbar2_ButtonMenuClick(const QString& key);

// The main window the frame shows (set by the frame).
void setMainWindow(QWidget* frmmain);
QWidget* mainWindow();
// Moves the current cell of the main window's history grid to the issue of
// draw row `row`; nothing when there is no main window.
void showMainHistoryRow(int row);

}  // namespace digitpick::session
