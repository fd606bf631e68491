/*
 * Builds the outer window with its toolbar, menu and F1 shortcut, and registers the openers
 * through which other code reaches the work windows. Form_Load then creates the main window inside
 * it, while toolbar clicks are passed on to free functions. The newest frame is remembered in a
 * guarded pointer, which the destructor and closeSession() consult. closeSession() takes
 * everything down in a fixed order: windows, databases, then a pending rename.
 */
#include "zonepick/shell/MDIForm1.h"

#include "zonepick/Form1/Form1.h"
#include "zonepick/analysis/registerhistorywindows.h"
#include "zonepick/analysis/registerstatisticswindows.h"
#include "zonepick/analysis/registertablewindows.h"
#include "zonepick/listwindows/generatedlist.h"
#include "zonepick/listwindows/registersixwindows.h"
#include "zonepick/prize/registerprizewindows.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/shell/toolbar.h"
#include "zonepick/state/state.h"

#include "common/shell/shellservices.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QStyle>

namespace zonepick::shell {

namespace {
QPointer<MDIForm1>& currentFrame() {
    static QPointer<MDIForm1> frame;
    return frame;
}

}  // namespace

MDIForm1::MDIForm1(QWidget* parent) : common::MdiFrame(QStringLiteral("鸿运星盘双区大乐透超级彩票软件"), parent) {
    mnuUser = menuBar()->addMenu(QStringLiteral("用户设置(&S)"));
    mnuSetDay = mnuUser->addAction(QStringLiteral("历史号码更新检索年(&Y)"));
    connect(mnuSetDay, &QAction::triggered, this, &MDIForm1::mnuSetDay_Click);

    buildToolbar({
        {"btnXhgl", "选号管理", QStyle::SP_FileDialogDetailedView, {}},
        {"btnZhss",
         "组号缩水",
         QStyle::SP_FileDialogListView,
         {{"danshi", "红球单注单式6"}, {"fushi", "红球单注复式7"}}},
        {"btnXzjz",
         "旋转矩阵",
         QStyle::SP_BrowserReload,
         {{"z2b2", "红球中2保2"},
          {"z3b3", "红球中3保3"},
          {"z4b3", "红球中4保3"},
          {"z4b4", "红球中4保4"},
          {"z5b3", "红球中5保3"},
          {"z5b4", "红球中5保4"}}},
        {"btnLscs", "参数列表", QStyle::SP_FileDialogContentsView, {}},
        {"btnCsfx", "参数图形", QStyle::SP_ComputerIcon, {}},
        {"btnZxgx", "数据更新", QStyle::SP_ArrowDown, {}},
        // The entries that name no window of this program are left off.
        {"btnChaxun",
         "中奖查询",
         QStyle::SP_DialogApplyButton,
         {{"zhcx61", "6红+1蓝组合中奖查询"}, {"zhcx70", "7红球复式中奖查询"}}},
        {"btnLxzz",
         "联系作者",
         QStyle::SP_MessageBoxInformation,
         {{"mnuLiuyan", "给作者留言"}, {"mnuQuxin", "给作者去信"}}},
        {"btnBcxl", "系列软件", QStyle::SP_DirHomeIcon, {}},
        {"btnTcrj", "退出软件", QStyle::SP_DialogCloseButton, {}},
    });
    // F1 anywhere in the frame shows the help, the usage notes.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { session::meuHelp_Click(); });
    // A later frame takes over this pointer and the registrations; the destructor checks it before
    // removing them.
    currentFrame() = this;
    // The opener captures this frame, so the destructor has to clear it.
    session::setWindowOpener(session::ChildWindow::Form1, [this](common::OpenMode) { showMain(); });
    // The toolbar and the main window's menus reach the lists through here.
    listwindows::registerListWindows(mdiArea);
    // Each register call needs its unregister call in the destructor; a new group of windows must
    // be added in both places.
    analysis::registerHistoryWindows(mdiArea);
    analysis::registerStatisticsWindows(mdiArea);
    analysis::registerTableWindows(mdiArea);
    prize::registerPrizeWindows(mdiArea);
    listwindows::registerSixNumberWindows(mdiArea);
}

MDIForm1::~MDIForm1() {
    // A frame that has been replaced must not remove the openers its successor registered.
    if (currentFrame() == this) {
        session::setWindowOpener(session::ChildWindow::Form1, {});
        listwindows::unregisterListWindows();
        analysis::unregisterHistoryWindows();
        analysis::unregisterStatisticsWindows();
        analysis::unregisterTableWindows();
        prize::unregisterPrizeWindows();
        listwindows::unregisterSixNumberWindows();
    }
}

MDIForm1* MDIForm1::current() { return currentFrame().data(); }

bool MDIForm1::Form_Load() {
    return loadMain(
        [this] {
            // `form1_` is set here because the second callback uses it. setMainWindow comes before
            // initialise(), so session functions called during initialisation already find the
            // window.
            form1_ = new Form1::Form1;
            session::setMainWindow(form1_);
            return form1_;
        },
        [this] { return form1_->initialise(); });
}

// Called by name; without a main window, or when it lacks the command, the user is told it is not
// available.
void MDIForm1::mnuSetDay_Click() { session::runForm1CommandOrTell("mnuSetDay_Click"); }

// The `shell::` qualifier is needed: without it the name would find this member and call itself
// endlessly.
void MDIForm1::Toolbar2_ButtonClick(const QString& key) { shell::Toolbar2_ButtonClick(key); }

void MDIForm1::Toolbar2_ButtonMenuClick(const QString& key) { shell::Toolbar2_ButtonMenuClick(key); }

void MDIForm1::closeEvent(QCloseEvent* e) {
    // The children close first; the main window's unload ends the process,
    // so the frame ends it only when no main window was shown.
    const bool mainShown = session::mainWindow() != nullptr;
    // Closing the children can destroy the main window and null its pointer, so `mainShown` has to
    // be read before this.
    mdiArea->closeAllSubWindows();
    e->accept();
    if (!mainShown) common::EndProcess();
}

// Deleting the frame runs its destructor but not closeEvent, so EndProcess is not called from
// there. With no frame open, the remaining steps still run.
void closeSession() {
    // Windows first: their recordsets and grids read the connections below.
    if (MDIForm1* frame = MDIForm1::current()) delete frame;
    // Top-level windows outside the frame must also go before the databases they may be reading
    // are closed.
    common::deleteClosableTopLevels();
    state::state().db.closeAll();
    // Comes last, so the rename is completed only after the state's databases are closed.
    common::finishPendingRenameOrTell(session::userProgram());
}

}  // namespace zonepick::shell
