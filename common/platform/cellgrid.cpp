/*
 * Shows a grid whose row 0 and column 0 are headings through a QTableView, whose headers lie
 * outside the model's cells. Grid cell (r, c) is therefore model index (r - 1, c - 1), and the
 * helpers taking a row or column convert the same way. The model stores no cell contents: it calls
 * the cell function whenever the view asks, so changed data must be announced through cellsChanged
 * or setGrid. The remaining helpers place, judge and dismiss an edit box laid over the current
 * cell.
 */
#include "common/platform/cellgrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace common::platform {

CellGridModel::CellGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Sizes count the headings and are raised to at least 1, so setGrid(0, 0, f) leaves one corner
// cell and a model without rows or columns.
void CellGridModel::setGrid(int rows, int cols, CellFunction cell) {
    beginResetModel();
    rows_ = std::max(rows, 1);
    cols_ = std::max(cols, 1);
    cell_ = std::move(cell);
    endResetModel();
}

GridCell CellGridModel::cell(int row, int col) const {
    if (!cell_ || row < 0 || col < 0 || row >= rows_ || col >= cols_) return {};
    return cell_(row, col);
}

// Splits a grid range into header and body signals. With 5 columns, row 2 and columns 0 to 9: the
// range is cut to 0..4, vertical section 1 is announced, then body cells (1, 0) to (1, 3).
void CellGridModel::cellsChanged(int row, int firstCol, int lastCol) {
    if (row < 0 || row >= rows_) return;
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, cols_ - 1);
    if (firstCol > lastCol) return;
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, std::max(firstCol - 1, 0), std::max(lastCol - 1, 0));
        return;
    }
    if (firstCol == 0) {
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        if (lastCol == 0) return;
        firstCol = 1;
    }
    emit dataChanged(index(row - 1, firstCol - 1), index(row - 1, lastCol - 1));
}

// Headings have no model index, so they give an invalid one, as do cells outside the grid.
QModelIndex CellGridModel::indexAt(int row, int col) const {
    if (row < 1 || col < 1 || row >= rows_ || col >= cols_) return {};
    return index(row - 1, col - 1);
}

int CellGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_ - 1; }
int CellGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_ - 1; }

namespace {
// An unset colour becomes an empty variant, which leaves the view to its own palette.
QVariant roleValue(const GridCell& c, int role) {
    switch (role) {
    case Qt::DisplayRole: return c.text;
    case Qt::ForegroundRole: return c.foreground.isValid() ? QVariant(c.foreground) : QVariant();
    case Qt::BackgroundRole: return c.background.isValid() ? QVariant(c.background) : QVariant();
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    default: return {};
    }
}
}  // namespace

QVariant CellGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return roleValue(cell(index.row() + 1, index.column() + 1), role);
}

// Headings pass on text, text colour and alignment; a background set on a heading cell is not
// used.
QVariant CellGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::TextAlignmentRole) return {};
    const GridCell c = orientation == Qt::Horizontal ? cell(0, section + 1) : cell(section + 1, 0);
    return roleValue(c, role);
}

void showCellGrid(QTableView* view, CellGridModel* model, int rowHeightPx) {
    view->setModel(model);
    view->setSortingEnabled(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    QHeaderView* v = view->verticalHeader();
    QHeaderView* h = view->horizontalHeader();
    v->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionResizeMode(QHeaderView::Fixed);
    v->setSectionsClickable(false);
    h->setSectionsClickable(false);
    v->setDefaultAlignment(Qt::AlignCenter);
    const int height = rowHeightPx > 0 ? rowHeightPx : QFontMetrics(view->font()).height() + 4;
    // Lowered before the default size is set, so the style's minimum does not enlarge a small row
    // height.
    v->setMinimumSectionSize(1);
    h->setMinimumSectionSize(1);
    v->setDefaultSectionSize(height);
}

void setCellGridColumnWidthTwips(QTableView* view, int col, int twips) {
    // Rounds to the nearest pixel at 15 twips each: 1000 twips give 1007 / 15 = 67. Zero still
    // gives one pixel.
    const int px = std::max((twips + 7) / 15, 1);
    if (col == 0)
        view->verticalHeader()->setFixedWidth(px);
    else
        view->setColumnWidth(col - 1, px);
}

int cellGridTextWidth(const QTableView* view, const QString& text) {
    // What the view's delegate asks of the style for such a cell.
    QStyleOptionViewItem opt;
    opt.initFrom(view);
    opt.widget = view;
    opt.font = view->font();
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.features = QStyleOptionViewItem::HasDisplay;
    opt.text = text;
    opt.displayAlignment = Qt::AlignCenter;
    const QSize s = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), view);
    // The grid line takes one pixel of the column's width.
    return s.width() + (view->showGrid() ? 1 : 0);
}

// A row past the end leaves the view scrolled to the bottom; a row below 1 moves nothing.
void setCellGridTopRow(QTableView* view, int row) {
    if (!view->model() || row < 1) return;
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    const QModelIndex i = view->model()->index(row - 1, 0);
    if (i.isValid()) view->scrollTo(i, QAbstractItemView::PositionAtTop);
}

void setCellGridCurrent(QTableView* view, int row, int col) {
    if (!view->model() || row < 1 || col < 1) return;
    const QModelIndex i = view->model()->index(row - 1, col - 1);
    if (i.isValid()) view->setCurrentIndex(i);
}

int cellGridCurrentRow(const QTableView* view) { return CellGridModel::gridRow(view->currentIndex()); }
int cellGridCurrentCol(const QTableView* view) { return CellGridModel::gridCol(view->currentIndex()); }

void CellEditBox::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    // Accepted after the base class, which ignores keys it has no use for, such as Up or Escape;
    // those would otherwise travel on to the parent widget.
    event->accept();
}

void showEditorOverCurrentCell(QTableView* view, QLineEdit* editor) {
    const QModelIndex i = view->currentIndex();
    if (!i.isValid()) return;
    editor->setFont(view->font());
    // visualRect is in viewport coordinates, so the editor lines up only as a child of the view's
    // viewport. The inset of one pixel keeps the cell's edge visible.
    editor->setGeometry(view->visualRect(i).adjusted(1, 1, -1, -1));
    editor->raise();
    editor->show();
    editor->setFocus();
}

void reselectCurrentCell(QTableView* view) {
    if (!view->isVisible()) return;
    view->setFocus();
    const QModelIndex i = view->currentIndex();
    // Selects the current cell again even when the current index has not changed.
    if (i.isValid()) view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

void dropEditor(QTableView* view, QLineEdit* editor) {
    // Hidden first: hiding a focused widget hands the focus on, and the grid must have it last.
    editor->hide();
    view->setFocus();
}

// Enter keeps the cell's text and a single digit replaces it: "7" typed over "12" gives "7".
// Anything else, including an empty or longer text, gives nullopt. Only ASCII digits pass, which
// QChar::isDigit would not ensure.
std::optional<QString> cellEntryText(int key, const QString& typed, const QString& cellText) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return cellText;
    if (typed.size() == 1 && typed[0] >= QLatin1Char('0') && typed[0] <= QLatin1Char('9')) return typed;
    return std::nullopt;
}

}  // namespace common::platform
