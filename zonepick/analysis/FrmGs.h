#pragma once
// The follow and jump statistics window: how often each number was drawn
// FollowStep + 1 draws after a draw holding each other number, the rows of
// the draw the next one will follow with their totals, and, on the front
// table, a marks row to pick from: a release on a number's column picks it,
// the right button offers the banker toggle. The table is built once, at
// load, from the zone and step of that moment.

#include "zonepick/analysis/followgrid.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTableView;

namespace zonepick::Form1 {
class Form1;
}

namespace zonepick::analysis {

class FrmGs : public QWidget {
    Q_OBJECT
public:
    // `form`: the main window the picks go through; nullptr leaves them to the process state.
    explicit FrmGs(Form1::Form1* form, QWidget* parent = nullptr);
    ~FrmGs() override;

    // Builds the table for AnalysisZone and FollowStep.
    void Form_Load();
    // Rebuilds the pick lists ascending and redraws the marks here and in the
    // open history windows.
    void Form_Activate();
    // A release on the grid: the click rule on the current cell's column.
    void MSFlexGrid1_MouseUp(Qt::MouseButton Button);
    // The banker toggle of the last clicked number.
    void munDan_Click();

    const FollowGrid& table() const { return grid_; }

    QTableView* MSFlexGrid1 = nullptr;
    plat::CellGridModel* model = nullptr;
    QMenu* mnuDt = nullptr;
    QAction* munDan = nullptr;
    // How the banker pop-up is shown; tests replace it.
    std::function<void(QMenu*)> popupMenu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshMarks();
    void scrollToLastRows();
    bool pickable(int n) const;

    QPointer<Form1::Form1> form_;
    FollowGrid grid_;
    bool scrolled_ = false;
    bool watchingFrame_ = false;
};

}  // namespace zonepick::analysis
