#pragma once
// What the three history analysis windows (frmpic, frmpicHou, frmpicQian)
// have in common: per zone a probability panel (caption, bar and value label
// per number) and a history grid with its omission, appearance and selection
// rows; picking by clicks on the value labels and the selection row, the
// banker pop-up, the recount and issue lookup on the front grid, and a menu
// bar built from the window's menu table. Picks go through the main window's
// own pick members, so a pick made here leaves the same state, controls and
// bet count as one made in the main window.

#include "common/analysis/probabilitybar.h"
#include "zonepick/analysis/analysismenus.h"
#include "zonepick/analysis/historyfigures.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;

namespace zonepick::Form1 {
class Form1;
}

namespace zonepick::analysis {

struct ZoneParts {
    GridZone zone = GridZone::Front;
    bool present = false;
    QGroupBox* frame = nullptr;
    int slotCount = 0;                   // slots 1..slotCount
    std::array<QLabel*, 37> captions{};  // "01概率:"
    std::array<common::ProbabilityBar*, 37> bars{};
    std::array<QLabel*, 37> values{};  // the figure, over the bar; the click target
    QTableView* grid = nullptr;
    plat::CellGridModel* model = nullptr;
    HistoryGridFigures figures;
    QMenu* popup = nullptr;     // mnuDt / mnuDtHou
    QAction* toggle = nullptr;  // munDan / munDanHou
};

class HistoryWindowBase : public QWidget {
    Q_OBJECT
public:
    ~HistoryWindowBase() override;

    HistoryKind kind() const { return kind_; }
    // Loads the history into memory when it is not loaded yet.
    void Form_Initialize();
    // Builds grids and panels from the history, the omission tables, the
    // figures and the picks; rebuilds the pick lists in ascending order.
    void Form_Load();

    // The number click of a zone: the left button toggles n as chosen, the
    // right one pops up the banker menu; numbers outside the zone are ignored.
    void numberClick(GridZone z, int n, Qt::MouseButton button);
    // The banker toggle of the zone's last clicked number.
    void bankerToggle(GridZone z);
    // A release on the grid: on the selection row, the number click of its column.
    void gridMouseUp(GridZone z, Qt::MouseButton button);
    // A double-click on the front grid: the issue lookup on the omission row,
    // the appearance recount on any other row.
    void gridDoubleClick(GridZone z);
    // Pick lists rebuilt ascending from the flags; marks and colours redrawn.
    void drawSelectionMarks(GridZone z);
    // Marks and caption colours redrawn from the picks as they stand.
    void showPicks(GridZone z);
    // The appearance row over the draws after the k-th.
    void recountAppearances(GridZone z, int k);
    // Runs the menu item of the window's table named `name`.
    void runMenuItem(const QString& name);

    ZoneParts& parts(GridZone z) { return z == GridZone::Front ? front_ : back_; }
    const ZoneParts& parts(GridZone z) const { return z == GridZone::Front ? front_ : back_; }

    QMenuBar* MenuBar = nullptr;
    std::map<QString, QMenu*> menus;    // top-level and sub menus by name
    std::map<QString, QAction*> items;  // menu items by name
    // How the banker pop-ups are shown; tests replace it.
    std::function<void(QMenu*)> popupMenu;

protected:
    HistoryWindowBase(HistoryKind kind, Form1::Form1* form, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildZone(ZoneParts& p, GridZone z, QWidget* panelParent);
    void buildMenus();
    void refreshMenuEnabling();
    void loadZone(ZoneParts& p);
    void scrollToNewest();
    void runPick(PickCommand c);
    void recountByPrompt(ZoneParts& p);
    void lookUpIssue(ZoneParts& p);
    int zoneSize(GridZone z) const;
    state::PickSet& pickSet(GridZone z);

    HistoryKind kind_;
    QPointer<Form1::Form1> form_;
    ZoneParts front_, back_;
    bool scrolled_ = false;
};

}  // namespace zonepick::analysis
