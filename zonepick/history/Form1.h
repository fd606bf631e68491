#pragma once
// The main window of zonepick: the typed-draw entry, the number panels, the
// probability bars of the simulated draw, the history grid and the menus.
// Other parts of the program add behaviour to the controls laid out here.

#include "zonepick/history/opendb.h"

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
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

namespace zonepick {

class HistoryGridModel;

class Form1 : public QWidget, public Form1Databases {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Opens the user's databases and loads the window. False means the fatal
    // database message was shown and the program must end.
    bool initialise();
    // The window's load: prompt, options, menus, boxes, figures and grid.
    void Form_Load();

    // History grid.
    void ShowHistoryGrid();
    void Showtextbox();
    void Unselect();
    // A key typed on the grid (Enter, a digit, Tab).
    void BeginCellEdit(int key, const QString& text = {});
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

    QMenuBar* menuBar() const { return MenuBar; }

    // Window state shared with the other parts of the main window.
    int SearchYears = 6;
    int StabilityCoefficient = 30000;
    long StabilityThreshold = 30000;
    int ImportEndRow = 0;
    bool ShiftHeld = false;

    // Controls, by their design names. Arrays keep the designed indexes.
    QMenuBar* MenuBar = nullptr;
    std::array<QLabel*, 2> Label12{};
    std::array<QLineEdit*, 8> MaskEdBox1{};  // 1..7
    QLabel* Label18 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    std::array<QCheckBox*, 37> Command1{};  // 1..36
    std::array<QCheckBox*, 25> Command2{};  // 1..24
    QLabel *Label5 = nullptr, *Label19 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    QPushButton *Command41 = nullptr, *Command42 = nullptr, *Command45 = nullptr;
    QPushButton *Command7 = nullptr, *Command6 = nullptr, *Command8 = nullptr;
    std::array<QFrame*, 51> Picture2{};  // 1..50: front 1..35, back 36..50
    std::array<QLabel*, 51> Label6{};
    std::array<QLabel*, 16> Label1{};
    std::array<QLabel*, 16> Label2{};
    std::array<QLabel*, 8> lblHou1{};
    std::array<QLabel*, 8> lblHou2{};
    QPushButton *ComSta = nullptr, *ComSpd = nullptr, *ComRst = nullptr;
    QPushButton *Command44 = nullptr, *Command48 = nullptr, *Command9 = nullptr, *Command10 = nullptr;
    QPushButton *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr, *cmdRead = nullptr;
    QTableView* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 4> StatusPanels{};  // panels 1..3
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // Menus.
    QMenu *meuCol = nullptr, *meuSpd = nullptr, *mnuHolmag = nullptr, *mnuUser = nullptr, *meuBit = nullptr;
    QMenu *mnuQianqu = nullptr, *mnuHouqu = nullptr, *mnuSl = nullptr, *meuAgn = nullptr, *meuAgnHou = nullptr;
    QMenu *mnuDantuo = nullptr, *mnuDantuoHou = nullptr, *meuWid = nullptr, *mnuHelp = nullptr;
    QMenu *mnuDt = nullptr, *mnuDtHou = nullptr;
    QAction *meuSta = nullptr, *meuSup = nullptr, *meuRst = nullptr, *meuExt = nullptr;
    std::array<QAction*, 13> meuSpdItems{};  // meuSpd1..meuSpd12
    std::array<QAction*, 37> meuS{};         // 28..36
    std::array<QAction*, 25> meuSHou{};      // 12..24
    std::array<QAction*, 17> meuDanxuan{};   // 5..16
    std::array<QAction*, 9> meuDanxuanHou{}; // 2..8
    std::array<QAction*, 17> mnuDtuo{};      // 1..16
    std::array<QAction*, 9> mnuDtuoHou{};    // 1..8
    QAction *mnuMilt = nullptr, *mnuLst = nullptr, *mnuDtlst = nullptr, *mnu8Lst = nullptr, *mnuDt8lst = nullptr;
    QAction *mnuRed = nullptr, *mnuRead = nullptr, *mnuLsApp = nullptr, *mnuEdit = nullptr, *mnuNew = nullptr;
    QAction *mnuNewol = nullptr, *mnuSetDay = nullptr, *mnuDelast = nullptr, *meuCln = nullptr;
    QAction *meuAgarr = nullptr, *mnuSy = nullptr, *mnuSyQian = nullptr, *mnuSyHou = nullptr, *meuRepot = nullptr;
    QAction *meuPlc = nullptr, *mnuPtset = nullptr;
    QAction *meuHelp = nullptr, *meuDtl = nullptr, *meuAbt = nullptr, *mnuCont = nullptr, *mnuMsg = nullptr;
    QAction *mnuPage = nullptr, *mnuDmodn = nullptr;
    QAction *mnuDan = nullptr, *mnuDanHou = nullptr;

    HistoryGridModel* gridModel() const { return gridModel_; }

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void failLoad();
    // Current cell of the grid as (draw row, column); row 0 when none.
    int currentDrawRow() const;
    int currentColumn() const;
    void setCurrentCell(int drawRow, int column);

    HistoryGridModel* gridModel_ = nullptr;
    int editRow_ = 0;
    int editColumn_ = 0;
};

}  // namespace zonepick
