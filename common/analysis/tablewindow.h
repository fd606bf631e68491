#pragma once
// common/analysis/: the analysis windows both programs show and the counting
// behind them: the table windows and their sheets, the strip, trend and
// distribution charts, the parameter list, the probability bar, the
// co-occurrence window and the draw counts. It uses filters/ and what lies
// below.
//
// The frame of the table windows: one grid showing a TableSheet, its two
// header rows fixed above the rows (shown as the grid's two-line header) and
// its issue column fixed at the left, coloured cells, and a right-click menu
// whose one item copies the grid with its colours into Print.xlsx. The
// window knows neither program: its content comes from a table builder and
// the folder of the copy from `exportFolder`.

#include "common/analysis/tablesheet.h"
#include "common/base/printexport.h"
#include "common/platform/alias.h"

#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTableView;

namespace common::platform {
class CellGridModel;
}

namespace common {
inline namespace analysis {

class TableWindow : public QWidget {
    Q_OBJECT
public:
    explicit TableWindow(QWidget* parent = nullptr);
    ~TableWindow() override;

    // Shows `sheet`, its columns as wide as designed or as their texts need;
    // with `toEnd` the grid opens scrolled to its last row.
    void showSheet(TableSheet sheet, bool toEnd);
    const TableSheet& sheet() const { return sheet_; }
    void setGridFontPoints(double points);

    // The right button pops up mnuMlp wherever it is pressed on the grid;
    // other buttons do nothing.
    void MSFlexGrid1_MouseDown(Qt::MouseButton Button);
    void mnuPrint_Click();
    // Copies every cell with its text and colour into Print.xlsx in
    // exportFolder(), opens it, or tells why it could not.
    PrintExport ExportGridToExcel();

    // True when the grid shows its last row with rows above it out of view.
    bool scrolledToEnd() const;

    QTableView* MSFlexGrid1 = nullptr;
    plat::CellGridModel* model = nullptr;
    QMenu* mnuMlp = nullptr;
    QAction* mnuPrint = nullptr;
    // How the pop-up is shown; tests replace it.
    std::function<void(QMenu*)> popupMenu;
    std::function<QString()> exportFolder;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void sizeColumns();
    void scrollWhenLaidOut();
    void scrollWhenShown();

    TableSheet sheet_;
    bool toEnd_ = false;
    bool scrollPending_ = false;
};

}  // namespace analysis
}  // namespace common
