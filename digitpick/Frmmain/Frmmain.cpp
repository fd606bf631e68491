#include "digitpick/Frmmain/Frmmain.h"

#include "common/base/childwindows.h"
#include "common/base/gridcorner.h"
#include "common/base/teardown.h"
#include "common/history/storedissues.h"
#include "common/platform/cellgrid.h"
#include "common/platform/gridmodel.h"
#include "common/platform/prompter.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/picking/selection.h"
#include "digitpick/session/childwindows.h"
#include "digitpick/session/mnuName.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/mainload.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace digitpick::Frmmain {

namespace {
QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent, const QString& tip = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}
}  // namespace

Frmmain::Frmmain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Frmmain"));
    setWindowTitle(QStringLiteral("选号管理"));

    auto* history = new QWidget(this);
    buildHistorySide(history);
    auto* board = new QGroupBox(QStringLiteral("选号区(每位选择1个以上的号码)"), this);
    buildBoard(board);
    buildMenus();
    connectHistoryCommands();

    auto* body = new QHBoxLayout;
    body->addWidget(history, 1);
    body->addWidget(board, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(body, 1);
}

Frmmain::~Frmmain() {
    // The history keys and the boxes' hooks read the window's members.
    common::dropEventFilters(this);
    if (session::mainWindow() == this) session::setMainWindow(nullptr);
    session::setWindowOpener(session::ChildWindow::frmSltnum, {});
    // The grid reads the history in memory; it goes before the databases.
    if (MSFlexGrid1) MSFlexGrid1->setModel(nullptr);
}

void Frmmain::buildHistorySide(QWidget* side) {
    Label12[1] = new QLabel(side);
    Label12[1]->setObjectName(QStringLiteral("Label12_1"));
    auto* entry = new QHBoxLayout;
    entry->addWidget(Label12[1]);
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        auto* box = new QLineEdit(side);
        box->setObjectName(QStringLiteral("MaskEdBox1_%1").arg(p));
        box->setInputMask(QStringLiteral("#"));
        box->setFixedWidth(26);
        box->setAlignment(Qt::AlignCenter);
        box->setToolTip(QStringLiteral("第%1位").arg(p));
        MaskEdBox1[static_cast<std::size_t>(p)] = box;
        entry->addWidget(box);
    }
    entry->addStretch();

    Command53 = makeButton(QStringLiteral("历史更新(&W)"), "Command53", side, QStringLiteral("在线更新历史号码数据库"));
    cmdRead = makeButton(QStringLiteral("读取历史(&E)"), "cmdRead", side);
    CmdDellst =
        makeButton(QStringLiteral("删除上次(&D)"), "CmdDellst", side, QStringLiteral("删除上次输入的历史号码组"));
    CmdHtyals = makeButton(QStringLiteral("历史分析(&S)"), "CmdHtyals", side);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command53, cmdRead, CmdDellst, CmdHtyals}) buttons->addWidget(b);
    buttons->addStretch();

    MSFlexGrid1 = new QTableView(side);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    gridModel_ = new plat::CellGridModel(this);
    plat::showCellGrid(MSFlexGrid1, gridModel_);
    Text1 = new plat::CellEditBox(MSFlexGrid1->viewport());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();

    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    layout->addWidget(MSFlexGrid1, 1);

    connect(CmdHtyals, &QPushButton::clicked, this, &Frmmain::CmdHtyals_Click);
}

std::array<QPushButton*, 10>& Frmmain::digitBoxes(int p) {
    std::array<QPushButton*, 10>* rows[] = {&Command1, &Command2, &Command3, &Command4,
                                            &Command5, &Command6, &Command7};
    return *rows[std::clamp(p, 1, state::cap::MaxPositions) - 1];
}

std::array<QPushButton*, 13>& Frmmain::bulkButtons(int p) {
    std::array<QPushButton*, 13>* rows[] = {&command11, &command12, &command13, &command14,
                                            &command15, &command16, &command17};
    return *rows[std::clamp(p, 1, state::cap::MaxPositions) - 1];
}

bool Frmmain::positionShown(int p) const {
    return p >= 1 && p <= state::cap::MaxPositions && !Label1[p - 1]->isHidden();
}

void Frmmain::buildBoard(QGroupBox* board) {
    auto* grid = new QGridLayout(board);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    const int boxPx = plat::twipsToPixels(375);
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        const int row = (p - 1) * 2;
        auto* title = new QLabel(QStringLiteral("第 %1 位").arg(p), board);
        title->setObjectName(QStringLiteral("Label1_%1").arg(p - 1));
        Label1[static_cast<std::size_t>(p - 1)] = title;
        grid->addWidget(title, row, 0, 2, 1);
        auto& boxes = digitBoxes(p);
        for (int d = 0; d <= 9; ++d) {
            auto* b = new QPushButton(QString::number(d), board);
            b->setObjectName(QStringLiteral("Command%1_%2").arg(p).arg(d));
            b->setCheckable(true);
            b->setFixedSize(boxPx, boxPx);
            boxes[static_cast<std::size_t>(d)] = b;
            grid->addWidget(b, row, 1 + d);
            connect(b, &QPushButton::clicked, this, [this, p, d] { CliskselCmd(p, d); });
        }
        auto& bulk = bulkButtons(p);
        const std::pair<int, const char*> bulkDefs[] = {{10, "反选"}, {12, "全选"}, {11, "重选"}};
        auto* line = new QHBoxLayout;
        for (const auto& [index, caption] : bulkDefs) {
            auto* b = new QPushButton(QString::fromUtf8(caption), board);
            b->setObjectName(QStringLiteral("command1%1_%2").arg(p).arg(index));
            bulk[static_cast<std::size_t>(index)] = b;
            line->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, p, index = index] { Selagan(p, index); });
        }
        line->addStretch();
        grid->addLayout(line, row + 1, 1, 1, 10);
        auto* chosen = new QLabel(board);
        chosen->setObjectName(QStringLiteral("Label200_%1").arg(p));
        chosen->setFrameShape(QFrame::Box);
        chosen->setMinimumWidth(plat::twipsToPixels(2400));
        chosen->setStyleSheet(QStringLiteral("color: red;"));
        Label200[static_cast<std::size_t>(p)] = chosen;
        grid->addWidget(chosen, row, 11, 2, 1);
    }
    grid->setRowStretch(state::cap::MaxPositions * 2, 1);
    grid->setColumnStretch(11, 1);
}

void Frmmain::buildMenus() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("FrmmainMenuBar"));

    mnuHolmag = menuBar->addMenu(QStringLiteral("历史管理(&H)"));
    mnuHolmag->setObjectName(QStringLiteral("mnuHolmag"));
    mnuLsApp = session::addMenuEntry(mnuHolmag, "mnuLsApp", "手工追加最新历史号码(&A)");
    mnuDelast = session::addMenuEntry(mnuHolmag, "mnuDelast", "删除上次历史号码(&D)");
    meuCln = session::addMenuEntry(mnuHolmag, "meuCln", "清空历史号码列表(&C)");
    mnuHolmag->addSeparator();
    mnuRed = session::addMenuEntry(mnuHolmag, "mnuRed", "整体读取历史号码文本(&R)");
    mnuRead = session::addMenuEntry(mnuHolmag, "mnuRead", "追加读取历史号码文本(&D)");
    mnuEdit = session::addMenuEntry(mnuHolmag, "mnuEdit", "选择修改历史号码文本(&E)");
    mnuHolmag->addSeparator();
    mnuNew = session::addMenuEntry(mnuHolmag, "mnuNew", "历史号码文本下载更新(&N)");
    mnuNewol = session::addMenuEntry(mnuHolmag, "mnuNewol", "历史号码网上在线更新(&L)");

    mnuSelect = menuBar->addMenu(QStringLiteral("选号管理(&T)"));
    mnuSelect->setObjectName(QStringLiteral("mnuSelect"));
    mnuHihg = mnuSelect->addMenu(QStringLiteral("选择多个高频号码(&H)"));
    mnuHihg->setObjectName(QStringLiteral("mnuHihg"));
    mnuLow = mnuSelect->addMenu(QStringLiteral("选择多个低频号码(&L)"));
    mnuLow->setObjectName(QStringLiteral("mnuLow"));
    const char* keys = "OWTFVXS";
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        const QChar key = QLatin1Char(keys[p - 1]);
        Gao[static_cast<std::size_t>(p)] =
            session::addMenuEntry(mnuHihg, QStringLiteral("Gao%1").arg(p).toLatin1().constData(),
                                  QStringLiteral(" %1位高频号码选择(&%2)").arg(p).arg(key));
        Di[static_cast<std::size_t>(p)] =
            session::addMenuEntry(mnuLow, QStringLiteral("Di%1").arg(p).toLatin1().constData(),
                                  QStringLiteral(" %1位低频号码选择(&%2)").arg(p).arg(key));
    }
    Gao[0] = session::addMenuEntry(mnuHihg, "Gaoge", "各位高频号码选择(&A)");
    Di[0] = session::addMenuEntry(mnuLow, "Dige", "各位低频号码选择(&A)");
    mnuYHigh = session::addMenuEntry(mnuSelect, "mnuYHigh", "选择遗漏高次号码(&I)");
    mnuYLow = session::addMenuEntry(mnuSelect, "mnuYLow", "选择遗漏低次号码(&W)");
    mnuSelect->addSeparator();
    mnuSave = session::addMenuEntry(mnuSelect, "mnuSave", "保存该次选号号码(&S)");
    mnuCall = session::addMenuEntry(mnuSelect, "mnuCall", "调用历史选号号码(&C)");
    mnuCallAdd = session::addMenuEntry(mnuSelect, "mnuCallAdd", "添加历史选号号码(&A)");
    mnuSelect->addSeparator();
    mnusltmoban = session::addMenuEntry(mnuSelect, "mnusltmoban", "选号模板设置功能(&M)");

    mnuWindows = menuBar->addMenu(QStringLiteral("功能窗口(&D)"));
    mnuWindows->setObjectName(QStringLiteral("mnuWindows"));
    mnuSy = session::addMenuEntry(mnuWindows, "mnuSy", "历史分析(&S)");
    meuYk = session::addMenuEntry(mnuWindows, "meuYk", "盈亏报告(&R)");
    mnuWindows->addSeparator();
    mnuzhInq = session::addMenuEntry(mnuWindows, "mnuzhInq", "超级中奖查询(&I)");
    mnuMbInq = session::addMenuEntry(mnuWindows, "mnuMbInq", "模板中奖查询(&E)");
    mnuWindows->addSeparator();
    mnuCallfd = session::addMenuEntry(mnuWindows, "mnuCallfd", "调用上次组号排列(&C)");
    mnuCallZhmb = session::addMenuEntry(mnuWindows, "mnuCallZhmb", "调用组号模板功能(&L)");
    mnuRdtxt = session::addMenuEntry(mnuWindows, "mnuRdtxt", "读取组号文本过滤(&E)");
    mnuCatxt = session::addMenuEntry(mnuWindows, "mnuCatxt", "调用已读文本过滤(&A)");

    mnuUser = menuBar->addMenu(QStringLiteral("用户设置(&S)"));
    mnuUser->setObjectName(QStringLiteral("mnuUser"));
    mnuName = session::addMenuEntry(mnuUser, "mnuName", "用户名设置(&N)");
    mnuShape = session::addMenuEntry(mnuUser, "mnuShape", "彩票类型设置(&T)");
    meuReg = session::addMenuEntry(mnuUser, "meuReg", "中奖规则(&P)");
    mnuSetDay = session::addMenuEntry(mnuUser, "mnuSetDay", "历史号码更新检索年(&Y)");
    mnuPtset = session::addMenuEntry(mnuUser, "mnuPtset", "打印设置(&R)");

    // The main window's message entry leads to the contact page, the frame's to the message page.
    const session::HelpMenu help = session::addHelpMenu(menuBar, QStringLiteral("/contact.html"));
    mnuHelpMenu = help.menu;
    meuHelp = help.help;
    mnuCont = help.contact;
    mnuMsg = help.message;
    mnuPage = help.site;

    wirePicking();
    connect(mnuSy, &QAction::triggered, this, &Frmmain::CmdHtyals_Click);
    connect(meuYk, &QAction::triggered, this, [] { session::openProfitReport(); });
    connect(mnuzhInq, &QAction::triggered, this,
            [] { session::openWindow(session::ChildWindow::GAganDj, common::OpenMode::Show); });
    connect(mnuMbInq, &QAction::triggered, this,
            [] { session::openWindow(session::ChildWindow::GAganDjMb, common::OpenMode::Show); });
    connect(mnuCallfd, &QAction::triggered, this, [] { session::callLastList(true); });
    connect(mnuCallZhmb, &QAction::triggered, this, [] { session::callGroupTemplate(false); });
    connect(mnuCatxt, &QAction::triggered, this,
            [] { session::openWindow(session::ChildWindow::GAganRead, common::OpenMode::Show); });
    connect(mnuName, &QAction::triggered, this, [] { session::mnuName_Click(); });
    connect(mnuShape, &QAction::triggered, this, &Frmmain::mnuShape_Click);
    connect(meuReg, &QAction::triggered, this, [] { session::openPrizeRules(); });
    connect(mnuPtset, &QAction::triggered, this, [] { session::mnuPtset_Click(); });
}

bool Frmmain::initialise() {
    if (!Form_Initialize()) return false;
    Form_Load();
    return true;
}

bool Frmmain::Form_Initialize() {
    state::State& s = state::state();
    // The open reckons figures by the game's positions (the omission of a
    // table longer than the history): the user's shape is read before it.
    s.shape = state::readGameShape(s.user.CurrentUser);
    const common::OpenOutcome out = history::openUserDatabases(s, *this, common::realFileOps());
    for (const QString& notice : out.notices)
        plat::prompter().message(notice, plat::mb::OKOnly | plat::mb::Exclamation,
                                 QString::fromUtf8(history::kFatalDbTitle));
    if (out.fatal) {
        plat::prompter().message(out.fatalText, plat::mb::OKOnly | plat::mb::Critical,
                                 QString::fromUtf8(history::kFatalDbTitle));
        return false;
    }
    return true;
}

void Frmmain::Form_Load() {
    state::State& s = state::state();
    const QString user = s.user.CurrentUser;
    s.output.PrintPerLine = state::readPrintPerLine(user);
    SearchYears = state::readSearchYears(user);
    s.shape = state::readGameShape(user);
    const int n = s.shape.PositionCount;

    Label12[1]->setText(history::entryCaption(s, QDate::currentDate()));
    UpdateHistoryCommands();
    // A history counts its omission from 0 before its first draw, as an
    // import and the recomputation of an edited draw do.
    if (s.history.DrawCount < 1)
        for (int p = 1; p <= state::cap::MaxPositions; ++p)
            for (int d = 0; d <= 9; ++d) s.figures.Omission(p, d) = 0;

    const auto bad = state::countDigitFrequencies(s.history, n, s.figures.DigitFrequency);
    if (GailvRecordset) state::readDigitProbabilities(*GailvRecordset, n, s.figures.DigitProbability);

    // The board and the entry boxes show exactly the game's positions.
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        const bool shown = p <= n;
        Label1[static_cast<std::size_t>(p - 1)]->setVisible(shown);
        Label200[static_cast<std::size_t>(p)]->setVisible(shown);
        MaskEdBox1[static_cast<std::size_t>(p)]->setVisible(shown);
        for (QPushButton* b : digitBoxes(p)) b->setVisible(shown);
        for (int i : {10, 11, 12}) bulkButtons(p)[static_cast<std::size_t>(i)]->setVisible(shown);
    }
    applyShapeToBoard();

    ShowHistoryGrid(bad.has_value());
    FormPL();
    if (bad)
        plat::prompter().message(state::badDigitMessage(*bad), plat::mb::OKOnly | plat::mb::Exclamation,
                                 QStringLiteral("历史号码"));
    // A table changed outside the program may hold an issue no history
    // holds: told now, corrected by the player, nothing changed meanwhile.
    if (s.db.HistoryDb) common::tellIssueFault(*s.db.HistoryDb, s.history.OlderRows);
}

void Frmmain::ShowHistoryGrid(bool headerOnly) {
    const state::State& s = state::state();
    headerOnly_ = headerOnly;
    const int positions = s.shape.PositionCount;
    const int rows = headerOnly ? 1 : s.history.DrawCount + 1;
    const state::DrawHistory* history = &s.history;
    gridModel_->setGrid(rows, positions + 2, [history, positions](int r, int c) {
        return state::historyGridCell(*history, positions, r, c);
    });
    // The view draws no corner cell: its heading is laid over it.
    common::showGridCorner(MSFlexGrid1, state::historyGridCell(s.history, positions, 0, 0).text);
    plat::setCellGridColumnWidthTwips(MSFlexGrid1, 0, 1000);
    plat::setCellGridColumnWidthTwips(MSFlexGrid1, 1, 1200);
    for (int c = 2; c <= positions + 1; ++c) plat::setCellGridColumnWidthTwips(MSFlexGrid1, c, 560);
    // The newest draw in view, also when the grid is showing: its scroll
    // range follows the new rows only once it is laid out.
    MSFlexGrid1->doItemsLayout();
    if (rows > 1) plat::setCellGridTopRow(MSFlexGrid1, rows - 1);
}

void Frmmain::ShowHistoryRow(int row) {
    if (headerOnly_ || row < 1 || row > state::state().history.DrawCount) return;
    plat::setCellGridCurrent(MSFlexGrid1, row, 1);
}

void Frmmain::UpdateHistoryCommands() {
    const bool any = state::state().history.DrawCount > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{CmdHtyals, CmdDellst}) w->setEnabled(any);
    mnuSy->setEnabled(any);
    mnuDelast->setEnabled(any);
    // The shape decides every stored parameter: it is set before the first draw.
    mnuShape->setEnabled(!any);
}

void Frmmain::FormPL() {
    unsetCursor();
    state::DigitSelection& sel = state::state().selection;
    for (int p = 1; p <= state::cap::MaxPositions; ++p) {
        picking::rebuildText(sel, p);
        Label200[static_cast<std::size_t>(p)]->setText(sel.ChosenText[p]);
    }
}

void Frmmain::CmdHtyals_Click() {
    setCursor(Qt::WaitCursor);
    session::openAnalysisBoard();
    unsetCursor();
}

void Frmmain::mnuShape_Click() {
    state::State& s = state::state();
    if (s.history.DrawCount > 0) {
        plat::prompter().message(
            QStringLiteral("已经有历史号码，不能再修改彩票类型：历史号码的各项参数是按现在的彩票类型计算的。\n"
                           "如果要改用别的彩票类型，请新建一个用户。"),
            plat::mb::OKOnly | plat::mb::Information, QStringLiteral("彩票类型设置"));
        return;
    }
    const auto shape = session::askGameShape(s.shape);
    if (!shape || *shape == s.shape) return;
    state::saveGameShape(s.user.CurrentUser, *shape);
    Form_Load();
}

void Frmmain::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program at once.
    event->accept();
    common::EndProcess();
}

}  // namespace digitpick::Frmmain
