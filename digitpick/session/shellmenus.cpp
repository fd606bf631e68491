/*
 * Carries out the commands shared by the frame and the main window. Toolbar keys and menu actions
 * end in small functions that check the process state where needed and then ask openWindow() for a
 * window, or hand help, pages and mail to the desktop. Windows are named by their ChildWindow
 * value only and reached through openers registered elsewhere, such as the frame's for Frmmain.
 * The main window is held as a plain QWidget, set by the frame and forgotten when it is destroyed.
 */
#include "digitpick/session/shellmenus.h"

#include "common/platform/apppaths.h"
#include "common/platform/desktop.h"
#include "common/platform/prompter.h"
#include "common/shell/mdiframe.h"
#include "common/shell/servicesite.h"
#include "common/shell/userlist.h"
#include "digitpick/session/childwindows.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/printzuhe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace digitpick::session {

namespace {
// A QPointer turns null when the window is destroyed, so mainWindow() then returns nullptr and not
// a dangling pointer.
QPointer<QWidget>& mainPointer() {
    static QPointer<QWidget> p;
    return p;
}

// The wait cursor for the life of the object, restored on every path.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack: a copy would pop one entry more than was pushed.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
}  // namespace

int firstEmptyPosition(const common::Slots<int>& counts, int positions) {
    // contains(p) is tested before counts[p] is read. With counts 2, 0, 1 and three positions the
    // answer is 2; 0 can mean none because positions start at 1.
    for (int p = 1; p <= positions && counts.contains(p); ++p)
        if (counts[p] < 1) return p;
    return 0;
}

bool listCommand() {
    const state::State& s = state::state();
    if (!canBuildList(s.selection.ChosenDigitCounts, s.shape.PositionCount)) {
        plat::prompter().message(QStringLiteral("您必须在每一位选择1个以上的码方能组合。"), plat::mb::OKOnly,
                                 QStringLiteral("错误！"));
        return false;
    }
    openWindow(ChildWindow::GAgan, OpenMode::Show);
    return true;
}

void openAnalysisBoard() {
    // Held until openWindow() has returned.
    WaitCursor wait;
    openWindow(ChildWindow::Frmpic, OpenMode::Rebuild);
}

void openParameterList() { openWindow(ChildWindow::FrmJcsarr, OpenMode::Rebuild); }
void rerunPrizeCheck() { openWindow(ChildWindow::GAganDj, OpenMode::Rebuild); }
void openProfitReport() { openWindow(ChildWindow::frmYk, OpenMode::Show); }

void openPrizeRules() {
    openWindow(state::state().shape.HasSpecialNumber ? ChildWindow::frmPrize : ChildWindow::frmPrize1, OpenMode::Show);
}

void callLastList(bool closeSets) {
    // The sets are closed before the window opens. The frame's menu passes false here and true to
    // callGroupTemplate().
    if (closeSets) state::CloseCombinationSets();
    openWindow(ChildWindow::GAganMb, OpenMode::Show);
}

void callGroupTemplate(bool closeSets) {
    if (closeSets) state::CloseCombinationSets();
    openWindow(ChildWindow::GAganZhMb, OpenMode::Show);
}

void mnuPtset_Click() {
    state::State& s = state::state();
    // A count below 1 is replaced by 6 as the value offered: 0 offers 6, 4 offers 4.
    s.output.PrintPerLine = common::askPrintPerLine(state::userApp(s.user.CurrentUser),
                                                    s.output.PrintPerLine >= 1 ? s.output.PrintPerLine : 6);
}

QString helpFilePath() { return plat::shippedFile(QStringLiteral("数字帮助.html")); }

bool meuHelp_Click() {
    // The lambda below copies the path, because the opener can report a failure after this
    // function has returned true.
    const QString path = helpFilePath();
    // Told when nothing starts, and when the desktop's opener starts but fails.
    const auto tell = [path](const QString&) {
        plat::prompter().message(
            path.isEmpty()
                ? QStringLiteral("找不到帮助文件“数字帮助.html”，它应当在程序所在的文件夹中。请重新安装本程序。")
                : QStringLiteral("无法打开帮助文件，请检查系统是否设置了默认的网页浏览器，或者直接打开这个文件：\n%1")
                      .arg(QDir::toNativeSeparators(path)),
            plat::mb::OKOnly | plat::mb::Information, QStringLiteral("帮助文档"));
    };
    // An empty path skips the opener and goes straight to tell, which then reports the missing
    // file.
    if (!path.isEmpty() && plat::openFile(path, tell)) return true;
    tell({});
    return false;
}

bool openPage(const QString& path) { return common::openPageOrTell(listApp(), path); }
bool mnuCont_Click() { return common::mailMakerOrTell(listApp()); }

void mailOrMessagePage() { common::mailOrMessagePageOrTell(listApp()); }

// The results of listCommand() and openPage() are dropped here, as both tell the user about a
// failure themselves.
void Toolbar2_ButtonClick(const QString& key) {
    if (key == u"btnXhgl") {
        openWindow(ChildWindow::Frmmain, OpenMode::Show);
    } else if (key == u"btnZhss") {
        listCommand();
    } else if (key == u"btnLscs") {
        openParameterList();
    } else if (key == u"btnCsfx") {
        openAnalysisBoard();
    } else if (key == u"btnChaxun") {
        rerunPrizeCheck();
    } else if (key == u"btnLxzz") {
        mailOrMessagePage();
    } else if (key == u"btnBcxl") {
        openPage(QStringLiteral("/index-3.html"));
    } else if (key == u"btnTcrj") {
        EndProcess();
    }
}

void Toolbar2_ButtonMenuClick(const QString& key) {
    if (key == u"mnuLiuyan")
        openPage(QStringLiteral("/index-5.html"));
    else if (key == u"mnuQuxin")
        mnuCont_Click();
}

QAction* addMenuEntry(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

QAction* addMenuEntry(QMenu* menu, const char* name, const char* caption) {
    return addMenuEntry(menu, name, QString::fromUtf8(caption));
}

HelpMenu addHelpMenu(QMenuBar* bar, const QString& messagePage) {
    HelpMenu m;
    m.menu = bar->addMenu(QString::fromUtf8(common::kHelpMenuCaption));
    m.menu->setObjectName(QStringLiteral("mnuHelpMenu"));
    m.help = addMenuEntry(m.menu, "meuHelp", QStringLiteral("帮助文档(&H)"));
    m.help->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 is only displayed in the menu: a second active F1 beside the frame's QShortcut would be
    // ambiguous, and Qt would then activate neither.
    m.help->setShortcutContext(Qt::WidgetShortcut);
    m.contact = addMenuEntry(m.menu, "mnuCont", QStringLiteral("联系作者(&C)"));
    m.message = addMenuEntry(m.menu, "mnuMsg", QStringLiteral("给我留言(&L)"));
    m.site = addMenuEntry(m.menu, "mnuPage", QStringLiteral("软件服务网站(&P)"));
    QObject::connect(m.help, &QAction::triggered, bar, [] { meuHelp_Click(); });
    QObject::connect(m.contact, &QAction::triggered, bar, [] { mnuCont_Click(); });
    // The page is captured by value because the lambda outlives this call.
    QObject::connect(m.message, &QAction::triggered, bar, [messagePage] { openPage(messagePage); });
    QObject::connect(m.site, &QAction::triggered, bar, [] { openPage({}); });
    return m;
}

void setMainWindow(QWidget* frmmain) { mainPointer() = frmmain; }
QWidget* mainWindow() { return mainPointer().data(); }

// The call goes by name, so this code need not know the window's class. ShowHistoryRow(int) must
// stay invokable under exactly that name, which the compiler does not check. The direct connection
// completes the call before this function returns.
void showMainHistoryRow(int row) {
    if (QWidget* w = mainWindow())
        QMetaObject::invokeMethod(w, "ShowHistoryRow", Qt::DirectConnection, Q_ARG(int, row));
}

}  // namespace digitpick::session
