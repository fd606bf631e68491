#pragma once
// A grid whose cells are computed when the view asks for them, with a text,
// a text colour and a background colour per cell: the stand-in for a grid
// control filled cell by cell, without a stored item per cell. Coordinates
// are the control's: row 0 and column 0 are the fixed header row and column
// and show as the view's headers, so they stay in view while the cells scroll;
// rows 1.. and columns 1.. are the cells.

#include <QAbstractTableModel>
#include <QColor>
#include <QLineEdit>
#include <QString>

#include <functional>
#include <optional>

#include "common/platform/alias.h"

class QTableView;

namespace common::platform {

struct GridCell {
    QString text;
    QColor foreground;  // invalid: the view's colour
    QColor background;  // invalid: the view's colour
};

class CellGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell at (row, col), fixed row and column included; called for
    // visible cells only, so it must be cheap and must not touch a database.
    using CellFunction = std::function<GridCell(int row, int col)>;

    explicit CellGridModel(QObject* parent = nullptr);

    // `rows` and `cols` count the fixed row and column; fewer than 1 is 1.
    void setGrid(int rows, int cols, CellFunction cell);
    int gridRows() const { return rows_; }
    int gridCols() const { return cols_; }
    // Empty outside the grid.
    GridCell cell(int row, int col) const;
    QString text(int row, int col) const { return cell(row, col).text; }
    // After the values behind cells changed: the view fetches them again.
    void cellsChanged(int row, int firstCol, int lastCol);
    void rowChanged(int row) { cellsChanged(row, 0, cols_ - 1); }

    // Grid coordinates of a view index, and back (row/col 0 give no index).
    static int gridRow(const QModelIndex& index) { return index.isValid() ? index.row() + 1 : 0; }
    static int gridCol(const QModelIndex& index) { return index.isValid() ? index.column() + 1 : 0; }
    QModelIndex indexAt(int row, int col) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int rows_ = 1;
    int cols_ = 1;
    CellFunction cell_;
};

// Puts `model` into `view` as a grid control is shown: fixed row heights and
// column widths (no measuring of contents, whatever the number of rows),
// centred texts, no sorting or editing. `rowHeightPx` 0 keeps the font's height.
void showCellGrid(QTableView* view, CellGridModel* model, int rowHeightPx = 0);
// Column widths in twips (15 to a pixel); column 0 is the fixed column.
void setCellGridColumnWidthTwips(QTableView* view, int col, int twips);
// The width in pixels a cell column of `view` needs to show `text` whole, in
// the view's font and style, its grid line included.
int cellGridTextWidth(const QTableView* view, const QString& text);
// Scrolls so that grid row `row` (1..) is the first visible row, as far as
// the rows below allow.
void setCellGridTopRow(QTableView* view, int row);
// Makes (row, col) the current cell.
void setCellGridCurrent(QTableView* view, int row, int col);
// The current cell in grid coordinates; (0, 0) when there is none.
int cellGridCurrentRow(const QTableView* view);
int cellGridCurrentCol(const QTableView* view);
// The edit box a window lays over a grid's cell (a child of the grid's
// viewport). It keeps every key it is given: a key a plain line edit has no
// use for (Ctrl or Shift pressed on its own before Ctrl+A or Shift+Left, a
// function key) would go on to the grid beneath, whose keys close the box, so
// the entry would be lost half typed. The window's own filter on the box still
// sees each key first (Enter, Tab, Esc).
class CellEditBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Lays `editor` over the view's current cell, in the view's font, and gives
// it the focus; nothing without a current cell.
void showEditorOverCurrentCell(QTableView* view, QLineEdit* editor);
// Hides `editor`, its entry dropped, and gives the view the focus back.
void dropEditor(QTableView* view, QLineEdit* editor);
// The text an edit box opens with when `key` (with `typed`) is pressed on a
// cell showing `cellText`: that text for Return or Enter, a typed digit for
// itself; nullopt for any other key.
std::optional<QString> cellEntryText(int key, const QString& typed, const QString& cellText);
// A visible view takes the focus back with its current cell the only one
// selected.
void reselectCurrentCell(QTableView* view);

}  // namespace common::platform
