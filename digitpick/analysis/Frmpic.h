#pragma once
// The history analysis board of digitpick: a probability bar per position and
// digit, and under it a grid of the stored draws with the omission,
// appearance and selection rows. Picks made here go through the main
// window's board, so they keep to the game's shape and leave the main
// window's boxes and labels in step. Built afresh at every opening.

#include "common/analysis/probabilitybar.h"
#include "common/platform/alias.h"
#include "digitpick/analysis/boardfigures.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;

namespace common::platform {
class CellGridModel;
}
namespace digitpick::Frmmain {
class Frmmain;
}

namespace digitpick::analysis {

// The one toggle of every way of picking outside the main window: through the
// main window's board when there is one, else by the same rule on the state.
void togglePick(Frmmain::Frmmain* form, int p, int d);

class Frmpic : public QWidget {
    Q_OBJECT
public:
    explicit Frmpic(Frmmain::Frmmain* form, QWidget* parent = nullptr);
    ~Frmpic() override;

    // Builds bars, grid and menus from the history, the newest omission row and the pick.
    void Form_Load();
    // Every bar of the game's positions from DigitProbability and the pick.
    void FormPL();
    // The selection row from the pick.
    void Xuanzhe();
    // The appearance row over the draws with Idx above N.
    void CountDigitAtPosition(int N);

    // A click on the bar label of (Bt, Idxnum): the toggle, its bar and mark.
    void Clisksel(int Bt, int Idxnum);
    void CliskselPlus(int Bt, int Idxnum);
    void CliskselPP(int Bt, int Idxnum);
    void Label_Click(int p, int d);
    // The toggle by board index k (1..70); any other k, or a position the game
    // lacks, does nothing.
    void Picture1_Click(int k);

    // A release on the grid: the toggle of the current column, but on the
    // omission and appearance rows.
    void MSFlexGrid1_MouseUp(Qt::MouseButton Button);
    // Recount on the appearance row, issue lookup on the omission row.
    void MSFlexGrid1_DblClick();

    // Runs the board's menu item named `name`.
    void runMenuItem(const QString& name);

    const BoardFigures& board() const { return board_; }

    // [p][d], p = 1..7.
    std::array<std::array<common::ProbabilityBar*, 10>, 8> Picture{};
    std::array<std::array<common::BarLabel*, 10>, 8> Label{};
    std::array<QLabel*, 7> Label8{};
    QTableView* MSFlexGrid1 = nullptr;
    plat::CellGridModel* model = nullptr;
    QMenuBar* MenuBar = nullptr;
    std::map<QString, QMenu*> menus;
    std::map<QString, QAction*> items;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildBars(QWidget* panel);
    void buildMenus();
    void showGameShape();
    void paintBar(int p, int d);
    void sizeColumns();
    void recountByPrompt();
    void lookUpIssue();
    void frequencyPick(int position, bool high);

    QPointer<Frmmain::Frmmain> form_;
    BoardFigures board_;
    bool scrolled_ = false;
};

}  // namespace digitpick::analysis
