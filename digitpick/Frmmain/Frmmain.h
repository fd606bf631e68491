#pragma once
// The main window of digitpick: the history grid with the typed-draw entry
// on the left, the selection board of positions by digits on the right, and
// the menus. Its initialisation opens the user's databases and loads the
// history; its load reads the user's options and game shape and shows them.
// The windows its commands open are registered by the frame.

#include "common/platform/alias.h"
#include "digitpick/history/opendb.h"

#include <QWidget>

#include <array>

class QAction;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;

namespace common {
inline namespace shell {
class frmXhfw;
}  // namespace shell
}  // namespace common
namespace common::platform {
class CellGridModel;
}

namespace digitpick::Frmmain {

class Frmmain : public QWidget, public history::MainDatabases {
    Q_OBJECT
public:
    explicit Frmmain(QWidget* parent = nullptr);
    ~Frmmain() override;

    // Form_Initialize, then Form_Load. False means the fatal database message
    // was shown and the program must end.
    bool initialise();
    // Reads the user's game shape, opens the user's databases and loads the
    // history (also after a download replaced the history database). False
    // as above.
    bool Form_Initialize();
    // Options, game shape, next issue, figures, boxes and grid; runs again
    // after the history changed.
    void Form_Load();
    // The chosen digits of positions 1..7 into Label200 (the board's texts).
    void FormPL();
    // Commands and boxes that depend on the history: enabled while it holds a draw.
    void UpdateHistoryCommands();

    // History grid.
    plat::CellGridModel* gridModel() const { return gridModel_; }
    // The grid cut to its heading row (a history that cannot be shown).
    bool gridShowsHeaderOnly() const { return headerOnly_; }

    // Main-window state of the history routines.
    int SearchYears = 3;
    int ImportEndRow = 0;

    // ---- history: digitpick/history/Frmmain_*.cpp ----
    // Label, grid and commands after the stored history changed.
    void RefreshHistoryView();
    bool SaveHistoryText();
    // Grid editing: a key typed on the grid (Enter, a digit, Tab), the box
    // over the current cell, and its commit (false when refused).
    void BeginCellEdit(int key, const QString& text = {});
    void Showtextbox();
    void Unselect();
    bool CommitCellEdit(int key);
    void DropCellEdit();
    bool ShiftHeld = false;
    // Typed entry: the text of box `index` (1..7) changed.
    void MaskEdBox1_Change(int index);
    void ClearEntryBoxes();

    // ---- controls: history side ----
    std::array<QLabel*, 2> Label12{};        // [1]: the next issue
    std::array<QLineEdit*, 8> MaskEdBox1{};  // 1..7: one digit each
    QPushButton* Command53 = nullptr;        // online update
    QPushButton* cmdRead = nullptr;          // read the history text
    QPushButton* CmdDellst = nullptr;        // delete the last draw
    QPushButton* CmdHtyals = nullptr;        // history analysis
    QTableView* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;  // the grid's edit box

    // ---- controls: selection board, one row per position ----
    std::array<QLabel*, 7> Label1{};  // [p - 1]: "第 p 位"
    std::array<QPushButton*, 10> Command1{}, Command2{}, Command3{}, Command4{}, Command5{}, Command6{},
        Command7{};  // digit boxes 0..9 of positions 1..7
    std::array<QPushButton*, 13> command11{}, command12{}, command13{}, command14{}, command15{}, command16{},
        command17{};                    // [10] invert, [12] all, [11] clear
    std::array<QLabel*, 8> Label200{};  // 1..7: the chosen digits
    // Position p's boxes and buttons (p = 1..7).
    std::array<QPushButton*, 10>& digitBoxes(int p);
    std::array<QPushButton*, 13>& bulkButtons(int p);
    // Whether the board row and entry box of position p show.
    bool positionShown(int p) const;

    // ---- menus ----
    QMenuBar* menuBar = nullptr;
    QMenu* mnuHolmag = nullptr;
    QAction *mnuLsApp = nullptr, *mnuDelast = nullptr, *meuCln = nullptr, *mnuRed = nullptr, *mnuRead = nullptr,
            *mnuEdit = nullptr, *mnuNew = nullptr, *mnuNewol = nullptr;
    QMenu* mnuSelect = nullptr;
    QMenu* mnuHihg = nullptr;
    QMenu* mnuLow = nullptr;
    std::array<QAction*, 8> Gao{};  // [1..7] positions, [0] Gaoge (every position)
    std::array<QAction*, 8> Di{};   // [1..7] positions, [0] Dige
    QAction *mnuYHigh = nullptr, *mnuYLow = nullptr, *mnuSave = nullptr, *mnuCall = nullptr, *mnuCallAdd = nullptr,
            *mnusltmoban = nullptr;
    QMenu* mnuWindows = nullptr;
    QAction *mnuSy = nullptr, *meuYk = nullptr, *mnuzhInq = nullptr, *mnuMbInq = nullptr, *mnuCallfd = nullptr,
            *mnuCallZhmb = nullptr, *mnuRdtxt = nullptr, *mnuCatxt = nullptr;
    QMenu* mnuUser = nullptr;
    QAction *mnuName = nullptr, *mnuShape = nullptr, *meuReg = nullptr, *mnuSetDay = nullptr, *mnuPtset = nullptr;
    QMenu* mnuHelpMenu = nullptr;
    QAction *meuHelp = nullptr, *mnuCont = nullptr, *mnuMsg = nullptr, *mnuPage = nullptr;

public slots:
    // Handlers other windows run by name.
    void Command53_Click();
    void mnuSetDay_Click();
    void mnuLsApp_Click();
    // The game shape, while the history is empty.
    void mnuShape_Click();
    void CmdHtyals_Click();
    // The issue of draw row `row` becomes the history grid's current cell.
    void ShowHistoryRow(int row);
    // History commands.
    void CmdDellst_Click();
    void mnuDelast_Click();
    void meuCln_Click();
    void Clear();
    void mnuRed_Click();
    void cmdRead_Click();
    void mnuRead_Click();
    void mnuEdit_Click();
    void mnuNew_Click();
    void mnuNewol_Click();

    // ---- selection board and picks (digitpick/Frmmain/Frmmain_picks.cpp) ----
    // The toggle of digit Idxnum at position Bt, for every way of picking: a
    // chosen digit goes, an unchosen one comes when the game takes it.
    void Clisksel(int Bt, int Idxnum);
    // The same from the board's own boxes.
    void CliskselCmd(int Bt, int Idxnum);
    // Invert (10), clear (11) or select all (12) of position Bt.
    void Selagan(int Bt, int Idxnum);
    void Gao1_Click();
    void Gao2_Click();
    void Gao3_Click();
    void Gao4_Click();
    void Gao5_Click();
    void Gao6_Click();
    void Gao7_Click();
    void Gaoge_Click();
    void Di1_Click();
    void Di2_Click();
    void Di3_Click();
    void Di4_Click();
    void Di5_Click();
    void Di6_Click();
    void Di7_Click();
    void Dige_Click();
    void mnuYHigh_Click();
    void mnuYLow_Click();
    void mnuSave_Click();
    void mnuCall_Click();
    void mnuCallAdd_Click();
    void mnusltmoban_Click();
    // mnuRdtxt: bets of a text file into the list zuheRead.
    void ReadCombinationText();

public:
    // Boxes, texts and labels of the board as DigitSelection holds them.
    void refreshBoard();
    // The range dialog of the frequency picks, kept with its last entries.
    common::frmXhfw* frmXhfw() const { return xhfw_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHistorySide(QWidget* side);
    void buildBoard(QGroupBox* board);
    void buildMenus();
    void ShowHistoryGrid(bool headerOnly);
    // Picking: menu and board connections, the board after a shape change, the picks.
    void wirePicking();
    void applyShapeToBoard();
    void frequencyPick(int position, bool high);
    void omissionPick(bool high);
    void recallSavedSet(bool add);
    void connectHistoryCommands();

    int editRow_ = 0;
    int editColumn_ = 0;
    bool emptyingBoxes_ = false;

    plat::CellGridModel* gridModel_ = nullptr;
    common::frmXhfw* xhfw_ = nullptr;
    bool headerOnly_ = false;
};

}  // namespace digitpick::Frmmain
