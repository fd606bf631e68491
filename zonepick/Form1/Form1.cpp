/*
 * Builds the number-picking window by hand: child controls at fixed pixel positions, a menu bar, a
 * status bar, two timers and two popup menus. The constructor runs the layout first and the menus
 * later, and refreshes the history commands last. Pointers needed later are stored in members;
 * numbered controls go into arrays at their own number, which their object names repeat. Qt's
 * parent links own the controls and actions created here, so nothing is deleted by hand. From the
 * bars down, each band takes its y from the one above, so moving one shifts the rest.
 */
#include "zonepick/Form1/Form1.h"

#include "common/base/teardown.h"
#include "common/platform/cellgrid.h"
#include "common/shell/mdiframe.h"
#include "zonepick/history/historygrid.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace zonepick::Form1 {

namespace {

// Designed window: 11910 x 8805 twips inside, below the menu bar.
constexpr int kWidth = 794;
// At 15 twips to the pixel, 8805 / 15 gives 587 and 11910 / 15 gives 794.
constexpr int kHeight = 587;
// Strip kept free for the menu bar. The bands of controls below add it to their y, while controls
// inside Frame3 and Frame4 count from the frame's own corner.
constexpr int kTop = 24;

// Makes a button that its parent owns, with x and y counted from the parent's corner.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h = 24) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, w, h);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w, int h = 20) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

QAction* item(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

}  // namespace

// Member pointers are filled by buildLayout and buildMenus, so a step that touches a control or an
// action has to come after the call that creates it. UpdateHistoryCommands runs last, when both
// sets exist.
Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("大乐透选号"));
    buildLayout();
    connectTypedEntry();
    buildMenus();
    buildPicking();
    connectShellMenus();
    UpdateHistoryCommands();
}

// Child widgets are deleted by the QWidget destructor, after the members of Form1 are gone. Taking
// the filters off here keeps an event during that teardown from reaching a window that is partly
// destroyed.
Form1::~Form1() {
    // The typed-entry and number-box hooks read the window's members.
    common::dropEventFilters(this);
}

void Form1::buildLayout() {
    // Full height is 587 + 24 = 611. The window cannot be made smaller, since controls at fixed
    // coordinates would be cut off.
    setMinimumSize(kWidth, kHeight + kTop);
    resize(kWidth, kHeight + kTop);

    // Typed-draw entry.
    Label12[1] =
        label(this, QStringLiteral("Label12_1"), QStringLiteral("在右输入1 期历史号码:"), 8, kTop + 6, 190, 22);
    // Boxes 1 to 5 take the front numbers and 6 and 7 the back ones. Box 5 starts at 200 + 4 * 32
    // = 328 and ends at 356, box 6 starts at 376, and the plus sign at 362 fills the gap.
    for (int k = 1; k <= 7; ++k) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("MaskEdBox1_%1").arg(k));
        // Two optional places with an underscore shown for an unfilled one, so a box may hold one
        // character or none.
        box->setInputMask(QStringLiteral("##;_"));
        box->setToolTip(QStringLiteral("在此补充输入最新历史号码"));
        const int x = k <= 5 ? 200 + (k - 1) * 32 : 376 + (k - 6) * 32;
        box->setGeometry(x, kTop + 6, 28, 22);
        MaskEdBox1[static_cast<std::size_t>(k)] = box;
    }
    // Chains box 1 to 2, 2 to 3 and so on up to 7; both ends of a pair must already exist, hence a
    // second loop.
    for (int k = 1; k < 7; ++k)
        setTabOrder(MaskEdBox1[static_cast<std::size_t>(k)], MaskEdBox1[static_cast<std::size_t>(k + 1)]);
    Label18 = label(this, QStringLiteral("Label18"), QStringLiteral("+"), 362, kTop + 6, 12, 22);

    // Number panels.
    Frame3 = new QGroupBox(QStringLiteral("前区"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(8, kTop + 34, 440, 172);
    label(Frame3, QStringLiteral("Label3"), QStringLiteral("下列按钮选择参选数(右键选择胆)："), 8, 16, 260);
    // 36 is the largest front pool offered in the rules menu. Nine boxes stand in a row: 10 gives
    // column 0 and row 1, so x = 8 and y = 38 + 24 = 62.
    for (int n = 1; n <= 36; ++n) {
        auto* box = new QCheckBox(QString::number(n), Frame3);
        box->setObjectName(QStringLiteral("Command1_%1").arg(n));
        box->setGeometry(8 + ((n - 1) % 9) * 47, 38 + ((n - 1) / 9) * 24, 46, 22);
        Command1[static_cast<std::size_t>(n)] = box;
    }
    Label5 = label(Frame3, QStringLiteral("Label5"), QStringLiteral("0"), 8, 140, 24);
    label(Frame3, QStringLiteral("Label_tuo"), QStringLiteral("拖"), 32, 140, 16);
    Label19 = label(Frame3, QStringLiteral("Label19"), QStringLiteral("0"), 50, 140, 24);
    label(Frame3, QStringLiteral("Label_dan"), QStringLiteral("胆"), 74, 140, 16);
    Command41 = button(Frame3, "Command41", QStringLiteral("全选(&A)"), 200, 138, 74);
    Command42 = button(Frame3, "Command42", QStringLiteral("反选(&O)"), 278, 138, 74);
    Command45 = button(Frame3, "Command45", QStringLiteral("重选(&R)"), 356, 138, 74);
    Command42->setEnabled(false);

    Frame4 = new QGroupBox(QStringLiteral("后区"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(456, kTop + 34, 330, 172);
    label(Frame4, QStringLiteral("Label4"), QStringLiteral("下列按钮选择参选数(右键选择胆)："), 8, 16, 260);
    // 24 is the largest back pool in the rules menu; eight in a row make three rows, the last at y
    // = 38 + 48 = 86.
    for (int n = 1; n <= 24; ++n) {
        auto* box = new QCheckBox(QString::number(n), Frame4);
        box->setObjectName(QStringLiteral("Command2_%1").arg(n));
        box->setGeometry(8 + ((n - 1) % 8) * 40, 38 + ((n - 1) / 8) * 24, 40, 22);
        Command2[static_cast<std::size_t>(n)] = box;
    }
    Label10 = label(Frame4, QStringLiteral("Label10"), QStringLiteral("0"), 8, 140, 24);
    label(Frame4, QStringLiteral("Label_tuoHou"), QStringLiteral("拖"), 32, 140, 16);
    Label11 = label(Frame4, QStringLiteral("Label11"), QStringLiteral("0"), 50, 140, 24);
    label(Frame4, QStringLiteral("Label_danHou"), QStringLiteral("胆"), 74, 140, 16);
    Command7 = button(Frame4, "Command7", QStringLiteral("全选(&A)"), 96, 138, 74);
    Command6 = button(Frame4, "Command6", QStringLiteral("反选(&O)"), 174, 138, 74);
    Command8 = button(Frame4, "Command8", QStringLiteral("重选(&R)"), 252, 138, 74);
    Command6->setEnabled(false);

    // Probability bars: front numbers 1..35 at 1..35, back numbers 1..15 at 36..50.
    const int barTop = kTop + 212;
    // One array holds both zones, so back number n sits at index 35 + n. The formula adds 8 pixels
    // between the zones: bar 35 starts at 8 + 34 * 15 = 518, bar 36 at 541 instead of 533.
    for (int i = 1; i <= 50; ++i) {
        auto* bar = new QFrame(this);
        bar->setObjectName(QStringLiteral("Picture2_%1").arg(i));
        bar->setFrameShape(QFrame::Box);
        const int x = i <= 35 ? 8 + (i - 1) * 15 : 8 + 35 * 15 + 8 + (i - 36) * 15;
        bar->setGeometry(x, barTop, 13, 90);
        Picture2[static_cast<std::size_t>(i)] = bar;
        // The label is a child of the bar and so moves and hides with it; its 13 pixels from y =
        // 76 end at 89, just inside the bar's height of 90.
        auto* pct = new QLabel(bar);
        pct->setObjectName(QStringLiteral("Label6_%1").arg(i));
        pct->setGeometry(0, 76, 13, 13);
        QFont f = pct->font();
        f.setPointSize(5);
        pct->setFont(f);
        Label6[static_cast<std::size_t>(i)] = pct;
    }

    // Simulated-draw display.
    const int predTop = barTop + 96;
    label(this, QStringLiteral("LabelPick"), QStringLiteral("机选:"), 8, predTop, 40);
    label(this, QStringLiteral("LabelPred"), QStringLiteral("预测:"), 8, predTop + 22, 40);
    // Sixteen columns match the largest front choice in the menu. These arrays count from 0, and
    // the last label ends at 50 + 15 * 26 + 24 = 464, clear of the back labels at 490.
    for (int i = 0; i < 16; ++i) {
        Label1[static_cast<std::size_t>(i)] =
            label(this, QStringLiteral("Label1_%1").arg(i), {}, 50 + i * 26, predTop, 24);
        Label2[static_cast<std::size_t>(i)] =
            label(this, QStringLiteral("Label2_%1").arg(i), {}, 50 + i * 26, predTop + 22, 24);
    }
    for (int i = 0; i < 8; ++i) {
        lblHou1[static_cast<std::size_t>(i)] =
            label(this, QStringLiteral("lblHou1_%1").arg(i), {}, 490 + i * 26, predTop, 24);
        lblHou2[static_cast<std::size_t>(i)] =
            label(this, QStringLiteral("lblHou2_%1").arg(i), {}, 490 + i * 26, predTop + 22, 24);
        // Eight back labels match the largest back choice, but only the first two are shown at the
        // start, as many as a single pick has.
        lblHou1[static_cast<std::size_t>(i)]->setVisible(i < 2);
        lblHou2[static_cast<std::size_t>(i)]->setVisible(i < 2);
    }

    // Commands.
    const int cmdTop = predTop + 48;
    ComSta = button(this, "ComSta", QStringLiteral("开始(&S)"), 8, cmdTop, 80);
    ComSpd = button(this, "ComSpd", QStringLiteral("暂停(&P)"), 92, cmdTop, 80);
    ComRst = button(this, "ComRst", QStringLiteral("重置(&T)"), 176, cmdTop, 80);
    // Start, pause and reset begin disabled, and buildMenus does the same to meuSta, meuSup and
    // meuRst; a change to one set needs the other.
    ComSta->setEnabled(false);
    ComSpd->setEnabled(false);
    ComRst->setEnabled(false);
    // Four captions of eight characters each share the rest of the row alike.
    Command44 = button(this, "Command44", QStringLiteral("删除最后一期历史(&D)"), 264, cmdTop, 128);
    Command48 = button(this, "Command48", QStringLiteral("前后历史分析窗口(&Y)"), 396, cmdTop, 128);
    Command9 = button(this, "Command9", QStringLiteral("前区历史分析窗口(&Y)"), 528, cmdTop, 128);
    Command10 = button(this, "Command10", QStringLiteral("后区历史分析窗口(&Y)"), 660, cmdTop, 128);

    // History grid and the history commands beside it.
    const int gridTop = cmdTop + 30;
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // With gridTop = 24 + 212 + 96 + 48 + 30 = 410, the height is 611 - 24 - 410 = 177. The grid
    // ends at 587, two pixels above the status bar at 589.
    MSFlexGrid1->setGeometry(8, gridTop, 560, kTop + kHeight - 24 - gridTop);
    MSFlexGrid1->verticalHeader()->setVisible(false);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(20);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both need the filter: a table view gets its key events itself, but mouse events arrive at
    // the viewport.
    MSFlexGrid1->installEventFilter(this);
    MSFlexGrid1->viewport()->installEventFilter(this);

    // The grid's own editing is switched off above. As a child of the viewport this box shares the
    // coordinates of the cells' visual rectangles and is clipped to the grid. Without the hide
    // below it would appear together with the window.
    Text1 = new plat::CellEditBox(MSFlexGrid1->viewport());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    Text1->installEventFilter(this);

    Command3 = button(this, "Command3", QStringLiteral("历史号码文件下载(&L)"), 576, gridTop, 210);
    Command4 = button(this, "Command4", QStringLiteral("读取历史最新文件(&N)"), 576, gridTop + 30, 210);
    cmdRead = button(this, "cmdRead", QStringLiteral("读取所有历史文件(&A)"), 576, gridTop + 60, 210);
    Command5 = button(this, "Command5", QStringLiteral("历史号码网上更新(&W)"), 576, gridTop + 90, 210);
    connect(Command44, &QPushButton::clicked, this, &Form1::Command44_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(cmdRead, &QPushButton::clicked, this, &Form1::cmdRead_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The window is a plain QWidget, so nothing places the status bar for it. Its top at 589 and
    // height of 22 end exactly at the window's 611.
    StatusBar1->setGeometry(0, kTop + kHeight - 22, kWidth, 22);
    for (int p = 1; p <= 3; ++p) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1_%1").arg(p));
        // Stretch factors 1, 1 and 2 give the third panel about half of the spare width.
        StatusBar1->addWidget(panel, p == 3 ? 2 : 1);
        StatusPanels[static_cast<std::size_t>(p)] = panel;
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
}

void Form1::buildMenus() {
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    // Placed by hand as an ordinary child; the height of 22 leaves two pixels above kTop.
    MenuBar->setGeometry(0, 0, kWidth, kTop - 2);

    // 摇奖控制
    meuCol = MenuBar->addMenu(QStringLiteral("摇奖控制(&O)"));
    meuCol->setObjectName(QStringLiteral("meuCol"));
    meuSta = item(meuCol, QStringLiteral("meuSta"), QStringLiteral("开始(&S)"));
    meuSup = item(meuCol, QStringLiteral("meuSup"), QStringLiteral("暂停(&P)"));
    meuRst = item(meuCol, QStringLiteral("meuRst"), QStringLiteral("重置(&T)"));
    meuSta->setEnabled(false);
    meuSup->setEnabled(false);
    meuRst->setEnabled(false);
    meuCol->addSeparator();
    meuSpd = meuCol->addMenu(QStringLiteral("稳定系数(&T)"));
    meuSpd->setObjectName(QStringLiteral("meuSpd"));
    // The empty first entry makes the index equal to the number in the action's name, so meuSpd1
    // reads 50 and meuSpd8 the infinite setting.
    const QStringList speedCaptions{{},
                                    QStringLiteral("50(&N)"),
                                    QStringLiteral("100(&O)"),
                                    QStringLiteral("200(&R)"),
                                    QStringLiteral("400(&U)"),
                                    QStringLiteral("600(&E)"),
                                    QStringLiteral("800(&I)"),
                                    QStringLiteral("1000(&H)"),
                                    QStringLiteral("无穷大(&I)"),
                                    QStringLiteral("1500(&V)"),
                                    QStringLiteral("2500(&W)"),
                                    QStringLiteral("4000(&T)"),
                                    QStringLiteral("6000(&X)")};
    // Item 8, the infinite setting, is added last behind a separator so that the finite values
    // rise from 50 to 6000. It keeps 8 as its name and array index.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 8}) {
        if (k == 8) meuSpd->addSeparator();
        QAction* a = item(meuSpd, QStringLiteral("meuSpd%1").arg(k), speedCaptions[k]);
        // Checkable gives the item a tick, but no QActionGroup is made here, so this loop does not
        // keep the ticks exclusive.
        a->setCheckable(true);
        meuSpdItems[static_cast<std::size_t>(k)] = a;
    }
    meuCol->addSeparator();
    meuExt = item(meuCol, QStringLiteral("meuExt"), QStringLiteral("退出软件(&Q)"));

    // 历史管理
    mnuHolmag = MenuBar->addMenu(QStringLiteral("历史管理(&H)"));
    mnuHolmag->setObjectName(QStringLiteral("mnuHolmag"));
    mnuRed = item(mnuHolmag, QStringLiteral("mnuRed"), QStringLiteral("整体读取历史号码文本(&R)"));
    mnuRead = item(mnuHolmag, QStringLiteral("mnuRead"), QStringLiteral("追加读取历史号码文本(&D)"));
    mnuLsApp = item(mnuHolmag, QStringLiteral("mnuLsApp"), QStringLiteral("手工追加最新历史号码(&A)"));
    mnuEdit = item(mnuHolmag, QStringLiteral("mnuEdit"), QStringLiteral("选择修改历史号码文本(&E)"));
    mnuHolmag->addSeparator();
    mnuNew = item(mnuHolmag, QStringLiteral("mnuNew"), QStringLiteral("历史号码文本下载更新(&N)"));
    mnuNewol = item(mnuHolmag, QStringLiteral("mnuNewol"), QStringLiteral("历史号码网上在线更新(&L)"));
    mnuSetDay = item(mnuHolmag, QStringLiteral("mnuSetDay"), QStringLiteral("历史号码更新检索年(&Y)"));
    mnuHolmag->addSeparator();
    mnuDelast = item(mnuHolmag, QStringLiteral("mnuDelast"), QStringLiteral("删除上次历史号码(&D)"));
    meuCln = item(mnuHolmag, QStringLiteral("meuCln"), QStringLiteral("清空历史号码列表(&C)"));
    connect(mnuRed, &QAction::triggered, this, &Form1::mnuRed_Click);
    connect(mnuRead, &QAction::triggered, this, &Form1::mnuRead_Click);
    connect(mnuLsApp, &QAction::triggered, this, &Form1::mnuLsApp_Click);
    connect(mnuEdit, &QAction::triggered, this, &Form1::mnuEdit_Click);
    connect(mnuNew, &QAction::triggered, this, &Form1::mnuNew_Click);
    connect(mnuNewol, &QAction::triggered, this, &Form1::mnuNewol_Click);
    connect(mnuSetDay, &QAction::triggered, this, &Form1::mnuSetDay_Click);
    connect(mnuDelast, &QAction::triggered, this, &Form1::mnuDelast_Click);
    connect(meuCln, &QAction::triggered, this, &Form1::meuCln_Click);

    // 组号方式
    mnuSl = MenuBar->addMenu(QStringLiteral("组号方式(&M)"));
    mnuSl->setObjectName(QStringLiteral("mnuSl"));
    meuAgn = mnuSl->addMenu(QStringLiteral("前区摇奖复选选择(&M)"));
    meuAgn->setObjectName(QStringLiteral("meuAgn"));
    mnuMilt = item(meuAgn, QStringLiteral("mnuMilt"), QStringLiteral("多注单选摇奖设置(&M)"));
    const char* const frontKeys = "VXSENTOWRFHI";
    for (int k = 5; k <= 16; ++k) {
        const QString caption = k == 5 ? QStringLiteral("5数单选(&%1)").arg(QLatin1Char(frontKeys[0]))
                                       : QStringLiteral("%1数复选(&%2)").arg(k).arg(QLatin1Char(frontKeys[k - 5]));
        QAction* a = item(meuAgn, QStringLiteral("meuDanxuan%1").arg(k), caption);
        a->setCheckable(true);
        meuDanxuan[static_cast<std::size_t>(k)] = a;
    }
    meuAgnHou = mnuSl->addMenu(QStringLiteral("后区摇奖复选选择(&B)"));
    meuAgnHou->setObjectName(QStringLiteral("meuAgnHou"));
    // Read at k - 2, seven letters serve 2 to 8. The caption for 2 spells its W out, so changing
    // the first letter here would not change it.
    const char* const backKeys = "WTUVXSE";
    for (int k = 2; k <= 8; ++k) {
        const QString caption = k == 2 ? QStringLiteral("2数单选(&W)")
                                       : QStringLiteral("%1数复选(&%2)").arg(k).arg(QLatin1Char(backKeys[k - 2]));
        QAction* a = item(meuAgnHou, QStringLiteral("meuDanxuanHou%1").arg(k), caption);
        a->setCheckable(true);
        meuDanxuanHou[static_cast<std::size_t>(k)] = a;
    }
    mnuDantuo = mnuSl->addMenu(QStringLiteral("前区摇奖胆拖选择(&T)"));
    mnuDantuo->setObjectName(QStringLiteral("mnuDantuo"));
    for (int k = 1; k <= 16; ++k) {
        QAction* a = item(mnuDantuo, QStringLiteral("mnuDtuo%1").arg(k), QStringLiteral("%1拖").arg(k));
        a->setCheckable(true);
        mnuDtuo[static_cast<std::size_t>(k)] = a;
    }
    mnuDantuoHou = mnuSl->addMenu(QStringLiteral("后区摇奖胆拖选择(&H)"));
    mnuDantuoHou->setObjectName(QStringLiteral("mnuDantuoHou"));
    for (int k = 1; k <= 8; ++k) {
        QAction* a = item(mnuDantuoHou, QStringLiteral("mnuDtuoHou%1").arg(k), QStringLiteral("%1拖").arg(k));
        a->setCheckable(true);
        mnuDtuoHou[static_cast<std::size_t>(k)] = a;
    }
    mnuSl->addSeparator();
    mnuLst = item(mnuSl, QStringLiteral("mnuLst"), QStringLiteral("复选组合排列(&L)"));
    mnuDtlst = item(mnuSl, QStringLiteral("mnuDtlst"), QStringLiteral("胆拖组合排列(&D)"));
    mnu8Lst = item(mnuSl, QStringLiteral("mnu8Lst"), QStringLiteral("前区6复式组合排列(&6)"));
    mnuDt8lst = item(mnuSl, QStringLiteral("mnuDt8lst"), QStringLiteral("前区胆拖6复式组合排列(&8)"));

    // 功能窗口
    meuWid = MenuBar->addMenu(QStringLiteral("功能窗口(&D)"));
    meuWid->setObjectName(QStringLiteral("meuWid"));
    meuAgarr = item(meuWid, QStringLiteral("meuAgarr"), QStringLiteral("摇奖排列组合(&A)"));
    mnuSy = item(meuWid, QStringLiteral("mnuSy"), QStringLiteral("前后历史分析(&S)"));
    mnuSyQian = item(meuWid, QStringLiteral("mnuSyQian"), QStringLiteral("前区历史分析(&F)"));
    mnuSyHou = item(meuWid, QStringLiteral("mnuSyHou"), QStringLiteral("后区历史分析(&B)"));
    meuRepot = item(meuWid, QStringLiteral("meuRepot"), QStringLiteral("盈亏报告(&R)"));

    // 用户设置
    mnuUser = MenuBar->addMenu(QStringLiteral("用户设置(&S)"));
    mnuUser->setObjectName(QStringLiteral("mnuUser"));
    meuBit = mnuUser->addMenu(QStringLiteral("彩票规则(&G)"));
    meuBit->setObjectName(QStringLiteral("meuBit"));
    mnuQianqu = meuBit->addMenu(QStringLiteral("前区(&F)"));
    mnuQianqu->setObjectName(QStringLiteral("mnuQianqu"));
    // Nine letters for pools of 28 to 36, read at k - 28: 35 takes index 7 and reads 35选5(&V). The
    // first number is the size of the pool, and 5 is how many are drawn from it.
    const char* const ruleKeys = "GCDOWTFVI";
    for (int k = 28; k <= 36; ++k) {
        QAction* a = item(mnuQianqu, QStringLiteral("meuS%1").arg(k),
                          QStringLiteral("%1选5(&%2)").arg(k).arg(QLatin1Char(ruleKeys[k - 28])));
        a->setCheckable(true);
        meuS[static_cast<std::size_t>(k)] = a;
    }
    mnuHouqu = meuBit->addMenu(QStringLiteral("后区(&B)"));
    mnuHouqu->setObjectName(QStringLiteral("mnuHouqu"));
    // Thirteen letters for pools of 12 to 24, read at k - 12, so 24 takes F at index 12.
    const char* const ruleKeysHou = "ETUVXSGNYOWRF";
    for (int k = 12; k <= 24; ++k) {
        QAction* a = item(mnuHouqu, QStringLiteral("meuSHou%1").arg(k),
                          QStringLiteral("%1选2(&%2)").arg(k).arg(QLatin1Char(ruleKeysHou[k - 12])));
        a->setCheckable(true);
        meuSHou[static_cast<std::size_t>(k)] = a;
    }
    meuPlc = item(mnuUser, QStringLiteral("meuPlc"), QStringLiteral("中奖规则(&P)"));
    mnuPtset = item(mnuUser, QStringLiteral("mnuPtset"), QStringLiteral("打印设置(&R)"));

    // 帮助
    mnuHelp = MenuBar->addMenu(QString::fromUtf8(common::kHelpMenuCaption));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    meuHelp = item(mnuHelp, QStringLiteral("meuHelp"), QStringLiteral("帮助文档(&H)"));
    meuDtl = item(mnuHelp, QStringLiteral("meuDtl"), QStringLiteral("使用说明(&T)"));
    meuAbt = item(mnuHelp, QStringLiteral("meuAbt"), QStringLiteral("关于软件(&B)"));
    mnuCont = item(mnuHelp, QStringLiteral("mnuCont"), QStringLiteral("联系作者(&C)"));
    mnuMsg = item(mnuHelp, QStringLiteral("mnuMsg"), QStringLiteral("给我留言(&L)"));
    mnuPage = item(mnuHelp, QStringLiteral("mnuPage"), QStringLiteral("软件服务网站(&P)"));
    mnuDmodn = item(mnuHelp, QStringLiteral("mnuDmodn"), QStringLiteral("演示教程下载(&D)"));

    // Hidden banker popups of the number boxes.
    mnuDt = new QMenu(QStringLiteral("胆拖模式"), this);
    mnuDt->setObjectName(QStringLiteral("mnuDt"));
    mnuDan = item(mnuDt, QStringLiteral("mnuDan"), QStringLiteral("胆-选择/取消"));
    mnuDtHou = new QMenu(QStringLiteral("胆拖模式"), this);
    mnuDtHou->setObjectName(QStringLiteral("mnuDtHou"));
    mnuDanHou = item(mnuDtHou, QStringLiteral("mnuDanHou"), QStringLiteral("胆-选择/取消"));
}

}  // namespace zonepick::Form1
