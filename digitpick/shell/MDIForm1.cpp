/*
 * Builds the frame window, links its menus and toolbar to the session commands and takes the
 * session down at the end. The constructor registers the openers through which openWindow()
 * reaches the main, list, analysis and prize windows; the destructor takes them back. Form_Load()
 * creates the main window, and the commands forwarded to that window do nothing before it. After
 * the event loop, closeSession() removes the windows, closes the connections and finishes a
 * pending rename, in that order.
 */
#include "digitpick/shell/MDIForm1.h"

#include "digitpick/Frmmain/Frmmain.h"
#include "digitpick/analysis/analysiswindows.h"
#include "digitpick/listwindows/listwindows.h"
#include "digitpick/prize/prizewindows.h"
#include "digitpick/session/childwindows.h"
#include "digitpick/session/mnuName.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/state.h"

#include "common/shell/shellservices.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QStyle>

namespace digitpick::shell {

namespace {
// Null again once the frame is destroyed, which closeSession() relies on when the frame was
// already deleted on closing.
QPointer<MDIForm1>& currentFrame() {
    static QPointer<MDIForm1> frame;
    return frame;
}

}  // namespace

MDIForm1::MDIForm1(QWidget* parent) : common::MdiFrame(QStringLiteral("鸿运星盘数字彩票超级软件"), parent) {
    setObjectName(QStringLiteral("MDIForm1"));
    buildMenus();
    buildToolbar({
        {"btnXhgl", "选号管理", QStyle::SP_FileDialogDetailedView, {}},
        {"btnZhss", "组号缩水", QStyle::SP_FileDialogListView, {}},
        {"btnLscs", "参数列表", QStyle::SP_FileDialogContentsView, {}},
        {"btnCsfx", "参数图形", QStyle::SP_ComputerIcon, {}},
        {"btnZxgx", "数据更新", QStyle::SP_ArrowDown, {}},
        {"btnChaxun", "中奖查询", QStyle::SP_DialogApplyButton, {}},
        {"btnLxzz",
         "联系作者",
         QStyle::SP_MessageBoxInformation,
         {{"mnuLiuyan", "给作者留言"}, {"mnuQuxin", "给作者去信"}}},
        {"btnBcxl", "系列软件", QStyle::SP_DirHomeIcon, {}},
        {"btnTcrj", "退出软件", QStyle::SP_DialogCloseButton, {}},
    });
    // F1 anywhere in the frame opens the help page.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { session::meuHelp_Click(); });
    currentFrame() = this;
    // The opener holds this, so the destructor must clear it, or a later request for Frmmain would
    // reach a destroyed frame. The mode is ignored: the main window is only shown.
    session::setWindowOpener(session::ChildWindow::Frmmain, [this](common::OpenMode) { showMain(); });
    listwindows::registerListWindows(mdiArea);
    analysis::registerAnalysisWindows(mdiArea);
    prize::registerPrizeWindows(mdiArea);
}

MDIForm1::~MDIForm1() {
    // The pointer is still set here, as a QPointer is cleared later, in the base destructors. A
    // frame that a newer one has replaced leaves the newer one's openers in place.
    if (currentFrame() == this) {
        session::setWindowOpener(session::ChildWindow::Frmmain, {});
        listwindows::unregisterListWindows();
        analysis::unregisterAnalysisWindows();
        prize::unregisterPrizeWindows();
    }
}

MDIForm1* MDIForm1::current() { return currentFrame().data(); }

void MDIForm1::buildMenus() {
    mnuWindows = menuBar()->addMenu(QStringLiteral("功能窗口(&D)"));
    mnuSy = session::addMenuEntry(mnuWindows, "mnuSy", "历史分析(&S)");
    meuYk = session::addMenuEntry(mnuWindows, "meuYk", "盈亏报告(&R)");
    mnuzhInq = session::addMenuEntry(mnuWindows, "mnuzhInq", "超级中奖查询(&I)");
    mnuWindows->addSeparator();
    mnuCallfd = session::addMenuEntry(mnuWindows, "mnuCallfd", "调用上次超级排列");
    mnuCallZhmb = session::addMenuEntry(mnuWindows, "mnuCallZhmb", "调用组号模板功能");

    mnuUser = menuBar()->addMenu(QStringLiteral("用户设置(&S)"));
    mnuName = session::addMenuEntry(mnuUser, "mnuName", "用户名设置(&N)");
    meuReg = session::addMenuEntry(mnuUser, "meuReg", "中奖规则(&P)");
    mnuSetDay = session::addMenuEntry(mnuUser, "mnuSetDay", "历史号码更新检索年(&Y)");
    mnuPtset = session::addMenuEntry(mnuUser, "mnuPtset", "打印设置(&R)");

    // The builder connects these entries itself, so they are missing from the connections below.
    const session::HelpMenu help = session::addHelpMenu(menuBar(), QStringLiteral("/index-5.html"));
    mnuHelpMenu = help.menu;
    meuHelp = help.help;
    mnuCont = help.contact;
    mnuMsg = help.message;
    mnuPage = help.site;

    connect(mnuSy, &QAction::triggered, this, [] { session::openAnalysisBoard(); });
    connect(meuYk, &QAction::triggered, this, [] { session::openProfitReport(); });
    connect(mnuzhInq, &QAction::triggered, this, [] { session::rerunPrizeCheck(); });
    connect(mnuCallfd, &QAction::triggered, this, [] { session::callLastList(false); });
    // Unlike the entry above, this one closes the current combination sets first.
    connect(mnuCallZhmb, &QAction::triggered, this, [] { session::callGroupTemplate(true); });
    connect(mnuName, &QAction::triggered, this, [] { session::mnuName_Click(); });
    connect(meuReg, &QAction::triggered, this, [] { session::openPrizeRules(); });
    connect(mnuSetDay, &QAction::triggered, this, [this] {
        // Null until Form_Load() has created the main window.
        if (frmmain_) frmmain_->mnuSetDay_Click();
    });
    connect(mnuPtset, &QAction::triggered, this, [] { session::mnuPtset_Click(); });
}

bool MDIForm1::Form_Load() {
    // Creation and initialisation are passed separately; the second lambda uses frmmain_, so the
    // first must have run. A false result makes Frmpre::showFrame() end the process.
    return loadMain(
        [this] {
            frmmain_ = new Frmmain::Frmmain;
            // Lets session code such as showMainHistoryRow() reach the window.
            session::setMainWindow(frmmain_);
            return frmmain_;
        },
        [this] { return frmmain_->initialise(); });
}

void MDIForm1::Toolbar2_ButtonClick(const QString& key) {
    // The update is the main window's own command.
    if (key == u"btnZxgx") {
        // Returns even without a main window, since the session dispatch has no branch for this
        // key.
        if (frmmain_) frmmain_->Command53_Click();
        return;
    }
    session::Toolbar2_ButtonClick(key);
}
void MDIForm1::Toolbar2_ButtonMenuClick(const QString& key) { session::Toolbar2_ButtonMenuClick(key); }

void MDIForm1::closeEvent(QCloseEvent* e) {
    // Closing the frame ends the program, as closing the main window does.
    e->accept();
    common::EndProcess();
}

void closeSession() {
    // Windows first: their recordsets and grids read the connections below.
    if (MDIForm1* frame = MDIForm1::current()) delete frame;
    // Top-level windows outside the frame can use the same connections, so they go before
    // closeAll().
    common::deleteClosableTopLevels();
    state::state().db.closeAll();
    // Last, because the rename carries the user's database files, which should no longer be open
    // by then.
    common::finishPendingRenameOrTell(session::userProgram());
}

}  // namespace digitpick::shell
