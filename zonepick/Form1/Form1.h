#pragma once
// The main window of zonepick: the typed-draw entry, the number panels, the
// probability bars of the simulated draw, the history grid and the menus.
// Other parts of the program add behaviour to the controls laid out here.

#include "zonepick/history/opendb.h"
#include "zonepick/picking/rotationdb.h"
#include "zonepick/picking/simdraw.h"

#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;

namespace common {
inline namespace shell {
class frmXhfw;
}  // namespace shell
}  // namespace common

namespace zonepick::session {
enum class ChildWindow;
}  // namespace zonepick::session

namespace zonepick::history {
class HistoryGridModel;
}  // namespace zonepick::history

namespace zonepick::Form1 {

class Form1 : public QWidget, public history::Form1Databases {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Opens the user's databases and loads the window. False means the fatal
    // database message was shown and the program must end.
    bool initialise();
    // The window's load: prompt, options, menus, boxes, figures and grid.
    void Form_Load();

    // History grid.
    void ShowHistoryGrid();
    // Sizes the grid's columns to their texts in the grid's current fonts.
    void SizeHistoryGridColumns();
    void Showtextbox();
    void Unselect();
    // A key typed on the grid (Enter, a digit, Tab).
    void BeginCellEdit(int key, const QString &text = {});
    // Enter / Tab / Up / Down in the edit box; false when the entry was refused.
    bool CommitCellEdit(int key);
    void DropCellEdit();

    // Deleting and clearing.
    void Clear();
    void UpdateNextIssuePrompt();
    void UpdateHistoryCommands();
    bool SaveHistoryText();
    // Grid, prompt and commands after the stored history changed elsewhere.
    void RefreshHistoryView();

    // shell menus and orderly exit (zonepick/Form1/Form1_shell.cpp)
    void connectShellMenus();
    void Form_Unload();
    QAction *mnuName = nullptr;

    // typed draw entry
    // Seven two-digit boxes: a complete box passes the focus on; a change of
    // box 7 stores the draw unless nothing was typed since the last one.
    void MaskEdBox1_Change(int index);
    void MaskEdBox1_KeyPress(int index, int key);
    // Box `index` was left with Tab: the leading-zero advice when it is half typed.
    void MaskEdBox1_LostFocus(int index);
    void TypedDrawEntry();
    void ClearTypedBoxes();
    void connectTypedEntry();
    bool DrawStored = false;

    QMenuBar *menuBar() const { return MenuBar; }

    // Window state shared with the other parts of the main window.
    int SearchYears = 6;
    int StabilityCoefficient = 30000;
    long StabilityThreshold = 30000;
    int ImportEndRow = 0;
    bool ShiftHeld = false;

    // Controls, by their design names. Arrays keep the designed indexes.
    QMenuBar *MenuBar = nullptr;
    std::array<QLabel *, 2> Label12{};
    std::array<QLineEdit *, 8> MaskEdBox1{};  // 1..7
    QLabel *Label18 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QGroupBox *Frame4 = nullptr;
    std::array<QCheckBox *, 37> Command1{};  // 1..36
    std::array<QCheckBox *, 25> Command2{};  // 1..24
    QLabel *Label5 = nullptr, *Label19 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    QPushButton *Command41 = nullptr, *Command42 = nullptr, *Command45 = nullptr;
    QPushButton *Command7 = nullptr, *Command6 = nullptr, *Command8 = nullptr;
    std::array<QFrame *, 51> Picture2{};  // 1..50: front 1..35, back 36..50
    std::array<QLabel *, 51> Label6{};
    std::array<QLabel *, 16> Label1{};
    std::array<QLabel *, 16> Label2{};
    std::array<QLabel *, 8> lblHou1{};
    std::array<QLabel *, 8> lblHou2{};
    QPushButton *ComSta = nullptr, *ComSpd = nullptr, *ComRst = nullptr;
    QPushButton *Command44 = nullptr, *Command48 = nullptr, *Command9 = nullptr, *Command10 = nullptr;
    QPushButton *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr, *cmdRead = nullptr;
    QTableView *MSFlexGrid1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 4> StatusPanels{};  // panels 1..3
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;

    // Menus.
    QMenu *meuCol = nullptr, *meuSpd = nullptr, *mnuHolmag = nullptr, *mnuUser = nullptr, *meuBit = nullptr;
    QMenu *mnuQianqu = nullptr, *mnuHouqu = nullptr, *mnuSl = nullptr, *meuAgn = nullptr, *meuAgnHou = nullptr;
    QMenu *mnuDantuo = nullptr, *mnuDantuoHou = nullptr, *meuWid = nullptr, *mnuHelp = nullptr;
    QMenu *mnuDt = nullptr, *mnuDtHou = nullptr;
    QAction *meuSta = nullptr, *meuSup = nullptr, *meuRst = nullptr, *meuExt = nullptr;
    std::array<QAction *, 13> meuSpdItems{};   // meuSpd1..meuSpd12
    std::array<QAction *, 37> meuS{};          // 28..36
    std::array<QAction *, 25> meuSHou{};       // 12..24
    std::array<QAction *, 17> meuDanxuan{};    // 5..16
    std::array<QAction *, 9> meuDanxuanHou{};  // 2..8
    std::array<QAction *, 17> mnuDtuo{};       // 1..16
    std::array<QAction *, 9> mnuDtuoHou{};     // 1..8
    QAction *mnuMilt = nullptr, *mnuLst = nullptr, *mnuDtlst = nullptr, *mnu8Lst = nullptr, *mnuDt8lst = nullptr;
    QAction *mnuRed = nullptr, *mnuRead = nullptr, *mnuLsApp = nullptr, *mnuEdit = nullptr, *mnuNew = nullptr;
    QAction *mnuNewol = nullptr, *mnuSetDay = nullptr, *mnuDelast = nullptr, *meuCln = nullptr;
    QAction *meuAgarr = nullptr, *mnuSy = nullptr, *mnuSyQian = nullptr, *mnuSyHou = nullptr, *meuRepot = nullptr;
    QAction *meuPlc = nullptr, *mnuPtset = nullptr;
    QAction *meuHelp = nullptr, *meuDtl = nullptr, *meuAbt = nullptr, *mnuCont = nullptr, *mnuMsg = nullptr;
    QAction *mnuPage = nullptr, *mnuDmodn = nullptr;
    QAction *mnuDan = nullptr, *mnuDanHou = nullptr;

    // ---- number picking and simulated draw (zonepick/picking/Form1_*.cpp)
    void Zhushu(int intA, int intB, int intC, int intD);
    void cmdClk(int Index);
    void cmdClkHou(int Index);
    void Dantuomnu();
    void DantuomnuHou();
    // A box released with `button`: left toggles, right pops up the banker menu.
    void Command1_MouseUp(int Index, Qt::MouseButton button);
    void Command2_MouseUp(int Index, Qt::MouseButton button);
    // How the banker popups are shown; tests replace it.
    std::function<void(QMenu *)> popupMenu;
    // The simulated draw's random source; tests seed it.
    picking::SimRandom &simRandom() { return simRandom_; }
    common::frmXhfw *rangeDialog() const { return xhfw_; }

    // Simulated-draw figures and the picking state of the window.
    picking::SimZone Sim, SimHou;
    int SimRunCount = 0;
    int FrontMultipleSize = 0, BackMultipleSize = 0;
    bool DantuoMenuOpened = false, DantuoHouMenuOpened = false;
    picking::RotationDbHolder RotationMatrixDb;
    QString RotationTablePrefix;

    QMenu *mnuSelect = nullptr, *mnuQupc = nullptr, *mnuHupc = nullptr;
    QMenu *mnuRt = nullptr, *mnuQnjz = nullptr, *mnuDtxj = nullptr, *mnuFuxj = nullptr;
    QAction *mnuHihg = nullptr, *mnuLow = nullptr, *mnuYHigh = nullptr, *mnuYLow = nullptr;
    QAction *mnuHihgHou = nullptr, *mnuLowHou = nullptr, *mnuYHighHou = nullptr, *mnuYLowHou = nullptr;
    QAction *mnuCall = nullptr, *mnuSave = nullptr, *mnuCallAdd = nullptr, *mnusltmoban = nullptr;
    std::array<QAction *, 23> meuRt{};  // 9..22
    QAction *mnuRt22 = nullptr, *mnuRt33 = nullptr, *mnuRt43 = nullptr, *mnuRt44 = nullptr, *mnuRt53 = nullptr,
            *mnuRt54 = nullptr;
    std::array<QAction *, 6> mnuZb{};  // 3..5
    QAction *F6RT44 = nullptr, *F6RT54 = nullptr, *F6RT55 = nullptr, *F6RT64 = nullptr, *F6RT65 = nullptr,
            *F6RT76 = nullptr;
    QAction *mnuCallfd = nullptr, *mnuCallfd6 = nullptr, *mnuCallRote = nullptr, *mnuCallZhmb = nullptr;
    QAction *mnuRdtxt = nullptr, *mnuCatxt = nullptr, *mnufsInq = nullptr, *mnuMbInq = nullptr;
    QAction *mnuzhInq = nullptr, *mnuRtInq = nullptr, *mnuTxInq = nullptr;
    QFrame *RedLine = nullptr;

    history::HistoryGridModel *gridModel() const { return gridModel_; }

public slots:
    void Command44_Click();
    void mnuDelast_Click();
    void meuCln_Click();
    // History text, imports, update and downloads.
    void mnuRed_Click();
    void cmdRead_Click();
    void mnuRead_Click();
    void Command4_Click();
    void mnuLsApp_Click();
    void mnuEdit_Click();
    void mnuNew_Click();
    void Command3_Click();
    void mnuNewol_Click();
    void Command5_Click();
    void mnuSetDay_Click();
    // Number panels.
    void mnuDan_Click();
    void mnuDanHou_Click();
    void Command41_Click();
    void Command42_Click();
    void Command45_Click();
    void Command7_Click();
    void Command6_Click();
    void Command8_Click();
    void meuAgn_Click();
    // Game rules and the simulated draw.
    void meuS_Click(int Index);
    void meuSHou_Click(int Index);
    void meuSpd_Click(int item);
    void meuDanxuan_Click(int Index);
    void meuDanxuanHou_Click(int Index);
    void mnuMilt_Click();
    void ComSta_Click();
    void meuSta_Click();
    void ComSpd_Click();
    void meuSup_Click();
    void ComRst_Click();
    void meuRst_Click();
    void meuAgarr_Click();
    void mnuDtuo_Click(int Index);
    void mnuDtuoHou_Click(int Index);
    void mnuDantuo_Click();
    void mnuDantuoHou_Click();
    void mnuSl_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    // Frequency, omission, saved and template picks.
    void mnuHihg_Click();
    void mnuLow_Click();
    void mnuHihgHou_Click();
    void mnuLowHou_Click();
    void mnuYHigh_Click();
    void mnuYLow_Click();
    void mnuYHighHou_Click();
    void mnuYLowHou_Click();
    void mnuSave_Click();
    void mnuCall_Click();
    void mnuCallAdd_Click();
    void mnusltmoban_Click();
    // Rotation matrices, lists, text bets and prize checks.
    void mnuRt_Click();
    void meuRt_Click(int Index);
    void mnuQnjz_Click();
    void mnuDtxj_Click();
    void mnuFuxj_Click();
    void mnuRtSuper_Click(int code);
    void mnuZb_Click(int Index);
    void F6RT_Click(int code);
    void mnuLst_Click();
    void mnuDtlst_Click();
    void mnu8Lst_Click();
    void mnuDt8lst_Click();
    void mnuCallfd_Click();
    void mnuCallfd6_Click();
    void mnuCallRote_Click();
    void mnuCallZhmb_Click();
    void mnuCatxt_Click();
    void mnufsInq_Click();
    void mnuMbInq_Click();
    void mnuzhInq_Click();
    void mnuRtInq_Click();
    void mnuTxInq_Click();
    void mnuRdtxt_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
    void buildMenus();
    // Picking: menus and connections, panel display, shared steps.
    void buildPicking();
    void showZone(bool front);
    void afterPickChange(bool front);
    void frequencyPick(bool front, bool high);
    void omissionPick(bool front, bool high);
    void applySavedSet(int idx, bool add);
    void clearSimZone(bool front);
    void applyDragSize(bool front, int k);
    void applyZoneSize(bool front, int n);
    void applyPredictionSize(bool front, int k);
    void setSizeControls(bool ready);
    void loadBankerStability();
    void openPickList(session::ChildWindow window, bool bothZones);
    void openPredictionList(session::ChildWindow window);
    void predictionFromPicks(bool front, int k);
    void dropSeriesResult();
    void stopSimByPanel();
    void stopSim();
    void haltSim();
    void finishRun();
    void showSimZone(bool front);
    void refreshSizeBetCount();
    void setStartControls();
    bool drawRunning() const;
    // Current cell of the grid as (draw row, column); row 0 when none.
    int currentDrawRow() const;
    int currentColumn() const;
    void setCurrentCell(int drawRow, int column);

    history::HistoryGridModel *gridModel_ = nullptr;
    int editRow_ = 0;
    int editColumn_ = 0;
    picking::SimRandom simRandom_{std::random_device{}()};
    common::frmXhfw *xhfw_ = nullptr;
};

}  // namespace zonepick::Form1
